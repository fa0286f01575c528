// A device over in-memory surfaces for rendering tests, scene-building helpers (vertices, grids,
// matrices, textures) and the comparison of a rendered picture with a reference PNG.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "memory_surface.h"
#include "platform/d3d/d3d.h"
#include "platform/d3d/pipeline_types.h"

namespace d3d::testing {

inline ddraw::DDPIXELFORMAT Xrgb32() { return MemorySurface::Rgb(32, 0xFF0000, 0xFF00, 0xFF); }
inline ddraw::DDPIXELFORMAT Rgb565() { return MemorySurface::Rgb(16, 0xF800, 0x07E0, 0x001F); }
inline ddraw::DDPIXELFORMAT Rgb555() { return MemorySurface::Rgb(16, 0x7C00, 0x03E0, 0x001F); }
inline ddraw::DDPIXELFORMAT Argb32() { return MemorySurface::Rgb(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u); }

// The Direct3D object as a DirectDraw object would hand it out.
win::ComPtr<IDirect3D7> MakeDirect3D(int threads = 1, SimdLevel simd = SimdLevel::kBest);

struct Harness {
  explicit Harness(int width = 64, int height = 64, ddraw::DDPIXELFORMAT format = Xrgb32(), int threads = 1,
                   ddraw::DDPIXELFORMAT depth = MemorySurface::Depth(16, 0xFFFF), SimdLevel simd = SimdLevel::kBest);

  // Clears, sets a 60-degree perspective looking down +z, begins the scene.
  void Begin(D3DCOLOR clear = 0xFF000000u);
  void End() { device->EndScene(); }
  // The target as 8-bit RGB rows.
  std::vector<std::uint8_t> Rgb() const;
  std::uint32_t RgbAt(int x, int y) const;  // 0x00RRGGBB

  win::ComPtr<IDirect3D7> direct3D;
  win::ComPtr<MemorySurface> target;
  win::ComPtr<MemorySurface> zBuffer;
  win::ComPtr<IDirect3DDevice7> device;
};

// A screen vertex at pixel position (x, y), every other attribute zero.
ScreenVertex ScreenAt(float x, float y);

D3DVERTEX Vertex(float x, float y, float z, float nx = 0, float ny = 0, float nz = -1, float u = 0, float v = 0);
// A grid of cells x cells quads spanning (x0, y0)-(x1, y1) at depth z, facing the camera, as a triangle list.
std::vector<D3DVERTEX> FacingGrid(int cells, float x0, float y0, float x1, float y1, float z, float uvScale = 1);
// A floor at height y from depth zNear to zFar, facing up, uv repeating `repeat` times.
std::vector<D3DVERTEX> Floor(float y, float zNear, float zFar, float halfWidth, float repeat);
D3DMATRIX Perspective(float fovY, float aspect, float zNear, float zFar);
D3DMATERIAL7 Material(float r, float g, float b, float a = 1);
// A white light of `type` (diffuse and specular) with range 100 and constant attenuation 1.
D3DLIGHT7 LightOf(DWORD type);
void Draw(IDirect3DDevice7* device, std::vector<D3DVERTEX>& vertices);

// A texture whose texels come from `texel(x, y)` (raw values of `format`).
win::ComPtr<MemorySurface> MakeTexture(int width, int height, const ddraw::DDPIXELFORMAT& format,
                                       const std::function<std::uint32_t(int, int)>& texel);
// The same with caps added to DDSCAPS_TEXTURE (DDSCAPS_MIPMAP for the levels of a chain).
win::ComPtr<MemorySurface> MakeTexture(int width, int height, const ddraw::DDPIXELFORMAT& format, win::DWORD caps,
                                       const std::function<std::uint32_t(int, int)>& texel);

// Compares with tests/platform/d3d/golden/<name>.png; writes the picture there instead when the
// environment has ZZ_UPDATE_GOLDEN=1, and beside the build as <name>.actual.png on a mismatch.
void ExpectMatchesGolden(const std::string& name, const Harness& harness, int tolerance = 2);

}  // namespace d3d::testing
