#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "base/file_names.h"
#include "tools/earcheck/output_file.h"

namespace earcheck {

struct OutputFile::Temporary {
  std::string file, name;
  int fd = -1;
};

namespace {

void Fail(std::string& reason) {
  if (reason.empty()) reason = std::strerror(errno);
}

}  // namespace

OutputFile::OutputFile(std::string fullFile) : temp_(new Temporary{std::move(fullFile)}) {
  RemoveStaleTemporariesOnce(temp_->file);
  for (int attempt = 1; attempt <= ear::kTemporaryFileAttempts; ++attempt) {
    temp_->name = TemporaryName(temp_->file, static_cast<unsigned long>(::getpid()), attempt);
    // O_EXCL also refuses a link of that name: nothing but a new file is written.
    temp_->fd = ::open(temp_->name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (temp_->fd >= 0) return;
    if (errno != EEXIST) break;
  }
  Fail(reason_);
  temp_->name.clear();
}

OutputFile::~OutputFile() {
  if (temp_->fd >= 0) ::close(temp_->fd);
  if (!temp_->name.empty()) ::unlink(temp_->name.c_str());
}

bool OutputFile::Write(std::string_view bytes) {
  while (Ok() && !bytes.empty()) {
    const ssize_t n = ::write(temp_->fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      Fail(reason_);
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return Ok();
}

bool OutputFile::Commit() {
  if (Ok() && ::fsync(temp_->fd) != 0 && errno != EINVAL) Fail(reason_);
  // The close can report what the writes did not (a full disk, a network share).
  if (temp_->fd >= 0 && ::close(temp_->fd) != 0) Fail(reason_);
  temp_->fd = -1;
  // The rename replaces the destination's own entry: a link is replaced, never followed.
  if (Ok() && ::rename(temp_->name.c_str(), temp_->file.c_str()) != 0) Fail(reason_);
  // Renamed, or removed: no temporary file stays either way.
  if (!Ok() && !temp_->name.empty()) ::unlink(temp_->name.c_str());
  temp_->name.clear();
  return Ok();
}

void RemoveStaleTemporaries(const std::string& folder) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return;
  while (const dirent* e = ::readdir(dir.get())) {
    const std::optional<unsigned long> owner = ear::TemporaryFileOwner(e->d_name, kTemporaryPrefix);
    // kill with no signal asks only whether the process is there; EPERM: there, not ours.
    if (!owner || *owner == static_cast<unsigned long>(::getpid()) ||
        ::kill(static_cast<pid_t>(*owner), 0) == 0 || errno != ESRCH) {
      continue;
    }
    const std::string path = folder + e->d_name;
    struct stat own;
    if (::lstat(path.c_str(), &own) == 0 && S_ISREG(own.st_mode) && own.st_nlink == 1) ::unlink(path.c_str());
  }
}

namespace {

struct DirCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};

// Any entry under `folder` (links followed, folders walked but never through a link) with the
// identity `want`.
bool Holds(const std::string& folder, const struct stat& want, int depth) {
  if (depth > 64) return false;
  std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
  if (!dir) return false;
  while (const dirent* e = ::readdir(dir.get())) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = folder + "/" + name;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && st.st_dev == want.st_dev && st.st_ino == want.st_ino) return true;
    struct stat own;
    if (::lstat(path.c_str(), &own) == 0 && S_ISDIR(own.st_mode) && Holds(path, want, depth + 1)) return true;
  }
  return false;
}

}  // namespace

bool IsPackageFile(const std::string& fullFile, const std::string& packageNativePath) {
  struct stat want;
  if (::stat(fullFile.c_str(), &want) != 0 || S_ISDIR(want.st_mode)) return false;
  return Holds(packageNativePath, want, 0);
}

}  // namespace earcheck
