// Rendering test harness (see render_harness.h).
#include "render_harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/ddraw/display_system.h"
#include "platform/gdi/png.h"

namespace d3d::testing {

// Renders into surfaces in main memory and reads the pixels back, so that tests can compare
// pictures without a window. The constructor builds the chain a frame needs: the Direct3D object,
// the colour target, a depth buffer attached to it if one is asked for, then the device. Begin
// clears and sets the projection, the scene helpers supply geometry, materials and textures for
// Draw, and End must come before the picture is read. Rgb turns the target into plain bytes
// through RgbAt, and ExpectMatchesGolden compares those with a stored PNG. The display system
// behind the Direct3D objects is one static shared by all harnesses.
win::ComPtr<IDirect3D7> MakeDirect3D(int threads, SimdLevel simd) {
  // The Direct3D object keeps the machine's fault rules; made without a DirectDraw object, nothing
  // else keeps the machine alive, so it lives as long as the test program.
  static ddraw::DisplaySystem system;
  // The system outlives the call and is shared, so this call's thread count and instruction set go
  // in before the object is requested below.
  InstallInto(system, DeviceOptions{threads, simd});
  void* object = nullptr;
  EXPECT_EQ(system.Direct3D()(nullptr, &object), D3D_OK);
  return win::ComPtr<IDirect3D7>::Attach(static_cast<IDirect3D7*>(object));
}

// Members are built in the order the header declares them and destroyed in reverse, so the device
// goes before the surfaces it draws to.
Harness::Harness(int width, int height, ddraw::DDPIXELFORMAT format, int threads, ddraw::DDPIXELFORMAT depth,
                 SimdLevel simd)
    : direct3D(MakeDirect3D(threads, simd)),
      target(win::ComPtr<MemorySurface>::Attach(
          new MemorySurface(width, height, format, ddraw::DDSCAPS_OFFSCREENPLAIN | ddraw::DDSCAPS_3DDEVICE))) {
  // A depth format of zero bits means no depth buffer: zBuffer stays null, and Begin then leaves
  // the depth flag out of its clear. The attachment has to precede CreateDevice, since a Direct3D
  // 7 device takes its depth buffer from the target it is created on.
  if (depth.dwZBufferBitDepth != 0) {
    zBuffer = win::ComPtr<MemorySurface>::Attach(new MemorySurface(width, height, depth, ddraw::DDSCAPS_ZBUFFER));
    target->AddAttachedSurface(zBuffer.Get());
  }
  // ASSERT_EQ returns from the enclosing function and can't be used in a constructor, so a failure
  // here is recorded but construction carries on.
  EXPECT_EQ(direct3D->CreateDevice(IID_IDirect3DRGBDevice, target.Get(), device.ReleaseAndGetAddressOf()), D3D_OK);
}

void Harness::Begin(D3DCOLOR clear) {
  DWORD flags = D3DCLEAR_TARGET | (zBuffer ? D3DCLEAR_ZBUFFER : 0);
  ASSERT_EQ(device->Clear(0, nullptr, flags, clear, 1.0f, 0), D3D_OK);
  // Perspective multiplies the horizontal scale by this ratio, hence height over width: a 128x64
  // target gives 0.5. The vertical angle stays at 60 degrees (1.0471976 radians), so at depth 5
  // the view reaches about 2.89 units above and below the centre.
  D3DMATRIX projection = Perspective(1.0471976f, static_cast<float>(target->Height()) / static_cast<float>(target->Width()), 1, 100);
  device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection);
  ASSERT_EQ(device->BeginScene(), D3D_OK);
}

std::uint32_t Harness::RgbAt(int x, int y) const {
  std::uint32_t raw = target->PixelAt(x, y);
  ddraw::DDPIXELFORMAT f;
  target->GetPixelFormat(&f);
  if (f.dwRGBBitCount == 32) return raw & 0xFFFFFF;
  // The top bits are repeated in the low ones so that full scale reaches 255: five bits of 31 give
  // 248 | 7, six bits of 63 give 252 | 3. A plain shift would leave white at 248 or 252.
  auto expand = [](std::uint32_t v, int bits) { return bits == 5 ? (v << 3) | (v >> 2) : (v << 2) | (v >> 4); };
  if (f.dwGBitMask == 0x07E0)
    return expand(raw >> 11, 5) << 16 | expand((raw >> 5) & 0x3F, 6) << 8 | expand(raw & 0x1F, 5);
  // Any 16-bit format whose green mask isn't 0x07E0 is read as 5-5-5; the mask on red drops the
  // top bit, which holds no colour.
  return expand((raw >> 10) & 0x1F, 5) << 16 | expand((raw >> 5) & 0x1F, 5) << 8 | expand(raw & 0x1F, 5);
}

std::vector<std::uint8_t> Harness::Rgb() const {
  std::vector<std::uint8_t> out;
  for (int y = 0; y < target->Height(); ++y)
    for (int x = 0; x < target->Width(); ++x) {
      std::uint32_t c = RgbAt(x, y);
      // Three bytes a pixel, top row first and without row padding, which is the layout
      // ExpectMatchesGolden passes to WritePng.
      out.insert(out.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                             static_cast<std::uint8_t>(c)});
    }
  return out;
}

ScreenVertex ScreenAt(float x, float y) {
  ScreenVertex v;
  v.x = x;
  v.y = y;
  return v;
}

D3DVERTEX Vertex(float x, float y, float z, float nx, float ny, float nz, float u, float v) {
  return {x, y, z, nx, ny, nz, u, v};
}

