// The table of embedded assets; the bytes themselves are pulled in by the generated asset_data.S.
#include "demo/assets/asset_resources.h"

#include <cstdint>

// Includes the asset list twice with two meanings of ZZ_ASSET: first to declare each asset's begin
// and end symbols, unmangled so that they match the assembly, then to add the bytes between them
// to the table.
#define ZZ_ASSET(type, name, stem) extern "C" const std::uint8_t zz_asset_##stem##_begin[], zz_asset_##stem##_end[];
#include "asset_list.inc"
#undef ZZ_ASSET

namespace demo {
namespace {

win::ResourceTable MakeTable() {
  win::ResourceTable table;
#define ZZ_ASSET(type, name, stem)                                                                       \
  table.Add(type, name,                                                                                   \
            std::span<const std::uint8_t>(zz_asset_##stem##_begin,                                        \
                                          static_cast<std::size_t>(zz_asset_##stem##_end - zz_asset_##stem##_begin)));
#include "asset_list.inc"
#undef ZZ_ASSET
  return table;
}

}  // namespace

const win::ResourceTable& AssetResources() {
  // Built on the first call and kept until exit, so the returned reference stays valid.
  static const win::ResourceTable table = MakeTable();
  return table;
}

}  // namespace demo
