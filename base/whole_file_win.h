#pragma once
// Files written whole: the bytes go to a new temporary file beside the destination, which is
// flushed, closed and renamed over the destination once all of them are written. A rename
// replaces a link of that name, never what it points to; a failure leaves the destination as it
// was and no temporary file (Windows only).
#include <string>
#include <string_view>

#include "base/handle.h"

namespace ear {

class WholeFileWriter {
 public:
  enum class Step { kNone, kCreate, kWrite, kReplace };

  // Creates the temporary file beside destination, named TemporaryFileName(prefix, this
  // process, attempt) with the first attempt whose name no file has.
  WholeFileWriter(const std::string& destination, std::string_view prefix);
  // Removes the temporary file unless Commit() has renamed it.
  ~WholeFileWriter();
  WholeFileWriter(const WholeFileWriter&) = delete;
  WholeFileWriter& operator=(const WholeFileWriter&) = delete;

  // False from the first failure on; nothing later is written.
  bool Write(std::string_view bytes);
  // Flushes and closes the temporary file and renames it over the destination.
  bool Commit();

  // The step that failed first and its system error code (kNone and 0 while all went well).
  Step Failed() const { return failed_; }
  unsigned long Code() const { return code_; }

 private:
  void Fail(Step step);
  void Discard();

  std::wstring destination_, temp_;
  FileHandle file_;
  Step failed_ = Step::kNone;
  unsigned long code_ = 0;
};

// Deletes in folder (CP932 bytes) the temporary files named after prefix whose process has
// ended: plain files only, each with no other name; a live process's are left alone.
void RemoveStaleTemporaryFiles(const std::string& folder, std::string_view prefix);

}  // namespace ear
