// Small X files of our own for the reader's tests: one sample in every encoding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace xfile::testing {

// A file-declared template "Sample" (WORD, DWORD count, FLOAT array sized by it, STRING, a
// nested Vector, a fixed array of Coords2d, DOUBLE; open), a top-level Material "red" and a
// Sample "thing" with a child Frame and a reference {red}.
std::string SampleText(const char* header = "xof 0303txt 0032");
std::vector<std::uint8_t> SampleBinary(bool doubles = false);

// The block the sample's "thing" must yield: w=7, n=3, values 1.5 2.5 3.5, label (pointer, not
// compared), where (1,2,3), uv (0.25,0.5),(0.75,1), d=4.5.
inline constexpr std::size_t kSampleBlockSize = 2 + 4 + 12 + sizeof(const char*) + 12 + 16 + 8;
inline constexpr std::size_t kSampleLabelOffset = 18;

std::vector<std::uint8_t> Bytes(const std::string& text);

}  // namespace xfile::testing
