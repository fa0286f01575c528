// Private temporary folder and exclusive file creation on POSIX.
#include "platform/win/temp_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace win {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
  throw std::runtime_error(what + " '" + path + "': " + std::strerror(error));
}

std::string BaseFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string base = (tmp && *tmp) ? tmp : "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base;
}

// The folder must be a real folder (lstat: a link is refused, not followed) that we own; a mode
// that lets others in is tightened because the folder is ours.
void CheckFolder(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) Fail("Cannot inspect temporary folder", path, errno);
  if (S_ISLNK(info.st_mode) || !S_ISDIR(info.st_mode))
    throw std::runtime_error("Temporary folder '" + path + "' is not a folder of ours (a link or a file)");
  if (info.st_uid != geteuid())
    throw std::runtime_error("Temporary folder '" + path + "' belongs to another user");
  if ((info.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0)
    Fail("Cannot restrict temporary folder", path, errno);
}

void WriteAll(int fd, const std::string& path, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : EIO;
      close(fd);
      Fail("Cannot write", path, error);
    }
    done += static_cast<std::size_t>(n);
  }
  if (close(fd) != 0) Fail("Cannot close", path, errno);
}

int OpenExclusive(const std::string& path) {
  return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

}  // namespace

std::string PrivateTempFolder() {
  const std::string folder = BaseFolder() + "/zazodi-" + std::to_string(geteuid());
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) Fail("Cannot create temporary folder", folder, errno);
  CheckFolder(folder);
  return folder + "/";
}

bool TryCreateExclusive(const std::string& path) {
  const int fd = OpenExclusive(path);
  if (fd < 0) {
    if (errno == EEXIST) return false;
    Fail("Cannot create", path, errno);
  }
  if (close(fd) != 0) Fail("Cannot close", path, errno);
  return true;
}

void WriteNewFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  const int fd = OpenExclusive(path);
  if (fd < 0) Fail("Cannot create", path, errno);
  WriteAll(fd, path, bytes);
}

// The bytes go to a fresh file beside `path` that is then renamed over it: a second program
// writing the same name at the same moment can neither make this fail nor leave half of each,
// and a link planted at `path` is replaced, never followed.
void ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::string staging = path + ".XXXXXX";
  const int fd = mkstemp(staging.data());
  if (fd < 0) Fail("Cannot create", staging, errno);
  try {
    WriteAll(fd, staging, bytes);
  } catch (...) {
    unlink(staging.c_str());
    throw;
  }
  if (rename(staging.c_str(), path.c_str()) != 0) {
    const int error = errno;
    unlink(staging.c_str());
    Fail("Cannot create", path, error);
  }
}

}  // namespace win
