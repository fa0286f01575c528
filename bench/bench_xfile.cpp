// Loads one generated binary X file (frames, a 10,000-vertex grid mesh with normals, texture
// coordinates and a material list that references four top-level materials) with our reader and
// with Assimp's X importer, then prints how many times faster ours is.
#include <benchmark/benchmark.h>
#if ZZ_BENCH_ASSIMP
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#endif

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/xfile/binary_writer.h"
#include "platform/xfile/mszip_writer.h"
#include "platform/xfile/xfile.h"

namespace {

using namespace xfile;
using win::ComPtr;

constexpr std::uint32_t kGrid = 100;  // 100 x 100 vertices, 99 x 99 quads

void WriteMaterials(BinaryWriter& w) {
  for (int m = 0; m < 4; ++m) {
    // Eleven floats in the order of the X file Material template: face colour RGBA, specular
    // power, specular RGB, emissive RGB. Red steps through 0, 0.25, 0.5 and 0.75, so the four
    // materials differ.
    const float material[] = {0.25f * static_cast<float>(m), 0.5f, 0.5f, 1.0f, 16.0f, 1, 1, 1, 0, 0, 0};
    w.Open("Material", "material" + std::to_string(m)).Floats(material);
    // This brace closes the nested TextureFilename; the one below closes the Material.
    w.Open("TextureFilename").String("texture" + std::to_string(m) + ".jpg").Token(Tok::CBrace);
    w.Token(Tok::CBrace);
  }
}

void WriteMesh(BinaryWriter& w) {
  std::vector<float> positions, normals, uvs;
  for (std::uint32_t y = 0; y < kGrid; ++y)
    for (std::uint32_t x = 0; x < kGrid; ++x) {
      float fx = static_cast<float>(x), fy = static_cast<float>(y);
      positions.insert(positions.end(), {fx, std::sin(fx * 0.1f) * std::cos(fy * 0.1f), fy});
      normals.insert(normals.end(), {0.0f, 1.0f, 0.0f});
      uvs.insert(uvs.end(), {fx / kGrid, fy / kGrid});
    }
  // Both lists begin with their counts, as the format wants: 99 * 99 = 9801 faces, and 4 materials
  // followed by 9801 face entries.
  std::vector<std::uint32_t> faces{(kGrid - 1) * (kGrid - 1)}, materials{4, (kGrid - 1) * (kGrid - 1)};
  for (std::uint32_t y = 0; y + 1 < kGrid; ++y)
    for (std::uint32_t x = 0; x + 1 < kGrid; ++x) {
      std::uint32_t i = y * kGrid + x;
      // The corner count 4, then the quad's vertices around its edge. The first quad is 4, 0, 100,
      // 101, 1. Stopping at x + 1 < kGrid keeps i + 1 on the same row.
      faces.insert(faces.end(), {4, i, i + kGrid, i + kGrid + 1, i + 1});
      // Splits the grid into vertical bands: columns 0..24 use material 0, 25..49 material 1,
      // 50..74 material 2 and 75..98 material 3.
      materials.push_back((x / 25) % 4);
    }
  const std::uint32_t vertexCount[] = {kGrid * kGrid};
  w.Open("Mesh", "grid").Integers(vertexCount).Floats(positions).Integers(faces);
  // The position faces serve as normal faces too, which works because there is exactly one normal
  // per vertex in the same order.
  w.Open("MeshNormals").Integers(vertexCount).Floats(normals).Integers(faces).Token(Tok::CBrace);
  w.Open("MeshTextureCoords").Integers(vertexCount).Floats(uvs).Token(Tok::CBrace);
  w.Open("MeshMaterialList").Integers(materials);
  // The names must match those from WriteMaterials, and the order of the references defines the
  // material numbers used in the face list.
  for (int m = 0; m < 4; ++m) w.Reference("material" + std::to_string(m));
  w.Token(Tok::CBrace);
  w.Token(Tok::CBrace);
}

std::vector<std::uint8_t> MakeBenchFile() {
  BinaryWriter w;
  WriteMaterials(w);
  const float identity[] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Each matrix is closed at once, but its frame stays open, so body nests inside root and the
  // mesh inside body. The two braces after WriteMesh close both frames.
  w.Open("Frame", "root").Open("FrameTransformMatrix").Floats(identity).Token(Tok::CBrace);
  w.Open("Frame", "body").Open("FrameTransformMatrix").Floats(identity).Token(Tok::CBrace);
  WriteMesh(w);
  w.Token(Tok::CBrace).Token(Tok::CBrace);
  return w.Bytes();
}

// Built on the first call and kept until the program ends, so the returned reference stays valid
// and generating the file isn't part of the loop.
const std::vector<std::uint8_t>& BenchFile() {
  static const std::vector<std::uint8_t> file = MakeBenchFile();
  return file;
}

const std::vector<std::uint8_t>& CompressedBenchFile() {
  static const std::vector<std::uint8_t> file = CompressMsZip(BenchFile());
  return file;
}

// What a scene loader does: every object's type, name and data, children, references resolved.
std::size_t Walk(IDirectXFileData* data) {
  const GUID* type = nullptr;
  char name[80];
  // Passed in as the buffer's capacity; GetName writes the actual length back.
  DWORD nameSize = sizeof name;
  DWORD size = 0;
  void* block = nullptr;
  data->GetType(&type);
  data->GetName(name, &nameSize);
  // A null member name asks for the object's whole data block rather than one field.
  data->GetData(nullptr, &size, &block);
  std::size_t bytes = size;
  ComPtr<IDirectXFileObject> child;
  // ReleaseAndGetAddressOf drops the previous child before each call; a plain address would leak
  // one reference per object. Any result other than DXFILE_OK ends the loop.
  while (data->GetNextObject(child.ReleaseAndGetAddressOf()) == DXFILE_OK) {
    ComPtr<IDirectXFileData> childData;
    ComPtr<IDirectXFileDataReference> reference;
    // A child's kind is found by asking for its interfaces. Nested data is walked and adds to the
    // total. A reference is only resolved, as its material is a top-level object that has already
    // been counted.
    if (child->QueryInterface(IID_IDirectXFileData, reinterpret_cast<void**>(childData.ReleaseAndGetAddressOf())) == DXFILE_OK)
      bytes += Walk(childData.Get());
    else if (child->QueryInterface(IID_IDirectXFileDataReference, reinterpret_cast<void**>(reference.ReleaseAndGetAddressOf())) ==
             DXFILE_OK)
      reference->Resolve(childData.ReleaseAndGetAddressOf());
  }
  return bytes;
}

std::size_t LoadWithOurs(const std::vector<std::uint8_t>& bytes) {
  ComPtr<IDirectXFile> file;
  DirectXFileCreate(file.ReleaseAndGetAddressOf());
  auto templates = StandardTemplates();
  // The templates have to be registered before the enumeration, because the reader needs them to
  // interpret the objects.
  file->RegisterTemplates(templates.data(), static_cast<DWORD>(templates.size()));
  DXFILELOADMEMORY memory{bytes.data(), static_cast<DWORD>(bytes.size())};
  ComPtr<IDirectXFileEnumObject> enumerator;
  if (file->CreateEnumObject(&memory, DXFILELOAD_FROMMEMORY, enumerator.ReleaseAndGetAddressOf()) != DXFILE_OK) return 0;
  std::size_t total = 0;
  ComPtr<IDirectXFileData> data;
  HRESULT hr;
  while ((hr = enumerator->GetNextDataObject(data.ReleaseAndGetAddressOf())) == DXFILE_OK) total += Walk(data.Get());
  // Only a clean end of the file counts as success. An error halfway gives 0, so a partial load
  // can't pass for a fast one.
  return hr == DXFILEERR_NOMOREOBJECTS ? total : 0;
}

#if ZZ_BENCH_ASSIMP
std::size_t LoadWithAssimp(const std::vector<std::uint8_t>& bytes) {
  Assimp::Importer importer;
  // With no file name to go by, the hint "x" selects the importer; flags 0 ask for no
  // post-processing. The importer owns the scene, so freeing it on return is part of the time.
  const aiScene* scene = importer.ReadFileFromMemory(bytes.data(), bytes.size(), 0, "x");
  return scene ? scene->mNumMeshes : 0;
}
#endif

// Shared body of the four benchmarks. The loaders return different things, bytes for ours and
// meshes for Assimp, so the result is only compared with 0.
void Run(benchmark::State& state, std::size_t (*load)(const std::vector<std::uint8_t>&), const std::vector<std::uint8_t>& file) {
  // An untimed load first proves that the file is readable and also warms up the caches and the
  // allocator.
  if (load(file) == 0) state.SkipWithError("the bench file did not load");
  for (auto _ : state) benchmark::DoNotOptimize(load(file));
  // Counts the size as stored, so the throughput of the compressed file refers to compressed
  // bytes.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
  state.counters["file_bytes"] = static_cast<double>(file.size());
}

void BM_XFileBinary_ours(benchmark::State& state) { Run(state, LoadWithOurs, BenchFile()); }
void BM_XFileCompressed_ours(benchmark::State& state) { Run(state, LoadWithOurs, CompressedBenchFile()); }
BENCHMARK(BM_XFileBinary_ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_XFileCompressed_ours)->Unit(benchmark::kMicrosecond);

#if ZZ_BENCH_ASSIMP
void BM_XFileBinary_assimp(benchmark::State& state) { Run(state, LoadWithAssimp, BenchFile()); }
void BM_XFileCompressed_assimp(benchmark::State& state) { Run(state, LoadWithAssimp, CompressedBenchFile()); }
BENCHMARK(BM_XFileBinary_assimp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_XFileCompressed_assimp)->Unit(benchmark::kMicrosecond);
#endif

// Keeps each run's time per iteration so that main can print ours against Assimp's. CPU time,
// not wall time: on a shared machine the wall clock mostly measures waiting for a core.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (!run.error_occurred && run.run_type == Run::RT_Iteration) seconds[run.benchmark_name()] = run.GetAdjustedCPUTime();
  }
  // Holds times in the unit each benchmark was registered with, here microseconds. The unit
  // cancels out in the ratio.
  std::map<std::string, double> seconds;
};

void PrintRatio(const RatioReporter& reporter, const std::string& kind) {
  auto ours = reporter.seconds.find("BM_XFile" + kind + "_ours");
  auto theirs = reporter.seconds.find("BM_XFile" + kind + "_assimp");
  // Prints nothing unless both sides ran, which covers a filtered run and a build without Assimp.
  if (ours == reporter.seconds.end() || theirs == reporter.seconds.end() || ours->second <= 0) return;
  // For example, 60 for ours and 300 for Assimp prints 5.0.
  std::printf("%s X file: ours is %.1f times as fast as assimp (CPU time)\n", kind.c_str(), theirs->second / ours->second);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Also builds both files before the first benchmark starts.
  std::printf("bench file: %zu bytes binary, %zu bytes compressed\n", BenchFile().size(), CompressedBenchFile().size());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatio(reporter, "Binary");
  PrintRatio(reporter, "Compressed");
  benchmark::Shutdown();
  return 0;
}
