// Writes the seed corpus of xfile_fuzz (fuzz/corpus/xfile) from small files of our own:
// xfile_fuzz_seeds <folder>. Each seed starts with the mode byte that xfile_fuzz reads.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/xfile/binary_writer.h"
#include "platform/xfile/mszip_writer.h"
#include "platform/xfile/xfile.h"
#include "tests/platform/xfile/fixtures.h"

namespace {

using namespace xfile;

// Builds small X files as text, binary and compressed data and saves them as separate seeds behind
// a mode byte. The fuzz target takes that byte modulo 3: 0 reads the rest as it stands, 1
// compresses it first, 2 registers it as templates and then reads it. Modes are passed by hand in
// main, so they have to suit the bytes: a mode 1 seed holds uncompressed data, because the target
// does the compressing.
const char* kMeshText = R"(xof 0302txt 0032
Header { 1; 0; 1; }
Material gold { 1.0;0.8;0.1;0.5;; 20.0; 1.0;1.0;1.0;; 0.0;0.0;0.0;; TextureFilename { "gold.bmp"; } }
Frame root {
 FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 1,2,3,1;; }
 Frame child {
  Mesh quad {
   4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;;
   2; 4;0,1,2,3;, 3;0,2,1;;
   MeshNormals { 4; 0;0;1;, 0;0;1;, 0;0;1;, 0;0;1;; 2; 4;0,1,2,3;, 3;0,2,1;; }
   MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; }
   MeshMaterialList { 2; 2; 0, 1;; { gold } Material { 0;0;1;1;; 1; 0;0;0;; 0;0;0;; } }
   MeshVertexColors { 1; 0; 1;0;0;1;;; }
  }
 }
}
AnimationSet walk { Animation { { root } AnimationKey { 0; 1; 0; 4; 1;0;0;0;;; } } }
)";

// Template and object share one text because mode 2 feeds the same bytes to registration and to
// the reader. With n = 2, w[n][2] takes 2 * 2 = 4 words (1,2,3,4); then come c = 65, s = -1, d =
// -2 and a child from the permitted list.
const char* kTemplatesText = R"(xof 0303txt 0032
template Pair { <01020304-0506-0708-090A-0B0C0D0E0F10> DWORD n; array WORD w[n][2]; CHAR c; SWORD s; SDWORD d; [Frame, Mesh] }
Pair p { 2; 1,2,3,4; 65; -1; -2; Frame f { } }
)";

// The folder must already exist, since fopen does not create it. A file that cannot be opened is
// reported and skipped, and the later seeds are still attempted.
void Save(const std::string& folder, const std::string& name, char mode, const std::vector<std::uint8_t>& bytes) {
  std::string path = folder + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::perror(path.c_str());
    return;
  }
  std::fputc(mode, f);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

std::vector<std::uint8_t> MeshBinary() {
  BinaryWriter w;
  const std::uint32_t header[] = {1, 0, 1};
  w.Open("Header").Integers(header).Token(Tok::CBrace);
  w.Open("Frame", "root");
  const float matrix[] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1};
  w.Open("FrameTransformMatrix").Floats(matrix).Token(Tok::CBrace);
  const std::uint32_t nVertices[] = {3};
  const float vertices[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  // One face of three corners, using vertices 0, 1 and 2.
  const std::uint32_t faces[] = {1, 3, 0, 1, 2};
  w.Open("Mesh", "tri").Integers(nVertices).Floats(vertices).Integers(faces);
  const std::uint32_t list[] = {1, 1, 0};
  // Eleven floats: four for the face colour, one for power, three each for specular and emissive.
  const float material[] = {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
  w.Open("MeshMaterialList").Integers(list).Open("Material").Floats(material);
  w.Open("TextureFilename").String("stone.jpg").Token(Tok::CBrace);
  // Closes Material and MeshMaterialList; the next line closes Mesh and Frame, innermost first.
  w.Token(Tok::CBrace).Token(Tok::CBrace);
  w.Token(Tok::CBrace).Token(Tok::CBrace);
  return w.Bytes();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: xfile_fuzz_seeds <folder>\n");
    return 2;
  }
  std::string folder = argv[1];
  using xfile::testing::Bytes;
  auto sampleText = Bytes(xfile::testing::SampleText());
  Save(folder, "sample_text", 0, sampleText);
  Save(folder, "sample_text64", 0, Bytes(xfile::testing::SampleText("xof 0302txt 0064")));
  Save(folder, "sample_binary", 0, xfile::testing::SampleBinary(false));
  Save(folder, "sample_binary64", 0, xfile::testing::SampleBinary(true));
  // Compressed here and saved with mode 0, so the target meets the compressed form directly.
  Save(folder, "sample_bzip", 0, CompressMsZip(xfile::testing::SampleBinary(false)));
  Save(folder, "sample_tzip", 0, CompressMsZip(sampleText));
  Save(folder, "mesh_text", 0, Bytes(kMeshText));
  Save(folder, "mesh_text_via_zip", 1, Bytes(kMeshText));
  Save(folder, "mesh_binary", 0, MeshBinary());
  Save(folder, "mesh_binary_via_zip", 1, MeshBinary());
  auto standard = StandardTemplates();
  Save(folder, "standard_templates", 2, std::vector<std::uint8_t>(standard.begin(), standard.end()));
  Save(folder, "templates_text", 2, Bytes(kTemplatesText));
  return 0;
}
