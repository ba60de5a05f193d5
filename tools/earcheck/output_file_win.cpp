/*
 * Windows implementation of earcheck's output files and its package-file test. OutputFile writes
 * through an ear::WholeFileWriter that holds a temporary file with the earcheck prefix beside the
 * destination. Construction first clears stale temporaries of that folder, Write appends and
 * Commit finishes the writer; each failure keeps the system's message as the reason. IsPackageFile
 * compares the volume serial number and file index of what a path names with those of the files
 * under the package folder.
 */
#include <windows.h>

#include <optional>

#include "base/handle.h"
#include "base/system_error.h"
#include "base/file_win.h"
#include "base/whole_file_win.h"
#include "tools/earcheck/output_file.h"

namespace earcheck {

struct OutputFile::Temporary {
  ear::WholeFileWriter writer;
};

namespace {

// The system's text for the code, or "システムエラー" with the number when the system gives no text.
std::string ReasonFor(unsigned long code) {
  std::string reason = ear::SystemMessage(code);
  return reason.empty() ? "システムエラー " + std::to_string(code) : reason;
}

}  // namespace

OutputFile::OutputFile(std::string fullFile) {
  RemoveStaleTemporariesOnce(fullFile);
  temp_.reset(new Temporary{ear::WholeFileWriter(fullFile, kTemporaryPrefix)});
  // A failed first step, such as a destination folder that does not exist, records its reason
  // here, before any byte is written.
  if (temp_->writer.Failed() != ear::WholeFileWriter::Step::kNone) reason_ = ReasonFor(temp_->writer.Code());
}

OutputFile::~OutputFile() = default;

bool OutputFile::Write(std::string_view bytes) {
  // Writing is skipped once Ok() is false, and the reason comes only from the write that failed.
  if (Ok() && !temp_->writer.Write(bytes)) reason_ = ReasonFor(temp_->writer.Code());
  return Ok();
}

bool OutputFile::Commit() {
  // Commit is tried even after an earlier failure, but its reason is kept only when none was
  // recorded, so the first failure's message survives.
  if (!temp_->writer.Commit() && Ok()) reason_ = ReasonFor(temp_->writer.Code());
  return Ok();
}

void RemoveStaleTemporaries(const std::string& folder) { ear::RemoveStaleTemporaryFiles(folder, kTemporaryPrefix); }

namespace {

struct FileId {
  DWORD volume = 0, high = 0, low = 0;
  bool operator==(const FileId&) const = default;
};

// The identity of what the path names, links followed; none when it cannot be opened.
std::optional<FileId> IdOf(const std::wstring& path, bool* folder = nullptr) {
  // Access 0 asks only for metadata; backup semantics lets a folder be opened, and with no
  // reparse-point flag links are followed to their target; sharing every mode means files held
  // open elsewhere can still be opened.
  const ear::FileHandle h(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!h || !GetFileInformationByHandle(h.Get(), &info)) return std::nullopt;
  if (folder) *folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return FileId{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

// Any file under `folder` with the identity `want`. Every file is opened: the size in a hard
// link's directory entry may be stale, so no size can pass one over. Folders are walked, never
// through a link.
bool Holds(const std::wstring& folder, const FileId& want, int depth) {
  // Folders 0 through 64 levels down are searched; anything deeper counts as not holding the file.
  if (depth > 64) return false;
  WIN32_FIND_DATAW found;
  const ear::FindHandle find(FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found,
                                              FindExSearchNameMatch, nullptr, 0));
  // A folder that cannot be listed counts as not holding it.
  if (!find) return false;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = folder + L"\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // A folder that is a reparse point is not entered, so the walk stays in the package's own
      // tree; a linked file inside is still compared by its target.
      const bool link = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
      if (!link && Holds(path, want, depth + 1)) return true;
    } else if (IdOf(path) == want) {
      return true;
    }
  } while (FindNextFileW(find.Get(), &found));
  return false;
}

}  // namespace

bool IsPackageFile(const std::string& fullFile, const std::string& packageNativePath) {
  const std::wstring file = ear::LongPath(fullFile);
  bool folder = false;
  const std::optional<FileId> want = IdOf(file, &folder);
  // A path that cannot be opened, or that names a folder, is never a package file.
  if (!want || folder) return false;
  return Holds(ear::LongPath(packageNativePath), *want, 0);
}

}  // namespace earcheck
