// The text of every DirectSound result code, from the one list in dsound.h.
#include <cstdio>

#include "platform/dsound/dsound.h"

namespace dsound {
namespace {

struct ResultText {
  HRESULT code;
  const char* text;
};

#define ZZ_DSOUND_RESULT_TEXT(name, value, text) {value, text},
constexpr ResultText kResultTexts[] = {ZZ_DSOUND_RESULTS(ZZ_DSOUND_RESULT_TEXT)};
#undef ZZ_DSOUND_RESULT_TEXT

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

}  // namespace dsound
