// The text of a result code no table knows.
#include "platform/win/result_text.h"

#include <cstdio>

namespace win {

const char* UnrecognizedResultText(HRESULT code) {
  thread_local char text[64];
  std::snprintf(text, sizeof text, "Unrecognized Error (0x%08X)", static_cast<unsigned>(code));
  return text;
}

}  // namespace win
