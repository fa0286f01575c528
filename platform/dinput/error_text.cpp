// The text of every DirectInput result code, from the one list in dinput.h.
#include <cstdio>

#include "platform/dinput/dinput.h"

namespace dinput {
namespace {

struct ResultText {
  HRESULT code;
  const char* text;
};

#define ZZ_DINPUT_RESULT_TEXT(name, value, text) {value, text},
constexpr ResultText kResultTexts[] = {ZZ_DINPUT_RESULTS(ZZ_DINPUT_RESULT_TEXT)};
#undef ZZ_DINPUT_RESULT_TEXT

// Built per thread; valid until the next unknown code on the same thread.
const char* UnknownText(HRESULT code) {
  thread_local char text[64];
  std::snprintf(text, sizeof text, "Unrecognized Error (0x%08X)", static_cast<unsigned>(code));
  return text;
}

}  // namespace

const char* ErrorText(HRESULT code) {
  for (const ResultText& entry : kResultTexts) {
    if (entry.code == code) return entry.text;
  }
  return UnknownText(code);
}

}  // namespace dinput
