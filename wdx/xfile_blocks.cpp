// Checked views of the X-file data blocks: a cursor that refuses to read past the block's end.
#include "wdx/xfile_blocks.h"

#include <cstring>

namespace wdx {

namespace {

// Copies the counted arrays and fixed fields of X-file blocks into owned structures, reading front
// to back through one cursor. A read that would pass the block's end fails, and the failure
// travels up through ReadArray and ReadFaces until the parser returns nullopt instead of a partial
// result. The parsers must therefore read their fields in the order the block stores them. Bytes
// left over after the last field are ignored, except for the frame matrix, whose size must match
// exactly.
class BlockCursor {
 public:
  explicit BlockCursor(std::span<const std::uint8_t> block) : block_(block) {}

  std::size_t Remaining() const { return block_.size() - position_; }
  // False, with nothing read, when the block ends first.
  bool Read(void* out, std::size_t bytes) {
    // Compared with what is left rather than added to the position, so a huge length cannot
    // overflow.
    if (bytes > Remaining()) return false;
    std::memcpy(out, block_.data() + position_, bytes);
    position_ += bytes;
    return true;
  }
  // A count of records of recordBytes each, accepted only when that many bytes are left.
  bool Count(std::uint32_t& count, std::size_t recordBytes) {
    // The product is 64 bits wide: a count of 0xFFFFFFFF with 12-byte records would wrap in 32
    // bits and could pass.
    return Read(&count, 4) && std::uint64_t{count} * recordBytes <= Remaining();
  }

 private:
  std::span<const std::uint8_t> block_;
  std::size_t position_ = 0;
};

// Reads a count and then that many records straight into the vector, so recordBytes must equal the
// size of T. The count is checked before resize, which keeps a false count from causing a huge
// allocation.
template <class T>
bool ReadArray(BlockCursor& cursor, std::vector<T>& out, std::size_t recordBytes) {
  std::uint32_t count = 0;
  if (!cursor.Count(count, recordBytes)) return false;
  out.resize(count);
  return count == 0 || cursor.Read(out.data(), std::size_t{count} * recordBytes);
}

bool ReadFaces(BlockCursor& cursor, FaceList& faces) {
  std::uint32_t count = 0;
  if (!cursor.Count(count, 4)) return false;  // every face holds at least its own count
  // One buffer serves all faces, since ReadArray resizes it and Add copies its contents.
  std::vector<std::uint32_t> face;
  for (std::uint32_t k = 0; k < count; ++k) {
    if (!ReadArray(cursor, face, 4)) return false;
    faces.Add(face);
  }
  return true;
}

}  // namespace

// starts_ holds one entry more than there are faces. Faces of 3 and 4 indices give 0, 3, 7, so the
// second face spans 3 to 7.
void FaceList::Add(std::span<const std::uint32_t> face) {
  if (starts_.empty()) starts_.push_back(0);
  indices_.insert(indices_.end(), face.begin(), face.end());
  starts_.push_back(indices_.size());
}

std::uint64_t FaceList::FanIndexCount() const {
  std::uint64_t total = 0;
  for (std::size_t k = 0; k < Count(); ++k) {
    // Faces of 4 and 5 indices add 6 and 9. The test also keeps the unsigned size - 2 from
    // wrapping for shorter faces.
    if (Face(k).size() >= 3) total += 3 * (Face(k).size() - 2);
  }
  return total;
}

std::optional<MeshBlock> ParseMeshBlock(std::span<const std::uint8_t> block) {
  static_assert(sizeof(D3DVECTOR) == 12);
  BlockCursor cursor(block);
  MeshBlock mesh;
  if (!ReadArray(cursor, mesh.positions, sizeof(D3DVECTOR)) || !ReadFaces(cursor, mesh.faces)) return std::nullopt;
  return mesh;
}

std::optional<MaterialListBlock> ParseMaterialListBlock(std::span<const std::uint8_t> block) {
  BlockCursor cursor(block);
  MaterialListBlock list;
  if (!cursor.Read(&list.materialCount, 4) || !ReadArray(cursor, list.faceIndexes, 4)) return std::nullopt;
  return list;
}

std::optional<std::vector<D3DVECTOR>> ParseNormalsBlock(std::span<const std::uint8_t> block) {
  BlockCursor cursor(block);
  std::vector<D3DVECTOR> normals;
  if (!ReadArray(cursor, normals, sizeof(D3DVECTOR))) return std::nullopt;
  return normals;
}

std::optional<std::vector<TexCoord>> ParseTextureCoordsBlock(std::span<const std::uint8_t> block) {
  static_assert(sizeof(TexCoord) == 8);
  BlockCursor cursor(block);
  std::vector<TexCoord> coords;
  if (!ReadArray(cursor, coords, 8)) return std::nullopt;
  return coords;
}

std::optional<MaterialBlock> ParseMaterialBlock(std::span<const std::uint8_t> block) {
  BlockCursor cursor(block);
  MaterialBlock m;
  // Read field by field, 16 + 4 + 12 + 12 = 44 bytes, so padding in MaterialBlock would not
  // matter.
  if (!cursor.Read(&m.faceColor, 16) || !cursor.Read(&m.power, 4) || !cursor.Read(m.specular, 12) ||
      !cursor.Read(m.emissive, 12)) {
    return std::nullopt;
  }
  return m;
}

std::optional<std::string> ParseTextureFilenameBlock(std::span<const std::uint8_t> block) {
  BlockCursor cursor(block);
  const char* text = nullptr;
  // The block holds a pointer to the text, not the characters, so the size read is that of a
  // pointer. The text is copied, and a null pointer gives an empty string.
  if (!cursor.Read(&text, sizeof text)) return std::nullopt;
  return std::string(text != nullptr ? text : "");
}

std::optional<D3DMATRIX> ParseFrameMatrixBlock(std::span<const std::uint8_t> block) {
  if (block.size() != sizeof(D3DMATRIX)) return std::nullopt;
  D3DMATRIX m;
  std::memcpy(&m, block.data(), sizeof m);
  // Mirroring z negates the third row and the third column; _33 lies in both, changes sign twice
  // and so stays as it is.
  m._13 = -m._13, m._23 = -m._23, m._31 = -m._31, m._32 = -m._32, m._43 = -m._43;
  return m;
}

}  // namespace wdx
