/*
 * Windows file helpers for paths given as bytes in the file-system code page. LongPath widens a
 * path and makes it absolute in the long-path form for W calls. FileExists and ReadFileBytes pass
 * the bytes straight to A functions.
 */
#include "base/file_win.h"

#include <windows.h>

#include <algorithm>

#include "base/file_names.h"
#include "base/handle.h"
#include "base/text_win.h"

namespace ear {

std::wstring LongPath(const std::string& path) {
  const std::wstring wide = Widen(path, kFileSystemCodePage);
  if (wide.starts_with(L"\\\\?\\")) return wide;
  // The first call returns the buffer size needed, counting the terminating null. The second
  // returns the length without it, so success gives length < size. Anything else means the buffer
  // did not suffice, and the widened path is returned as given.
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return wide;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return wide;
  full.resize(length);
  return LongPathForm(full);
}

bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::optional<std::vector<unsigned char>> ReadFileBytes(const std::string& path, std::uint64_t maxBytes) {
  const FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  // A file over maxBytes is refused before any memory is allocated for it.
  if (!file || !GetFileSizeEx(file.Get(), &size) || static_cast<std::uint64_t>(size.QuadPart) > maxBytes) {
    return std::nullopt;
  }
  std::vector<unsigned char> data(static_cast<std::size_t>(size.QuadPart));
  std::size_t done = 0;
  DWORD got = 0;
  while (done < data.size() &&
         ReadFile(file.Get(), data.data() + done,
                  static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 30)), &got, nullptr) &&
         got > 0) {
    done += got;
  }
  data.resize(done);
  return data;
}

}  // namespace ear
