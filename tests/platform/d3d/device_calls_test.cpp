// The device's calls as a caller sees them: enumeration and capabilities, creation over a
// DirectDraw surface, result codes of misuse, defaults and round trips of states, clearing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ddraw/display_system.h"
#include "render_harness.h"

namespace d3d::testing {
namespace {

// Exercises the Direct3D 7 style device through its public calls and judges it by returned codes,
// values read back and pixels in memory. The enumeration and creation tests work on a bare
// Direct3D object, while the state, drawing and clearing tests go through a Harness that brings a
// device, a target and usually a z-buffer. Refused calls are checked for their exact result code,
// and in several tests also for leaving earlier state alone. The last test does without the
// Harness and builds the same chain through DirectDraw, from object to surfaces to device to
// locked pixels.
TEST(ErrorNames, KnownCodesHaveTheirNamesAndUnknownOnesSaySo) {
  EXPECT_STREQ(ErrorName(D3DERR_INITFAILED), "D3DERR_INITFAILED");
  EXPECT_STREQ(ErrorName(D3D_OK), "D3D_OK");
  EXPECT_STREQ(ErrorName(D3DERR_SCENE_NOT_IN_SCENE), "D3DERR_SCENE_NOT_IN_SCENE");
  EXPECT_EQ(std::string(ErrorName(MakeD3DResult(12345))).rfind("Unrecognized Error", 0), 0u);
  EXPECT_EQ(std::string(ErrorText(MakeD3DResult(12345))).rfind("Unrecognized Error", 0), 0u);
}

// Filled by the enumeration callback through its context pointer. Names and descriptions are
// copied, so the checks after the enumeration do not lean on pointers that were handed out during
// it.
struct DeviceList {
  std::vector<std::string> names;
  std::vector<D3DDEVICEDESC7> descs;
};

TEST(Enumeration, ASoftwareAndAHardwareDeviceWithCompleteDescriptions) {
  auto direct3D = MakeDirect3D();
  DeviceList list;
  direct3D->EnumDevices(
      [](char*, char* name, D3DDEVICEDESC7* desc, void* context) -> HRESULT {
        auto* l = static_cast<DeviceList*>(context);
        l->names.push_back(name);
        l->descs.push_back(*desc);
        return D3DENUMRET_OK;
      },
      &list);
  // An ASSERT, because the lines below index both entries and must not run on a shorter list.
  ASSERT_EQ(list.descs.size(), 2u);
  // The order is part of what is tested: software first, hardware second. Capability bit and GUID
  // are checked at the same index, so swapped entries fail on both.
  EXPECT_FALSE(list.descs[0].dwDevCaps & D3DDEVCAPS_HWRASTERIZATION);
  EXPECT_TRUE(list.descs[1].dwDevCaps & D3DDEVCAPS_HWRASTERIZATION);
  EXPECT_EQ(list.descs[0].deviceGUID, IID_IDirect3DRGBDevice);
  EXPECT_EQ(list.descs[1].deviceGUID, IID_IDirect3DHALDevice);
  for (const D3DDEVICEDESC7& d : list.descs) {
    EXPECT_TRUE(d.dpcTriCaps.dwAlphaCmpCaps & D3DPCMPCAPS_GREATEREQUAL);
    EXPECT_TRUE(d.dpcTriCaps.dwTextureCaps & D3DPTEXTURECAPS_ALPHAPALETTE);
    // The same limit that the Lights test runs into when it enables a ninth light.
    EXPECT_EQ(d.dwMaxActiveLights, 8u);
  }
}

TEST(Enumeration, CancellingStopsTheEnumeration) {
  auto direct3D = MakeDirect3D();
  int calls = 0;
  direct3D->EnumDevices([](char*, char*, D3DDEVICEDESC7*, void* c) -> HRESULT {
    ++*static_cast<int*>(c);
    return D3DENUMRET_CANCEL;
  }, &calls);
  // Two devices are on offer, so a loop that ignored the callback's answer would count 2.
  EXPECT_EQ(calls, 1);
}

// Gathers the depth formats of one device for the test below and for the Integration test. The
// call is checked with EXPECT because gtest's ASSERT macros return without a value, which a
// function returning a vector cannot do.
std::vector<ddraw::DDPIXELFORMAT> Collect(IDirect3D7* direct3D, REFCLSID device) {
  std::vector<ddraw::DDPIXELFORMAT> out;
  EXPECT_EQ(direct3D->EnumZBufferFormats(device, [](ddraw::DDPIXELFORMAT* f, void* c) -> HRESULT {
    static_cast<std::vector<ddraw::DDPIXELFORMAT>*>(c)->push_back(*f);
    return D3DENUMRET_OK;
  }, &out), D3D_OK);
  return out;
}

TEST(Enumeration, ZBufferFormatsAreSixteenTwentyFourWithStencilAndThirtyTwo) {
  auto direct3D = MakeDirect3D();
  auto formats = Collect(direct3D.Get(), IID_IDirect3DHALDevice);
  ASSERT_EQ(formats.size(), 3u);
  EXPECT_EQ(formats[0].dwZBufferBitDepth, 16u);
  // A mask of 24 bits leaves the top 8 of the 32 for the stencil, whereas the third format gives
  // all 32 to depth.
  EXPECT_EQ(formats[1].dwZBitMask, 0x00FFFFFFu);
  EXPECT_EQ(formats[1].dwStencilBitDepth, 8u);
  EXPECT_EQ(formats[2].dwZBitMask, 0xFFFFFFFFu);
  GUID unknown{1, 2, 3, {4}};
  // The device is refused by its GUID. The callback uses none of its arguments, so a null context
  // is enough here.
  EXPECT_EQ(direct3D->EnumZBufferFormats(unknown, [](ddraw::DDPIXELFORMAT*, void*) -> HRESULT { return 1; }, nullptr),
            D3DERR_INVALID_DEVICE);
}

TEST(Enumeration, TextureFormatsCoverTheSixLayouts) {
  Harness h;
  std::vector<ddraw::DDPIXELFORMAT> formats;
  h.device->EnumTextureFormats([](ddraw::DDPIXELFORMAT* f, void* c) -> HRESULT {
    static_cast<std::vector<ddraw::DDPIXELFORMAT>*>(c)->push_back(*f);
    return D3DENUMRET_OK;
  }, &formats);
  // The checks below go by position, so both the number of formats and their order are fixed by
  // this test.
  ASSERT_EQ(formats.size(), 6u);
  EXPECT_EQ(formats[0].dwRGBAlphaBitMask, 0x8000u);  // 1555
  EXPECT_EQ(formats[1].dwRGBAlphaBitMask, 0xF000u);  // 4444
  EXPECT_EQ(formats[2].dwGBitMask, 0x07E0u);         // 565
  EXPECT_EQ(formats[3].dwRGBAlphaBitMask, 0xFF000000u);
  EXPECT_EQ(formats[4].dwRGBBitCount, 32u);
  // Tells the two 32-bit layouts apart: entry 3 has an alpha mask in the top byte, entry 4 has the
  // same pixel size but must not claim alpha.
  EXPECT_FALSE(formats[4].dwFlags & ddraw::DDPF_ALPHAPIXELS);
  EXPECT_TRUE(formats[5].dwFlags & ddraw::DDPF_PALETTEINDEXED8);
}

TEST(Creation, RefusesUnknownDevicesAndTargetsItCannotDrawInto) {
  auto direct3D = MakeDirect3D();
  win::ComPtr<IDirect3DDevice7> device;
  auto paletted = win::ComPtr<MemorySurface>::Attach(new MemorySurface(8, 8, MemorySurface::Palettized(), 0));
  GUID unknown{9, 9, 9, {9}};
  // Both arguments are unsuitable here, GUID and palettized target. The expected code is the one
  // for the device, so the GUID has to be judged before the surface's format.
  EXPECT_EQ(direct3D->CreateDevice(unknown, paletted.Get(), device.ReleaseAndGetAddressOf()), D3DERR_INVALID_DEVICE);
  EXPECT_EQ(direct3D->CreateDevice(IID_IDirect3DRGBDevice, paletted.Get(), device.ReleaseAndGetAddressOf()),
            ddraw::DDERR_INVALIDPIXELFORMAT);
  EXPECT_EQ(direct3D->CreateDevice(IID_IDirect3DRGBDevice, nullptr, device.ReleaseAndGetAddressOf()), D3DERR_INVALIDCALL);
  // None of the three refusals may leave a device behind in the out parameter.
  EXPECT_FALSE(device);
}

TEST(Creation, AZBufferSmallerThanTheTargetIsRefused) {
  auto direct3D = MakeDirect3D();
  auto target = win::ComPtr<MemorySurface>::Attach(new MemorySurface(32, 32, Xrgb32(), ddraw::DDSCAPS_3DDEVICE));
  auto z = win::ComPtr<MemorySurface>::Attach(new MemorySurface(16, 16, MemorySurface::Depth(16, 0xFFFF), ddraw::DDSCAPS_ZBUFFER));
  // The device is given no z-buffer of its own in CreateDevice; it finds this one through the
  // target's attachments. At 16x16 it would lack depths for three quarters of the 32x32 target.
  target->AddAttachedSurface(z.Get());
  win::ComPtr<IDirect3DDevice7> device;
  EXPECT_EQ(direct3D->CreateDevice(IID_IDirect3DRGBDevice, target.Get(), device.ReleaseAndGetAddressOf()), D3DERR_INVALIDCALL);
}

TEST(Defaults, StatesStartAtTheirDocumentedValues) {
  Harness h;
  struct Case {
    DWORD state, value;
  };
  const Case cases[] = {{D3DRENDERSTATE_ZENABLE, D3DZB_TRUE}, {D3DRENDERSTATE_ZWRITEENABLE, 1},
                        {D3DRENDERSTATE_CULLMODE, D3DCULL_CCW}, {D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL},
                        {D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD}, {D3DRENDERSTATE_LIGHTING, 1},
                        {D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE}, {D3DRENDERSTATE_DESTBLEND, D3DBLEND_ZERO}};
  for (const Case& c : cases) {
    // A start value that no case expects, so a call that reports success without writing the value
    // fails the comparison.
    DWORD value = 0xDEAD;
    EXPECT_EQ(h.device->GetRenderState(c.state, &value), D3D_OK);
    EXPECT_EQ(value, c.value) << c.state;
  }
  DWORD op = 0;
  h.device->GetTextureStageState(0, D3DTSS_COLOROP, &op);
  EXPECT_EQ(op, D3DTOP_MODULATE);
  // The variable still holds the modulate value from stage 0, so this read also fails if nothing
  // is written. Only stage 0 starts out active.
  h.device->GetTextureStageState(1, D3DTSS_COLOROP, &op);
  EXPECT_EQ(op, D3DTOP_DISABLE);
}

TEST(States, RoundTripAndRangeChecks) {
  Harness h;
  EXPECT_EQ(h.device->SetRenderState(D3DRENDERSTATE_FOGCOLOR, 0x00112233), D3D_OK);
  DWORD v = 0;
  h.device->GetRenderState(D3DRENDERSTATE_FOGCOLOR, &v);
  EXPECT_EQ(v, 0x00112233u);
  // The counts are themselves the first numbers out of range, which tests the upper bound exactly,
  // here and in the two calls below.
  EXPECT_EQ(h.device->SetRenderState(kRenderStateCount, 1), D3DERR_INVALIDCALL);
  EXPECT_EQ(h.device->SetTextureStageState(kMaxTextureStages, D3DTSS_COLOROP, 1), D3DERR_INVALIDCALL);
  EXPECT_EQ(h.device->SetTexture(kMaxTextureStages, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(h.device->SetTransform(7, nullptr), D3DERR_INVALIDCALL);
  D3DLIGHT7 light;
  light.dltType = 99;
  EXPECT_EQ(h.device->SetLight(0, &light), D3DERR_INVALIDCALL);
  D3DLIGHT7 fetched;
  // Light 5 was never set. Asking for it is an error and does not yield a default light.
  EXPECT_EQ(h.device->GetLight(5, &fetched), D3DERR_INVALIDCALL);
}

TEST(States, TexturesAreCountedReferences) {
  Harness h;
  auto texture = MakeTexture(4, 4, Xrgb32(), [](int, int) { return 0u; });
  h.device->SetTexture(0, texture.Get());
  ddraw::IDirectDrawSurface7* fetched = nullptr;
  ASSERT_EQ(h.device->GetTexture(0, &fetched), D3D_OK);
  EXPECT_EQ(fetched, texture.Get());
  // GetTexture hands out a reference of its own, which the caller must give back. Without this the
  // count below would be 3.
  fetched->Release();
  h.device->SetTexture(0, nullptr);
  // AddRef returns the count after adding: one for the texture pointer plus this one makes 2. A
  // reference still held by the stage would make it 3. The Release below balances the probe.
  EXPECT_EQ(texture->AddRef(), 2u);  // only ours and this one remain
  texture->Release();
}

TEST(Lights, AtMostEightAreEnabledAtOnce) {
  Harness h;
  // The indices run 0, 10, up to 70, so the limit is shown to count enabled lights and not to
  // bound their index. None has been set beforehand, and enabling still succeeds.
  for (DWORD i = 0; i < 8; ++i) EXPECT_EQ(h.device->LightEnable(i * 10, 1), D3D_OK);
  EXPECT_EQ(h.device->LightEnable(100, 1), D3DERR_LIGHT_SET_FAILED);
  // Switching one off frees its place, so the light refused a moment ago is now accepted.
  EXPECT_EQ(h.device->LightEnable(0, 0), D3D_OK);
  EXPECT_EQ(h.device->LightEnable(100, 1), D3D_OK);
  BOOL on = 0;
  h.device->GetLightEnable(100, &on);
  EXPECT_TRUE(on);
}

TEST(Viewport, MustLieInsideTheTarget) {
  Harness h(64, 48);
  // Touches the far edges exactly: 8 + 56 = 64 and 8 + 40 = 48. Reaching the edge is allowed,
  // passing it is not.
  D3DVIEWPORT7 inside{8, 8, 56, 40, 0, 1};
  EXPECT_EQ(h.device->SetViewport(&inside), D3D_OK);
  struct Case {
    D3DVIEWPORT7 viewport;
  };
  // In turn: one pixel too wide, 10 + 60 = 70 beyond 64, no width, and a depth range that runs
  // backwards. In the last, 0xFFFFFFF0 + 32 wraps to 16 in 32 bits, so a check that simply adds
  // position and width would take it for a fit.
  const D3DVIEWPORT7 bad[] = {{0, 0, 65, 48, 0, 1}, {10, 0, 60, 48, 0, 1}, {0, 0, 0, 48, 0, 1},
                              {0, 0, 64, 48, 0.5f, 0.2f}, {0xFFFFFFF0u, 0, 32, 32, 0, 1}};
  for (D3DVIEWPORT7 v : bad) EXPECT_EQ(h.device->SetViewport(&v), D3DERR_INVALIDCALL) << v.dwX << " " << v.dwWidth;
  D3DVIEWPORT7 back;
  h.device->GetViewport(&back);
  // Refused viewports must not replace the accepted one, whose width was 56.
  EXPECT_EQ(back.dwWidth, 56u);
}

TEST(Drawing, MisuseGetsItsResultCode) {
  Harness h;
  std::vector<D3DVERTEX> v(3);
  // With three vertices the valid indices are 0 to 2, so the 3 lies just past the end and the
  // indexed draw has to be refused.
  WORD indices[3] = {0, 1, 3};
  EXPECT_EQ(h.device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, v.data(), 3, 0), D3DERR_SCENE_NOT_IN_SCENE);
  EXPECT_EQ(h.device->EndScene(), D3DERR_SCENE_NOT_IN_SCENE);
  h.Begin();
  EXPECT_EQ(h.device->BeginScene(), D3DERR_SCENE_IN_SCENE);
  EXPECT_EQ(h.device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_VERTEX, v.data(), 3, 0), D3DERR_INVALIDPRIMITIVETYPE);
  EXPECT_EQ(h.device->DrawPrimitive(D3DPT_TRIANGLELIST, 0x142, v.data(), 3, 0), D3DERR_INVALIDVERTEXTYPE);
  EXPECT_EQ(h.device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, nullptr, 3, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(h.device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, v.data(), 3, indices, 3, 0),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(h.device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, v.data(), 3, nullptr, 3, 0),
            D3DERR_INVALIDCALL);
  // One more than 65536 vertices. The count must be refused before any vertex is read, since the
  // vector holds only three.
  EXPECT_EQ(h.device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, v.data(), 0x10001, 0), D3DERR_INVALIDCALL);
  h.End();
}

TEST(Drawing, ALostTargetFailsTheDrawAndLeavesNothingLocked) {
  Harness h;
  h.Begin();
  // Set after the scene has begun, so the failure meets the draw and the clear. Both must pass on
  // the surface's own code and not a general Direct3D one.
  h.target->FailLocksWith(ddraw::DDERR_SURFACELOST);
  auto grid = FacingGrid(1, -1, -1, 1, 1, 5);
  EXPECT_EQ(h.device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, grid.data(), 6, 0), ddraw::DDERR_SURFACELOST);
  EXPECT_EQ(h.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0), ddraw::DDERR_SURFACELOST);
  h.End();
}

