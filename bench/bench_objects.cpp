// Mesh generation of the procedural objects (a rebuild reuses the arrays, so it must not allocate)
// and X-file scene building (reader, triangulation, material grouping, computed normals).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "wdx/object_shapes.h"
#include "wdx/xfile_loader.h"

namespace {

using namespace wdx;

// One build as TWDirectObject::Start does it, into arrays kept across iterations.
void Build(TWDirectObjectType type, const ShapeParams& p, bool indexed, std::vector<TD3DVertex>& vertices,
           std::vector<std::uint16_t>& indices, std::vector<TD3DVertex>& scratch) {
  const auto triangles = static_cast<std::size_t>(ShapeTriangleCount(type, p));
  // An indexed mesh stores its shared vertices once, a plain list stores three per triangle.
  // assign resets the contents but keeps the capacity, so repeated builds of the same size
  // allocate only the first time.
  vertices.assign(indexed ? static_cast<std::size_t>(ShapeIndexedVertexCount(type, p)) : 3 * triangles, {});
  // Stays empty for a plain list, which has no indices.
  indices.assign(indexed ? 3 * triangles : 0, 0);
  MeshWriter writer{vertices, indices, indexed, 0, 0, scratch};
  GenerateShape(type, p, writer);
}

void BM_BillboardPlane(benchmark::State& state) {
  ShapeParams p;
  p.size = {60, 40, 1};
  std::vector<TD3DVertex> vertices, scratch;
  std::vector<std::uint16_t> indices;
  for (auto _ : state) {
    Build(dxotPlaneXY, p, false, vertices, indices, scratch);
    benchmark::DoNotOptimize(vertices.data());
  }
}
BENCHMARK(BM_BillboardPlane);

// The type and the indexed flag are fixed by BENCHMARK_CAPTURE, and the argument gives the segment
// count used on all three axes.
void BM_Shape(benchmark::State& state, TWDirectObjectType type, bool indexed) {
  ShapeParams p;
  p.segmentsX = p.segmentsY = p.segmentsZ = static_cast<int>(state.range(0));
  // Declared outside the loop so that the iterations after the first reuse the storage.
  std::vector<TD3DVertex> vertices, scratch;
  std::vector<std::uint16_t> indices;
  for (auto _ : state) {
    Build(type, p, indexed, vertices, indices, scratch);
    benchmark::DoNotOptimize(vertices.data());
  }
  // Items are triangles, which makes the rates of different shapes and segment counts comparable.
  state.SetItemsProcessed(state.iterations() * ShapeTriangleCount(type, p));
}
BENCHMARK_CAPTURE(BM_Shape, cube_list, dxotCube, false)->Arg(8)->Arg(32);
BENCHMARK_CAPTURE(BM_Shape, cube_indexed, dxotCube, true)->Arg(8)->Arg(32);
BENCHMARK_CAPTURE(BM_Shape, ellipsoid_indexed, dxotEllipse, true)->Arg(16)->Arg(64);

void BM_SceneTree(benchmark::State& state, const char* file) {
  const std::string path = std::string(ZZ_TESTDATA) + "/xfile/" + file;
  for (auto _ : state) {
    // The scene is owned inside the loop, so freeing the whole tree is timed along with loading
    // it.
    std::unique_ptr<TCD3DFileObject> root;
    LoadXFile(path, false, XFileLoadOptions{nullptr, false, {}}, root);
    if (!root) state.SkipWithError("scene did not load");
    benchmark::DoNotOptimize(root.get());
  }
}
BENCHMARK_CAPTURE(BM_SceneTree, bigship1, "bigship1.x")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneTree, dwarf, "Dwarf.x")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneTree, tiger_computed_normals, "tiger.x")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
