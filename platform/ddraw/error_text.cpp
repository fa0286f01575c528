// The text of every DirectDraw result code, from the one list in ddraw.h.
#include <cstdio>

#include "platform/ddraw/ddraw.h"

namespace ddraw {
namespace {

struct ResultText {
  HRESULT code;
  const char* text;
};

#define ZZ_DDRAW_RESULT_TEXT(name, value, text) {value, text},
constexpr ResultText kResultTexts[] = {ZZ_DDRAW_RESULTS(ZZ_DDRAW_RESULT_TEXT)};
#undef ZZ_DDRAW_RESULT_TEXT

// One text per possible unknown code would need storage per code; the unknown text is built in
// a per-thread buffer, which stays valid until the next unknown code on the same thread.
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

}  // namespace ddraw
