// The text of every DirectSound result code, from the one list in dsound.h.
#include "platform/dsound/dsound.h"
#include "platform/win/result_text.h"

namespace dsound {
namespace {

#define ZZ_DSOUND_RESULT_TEXT(name, value, text) {value, text},
constexpr win::ResultText kResultTexts[] = {ZZ_DSOUND_RESULTS(ZZ_DSOUND_RESULT_TEXT)};
#undef ZZ_DSOUND_RESULT_TEXT

}  // namespace

const char* ErrorText(HRESULT code) {
  const char* text = win::FindResultText(kResultTexts, code);
  return text ? text : win::UnrecognizedResultText(code);
}

}  // namespace dsound
