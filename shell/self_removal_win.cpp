#include "shell/self_removal_win.h"

#include <vector>

#include "base/error.h"
#include "base/handle.h"
#include "base/system_error.h"
#include "base/text_win.h"
#include "base/file_win.h"
#include "forms/dialogs.h"
#include "package/batch.h"
#include "package/batch_win.h"
#include "package/paths.h"
#include "screens/registration_ok.h"
#include "shell/folder_removal.h"

namespace ear {

static_assert(kAttributeReadOnly == FILE_ATTRIBUTE_READONLY && kAttributeDirectory == FILE_ATTRIBUTE_DIRECTORY &&
              kAttributeNormal == FILE_ATTRIBUTE_NORMAL && kAttributeReparsePoint == FILE_ATTRIBUTE_REPARSE_POINT);

namespace {

struct Listed {
  std::wstring path;
  DWORD attributes;
  EntryAction action;
};

Listed Entry(const std::wstring& folder, const WIN32_FIND_DATAW& found) {
  return {JoinWide(folder, found.cFileName), found.dwFileAttributes,
          ActionFor(found.cFileName, found.dwFileAttributes, found.dwReserved0)};
}

// Deletes the link (junction, symbolic link) at path itself: opened as the link, never as what
// it points to, and deleted through that handle. Returns 0 or the system error code.
DWORD RemoveLink(const std::wstring& path) {
  FileHandle link(CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!link) return GetLastError();
  FILE_ATTRIBUTE_TAG_INFO opened = {};
  if (!GetFileInformationByHandleEx(link.Get(), FileAttributeTagInfo, &opened, sizeof opened)) {
    return GetLastError();
  }
  // A system that opened the target instead (Wine does, for a Unix symbolic link) would delete
  // the target: refuse.
  if ((opened.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return ERROR_NOT_A_REPARSE_POINT;
  // A read-only link is made writable through the same handle, so only the link changes.
  if (const DWORD writable = WritableAttributes(opened.FileAttributes)) {
    FILE_BASIC_INFO basic = {};
    basic.FileAttributes = writable;
    if (!SetFileInformationByHandle(link.Get(), FileBasicInfo, &basic, sizeof basic)) return GetLastError();
  }
  FILE_DISPOSITION_INFO dispose = {TRUE};
  if (!SetFileInformationByHandle(link.Get(), FileDispositionInfo, &dispose, sizeof dispose)) {
    return GetLastError();
  }
  return 0;
}

// Deletes a plain file, read-only or not, through one handle opened on the entry itself. The
// attributes belong to the file, not to its name: a read-only file hard-linked from elsewhere
// keeps them. Returns 0 or the system error code.
DWORD DeleteFilePath(const std::wstring& path, DWORD attributes) {
  FileHandle file(CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file) return GetLastError();
  // FileDispositionInfoEx with FILE_DISPOSITION_FLAG_DELETE | ..._IGNORE_READONLY_ATTRIBUTE
  // (Windows 10 1809), named by value: the build targets older systems too.
  constexpr auto kDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
  DWORD disposeEx = 0x1 | 0x10;
  if (SetFileInformationByHandle(file.Get(), kDispositionInfoEx, &disposeEx, sizeof disposeEx)) return 0;
  // Systems before Windows 10 1809 lack that flag: the read-only bit is lifted for the delete
  // and put back through the same handle, which still reaches the file once its name is gone.
  FILE_BASIC_INFO basic = {};
  if (!GetFileInformationByHandleEx(file.Get(), FileBasicInfo, &basic, sizeof basic)) return GetLastError();
  const DWORD writable = WritableAttributes(basic.FileAttributes != 0 ? basic.FileAttributes : attributes);
  if (writable != 0) {
    FILE_BASIC_INFO lifted = {};
    lifted.FileAttributes = writable;
    if (!SetFileInformationByHandle(file.Get(), FileBasicInfo, &lifted, sizeof lifted)) return GetLastError();
  }
  FILE_DISPOSITION_INFO dispose = {TRUE};
  const DWORD error =
      SetFileInformationByHandle(file.Get(), FileDispositionInfo, &dispose, sizeof dispose) ? 0 : GetLastError();
  if (writable != 0) {
    FILE_BASIC_INFO restored = {};
    restored.FileAttributes = basic.FileAttributes;
    SetFileInformationByHandle(file.Get(), FileBasicInfo, &restored, sizeof restored);
  }
  return error;
}

// A folder being emptied: its listing, taken whole before anything in it is deleted, and how
// far the walk has gone into it.
struct Level {
  Listed folder;
  std::vector<Listed> folders, files;
  std::size_t nextFolder = 0;
  bool empty = true;  // nothing of it has stayed so far
};

Level Opened(const Listed& folder) {
  Level level{folder};
  WIN32_FIND_DATAW found;
  FindHandle find(FindFirstFileW(JoinWide(folder.path, L"*").c_str(), &found));
  if (find) {
    do {
      const Listed entry = Entry(folder.path, found);
      if (entry.action == EntryAction::kSkip) continue;
      ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? level.folders : level.files).push_back(entry);
    } while (FindNextFileW(find.Get(), &found));
  }
  return level;
}

DWORD DeleteEntry(const Listed& entry) {
  return entry.action == EntryAction::kRemoveLink ? RemoveLink(entry.path) : DeleteFilePath(entry.path, entry.attributes);
}

// Empties top and removes it, going on past every failure, each counted in tally: innermost
// folders first, then the files of each level, then the folder itself. A folder that still
// holds what could not go is not counted itself. The walk keeps its own stack: a package may be
// nested far deeper than the thread's stack could follow.
void RemoveTree(const Listed& top, RemovalTally& tally) {
  std::vector<Level> levels;
  levels.push_back(Opened(top));
  while (!levels.empty()) {
    Level& level = levels.back();
    if (level.nextFolder < level.folders.size()) {
      const Listed& entry = level.folders[level.nextFolder++];
      if (entry.action == EntryAction::kDeleteFolder) {
        levels.push_back(Opened(entry));  // level is not used past this point
      } else if (const DWORD error = DeleteEntry(entry)) {
        tally.Failed(error);
        level.empty = false;
      }
      continue;
    }
    for (const Listed& entry : level.files) {
      if (const DWORD error = DeleteEntry(entry)) {
        tally.Failed(error);
        level.empty = false;
      }
    }
    bool gone = false;
    if (level.empty) {
      const Listed& folder = level.folder;
      if (const DWORD writable = WritableAttributes(folder.attributes)) SetFileAttributesW(folder.path.c_str(), writable);
      gone = RemoveDirectoryW(folder.path.c_str());
      if (!gone) tally.Failed(GetLastError());
    }
    levels.pop_back();
    if (!gone && !levels.empty()) levels.back().empty = false;
  }
}

// The folder's own path in the long-path form, without a trailing separator: its own name,
// not its listing.
std::wstring WidePath(const std::string& folder) {
  std::wstring path = LongPath(folder);
  if (path.size() > 7 && path.back() == L'\\') path.pop_back();  // "\\?\C:\" stays
  return path;
}

}  // namespace

void DeleteFolderTree(const std::string& folder) {
  if (folder.empty()) return;
  const std::wstring path = WidePath(folder);
  // The folder's own entry, with its reparse tag: a missing folder is the failure itself.
  WIN32_FIND_DATAW found;
  {
    FindHandle find(FindFirstFileW(path.c_str(), &found));
    if (!find) ThrowLastError();
  }
  const Listed top = {path, found.dwFileAttributes,
                      ActionFor(L"", found.dwFileAttributes, found.dwReserved0)};
  RemovalTally tally;
  if (top.action == EntryAction::kRemoveLink) {
    // A link is removed itself, whatever it points to: that is not the launcher's to delete.
    if (const DWORD error = RemoveLink(path)) tally.Failed(error);
  } else {
    RemoveTree(top, tally);
  }
  if (tally.Count() != 0) {
    throw Error(RemovalFailureText(tally.FirstCode(), SystemMessage(tally.FirstCode()), tally.Count()));
  }
}

void RunSelfRemoval(const SelfRemovalContext& context) {
  const PackagePaths paths = PackagePathsFor(context.exePath);
  WriteBatchFile(paths.batch, CleanupBatchText(context.exePath, SystemFolder()));
  if (context.debugMode) {
    forms::ShowInformation(context.owner, kDebugNotice);
    return;
  }
  // The package beside the executable, whatever the current directory is.
  DeleteFolderTree(paths.package);
  StartBatch(paths.batch, {.left = context.clientLeft,
                           .top = context.clientTop,
                           .width = context.clientWidth,
                           .height = context.clientHeight});
  if (context.closeMainForm) context.closeMainForm();
}

}  // namespace ear
