// Test helper: loads an X file through the reader's COM interfaces into a plain tree, keeping
// what the scene loader reads (type, name, data block, children, resolved references).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/xfile/xfile.h"

namespace xfile::testing {

struct Object {
  bool isReference = false;
  win::GUID type{};
  std::string name;
  std::vector<std::uint8_t> data;
  std::string filename;       // TextureFilename: the text its string member points to
  std::vector<Object> children;
  bool resolved = false;      // references: Resolve succeeded
  win::GUID resolvedType{};   // references: the target's template
};

struct Walk {
  win::HRESULT createResult = 0;  // CreateEnumObject
  win::HRESULT endResult = 0;     // the code that ended GetNextDataObject
  std::string detail;             // FailureDetail after the end
  std::vector<Object> objects;    // top level
};

// Registers the standard templates, opens the source and walks every object.
Walk WalkFile(const void* source, DWORD option);
Walk WalkPath(const std::string& path);
Walk WalkBytes(const std::vector<std::uint8_t>& bytes);
Walk WalkText(const std::string& text);

std::uint32_t DwordAt(const std::vector<std::uint8_t>& data, std::size_t offset);
float FloatAt(const std::vector<std::uint8_t>& data, std::size_t offset);

}  // namespace xfile::testing
