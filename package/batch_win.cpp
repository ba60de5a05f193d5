#include "package/batch_win.h"

#include <windows.h>

#include <string>

#include "base/handle.h"
#include "base/system_error.h"
#include "base/whole_file_win.h"
#include "package/batch.h"
#include "package/paths.h"

namespace ear {

#if defined(__i386__)
static_assert(sizeof(STARTUPINFOA) == 68, "the batch's start-up record is 68 bytes");
#endif

namespace {

bool Start(const char* application, char* commandLine, const BatchStartArea& area) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof(STARTUPINFOA);
  startup.dwX = static_cast<DWORD>(area.left);
  startup.dwY = static_cast<DWORD>(area.top);
  startup.dwXSize = static_cast<DWORD>(area.width);
  startup.dwYSize = static_cast<DWORD>(area.height);
  startup.dwFlags = STARTF_USESIZE | STARTF_USEPOSITION;
  startup.wShowWindow = SW_SHOWDEFAULT;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(application, commandLine, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &startup, &process)) {
    return false;
  }
  // The new process's handles are not used: closed on return.
  const KernelHandle thread(process.hThread), child(process.hProcess);
  return true;
}

}  // namespace

std::string SystemFolder() {
  char folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  return std::string(folder, length < MAX_PATH ? length : 0);
}

void WriteBatchFile(const std::string& path, const std::string& text) {
  // "~<process in hex>-<attempt>.tmp" is no longer than the batch's own name: where the batch's
  // path fits the path limit, its temporary file's does too.
  WholeFileWriter file(path, "~");
  if (file.Write(text) && file.Commit()) return;
  // A failed write says the system's reason; a file that cannot be made or take the batch's
  // name (a folder of that name, a read-only place) says which file.
  if (file.Failed() == WholeFileWriter::Step::kWrite) ThrowSystemError(file.Code());
  ThrowFileCreateError(path, file.Code());
}

bool StartBatch(const std::string& batchPath, const BatchStartArea& area) {
  // Windows runs a batch named as the application through "cmd /c" without /s, which
  // unquotes paths holding "(" or "&" (as in "Program Files (x86)"): name cmd itself, by its
  // full path so that no cmd.exe of the current folder is taken.
  const std::string interpreter = JoinPath(SystemFolder(), "cmd.exe");
  std::string commandLine = BatchCommandLine(batchPath);
  if (Start(interpreter.c_str(), commandLine.data(), area)) return true;
  // Should the interpreter not start, the system may still know how to run the batch.
  return Start(batchPath.c_str(), nullptr, area);
}

}  // namespace ear
