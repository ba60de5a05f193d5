/*
 * Builds temporary-file names beside a destination and sweeps each destination folder's stale
 * temporaries at most once per process. It also writes a whole file through OutputFile, so a
 * failed write leaves the destination as it was.
 */
#include "tools/earcheck/output_file.h"

#include <set>

#include "base/file_names.h"
#include "base/sjis.h"
#include "tools/earcheck/platform.h"

namespace earcheck {

namespace {

// Returns the folder with its trailing separator, or empty when the name holds no separator.
std::string FolderOf(const std::string& fullFile) {
  // On Windows a "\" that is the second byte of a two-byte character does not end the folder.
  const std::size_t cut = NativeSeparator() == '\\' ? ear::LastSeparator(fullFile) : fullFile.rfind('/');
  return cut == std::string::npos ? std::string() : fullFile.substr(0, cut + 1);
}

}  // namespace

std::string TemporaryName(const std::string& fullFile, unsigned long process, int attempt) {
  return FolderOf(fullFile) + ear::TemporaryFileName(kTemporaryPrefix, process, attempt);
}

void RemoveStaleTemporariesOnce(const std::string& fullFile) {
  // Lives for the process, so a folder is swept only on its first file. An empty folder is swept
  // as the current directory, "." plus the separator.
  static std::set<std::string> swept;
  const std::string folder = FolderOf(fullFile);
  if (swept.insert(folder).second) RemoveStaleTemporaries(folder.empty() ? std::string{'.', NativeSeparator()} : folder);
}

bool WriteWholeFile(const std::string& fullFile, std::string_view bytes, std::string& reason) {
  OutputFile out(fullFile);
  // Commit runs only after every byte is written; Reason holds the first failure.
  if (out.Write(bytes) && out.Commit()) return true;
  reason = out.Reason();
  return false;
}

}  // namespace earcheck
