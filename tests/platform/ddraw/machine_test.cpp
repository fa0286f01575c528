// The machine behind DirectDraw: drivers, modes, capabilities, the Direct3D provider, injected
// faults, the live-object count and the error texts.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/ddraw/ddraw_fixture.h"

namespace ddraw {
namespace {

using namespace testing_support;

using MachineTest = DirectDrawTest;

// Filled by the enumeration callbacks through their context pointer. They are lambdas without
// captures because the API takes plain function pointers, so this is their way back to the test.
// The driver callback appends to names and hasGuid in step, so one index fits both.
struct Seen {
  std::vector<std::string> names;
  std::vector<bool> hasGuid;
  int modes = 0;
  std::vector<DWORD> bits;
};

TEST(Enumeration, ThePrimaryDriverComesFirstWithoutGuid) {
  ScopedDisplaySystem machine;
  // One driver is added to the one the machine already has, hence the two entries expected below.
  machine->Settings().drivers.push_back(DriverInfo{true, GUID{1, 2, 3, {4}}, "Second card", "card2"});
  Seen seen;
  const auto callback = [](GUID* guid, char* description, char* name, void* context, HMONITOR) -> BOOL {
    auto* s = static_cast<Seen*>(context);
    s->names.push_back(std::string(name) + "/" + description);
    s->hasGuid.push_back(guid != nullptr);
    return DDENUMRET_OK;
  };
  ASSERT_EQ(DirectDrawEnumerateExA(callback, &seen, 7), DD_OK);
  ASSERT_EQ(seen.names.size(), 2u);
  EXPECT_EQ(seen.names[0], "display/Primary Display Driver");
  EXPECT_FALSE(seen.hasGuid[0]);
  EXPECT_TRUE(seen.hasGuid[1]);

  const GUID second{1, 2, 3, {4}};
  const GUID unknown{9, 9, 9, {9}};
  ComPtr<IDirectDraw7> dd;
  EXPECT_EQ(DirectDrawCreateEx(&second, reinterpret_cast<void**>(dd.ReleaseAndGetAddressOf()), IID_IDirectDraw7, nullptr), DD_OK);
  EXPECT_EQ(DirectDrawCreateEx(&unknown, reinterpret_cast<void**>(dd.ReleaseAndGetAddressOf()), IID_IDirectDraw7, nullptr),
            DDERR_INVALIDPARAMS);
  // A null GUID picks the primary driver and is fine in itself; the refusal comes from asking for
  // an interface other than IDirectDraw7.
  EXPECT_EQ(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(dd.ReleaseAndGetAddressOf()), IID_IDirect3D7, nullptr),
            DDERR_INVALIDPARAMS);
}

TEST_F(MachineTest, DisplayModesComeInTheMachinesOrderUntilCancelled) {
  Seen seen;
  const auto all = [](DDSURFACEDESC2* mode, void* context) -> HRESULT {
    auto* s = static_cast<Seen*>(context);
    ++s->modes;
    s->bits.push_back(mode->ddpfPixelFormat.dwRGBBitCount);
    return DDENUMRET_OK;
  };
  ASSERT_EQ(dd_->EnumDisplayModes(0, nullptr, &seen, all), DD_OK);
  EXPECT_EQ(seen.modes, 12);
  EXPECT_EQ(seen.bits.front(), 8u);
  EXPECT_EQ(seen.bits.back(), 32u);

  Seen first;
  const auto one = [](DDSURFACEDESC2*, void* context) -> HRESULT {
    ++static_cast<Seen*>(context)->modes;
    return DDENUMRET_CANCEL;
  };
  // Cancelling stops after the first mode and still counts as success, so a caller can't tell it
  // from a full run by the result.
  ASSERT_EQ(dd_->EnumDisplayModes(0, nullptr, &first, one), DD_OK);
  EXPECT_EQ(first.modes, 1);

  Seen filtered;
  DDSURFACEDESC2 filter;
  filter.dwSize = kSurfaceDescSize;
  // The flag is what makes the width count as a filter. Four of the twelve modes pass.
  filter.dwFlags = DDSD_WIDTH;
  filter.dwWidth = 800;
  ASSERT_EQ(dd_->EnumDisplayModes(0, &filter, &filtered, all), DD_OK);
  EXPECT_EQ(filtered.modes, 4);
}

TEST_F(MachineTest, CapsCarryCanRenderWindowedUnlessCleared) {
  DDCAPS hal, hel;
  hal.dwSize = kCapsSize;
  hel.dwSize = kCapsSize;
  ASSERT_EQ(dd_->GetCaps(&hal, &hel), DD_OK);
  EXPECT_TRUE(hal.dwCaps2 & DDCAPS2_CANRENDERWINDOWED);
  EXPECT_EQ(hal.dwVidMemTotal, 32u << 20);
  // The setting changes while dd_ already exists and the next GetCaps shows it, so capabilities
  // are read from the machine at the call rather than frozen at creation.
  machine_->Settings().hardwareCaps.dwCaps2 &= ~DDCAPS2_CANRENDERWINDOWED;
  ASSERT_EQ(dd_->GetCaps(&hal, nullptr), DD_OK);
  EXPECT_FALSE(hal.dwCaps2 & DDCAPS2_CANRENDERWINDOWED);
  DDCAPS wrong;
  wrong.dwSize = 100;
  EXPECT_EQ(dd_->GetCaps(&wrong, nullptr), DDERR_INVALIDPARAMS);
  EXPECT_EQ(dd_->GetCaps(nullptr, nullptr), DDERR_INVALIDPARAMS);
}

TEST_F(MachineTest, Direct3DComesFromTheInstalledProvider) {
  void* object = nullptr;
  EXPECT_EQ(dd_->QueryInterface(IID_IDirect3D7, &object), win::E_NOINTERFACE);
  IDirectDraw7* askedFor = nullptr;
  // Takes the place of a Direct3D object: its address alone matters. It has no COM methods, so the
  // pointer in object is compared and never released.
  static int token = 0;
  machine_->SetDirect3DProvider([&askedFor](IDirectDraw7* dd, void** out) -> HRESULT {
    askedFor = dd;
    *out = &token;
    return DD_OK;
  });
  ASSERT_EQ(dd_->QueryInterface(IID_IDirect3D7, &object), DD_OK);
  EXPECT_EQ(object, &token);
  EXPECT_EQ(askedFor, dd_.Get());
  ComPtr<IDirectDraw7> same;
  // The provider answers for Direct3D alone: were it asked here too, the result would be the token
  // and not dd_.
  ASSERT_EQ(dd_->QueryInterface(IID_IDirectDraw7, reinterpret_cast<void**>(same.ReleaseAndGetAddressOf())), DD_OK);
  EXPECT_EQ(same.Get(), dd_.Get());
}

TEST_F(MachineTest, InjectedFaultHitsExactlyTheNthCall) {
  // Calls are counted from here by method name: the first creation passes, the second fails, the
  // third passes again because the fault is spent.
  machine_->Faults().FailCall("IDirectDraw7::CreateSurface", 2, DDERR_OUTOFVIDEOMEMORY);
  DDSURFACEDESC2 desc = Describe(4, 4, DDSCAPS_OFFSCREENPLAIN);
  ComPtr<IDirectDrawSurface7> surface;
  EXPECT_EQ(dd_->CreateSurface(&desc, surface.ReleaseAndGetAddressOf(), nullptr), DD_OK);
  // ReleaseAndGetAddressOf drops the first surface before the call, so the empty pointer
  // afterwards shows that a failed creation hands out nothing.
  EXPECT_EQ(dd_->CreateSurface(&desc, surface.ReleaseAndGetAddressOf(), nullptr), DDERR_OUTOFVIDEOMEMORY);
  EXPECT_FALSE(surface);
  EXPECT_EQ(dd_->CreateSurface(&desc, surface.ReleaseAndGetAddressOf(), nullptr), DD_OK);

  // The last argument makes the fault stick: from the first Blt on, calls fail until Clear. Fill
  // reaches Blt, which is why it reports the code.
  machine_->Faults().FailCall("IDirectDrawSurface7::Blt", 1, DDERR_WASSTILLDRAWING, true);
  EXPECT_EQ(Fill(surface.Get(), 0), DDERR_WASSTILLDRAWING);
  EXPECT_EQ(Fill(surface.Get(), 0), DDERR_WASSTILLDRAWING);
  machine_->Faults().Clear();
  EXPECT_EQ(Fill(surface.Get(), 0), DD_OK);

  machine_->Faults().FailCall("DirectDrawCreateEx", 1, DDERR_GENERIC);
  ComPtr<IDirectDraw7> dd;
  EXPECT_EQ(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(dd.ReleaseAndGetAddressOf()), IID_IDirectDraw7, nullptr),
            DDERR_GENERIC);
}

