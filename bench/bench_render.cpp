// The render benchmark: one frame of the demo's load (render_scene.h) at 596 x 692 through our
// device with one and with two render threads, and through OSMesa when it is available; prints
// the milliseconds per frame of each and the ratio of OSMesa's time to ours. OSMesa's rasterizer
// runs as many threads as the machine has processors unless LP_NUM_THREADS says otherwise; the
// benchmark gives it the two our device gets, so that both use the same share of the machine
// (LP_NUM_THREADS set before the start still holds, and names its row).
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/d3d/d3d.h"
#include "platform/ddraw/display_system.h"
#include "platform/win/process_heap.h"
#include "render_scene.h"

#ifdef ZZ_BENCH_OSMESA
#include "render_osmesa.h"
#endif

namespace bench {
namespace {

using win::ComPtr;
using win::DWORD;
using win::FAILED;

// Milliseconds per frame of each benchmark, for the summary after the run.
std::map<std::string, double>& Results() {
  // Created on the first call. SummaryReporter fills it during the run and PrintSummary reads it
  // afterwards, with the full benchmark name as the key.
  static std::map<std::string, double> results;
  return results;
}

// The description is taken by value, so setting dwSize doesn't touch the caller's copy, which
// DeviceFrame reuses for its second surface. A failure aborts, as nothing could be measured
// without the surface.
ComPtr<ddraw::IDirectDrawSurface7> CreateSurface(ddraw::IDirectDraw7* dd, ddraw::DDSURFACEDESC2 desc) {
  ComPtr<ddraw::IDirectDrawSurface7> surface;
  desc.dwSize = ddraw::kSurfaceDescSize;
  if (FAILED(dd->CreateSurface(&desc, surface.ReleaseAndGetAddressOf(), nullptr))) std::abort();
  return surface;
}

// A texture in ARGB 1555 (the sprites, keyed on black) or RGB 565 (the ground).
ComPtr<ddraw::IDirectDrawSurface7> MakeTexture(ddraw::IDirectDraw7* dd, const std::vector<std::uint32_t>& texels, bool sprite) {
  ddraw::DDSURFACEDESC2 desc;
  desc.dwFlags = ddraw::DDSD_CAPS | ddraw::DDSD_WIDTH | ddraw::DDSD_HEIGHT | ddraw::DDSD_PIXELFORMAT;
  desc.dwWidth = desc.dwHeight = RenderScene::kTextureSize;
  desc.ddsCaps.dwCaps = ddraw::DDSCAPS_TEXTURE | ddraw::DDSCAPS_SYSTEMMEMORY;
  desc.ddpfPixelFormat.dwSize = 32;
  desc.ddpfPixelFormat.dwFlags = ddraw::DDPF_RGB | (sprite ? ddraw::DDPF_ALPHAPIXELS : 0);
  desc.ddpfPixelFormat.dwRGBBitCount = 16;
  desc.ddpfPixelFormat.dwRBitMask = sprite ? 0x7C00 : 0xF800;
  desc.ddpfPixelFormat.dwGBitMask = sprite ? 0x03E0 : 0x07E0;
  desc.ddpfPixelFormat.dwBBitMask = 0x001F;
  desc.ddpfPixelFormat.dwRGBAlphaBitMask = sprite ? 0x8000 : 0;
  auto surface = CreateSurface(dd, desc);
  ddraw::DDSURFACEDESC2 locked;
  locked.dwSize = ddraw::kSurfaceDescSize;
  surface->Lock(nullptr, &locked, ddraw::DDLOCK_WAIT, nullptr);
  for (int y = 0; y < RenderScene::kTextureSize; ++y) {
    // lPitch is in bytes, so the row offset is added to a byte pointer before the cast to 16-bit
    // pixels.
    auto* row = reinterpret_cast<std::uint16_t*>(static_cast<std::uint8_t*>(locked.lpSurface) + y * locked.lPitch);
    for (int x = 0; x < RenderScene::kTextureSize; ++x) {
      // Texels are 0xAARRGGBB. The shifts keep the top five bits of red and blue and the top six
      // of green.
      std::uint32_t c = texels[y * RenderScene::kTextureSize + x];
      std::uint32_t r = (c >> 19) & 0x1F, g = (c >> 10) & 0x3F, b = (c >> 3) & 0x1F;
      // A sprite drops green's sixth bit and reduces alpha to one bit that is set for any nonzero
      // alpha. For 0xFF336699, r = 6, g = 25 and b = 19, which gives 0x9993 as a sprite and 0x3333
      // as ground.
      row[x] = static_cast<std::uint16_t>(sprite ? ((c >> 24) ? 0x8000 : 0) | r << 10 | (g >> 1) << 5 | b : r << 11 | g << 5 | b);
    }
  }
  surface->Unlock(nullptr);
  if (sprite) {
    ddraw::DDCOLORKEY key{0, 0};
    surface->SetColorKey(ddraw::DDCKEY_SRCBLT, &key);
  }
  return surface;
}

// Everything needed to draw the scene through the device. Members go away in reverse order, so the
// device is released before the surfaces, those before the DirectDraw objects, and the display
// system last. The scene is built before the constructor body runs, which reads its texels.
struct DeviceFrame {
  ddraw::ScopedDisplaySystem machine;
  ComPtr<ddraw::IDirectDraw7> directDraw;
  ComPtr<d3d::IDirect3D7> direct3D;
  ComPtr<ddraw::IDirectDrawSurface7> target, zBuffer, ground, tree, plant;
  ComPtr<d3d::IDirect3DDevice7> device;
  RenderScene scene = MakeRenderScene();