std::vector<D3DVERTEX> FacingGrid(int cells, float x0, float y0, float x1, float y1, float z, float uvScale) {
  std::vector<D3DVERTEX> out;
  auto at = [&](int i, int j) {
    // Neighbouring cells compute a common corner from the same i and j, so their edges meet
    // exactly. Row 0 lies at y1, the top, and v grows downwards: with two cells over -3 to 3,
    // at(1, 0) is (0, 3).
    float fx = static_cast<float>(i) / cells, fy = static_cast<float>(j) / cells;
    return Vertex(x0 + (x1 - x0) * fx, y1 - (y1 - y0) * fy, z, 0, 0, -1, fx * uvScale, fy * uvScale);
  };
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      // Clockwise on screen: top-left, top-right, bottom-right; top-left, bottom-right, bottom-left.
      out.insert(out.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)});
    }
  return out;
}

std::vector<D3DVERTEX> Floor(float y, float zNear, float zFar, float halfWidth, float repeat) {
  // Corners run far left, far right, near right, near left, which is clockwise for an eye above
  // the floor. The whole depth is just two triangles, so values worked out per vertex are
  // interpolated from zNear straight to zFar.
  D3DVERTEX a = Vertex(-halfWidth, y, zFar, 0, 1, 0, 0, 0), b = Vertex(halfWidth, y, zFar, 0, 1, 0, repeat, 0);
  D3DVERTEX c = Vertex(halfWidth, y, zNear, 0, 1, 0, repeat, repeat), d = Vertex(-halfWidth, y, zNear, 0, 1, 0, 0, repeat);
  return {a, b, c, a, c, d};
}

D3DMATRIX Perspective(float fovY, float aspect, float zNear, float zFar) {
  // Depth zNear maps to 0 and zFar to 1 after the division by w, which _34 makes equal to z. For 1
  // and 100, q is about 1.0101: z = 100 gives (101.01 - 1.01) / 100 = 1.
  float h = 1.0f / std::tan(fovY / 2), q = zFar / (zFar - zNear);
  D3DMATRIX m;
  m._11 = h * aspect;
  m._22 = h;
  m._33 = q;
  m._34 = 1;
  m._43 = -q * zNear;
  return m;
}

D3DLIGHT7 LightOf(DWORD type) {
  D3DLIGHT7 light;
  light.dltType = type;
  light.dcvDiffuse = {1, 1, 1, 1};
  light.dcvSpecular = {1, 1, 1, 1};
  light.dvRange = 100;
  light.dvAttenuation0 = 1;
  return light;
}

D3DMATERIAL7 Material(float r, float g, float b, float a) {
  D3DMATERIAL7 m;
  m.diffuse = {r, g, b, a};
  m.ambient = {r, g, b, a};
  return m;
}

void Draw(IDirect3DDevice7* device, std::vector<D3DVERTEX>& vertices) {
  // The assertion leaves only this function on failure, so the caller goes on drawing in a test
  // already marked as failed.
  ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, vertices.data(),
                                  static_cast<DWORD>(vertices.size()), D3DDP_WAIT),
            D3D_OK);
}

win::ComPtr<MemorySurface> MakeTexture(int width, int height, const ddraw::DDPIXELFORMAT& format,
                                       const std::function<std::uint32_t(int, int)>& texel) {
  return MakeTexture(width, height, format, 0, texel);
}

win::ComPtr<MemorySurface> MakeTexture(int width, int height, const ddraw::DDPIXELFORMAT& format, win::DWORD caps,
                                       const std::function<std::uint32_t(int, int)>& texel) {
  auto surface =
      win::ComPtr<MemorySurface>::Attach(new MemorySurface(width, height, format, ddraw::DDSCAPS_TEXTURE | caps));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) surface->SetPixel(x, y, texel(x, y));
  return surface;
}

void ExpectMatchesGolden(const std::string& name, const Harness& harness, int tolerance) {
  std::vector<std::uint8_t> actual = harness.Rgb();
  int width = harness.target->Width(), height = harness.target->Height();
  std::string reference = std::string(ZZ_D3D_GOLDEN_DIR) + "/" + name + ".png";
  const char* update = std::getenv("ZZ_UPDATE_GOLDEN");
  // Only the exact value 1 switches to writing; the null check comes first because a std::string
  // can't be built from a null pointer. In this mode nothing is compared.
  if (update && std::string(update) == "1") {
    gdi::WritePng(reference, width, height, gdi::PngFormat::Rgb, actual);
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(reference)) << "no reference picture " << reference;
  gdi::PngImage expected = gdi::ReadPng(reference);
  // Equal size and format mean equally many bytes in both pictures, which the loop below relies on
  // when it indexes expected.pixels by the length of actual.
  ASSERT_EQ(expected.width, width);
  ASSERT_EQ(expected.height, height);
  ASSERT_EQ(expected.format, gdi::PngFormat::Rgb);
  int worst = 0, differing = 0;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    int d = std::abs(int{actual[i]} - int{expected.pixels[i]});
    worst = std::max(worst, d);
    // Counts colour channels, not pixels: with a tolerance of 2, 100 against 102 passes and 100
    // against 103 counts once. The worst difference is tracked even when it is within tolerance.
    differing += d > tolerance;
  }
  if (differing > 0) {
    std::string out = std::string(ZZ_BUILD_DIR) + "/" + name + ".actual.png";
    gdi::WritePng(out, width, height, gdi::PngFormat::Rgb, actual);
    ADD_FAILURE() << name << ": " << differing << " channel values differ by more than " << tolerance
                  << " (worst " << worst << "); picture written to " << out;
  }
}

}  // namespace d3d::testing
