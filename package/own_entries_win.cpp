#include "package/own_entries_win.h"

#include <windows.h>

#include "base/handle.h"
#include "base/text_win.h"
#include "package/folder_entries.h"

namespace ear {

EntryFacts FactsOf(const std::string& path) {
  std::wstring wide = LongPathForm(Widen(path, kFileSystemCodePage));
  if (!wide.empty() && wide.back() == L'\\') wide.pop_back();
  // The folder's listing: a link's own attributes and tag (Wine lists a Unix link to a folder
  // as a reparse point, yet opens its target even when asked for the link).
  WIN32_FIND_DATAW entry;
  const FindHandle find(FindFirstFileW(wide.c_str(), &entry));
  EntryFacts facts;
  if (!find) return facts;
  facts.exists = true;
  facts.attributes = entry.dwFileAttributes;
  facts.reparseTag = entry.dwReserved0;
  if ((facts.attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    const FileHandle file(CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (file && GetFileInformationByHandle(file.Get(), &info)) facts.fileLinks = info.nNumberOfLinks;
  }
  return facts;
}

}  // namespace ear
