// The executable's path from /proc/self/exe.
#include "platform/win/program.h"

#include <unistd.h>

#include <climits>

namespace win {

// Finds the executable by reading the /proc/self/exe link, then cuts the folder from that path; if
// the read fails, the path is empty and the folder becomes "./".
std::string ProgramFileName() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (n <= 0) return {};
  return std::string(buffer, static_cast<std::size_t>(n));
}

std::string ProgramFolder() {
  std::string file = ProgramFileName();
  std::size_t slash = file.find_last_of('/');
  return slash == std::string::npos ? std::string("./") : file.substr(0, slash + 1);
}

}  // namespace win