TEST(Clear, FillsOnlyTheRectanglesWithinTheViewport) {
  Harness h(32, 32);
  // Runs under the full viewport, giving every pixel a known colour and a depth that the later
  // clear would visibly change.
  h.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 0.25f, 0);
  D3DVIEWPORT7 viewport{4, 4, 24, 24, 0, 1};
  h.device->SetViewport(&viewport);
  // The viewport covers 4 to 27 in both directions, so the first rectangle shrinks to 4..9 and the
  // second to 20..27.
  D3DRECT rects[] = {{0, 0, 10, 10}, {20, 20, 40, 40}};
  ASSERT_EQ(h.device->Clear(2, rects, D3DCLEAR_TARGET, 0xFF123456, 1.0f, 0), D3D_OK);
  EXPECT_EQ(h.RgbAt(3, 3), 0u);          // outside the viewport
  EXPECT_EQ(h.RgbAt(4, 4), 0x123456u);   // first rectangle within the viewport
  EXPECT_EQ(h.RgbAt(12, 12), 0u);        // between the rectangles
  EXPECT_EQ(h.RgbAt(27, 27), 0x123456u);
  EXPECT_EQ(h.RgbAt(28, 28), 0u);        // the viewport ends at 28
  // 0.25 * 65535 + 0.5 is 16384.25, stored as 16384. The pixel lies in the first rectangle, so a
  // clear that wrote depth without its flag would leave 65535 here.
  EXPECT_EQ(h.zBuffer->PixelAt(5, 5), static_cast<std::uint32_t>(0.25f * 65535 + 0.5f));  // z untouched
}

