// Data-block views of the scene loader: counts checked against the bytes of each block.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "wdx/xfile_blocks.h"

namespace wdx {
namespace {

// A block assembled from 32-bit words, as the reader lays it out.
std::vector<std::uint8_t> Words(std::initializer_list<std::uint32_t> words) {
  std::vector<std::uint8_t> bytes(words.size() * 4);
  std::memcpy(bytes.data(), words.begin(), bytes.size());
  return bytes;
}

std::uint32_t F(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, 4);
  return bits;
}

TEST(XFileSceneBlocks, MeshWithQuadAndTriangle) {
  const auto block = Words({3, F(0), F(0), F(0), F(1), F(0), F(0), F(0), F(1), F(0),  // vertices
                            2, 4, 0, 1, 2, 0, 3, 2, 1, 0});
  const auto mesh = ParseMeshBlock(block);
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->positions.size(), 3u);
  EXPECT_EQ(mesh->positions[2].y, 1);
  ASSERT_EQ(mesh->faces.Count(), 2u);
  EXPECT_EQ(mesh->faces.Face(1).size(), 3u);
  EXPECT_EQ(mesh->faces.FanIndexCount(), 6u + 3u);
}

TEST(XFileSceneBlocks, CountsBeyondTheBlockAreRefused) {
  const std::vector<std::vector<std::uint8_t>> bad = {
      {},                                          // no vertex count
      Words({2, F(0), F(0), F(0)}),                // two vertices, one present
      Words({0}),                                  // no face count
      Words({0, 0xFFFFFFFF}),                      // four billion faces in no bytes
      Words({0, 1, 3, 0, 1}),                      // a face with three indices, two present
      Words({0x40000000, 0}),                      // count * 12 overflows 32 bits
  };
  for (const auto& block : bad) EXPECT_FALSE(ParseMeshBlock(block)) << block.size();
  EXPECT_FALSE(ParseMaterialListBlock(Words({2, 3, 0, 1})));
  EXPECT_FALSE(ParseNormalsBlock(Words({1, F(0), F(0)})));
  EXPECT_FALSE(ParseTextureCoordsBlock(Words({2, F(0), F(0), F(1)})));
  EXPECT_FALSE(ParseMaterialBlock(Words({F(1), F(1), F(1), F(1), F(0), F(0), F(0), F(0), F(0), F(0)})));
}

TEST(XFileSceneBlocks, FacesWithFewerThanThreeIndicesAddNoTriangles) {
  FaceList faces;
  const std::uint32_t two[] = {0, 1}, five[] = {0, 1, 2, 3, 4};
  faces.Add(two);
  faces.Add(five);
  EXPECT_EQ(faces.FanIndexCount(), 9u);
}

TEST(XFileSceneBlocks, FrameMatrixIsMirroredInZ) {
  std::vector<std::uint32_t> words;
  for (int i = 0; i < 16; ++i) words.push_back(F(float(i + 1)));
  std::vector<std::uint8_t> block(64);
  std::memcpy(block.data(), words.data(), 64);
  const auto m = ParseFrameMatrixBlock(block);
  ASSERT_TRUE(m);
  const float expected[16] = {1, 2, -3, 4, 5, 6, -7, 8, -9, -10, 11, 12, 13, 14, -15, 16};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m->at(i / 4, i % 4), expected[i]) << i;
  block.push_back(0);
  EXPECT_FALSE(ParseFrameMatrixBlock(block));  // another size is ignored
}

TEST(XFileSceneBlocks, TextureFilenameFollowsTheStringPointer) {
  const char* text = "bark.jpg";
  std::vector<std::uint8_t> block(sizeof text);
  std::memcpy(block.data(), &text, sizeof text);
  EXPECT_EQ(ParseTextureFilenameBlock(block), "bark.jpg");
  EXPECT_FALSE(ParseTextureFilenameBlock(std::span(block).first(3)));
}

}  // namespace
}  // namespace wdx
