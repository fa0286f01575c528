// Locating named inputs (resource first, then the file search order) and reading images by
// their extension.
#include "wdx/common/image_sources.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/win/resources.h"
#include "wdx/common/bmp_reader.h"
#include "wdx/common/jpeg_reader.h"
#include "wdx/common/read_error.h"
#include "wdx/common/tga_reader.h"

namespace wdx {
namespace {

namespace fs = std::filesystem;

// A source larger than this is not an asset of the family; refusing it keeps a mistaken
// name (a disk image, a device) from being read into memory.
constexpr std::uintmax_t kMaxSourceBytes = std::uintmax_t{256} << 20;

// Extensions longer than this are cut, as the original string type held at most 255 characters.
constexpr std::size_t kMaxExtensionLength = 255;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Searches backwards, then turns the reverse position into a forward index: in "a/b.c" the
// distance to rend() is 2, giving index 1.
std::size_t LastSeparator(std::string_view name) {
  const auto it = std::find_if(name.rbegin(), name.rend(), IsSeparator);
  return it == name.rend() ? std::string_view::npos : static_cast<std::size_t>(name.rend() - it - 1);
}

// The cast matters because tolower is undefined for negative values, which a plain char above 127
// can have.
char LowerAscii(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// The error_code overload turns a failed query into false instead of an exception; folders also
// give false.
bool IsRegularFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// The alphabetically first entry of folder whose name equals name without regard to case;
// the order makes the choice repeatable when several spellings exist.
std::optional<std::string> FindNoCase(const std::string& folder, std::string_view name) {
  std::error_code error;
  // An empty folder means the current directory. If it cannot be opened, error is set and the loop
  // never runs.
  fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), error);
  std::optional<std::string> best;
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    const std::string entry = it->path().filename().string();
    // Comparison is by character code, so "LOGO.BMP" wins over "Logo.bmp". The file check comes
    // last, sparing a disk query for names that cannot win.
    if (!EqualNoCase(entry, name) || (best && entry >= *best)) continue;
    if (IsRegularFile(it->path())) best = entry;
  }
  if (!best) return std::nullopt;
  // Plain joining works because folder is either empty or still ends in its separator.
  return folder + *best;
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& fullName) {
  // Resolves the name again, so a caller may pass a spelling whose case differs from the disk.
  // Errors report the name as requested.
  const std::optional<std::string> onDisk = ExistingFile(fullName);
  if (!onDisk) throw ReadError(fullName, "file not found");
  std::error_code error;
  const std::uintmax_t size = fs::file_size(*onDisk, error);
  if (error) throw ReadError(fullName, "cannot read the file: " + error.message());
  // Must precede the allocation, which takes its length from this size.
  if (size > kMaxSourceBytes) throw ReadError(fullName, "file too large (" + std::to_string(size) + " bytes)");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  std::ifstream in(*onDisk, std::ios::binary);
  // A file that yields fewer bytes than its reported size fails here, so a partly filled buffer is
  // never returned.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    throw ReadError(fullName, "cannot read the file");
  }
  return bytes;
}

}  // namespace

// Returns the text after the last dot in lower case, without the dot: "Logo.JPG" gives "jpg". A
// name with no dot gives an empty string.
std::string FileExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  std::string extension(name.substr(dot + 1, kMaxExtensionLength));
  std::transform(extension.begin(), extension.end(), extension.begin(), LowerAscii);
  return extension;
}

std::string WithoutExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t separator = LastSeparator(name);
  // A dot before the last separator belongs to a folder name, so "img.d/logo" stays whole while
  // "img.d/logo.bmp" loses its ending.
  if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator)) {
    return std::string(name);
  }
  return std::string(name.substr(0, dot));
}

// Keeps the trailing separator, which lets callers append a file name directly; a bare name gives
// an empty string.
std::string FolderOf(std::string_view path) {
  const std::size_t separator = LastSeparator(path);
  return separator == std::string_view::npos ? std::string() : std::string(path.substr(0, separator + 1));
}

// Tries the exact spelling first and scans the folder only when that fails. Case is ignored for
// the last path component alone; the folder part is used as given. The result has forward slashes
// and the spelling found on disk.
std::optional<std::string> ExistingFile(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::string unixPath = path;
  std::replace(unixPath.begin(), unixPath.end(), '\\', '/');
  if (IsRegularFile(unixPath)) return unixPath;
  const std::string folder = FolderOf(unixPath);
  return FindNoCase(folder, std::string_view(unixPath).substr(folder.size()));
}

bool LocateFile(std::string_view exeName, std::string_view fileName, std::string_view path,
                std::string_view resType, bool& fromResource, std::string& fullName) {
  fromResource = false;
  // Resources are looked up without the extension, yet fullName keeps it because LoadImage picks
  // the decoder from it.
  if (win::FindResource(resType, WithoutExtension(fileName))) {
    fromResource = true;
    fullName = std::string(fileName);
    return true;
  }
  // path is joined without a separator, so it has to bring its own: "img/" and "a.bmp" give
  // "img/a.bmp".
  const std::string candidates[] = {
      std::string(fileName),
      std::string(path) + std::string(fileName),
      FolderOf(exeName) + "/" + std::string(path) + std::string(fileName),
  };
  for (const std::string& candidate : candidates) {
    // Set before the test, so after a failed search fullName holds the last place tried.
    fullName = candidate;
    if (const auto onDisk = ExistingFile(candidate)) {
      fullName = *onDisk;
      return true;
    }
  }
  return false;
}

std::vector<std::uint8_t> ReadSource(const std::string& fullName, bool fromResource, std::string_view resType) {
  if (!fromResource) return ReadFileBytes(fullName);
  // Strips the extension just as LocateFile does, so a resource found there is looked up under the
  // same name here.
  const std::string name = WithoutExtension(fullName);
  const auto bytes = win::FindResource(resType, name);
  if (!bytes) throw ReadError(fullName, "no resource of type " + std::string(resType) + " named " + name);
  return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

bool LoadImage(const std::string& fullName, bool fromResource, std::unique_ptr<gdi::Bitmap>& bitmap,
               TTargaImage& tga) {
  // Both outputs are emptied first, so no earlier image survives a false return or an exception.
  bitmap.reset();
  tga.Pixels.clear();
  const std::string extension = FileExtension(fullName);
  const bool isBmp = extension == "bmp";
  const bool isJpeg = extension == "jpg" || extension == "jpeg";
  const bool isTga = extension == "tga";
  // An unknown extension is refused before anything is read, so false here says nothing about
  // whether the source exists.
  if (!isBmp && !isJpeg && !isTga) return false;

  // The resource type is fixed here, so a name located under another type is still looked up as
  // "IMAGE". A missing or unreadable source throws instead of returning false.
  const std::vector<std::uint8_t> bytes = ReadSource(fullName, fromResource, "IMAGE");
  // Targa data goes into tga and leaves bitmap null; the other formats fill bitmap and leave
  // tga.Pixels empty.
  if (isTga) return ReadTarga(bytes, fullName, tga);
  bitmap = isBmp ? ReadBmp(bytes, fullName) : ReadJpeg(bytes, fullName);
  return true;
}

}  // namespace wdx
