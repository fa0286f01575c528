// Result codes with their texts: the table shape every DirectX-like layer keeps, the lookup, and
// the text of a code a table does not know.
#pragma once

#include <cstddef>

#include "platform/win/com.h"

namespace win {

struct ResultText {
  HRESULT code;
  const char* text;
};

// The text of code in table, or nullptr when the table does not list it.
template <std::size_t N>
const char* FindResultText(const ResultText (&table)[N], HRESULT code) {
  for (const ResultText& entry : table) {
    if (entry.code == code) return entry.text;
  }
  return nullptr;
}

// "Unrecognized Error (0x........)"; built per thread, valid until the next call on that thread.
const char* UnrecognizedResultText(HRESULT code);

}  // namespace win
