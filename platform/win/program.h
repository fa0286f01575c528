// The running program's own file and folder (what Windows gives as the module file name).
#pragma once

#include <string>

namespace win {

// Full path of the program's executable.
std::string ProgramFileName();
// The folder of the program's executable, with a trailing separator.
std::string ProgramFolder();

}  // namespace win
