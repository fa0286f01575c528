// The reader's internal failure: a result code for the COM edge plus a message saying what was wrong.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/xfile/xfile.h"

namespace xfile {

class FileError : public std::runtime_error {
 public:
  FileError(HRESULT code, const std::string& message) : std::runtime_error(message), code_(code) {}
  HRESULT code() const { return code_; }

 private:
  HRESULT code_;
};

[[noreturn]] inline void Fail(HRESULT code, const std::string& message) { throw FileError(code, message); }

}  // namespace xfile
