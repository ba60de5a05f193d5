#include "base/whole_file_win.h"

#include <windows.h>

#include <algorithm>
#include <optional>

#include "base/file_names.h"
#include "base/file_win.h"
#include "base/text_win.h"

namespace ear {

namespace {

std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\') + 1); }

}  // namespace

WholeFileWriter::WholeFileWriter(const std::string& destination, std::string_view prefix)
    : destination_(LongPath(destination)) {
  const std::wstring folder = FolderOf(destination_);
  for (int attempt = 1; attempt <= kTemporaryFileAttempts; ++attempt) {
    temp_ = folder + Widen(TemporaryFileName(prefix, GetCurrentProcessId(), attempt), kFileSystemCodePage);
    // CREATE_NEW also refuses a link of that name: nothing but a new file is written.
    file_.Reset(CreateFileW(temp_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file_) return;
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  temp_.clear();
  Fail(Step::kCreate);
}

WholeFileWriter::~WholeFileWriter() { Discard(); }

void WholeFileWriter::Fail(Step step) {
  if (failed_ != Step::kNone) return;
  failed_ = step;
  code_ = GetLastError();
  if (code_ == ERROR_SUCCESS) code_ = ERROR_WRITE_FAULT;
}

void WholeFileWriter::Discard() {
  file_.Reset();
  if (!temp_.empty()) DeleteFileW(temp_.c_str());
  temp_.clear();
}

bool WholeFileWriter::Write(std::string_view bytes) {
  while (failed_ == Step::kNone && !bytes.empty()) {
    const DWORD part = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 24));
    DWORD written = 0;
    if (!WriteFile(file_.Get(), bytes.data(), part, &written, nullptr) || written == 0) {
      if (written == 0 && GetLastError() == ERROR_SUCCESS) SetLastError(ERROR_WRITE_FAULT);
      Fail(Step::kWrite);
      break;
    }
    bytes.remove_prefix(written);
  }
  return failed_ == Step::kNone;
}

bool WholeFileWriter::Commit() {
  if (failed_ == Step::kNone && !FlushFileBuffers(file_.Get())) Fail(Step::kWrite);
  // The close can report what the writes did not (a full disk, a network share).
  if (file_ && !CloseHandle(file_.Release()) && failed_ == Step::kNone) Fail(Step::kWrite);
  if (failed_ == Step::kNone &&
      !MoveFileExW(temp_.c_str(), destination_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    Fail(Step::kReplace);
  }
  if (failed_ != Step::kNone) {
    Discard();
    return false;
  }
  temp_.clear();
  return true;
}

namespace {

// Whether the process is known to have ended; a process that cannot be asked counts as live.
bool Ended(unsigned long process) {
  const KernelHandle h(OpenProcess(SYNCHRONIZE, FALSE, process));
  if (!h) return GetLastError() == ERROR_INVALID_PARAMETER;  // no process of that id
  return WaitForSingleObject(h.Get(), 0) == WAIT_OBJECT_0;
}

// Deletes the plain file at path when it has no other name, through one handle on the entry.
void DeleteLoneFile(const std::wstring& path) {
  const FileHandle file(CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!file || !GetFileInformationByHandle(file.Get(), &info) || info.nNumberOfLinks != 1 ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    return;
  }
  FILE_DISPOSITION_INFO dispose = {TRUE};
  SetFileInformationByHandle(file.Get(), FileDispositionInfo, &dispose, sizeof dispose);
}

}  // namespace

void RemoveStaleTemporaryFiles(const std::string& folder, std::string_view prefix) {
  const std::wstring path = LongPath(folder);
  WIN32_FIND_DATAW found;
  const std::wstring pattern = JoinWide(path, Widen(std::string(prefix) + "*.tmp", kFileSystemCodePage));
  const FindHandle find(FindFirstFileW(pattern.c_str(), &found));
  if (!find) return;
  do {
    if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
    // Our names are plain ASCII: no other name is narrowed, so none can pass for one by a best fit.
    const std::wstring_view name = found.cFileName;
    if (std::any_of(name.begin(), name.end(), [](wchar_t c) { return c >= 0x80; })) continue;
    const std::optional<unsigned long> owner = TemporaryFileOwner(std::string(name.begin(), name.end()), prefix);
    if (owner && *owner != GetCurrentProcessId() && Ended(*owner)) DeleteLoneFile(JoinWide(path, found.cFileName));
  } while (FindNextFileW(find.Get(), &found));
}

}  // namespace ear
