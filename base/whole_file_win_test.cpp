// The temporary files of the whole-file writer that a killed run leaves: which ones the next run
// deletes and which it must leave.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/file_names.h"
#include "base/handle.h"
#include "base/whole_file_win.h"

namespace ear {
namespace {

// Creates or truncates the file. On failure, ASSERT_TRUE returns from this helper and records a
// fatal failure for the test.
void WriteBytes(const std::string& path, const std::string& bytes) {
  const FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  DWORD written = 0;
  ASSERT_TRUE(file && WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
}

// The folder's entries, folders with a trailing "\\".
std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  const FindHandle find(FindFirstFileA((folder + "*").c_str(), &found));
  if (!find) return names;
  do {
    const std::string name = found.cFileName;
    // The dot entries are left out, so the listing holds only what the test created.
    if (name != "." && name != "..") names.push_back(name + (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? "\\" : ""));
  } while (FindNextFileA(find.Get(), &found));
  std::sort(names.begin(), names.end());
  return names;
}

// A child process: a ping that ends at once or runs for a minute. Its handle is kept, so that
// its id is not given to another process meanwhile.
KernelHandle Child(bool live) {
  char system[MAX_PATH] = {};
  GetSystemDirectoryA(system, MAX_PATH);
  std::string commandLine = live ? "ping.exe -n 60 127.0.0.1" : "ping.exe -n 1 127.0.0.1";
  STARTUPINFOA startup = {sizeof startup};
  PROCESS_INFORMATION process = {};
  // The full path in the system folder makes sure the system's ping.exe is the one started.
  if (!CreateProcessA((std::string(system) + "\\ping.exe").c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process)) {
    ADD_FAILURE() << GetLastError();
    return KernelHandle();
  }
  CloseHandle(process.hThread);
  // The ended child is waited for, up to 30 seconds, so that it has exited before the sweep asks
  // about it.
  if (!live) WaitForSingleObject(process.hProcess, 30000);
  return KernelHandle(process.hProcess);
}

TEST(WholeFileWriter, RemovesOnlyTheStaleTemporaryFilesOfEndedProcesses) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  // A folder named after this process keeps concurrent runs of the test apart.
  const std::string folder = std::string(temp) + "ear-stale-" + std::to_string(GetCurrentProcessId()) + "\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  const KernelHandle ended = Child(false), live = Child(true);
  const auto name = [](const KernelHandle& process, int attempt) {
    return TemporaryFileName(".earcheck-", GetProcessId(process.Get()), attempt);
  };
  const std::string own = TemporaryFileName(".earcheck-", GetCurrentProcessId(), 1);
  // Seeds five files. The ended child's attempt-1 file should be deleted. The live child's file,
  // this process's own, a name with no number and one with another prefix must all stay.
  for (const std::string& file : {name(ended, 1), name(live, 1), own, std::string(".earcheck-notes.tmp"),
                                  TemporaryFileName("~", GetProcessId(ended.Get()), 1)}) {
    WriteBytes(folder + file, "half");
  }
  WriteBytes(folder + "user.ini", "user");
  // A temporary name of the ended process that is a second link to user.ini. DeleteLoneFile must
  // skip it because the file has two names.
  ASSERT_TRUE(CreateHardLinkA((folder + name(ended, 2)).c_str(), (folder + "user.ini").c_str(), nullptr));
  // A folder bearing a temporary name, which the sweep skips by its directory attribute.
  CreateDirectoryA((folder + name(ended, 3)).c_str(), nullptr);
  // The expected listing is everything seeded, minus the one file the sweep should remove.
  std::vector<std::string> expected = Listing(folder);
  std::erase(expected, name(ended, 1));

  // The live child must still be running, or its file could be removed and the test would fail on
  // the wrong cause.
  ASSERT_EQ(WaitForSingleObject(live.Get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
  RemoveStaleTemporaryFiles(folder, ".earcheck-");
  EXPECT_EQ(Listing(folder), expected);
  // Cleanup: ends the live child, deletes every remaining file, the hard link included, then
  // removes the leftover folder and the test folder.
  TerminateProcess(live.Get(), 0);
  for (const std::string& entry : Listing(folder)) {
    if (!entry.ends_with("\\")) DeleteFileA((folder + entry).c_str());
  }
  RemoveDirectoryA((folder + name(ended, 3)).c_str());
  RemoveDirectoryA(folder.c_str());
}

}  // namespace
}  // namespace ear