TEST(Clear, ZAndStencilNeedTheirBuffers) {
  // The empty pixel format asks the harness for a target without a z-buffer.
  Harness noDepth(16, 16, Xrgb32(), 1, ddraw::DDPIXELFORMAT{});
  EXPECT_EQ(noDepth.device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1, 0), D3DERR_ZBUFFER_NOTPRESENT);
  Harness sixteen(16, 16);
  // This harness has a z-buffer, but a 16-bit one without stencil bits, hence a different code
  // from the case above.
  EXPECT_EQ(sixteen.device->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1, 0), D3DERR_INVALIDCALL);
  Harness stencil(16, 16, Xrgb32(), 1, MemorySurface::Depth(32, 0x00FFFFFF));
  ASSERT_EQ(stencil.device->Clear(0, nullptr, D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0f, 0x5A), D3D_OK);
  EXPECT_EQ(stencil.zBuffer->PixelAt(3, 3), 0x5AFFFFFFu);
  // Passes stencil 0 without the stencil flag: the value must be ignored, and the depth fill must
  // leave the top byte alone.
  ASSERT_EQ(stencil.device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.0f, 0), D3D_OK);
  EXPECT_EQ(stencil.zBuffer->PixelAt(3, 3), 0x5A000000u);  // stencil kept
}

