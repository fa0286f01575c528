// The text of every DirectDraw result code, from the one list in ddraw.h.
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

constexpr bool CodesAreUnique() {
  for (const ResultText& a : kResultTexts) {
    int seen = 0;
    for (const ResultText& b : kResultTexts) seen += a.code == b.code;
    if (seen != 1) return false;
  }
  return true;
}
static_assert(CodesAreUnique(), "every result code is listed once");

}  // namespace

const char* ErrorText(HRESULT code) {
  for (const ResultText& entry : kResultTexts) {
    if (entry.code == code) return entry.text;
  }
  // Callers show the code next to the text themselves; a fixed text needs no storage per code.
  return "Unrecognized Error";
}

}  // namespace ddraw