TEST(LiveObjects, EverythingCreatedIsReleased) {
  ScopedDisplaySystem machine;
  {
    ComPtr<IDirectDraw7> dd;
    ASSERT_EQ(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(dd.ReleaseAndGetAddressOf()), IID_IDirectDraw7, nullptr), DD_OK);
    ASSERT_EQ(dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
    DDSURFACEDESC2 desc = Describe(8, 8, DDSCAPS_TEXTURE | DDSCAPS_MIPMAP | DDSCAPS_COMPLEX, Palettized8());
    desc.dwFlags |= DDSD_MIPMAPCOUNT;
    desc.dwMipMapCount = 2;
    ComPtr<IDirectDrawSurface7> texture;
    ASSERT_EQ(dd->CreateSurface(&desc, texture.ReleaseAndGetAddressOf(), nullptr), DD_OK);
    PALETTEENTRY entries[256] = {};
    ComPtr<IDirectDrawPalette> palette;
    ASSERT_EQ(dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, palette.ReleaseAndGetAddressOf(), nullptr), DD_OK);
    ComPtr<IDirectDrawClipper> clipper;
    ASSERT_EQ(dd->CreateClipper(0, clipper.ReleaseAndGetAddressOf(), nullptr), DD_OK);
    ASSERT_EQ(texture->SetPalette(palette.Get()), DD_OK);
    ASSERT_EQ(texture->SetClipper(clipper.Get()), DD_OK);
    EXPECT_EQ(machine->LiveObjects(), 5);  // DirectDraw, two mip levels, palette, clipper
    palette.Reset();
    clipper.Reset();
    EXPECT_EQ(machine->LiveObjects(), 5);  // still held by the texture
    // Surfaces don't keep the DirectDraw object alive, so it goes at once: 5 - 1 = 4, the two
    // levels, the palette and the clipper.
    dd.Reset();
    EXPECT_EQ(machine->LiveObjects(), 4);
  }
  // The texture was the last holder; its release takes the second level, the palette and the
  // clipper with it.
  EXPECT_EQ(machine->LiveObjects(), 0);
}

TEST(ErrorText, KnownCodesHaveTextsAndUnknownOnesSaySo) {
  EXPECT_STREQ(ErrorText(DDERR_OUTOFMEMORY), "DirectDraw does not have enough memory to perform the operation.");
  EXPECT_EQ(DDERR_WASSTILLDRAWING, static_cast<HRESULT>(0x8876021Cu));
  for (HRESULT code : {DD_OK, DDERR_SURFACELOST, DDERR_INVALIDPARAMS, DDERR_NOTFOUND, DDERR_CANTCREATEDC}) {
    // rfind with position 0 can match at the start alone, so 0 means the text begins with the
    // prefix and any other result means it doesn't.
    EXPECT_NE(std::string(ErrorText(code)).rfind("Unrecognized Error", 0), 0u);
  }
  // Shares the upper half 0x8876 with the known DDERR_WASSTILLDRAWING, so the whole code has to
  // match, not just its family.
  EXPECT_EQ(std::string(ErrorText(static_cast<HRESULT>(0x88761234u))).rfind("Unrecognized Error", 0), 0u);
}

}  // namespace
}  // namespace ddraw
