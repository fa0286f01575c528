// Messages and names of the reader's result codes, taken from the one list in xfile.h.
#include "platform/xfile/xfile.h"

namespace xfile {

const char* ResultMessage(HRESULT code) {
#define XFILE_MESSAGE_CASE(name, value, message) \
  if (code == name) return message;
  XFILE_RESULT_CODES(XFILE_MESSAGE_CASE)
#undef XFILE_MESSAGE_CASE
  return "Unknown error";
}

const char* ResultName(HRESULT code) {
#define XFILE_NAME_CASE(name, value, message) \
  if (code == name) return #name;
  XFILE_RESULT_CODES(XFILE_NAME_CASE)
#undef XFILE_NAME_CASE
  return nullptr;
}

}  // namespace xfile
