/*
 * Finds the running module's path and narrows it to the file-system code page.
 */
#include <windows.h>

#include "base/module_path.h"
#include "base/text_win.h"

namespace ear {

std::wstring ExecutablePathWide() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A length equal to the buffer size means the name was cut off, so the buffer doubles and the
    // call repeats.
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::string ExecutablePath() {
  std::string bytes;
  NarrowExactly(ExecutablePathWide(), kFileSystemCodePage, bytes);
  return bytes;
}

}  // namespace ear
