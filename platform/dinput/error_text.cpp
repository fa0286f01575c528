// The text of every DirectInput result code, from the one list in dinput.h.
#include "platform/dinput/dinput.h"
#include "platform/win/result_text.h"

namespace dinput {
namespace {

#define ZZ_DINPUT_RESULT_TEXT(name, value, text) {value, text},
constexpr win::ResultText kResultTexts[] = {ZZ_DINPUT_RESULTS(ZZ_DINPUT_RESULT_TEXT)};
#undef ZZ_DINPUT_RESULT_TEXT

}  // namespace

const char* ErrorText(HRESULT code) {
  const char* text = win::FindResultText(kResultTexts, code);
  return text ? text : win::UnrecognizedResultText(code);
}

}  // namespace dinput