// Large clears are split across the render threads row band by row band: whatever the thread
// count, every pixel of the rectangle and no other is filled, in colour, depth and stencil.
TEST(Clear, EveryThreadCountFillsTheWholeRectangle) {
  struct Case {
    int threads;
    ddraw::DDPIXELFORMAT color, depth;
    DWORD flags;
  };
  const Case cases[] = {
      {1, Xrgb32(), MemorySurface::Depth(16, 0xFFFF), D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER},
      {2, Xrgb32(), MemorySurface::Depth(16, 0xFFFF), D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER},
      {3, Rgb565(), MemorySurface::Depth(16, 0xFFFF), D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER},
      {2, Xrgb32(), MemorySurface::Depth(32, 0x00FFFFFF), D3DCLEAR_ZBUFFER},  // stencil bits kept
  };
  for (const Case& c : cases) {
    Harness h(300, 210, c.color, c.threads, c.depth);
    const bool stencil = c.depth.dwZBitMask == 0x00FFFFFFu;
    // Lays down the opposite of the clear under test: black, nearest depth and stencil 0x33. Any
    // pixel missed inside the rectangle or touched outside it then shows.
    ASSERT_EQ(h.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | (stencil ? D3DCLEAR_STENCIL : 0),
                              0xFF000000, 0.0f, 0x33), D3D_OK);
    D3DRECT rect{5, 3, 297, 207};  // 292 x 204 pixels: enough for the threads
    ASSERT_EQ(h.device->Clear(1, &rect, c.flags, 0xFFFFFFFF, 1.0f, 0), D3D_OK);
    // The stencil stays 0x33 in the top byte inside the rectangle too, because that case clears
    // depth only and its stencil argument of 0 must have no effect.
    const std::uint32_t farZ = stencil ? 0x33FFFFFFu : 0xFFFFu, nearZ = stencil ? 0x33000000u : 0u;
    const bool colour = (c.flags & D3DCLEAR_TARGET) != 0;
    for (int y = 0; y < 210; ++y)
      for (int x = 0; x < 300; ++x) {
        // The right and bottom edges are exclusive, as in the device: x runs from 5 to 296 and y
        // from 3 to 206.
        const bool inside = x >= rect.x1 && x < rect.x2 && y >= rect.y1 && y < rect.y2;
        ASSERT_EQ(h.zBuffer->PixelAt(x, y), inside ? farZ : nearZ) << c.threads << " threads, " << x << "," << y;
        // Also covers the depth-only case, where colour must stay black even inside the rectangle.
        // ASSERT ends the test at the first wrong pixel instead of reporting up to 63000 of them.
        ASSERT_EQ(h.RgbAt(x, y) != 0, inside && colour) << c.threads << " threads, " << x << "," << y;
      }
  }
}

