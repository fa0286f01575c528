// Where the family's named inputs come from (a resource of the program, or a file found by a
// fixed search order) and how images are read: BMP and JPEG into a bitmap, TGA into a
// TTargaImage. Paths use '/' between folders; '\' is accepted as well when names are split.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/bitmap.h"

namespace wdx {

// A TGA image as read, owned by its reader's caller.
struct TTargaImage {
  std::uint16_t Width = 0;
  std::uint16_t Height = 0;
  std::uint16_t Bits = 0;  // the file's pixel depth (24 or 32)
  // Width x Height values, top row first, each (R << 24) | (G << 16) | (B << 8) | A.
  // Empty when nothing was read.
  std::vector<std::uint32_t> Pixels;
  bool HasAlpha = false;  // a 32-bit file with at least one alpha byte other than 255
};

// The text after the last '.' of name (folders included), lower-cased; empty without a '.'.
std::string FileExtension(std::string_view name);

// name without its extension: cut at the last '.' that follows the last folder separator.
std::string WithoutExtension(std::string_view name);

// The folder part of a path including its trailing separator ("" when it has none).
std::string FolderOf(std::string_view path);

// The file's name on disk when path exists, also when only its last part differs in case
// (lookups that were case-insensitive stay so); nothing when there is no such file.
std::optional<std::string> ExistingFile(const std::string& path);

// Finds a named input: a resource of type resType named like fileName without extension, then
// fileName, then path + fileName, then the program's folder + '/' + path + fileName. On success
// fullName is fileName unchanged (resource) or the file found; on a miss it keeps the last
// candidate and the result is false.
bool LocateFile(std::string_view exeName, std::string_view fileName, std::string_view path,
                std::string_view resType, bool& fromResource, std::string& fullName);

// The bytes of a located input: the resource (resType, name without extension) or the file.
// Throws ReadError when the resource or the file cannot be read.
std::vector<std::uint8_t> ReadSource(const std::string& fullName, bool fromResource, std::string_view resType);

// Reads the image by its extension: "bmp", "jpg" and "jpeg" into bitmap, "tga" into tga.
// False for any other extension, a TGA header that is not accepted or a zero-sized TGA.
// A source that cannot be read or a corrupt image throws ReadError.
bool LoadImage(const std::string& fullName, bool fromResource, std::unique_ptr<gdi::Bitmap>& bitmap,
               TTargaImage& tga);

}  // namespace wdx