  explicit DeviceFrame(int threads);
  void SetStates();
  void Render();
};

DeviceFrame::DeviceFrame(int threads) {
  // The thread count reaches the renderer only through these options, installed before the
  // DirectDraw object is created.
  d3d::InstallInto(*machine, d3d::DeviceOptions{threads});
  void* object = nullptr;
  ddraw::DirectDrawCreateEx(nullptr, &object, ddraw::IID_IDirectDraw7, nullptr);
  // Attach takes over the reference that the creation call returned without adding another one.
  // The raw pointer can then be reused for the Direct3D interface.
  directDraw = ComPtr<ddraw::IDirectDraw7>::Attach(static_cast<ddraw::IDirectDraw7*>(object));
  directDraw->SetCooperativeLevel(nullptr, ddraw::DDSCL_NORMAL);
  directDraw->QueryInterface(d3d::IID_IDirect3D7, &object);
  direct3D = ComPtr<d3d::IDirect3D7>::Attach(static_cast<d3d::IDirect3D7*>(object));
  ddraw::DDSURFACEDESC2 desc;
  desc.dwFlags = ddraw::DDSD_CAPS | ddraw::DDSD_WIDTH | ddraw::DDSD_HEIGHT | ddraw::DDSD_PIXELFORMAT;
  desc.dwWidth = kFrameWidth;
  desc.dwHeight = kFrameHeight;
  desc.ddsCaps.dwCaps = ddraw::DDSCAPS_OFFSCREENPLAIN | ddraw::DDSCAPS_3DDEVICE | ddraw::DDSCAPS_SYSTEMMEMORY;
  // The order is size, flags, FourCC, bit count, then the red, green, blue and alpha masks.
  desc.ddpfPixelFormat = {32, ddraw::DDPF_RGB, 0, {32}, {0xFF0000}, {0xFF00}, {0xFF}, {0}};
  target = CreateSurface(directDraw.Get(), desc);
  // Width and height carry over from the colour target, because a depth buffer must match its
  // target's size.
  desc.ddsCaps.dwCaps = ddraw::DDSCAPS_ZBUFFER | ddraw::DDSCAPS_SYSTEMMEMORY;
  // For a depth format the same slots mean other things: 16 is the depth in bits, the first mask
  // slot is the stencil depth (none) and the second is the depth mask.
  desc.ddpfPixelFormat = {32, ddraw::DDPF_ZBUFFER, 0, {16}, {0}, {0xFFFF}, {0}, {0}};
  zBuffer = CreateSurface(directDraw.Get(), desc);
  // The depth buffer has to be attached before CreateDevice, since a Direct3D 7 device takes the
  // one it finds on its target at creation.
  target->AddAttachedSurface(zBuffer.Get());
  if (FAILED(direct3D->CreateDevice(d3d::IID_IDirect3DHALDevice, target.Get(), device.ReleaseAndGetAddressOf()))) std::abort();
  ground = MakeTexture(directDraw.Get(), scene.groundTexels, false);
  tree = MakeTexture(directDraw.Get(), scene.treeTexels, true);
  plant = MakeTexture(directDraw.Get(), scene.plantTexels, true);
  SetStates();
}

// Sets what stays the same for every frame. Alpha test, colour key, world matrix and texture
// change within a frame and belong to Render.
void DeviceFrame::SetStates() {
  d3d::IDirect3DDevice7* d = device.Get();
  d->SetTransform(d3d::D3DTRANSFORMSTATE_VIEW, &scene.view);
  d->SetTransform(d3d::D3DTRANSFORMSTATE_PROJECTION, &scene.projection);
  for (DWORD i = 0; i < 2; ++i) {
    d->SetLight(i, &scene.lights[i]);
    d->LightEnable(i, 1);
  }
  d->SetMaterial(&scene.material);
  for (DWORD stage = 0; stage < 2; ++stage) {
    d->SetTextureStageState(stage, d3d::D3DTSS_COLORARG1, d3d::D3DTA_TEXTURE);
    d->SetTextureStageState(stage, d3d::D3DTSS_COLORARG2, d3d::D3DTA_DIFFUSE);
    d->SetTextureStageState(stage, d3d::D3DTSS_COLOROP, d3d::D3DTOP_MODULATE);
    d->SetTextureStageState(stage, d3d::D3DTSS_MINFILTER, d3d::D3DTFN_LINEAR);
    d->SetTextureStageState(stage, d3d::D3DTSS_MAGFILTER, d3d::D3DTFG_LINEAR);
    d->SetTextureStageState(stage, d3d::D3DTSS_MIPFILTER, d3d::D3DTFP_LINEAR);
  }
  d->SetRenderState(d3d::D3DRENDERSTATE_SPECULARENABLE, 1);
  d->SetRenderState(d3d::D3DRENDERSTATE_FOGENABLE, 1);
  d->SetRenderState(d3d::D3DRENDERSTATE_FOGCOLOR, RenderScene::kFogColor);
  d->SetRenderState(d3d::D3DRENDERSTATE_FOGVERTEXMODE, d3d::D3DFOG_LINEAR);
  float start = RenderScene::kFogStart, end = RenderScene::kFogEnd;
  // SetRenderState takes a DWORD, so the float's bits are passed unchanged: 1.0f travels as
  // 0x3F800000. An ordinary conversion would pass the integer 1 and put the fog in the wrong
  // place.
  d->SetRenderState(d3d::D3DRENDERSTATE_FOGSTART, std::bit_cast<DWORD>(start));
  d->SetRenderState(d3d::D3DRENDERSTATE_FOGEND, std::bit_cast<DWORD>(end));
}

void DeviceFrame::Render() {
  d3d::IDirect3DDevice7* d = device.Get();
  // No rectangles means the whole target. Clearing to the fog colour lets fully fogged geometry
  // merge into the background, and depth 1 is the far end.
  d->Clear(0, nullptr, d3d::D3DCLEAR_TARGET | d3d::D3DCLEAR_ZBUFFER, RenderScene::kFogColor, 1, 0);
  d->BeginScene();
  // Both tests must be turned off again here, because the previous frame ended with them on for
  // the billboards.
  d->SetRenderState(d3d::D3DRENDERSTATE_ALPHATESTENABLE, 0);
  d->SetRenderState(d3d::D3DRENDERSTATE_COLORKEYENABLE, 0);
  d3d::D3DMATRIX identity;
  // Only the diagonal is written, so the other twelve elements must already be zero from
  // D3DMATRIX's own initialisation.
  identity._11 = identity._22 = identity._33 = identity._44 = 1;
  d->SetTransform(d3d::D3DTRANSFORMSTATE_WORLD, &identity);
  d->SetTexture(0, ground.Get());
  d->DrawIndexedPrimitive(d3d::D3DPT_TRIANGLELIST, d3d::D3DFVF_VERTEX, scene.terrain.data(),
                          static_cast<DWORD>(scene.terrain.size()), scene.terrainIndices.data(),
                          static_cast<DWORD>(scene.terrainIndices.size()), 0);
  d->SetRenderState(d3d::D3DRENDERSTATE_ALPHATESTENABLE, 1);
  d->SetRenderState(d3d::D3DRENDERSTATE_ALPHAFUNC, d3d::D3DCMP_GREATEREQUAL);
  // Texture filtering blends the one-bit alpha at sprite edges into values in between. Pixels
  // below 8 of 255, about 3 percent, are dropped and leave no depth behind.
  d->SetRenderState(d3d::D3DRENDERSTATE_ALPHAREF, 8);
  d->SetRenderState(d3d::D3DRENDERSTATE_COLORKEYENABLE, 1);
  for (Billboard& b : scene.billboards) {
    d->SetTransform(d3d::D3DTRANSFORMSTATE_WORLD, &b.world);
    d->SetTexture(0, b.tree ? tree.Get() : plant.Get());
    // Six vertices are two triangles, one quad. Front and back are separate draws, so every
    // billboard costs two calls.
    d->DrawPrimitive(d3d::D3DPT_TRIANGLELIST, d3d::D3DFVF_VERTEX, b.front.data(), 6, 0);
    d->DrawPrimitive(d3d::D3DPT_TRIANGLELIST, d3d::D3DFVF_VERTEX, b.back.data(), 6, 0);
  }
  d->EndScene();
  // The pixels read back, as the demo's present reads each frame: the device fills a frame in
  // only when its pixels are wanted, and without this it would fill two frames in one pass.
  ddraw::DDSURFACEDESC2 desc;
  desc.dwSize = ddraw::kSurfaceDescSize;
  if (FAILED(target->Lock(nullptr, &desc, ddraw::DDLOCK_WAIT | ddraw::DDLOCK_READONLY, nullptr))) std::abort();
  target->Unlock(nullptr);
}

void BM_DeviceFrame(benchmark::State& state) {
  DeviceFrame frame(static_cast<int>(state.range(0)));
  frame.Render();  // textures read, buffers grown: the steady state starts with the second frame
  for (auto _ : state) frame.Render();
}
BENCHMARK(BM_DeviceFrame)->Name("device_frame/threads")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef ZZ_BENCH_OSMESA
void BM_OsMesaFrame(benchmark::State& state) {
  OsMesaFrame frame(MakeRenderScene());
  frame.Render();
  for (auto _ : state) frame.Render();
}

// Read by OSMesa when its first context is made, so it is set before any benchmark runs.
void RegisterOsMesaFrame() {
  setenv("LP_NUM_THREADS", "2", 0);
  const std::string name = std::string("osmesa_frame/threads/") + std::getenv("LP_NUM_THREADS");
  benchmark::RegisterBenchmark(name.c_str(), BM_OsMesaFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
}
#endif

// Keeps the per-frame time of every run and prints the comparison at the end.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  // Prints the usual table, then keeps the plain runs and leaves out aggregates such as mean or
  // median. With repetitions a later run overwrites an earlier one of the same name. The values
  // are milliseconds because every benchmark here is registered with that unit.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) Results()[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
};

void PrintSummary() {
  const auto& r = Results();
  auto find = [&](const std::string& prefix) {
    for (const auto& [name, ms] : r)
      if (name.rfind(prefix, 0) == 0) return ms;
    return 0.0;
  };
  double one = find("device_frame/threads/1"), two = find("device_frame/threads/2"), mesa = find("osmesa_frame");
  std::printf("\nms per frame: device 1 thread %.3f, device 2 threads %.3f", one, two);
  if (mesa > 0)
    std::printf(", osmesa (%s threads) %.3f; osmesa / device (2 threads) = %.2f", std::getenv("LP_NUM_THREADS"), mesa,
                two > 0 ? mesa / two : 0.0);
  std::printf("\n");
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  win::PrepareProcessHeap();  // as the demo's program does
  benchmark::Initialize(&argc, argv);
#ifdef ZZ_BENCH_OSMESA
  bench::RegisterOsMesaFrame();
#endif
  bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bench::PrintSummary();
  benchmark::Shutdown();
  return 0;
}