// The way the family reaches the device: DirectDraw object, QueryInterface, surfaces of the ddraw layer.
TEST(Integration, DrawsIntoSurfacesOfTheDirectDrawLayer) {
  ddraw::ScopedDisplaySystem machine;
  InstallInto(*machine, DeviceOptions{2});
  void* object = nullptr;
  ASSERT_EQ(ddraw::DirectDrawCreateEx(nullptr, &object, ddraw::IID_IDirectDraw7, nullptr), ddraw::DD_OK);
  auto directDraw = win::ComPtr<ddraw::IDirectDraw7>::Attach(static_cast<ddraw::IDirectDraw7*>(object));
  directDraw->SetCooperativeLevel(nullptr, ddraw::DDSCL_NORMAL);
  // The void pointer can be reused because the reference it carried already belongs to directDraw.
  ASSERT_EQ(directDraw->QueryInterface(IID_IDirect3D7, &object), D3D_OK);
  auto direct3D = win::ComPtr<IDirect3D7>::Attach(static_cast<IDirect3D7*>(object));

  ddraw::DDSURFACEDESC2 desc;
  desc.dwSize = ddraw::kSurfaceDescSize;
  // No pixel format is named, so the layer chooses the target's; the pixel reader further down
  // therefore copes with 32-bit and 16-bit rows.
  desc.dwFlags = ddraw::DDSD_CAPS | ddraw::DDSD_WIDTH | ddraw::DDSD_HEIGHT;
  desc.dwWidth = 32;
  desc.dwHeight = 24;
  desc.ddsCaps.dwCaps = ddraw::DDSCAPS_OFFSCREENPLAIN | ddraw::DDSCAPS_3DDEVICE | ddraw::DDSCAPS_SYSTEMMEMORY;
  win::ComPtr<ddraw::IDirectDrawSurface7> target, z;
  ASSERT_EQ(directDraw->CreateSurface(&desc, target.ReleaseAndGetAddressOf(), nullptr), ddraw::DD_OK);
  auto zFormats = Collect(direct3D.Get(), IID_IDirect3DHALDevice);
  // Every format the device offers must be one the DirectDraw layer can create. Width and height
  // carry over from the target. Each round releases the surface before it, so the last format,
  // with 32 bits of depth, is the one attached.
  for (const ddraw::DDPIXELFORMAT& format : zFormats) {
    desc.dwFlags = 0x1007;
    desc.ddsCaps.dwCaps = ddraw::DDSCAPS_ZBUFFER | ddraw::DDSCAPS_SYSTEMMEMORY;
    desc.ddpfPixelFormat = format;
    ASSERT_EQ(directDraw->CreateSurface(&desc, z.ReleaseAndGetAddressOf(), nullptr), ddraw::DD_OK)
        << format.dwZBufferBitDepth << "/" << format.dwStencilBitDepth;
  }
  // Has to come before CreateDevice, which looks for the z-buffer on the target.
  ASSERT_EQ(target->AddAttachedSurface(z.Get()), ddraw::DD_OK);
  win::ComPtr<IDirect3DDevice7> device;
  ASSERT_EQ(direct3D->CreateDevice(IID_IDirect3DHALDevice, target.Get(), device.ReleaseAndGetAddressOf()), D3D_OK);
  D3DDEVICEDESC7 caps;
  device->GetCaps(&caps);
  EXPECT_TRUE(caps.dwDevCaps & D3DDEVCAPS_HWRASTERIZATION);

  // Depth 1 is the farthest value, so the quad at 0.5 passes the default less-or-equal test. The
  // colour is far from white, so cleared and drawn pixels can be told apart.
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00112233, 1, 0), D3D_OK);
  device->SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
  // The projection is the identity: the quad covers the middle half of the view.
  std::vector<D3DVERTEX> quad = FacingGrid(1, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, quad.data(), 6, D3DDP_WAIT), D3D_OK);
  ASSERT_EQ(device->EndScene(), D3D_OK);

  ddraw::DDSURFACEDESC2 locked;
  locked.dwSize = ddraw::kSurfaceDescSize;
  ASSERT_EQ(target->Lock(nullptr, &locked, ddraw::DDLOCK_WAIT, nullptr), ddraw::DD_OK);
  // The pitch counts bytes, so the row is found through a byte pointer before the cast to the
  // pixel's size. For 32-bit pixels the top byte is masked off, as it holds no colour.
  auto pixel = [&](int x, int y) {
    const auto* row = static_cast<const std::uint8_t*>(locked.lpSurface) + y * locked.lPitch;
    return locked.ddpfPixelFormat.dwRGBBitCount == 32 ? reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF
                                                     : reinterpret_cast<const std::uint16_t*>(row)[x];
  };
  std::uint32_t white = locked.ddpfPixelFormat.dwRGBBitCount == 32 ? 0xFFFFFFu : 0xFFFFu;
  // From -0.5 to 0.5 on a 32x24 target the quad spans about x 8 to 24 and y 6 to 18, which puts
  // this pixel at its centre and the corner well outside.
  EXPECT_EQ(pixel(16, 12), white);   // the quad (no lighting: white) covers the middle
  EXPECT_NE(pixel(0, 0), white);     // the clear colour remains around it
  // Comes after the last read, since the locked pointer is valid only until the unlock.
  target->Unlock(nullptr);
}

}  // namespace
}  // namespace d3d::testing
