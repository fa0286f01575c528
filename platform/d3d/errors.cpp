// Names and texts of the Direct3D result codes, from the one list in d3d.h.
#include <cstdio>

#include "platform/d3d/d3d.h"

namespace d3d {
namespace {

struct ResultInfo {
  HRESULT code;
  const char* name;
  const char* text;
};

constexpr ResultInfo kResults[] = {
#define ZZ_D3D_RESULT_INFO(name, value, text) {value, #name, text},
    ZZ_D3D_RESULTS(ZZ_D3D_RESULT_INFO)
#undef ZZ_D3D_RESULT_INFO
};

const ResultInfo* Find(HRESULT code) {
  for (const ResultInfo& info : kResults)
    if (info.code == code) return &info;
  return nullptr;
}

// One buffer per thread keeps the text valid until the thread's next unknown code.
const char* Unrecognized(HRESULT code) {
  thread_local char buffer[48];
  std::snprintf(buffer, sizeof buffer, "Unrecognized Error 0x%08X", static_cast<unsigned>(code));
  return buffer;
}

}  // namespace

const char* ErrorName(HRESULT code) {
  const ResultInfo* info = Find(code);
  return info ? info->name : Unrecognized(code);
}

const char* ErrorText(HRESULT code) {
  const ResultInfo* info = Find(code);
  return info ? info->text : Unrecognized(code);
}

}  // namespace d3d
