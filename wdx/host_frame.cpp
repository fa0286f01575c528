// The per-frame services: presentation rectangles, presenting, frame counting, texture memory,
// clearing, render states, the default material, and clippers and palettes for components.
#include "platform/app/form.h"
#include "platform/d3d/d3d.h"
#include "platform/ddraw/ddraw.h"
#include "platform/win/clock.h"
#include "wdx/basic_surface.h"
#include "wdx/common/dx_records.h"
#include "wdx/host.h"

namespace wdx {

// Before the modes are enumerated the host counts as windowed. An enumerated but empty list throws
// EListError, so callers such as Flip can throw as well.
bool TWDirectX::IsFullScreen() const {
  if (!videoModes_) return false;
  // With nothing selected, the first entry decides, which is the one GetVideoModes selects by
  // default.
  const int index = videoModeIndex_ == -1 ? 0 : videoModeIndex_;
  if (index < 0 || index >= VideoModeCount()) throw EListError(index);
  return !(*videoModes_)[static_cast<std::size_t>(index)].Windowed;
}

void TWDirectX::UpdateOutputRect() {
  if (IsFullScreen()) {
    TVideoModeInfo mode = GetCurrentVideoMode();
    OutputRect = {0, 0, mode.Width, mode.Height};
    SourceRect = OutputRect;
    return;
  }
  auto* form = dynamic_cast<app::TForm*>(OutputControl);
  if (!form) return;
  SourceRect = {0, 0, form->ClientWidth(), form->ClientHeight()};
  // Both corners are converted to screen coordinates: a 640 x 480 client area whose origin is at
  // 100,50 on the screen gives SourceRect 0,0,640,480 and OutputRect 100,50,740,530. The sizes
  // match, so the copy in Flip does not stretch.
  win::POINT topLeft = form->ClientToScreen({SourceRect.left, SourceRect.top});
  win::POINT bottomRight = form->ClientToScreen({SourceRect.right, SourceRect.bottom});
  OutputRect = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void TWDirectX::Flip() {
  if (IsFullScreen()) {
    FlipPrimary();
    return;
  }
  // Blt takes pointers to writable rectangles, so it gets local copies and the cached ones stay
  // untouched.
  win::RECT dest = OutputRect;
  win::RECT source = SourceRect;
  // A window shares the primary surface with the desktop and cannot flip it, so the frame is
  // copied into the window's area instead.
  Primary->Surface()->Blt(&dest, BackBuffer->Surface(), &source, ddraw::DDBLT_WAIT, nullptr);
}

void TWDirectX::FlipPrimary() {
  if (!active_) return;
  // The flip sits in the loop condition, so the body is empty on purpose: the call is repeated
  // until NotStillDrawing accepts its result. The null target picks the next surface in the flip
  // chain.
  while (!NotStillDrawing(Primary->Surface()->Flip(nullptr, ddraw::DDFLIP_WAIT))) {
  }
}

// Frames per second over windows of at least one second; the window ends at the first call on or
// after the mark, and that call's frame counts.
int TWDirectX::CalcFPS() {
  ++frameCount_;
  const std::uint32_t now = win::GetTickCount();
  // Unsigned subtraction survives the counter's wrap: from 0xFFFFFFF0 to 0x10 gives 32
  // milliseconds, where a signed or wider difference would go wrong.
  frameTime_ = static_cast<int>(now - lastTick_);
  lastTick_ = now;
  const std::uint32_t elapsed = now - fpsStart_;
  if (elapsed >= 1000) {
    // For 61 frames in 1016 ms this gives 61000 / 1016, cut down to 60. The product is formed in
    // 64 bits so that a large frame count cannot overflow, and the test above keeps the divisor at
    // 1000 or more.
    fps_ = static_cast<int>((static_cast<std::int64_t>(frameCount_) * 1000) / elapsed);
    frameCount_ = 0;
    fpsStart_ = now;
  }
  return fps_;
}

void TWDirectX::GetTextureMemory(int& total, int& free) const {
  // Minus one in both results means that the host is not running, which differs from a genuine 0
  // bytes free.
  if (!active_) {
    total = free = -1;
    return;
  }
  ddraw::DDSCAPS2 caps{};
  caps.dwCaps = ddraw::DDSCAPS_TEXTURE;
  // Starting from zero keeps the results defined even if the query writes nothing.
  win::DWORD t = 0, f = 0;
  DDraw->GetAvailableVidMem(&caps, &t, &f);
  total = static_cast<int>(t);
  free = static_cast<int>(f);
}

void TWDirectX::ClearViewPort(d3d::D3DCOLOR color) {
  d3d::D3DRECT rect;
  rect.x1 = static_cast<std::int32_t>(ViewPort.dwX);
  rect.y1 = static_cast<std::int32_t>(ViewPort.dwY);
  // Direct3D wants corners where the viewport stores a size: origin 10,20 with 640 x 480 becomes
  // 10,20,650,500.
  rect.x2 = static_cast<std::int32_t>(ViewPort.dwX + ViewPort.dwWidth);
  rect.y2 = static_cast<std::int32_t>(ViewPort.dwY + ViewPort.dwHeight);
  ClearRecViewPort(color, 1, &rect);
}

void TWDirectX::ClearRecViewPort(d3d::D3DCOLOR color, int count, d3d::D3DRECT* rects) {
  if (!active_) return;
  // The depth buffer is cleared only when one is in use. The depth value 1.0 below is the
  // farthest, so the first pixel drawn at a spot passes a normal less-or-equal test; the stencil
  // value is ignored because its flag is not set.
  const win::DWORD flags = UseZBuffer ? (d3d::D3DCLEAR_TARGET | d3d::D3DCLEAR_ZBUFFER) : d3d::D3DCLEAR_TARGET;
  win::HRESULT hr = D3DDevice->Clear(static_cast<win::DWORD>(count), rects, flags, color, 1.0f, 0);
  if (win::FAILED(hr)) RaiseError(ekDirect3D, "TWDirect3D.ClearRecViewPort", hr);
}

// Needs a live device. Depth testing follows UseZBuffer as it stands now, so a later change of
// that property needs another call here or to SetZEnable; the other states get fixed values.
void TWDirectX::SetDefaultRenderStates() {
  ResetAlphaBlend();
  DisableAlphaTest();
  SetAmbient(0);
  SetZEnable(UseZBuffer);
  SetSpecularEnable(false);
  SetAntialias(d3d::D3DANTIALIAS_NONE);
  SetShadeMode(d3d::D3DSHADE_GOURAUD);
  SetFillMode(d3d::D3DFILL_SOLID);
  SetCullMode(d3d::D3DCULL_CCW);
  SetColorKeyEnable(false);
  SetDitherEnable(false);
  SetTexturePerspective(true);
}

win::HRESULT TWDirectX::ApplyMaterial(float diffuseR, float diffuseG, float diffuseB, float ambientR, float ambientG,
                                      float ambientB, float specularR, float specularG, float specularB,
                                      float emissiveR, float emissiveG, float emissiveB, float power) {
  d3d::D3DMATERIAL7 material;
  // The alpha of the four colours is fixed at 1, so transparency cannot be set through this
  // method.
  material.diffuse = {diffuseR, diffuseG, diffuseB, 1.0f};
  material.ambient = {ambientR, ambientG, ambientB, 1.0f};
  material.specular = {specularR, specularG, specularB, 1.0f};
  material.emissive = {emissiveR, emissiveG, emissiveB, 1.0f};
  material.power = power;
  return D3DDevice->SetMaterial(&material);
}

win::HRESULT TWDirectX::ResetAlphaBlend() {
  D3DDevice->SetRenderState(d3d::D3DRENDERSTATE_ALPHABLENDENABLE, 0);
  // Both factors are one, and SetAlphaBlend changes only the enable switch, so turning blending on
  // after this adds source to destination: 100 over 80 gives 180, with sums capped at full
  // brightness. Only the result of the last call is returned.
  D3DDevice->SetRenderState(d3d::D3DRENDERSTATE_DESTBLEND, d3d::D3DBLEND_ONE);
  return D3DDevice->SetRenderState(d3d::D3DRENDERSTATE_SRCBLEND, d3d::D3DBLEND_ONE);
}

win::HRESULT TWDirectX::SetAlphaBlend(bool enable) {
  return D3DDevice->SetRenderState(d3d::D3DRENDERSTATE_ALPHABLENDENABLE, enable ? 1 : 0);
}

win::HRESULT TWDirectX::DisableAlphaTest() { return D3DDevice->SetRenderState(d3d::D3DRENDERSTATE_ALPHATESTENABLE, 0); }

// The capability is fixed: the triangle alpha-compare bit for "greater or equal", whatever Func is.
void TWDirectX::SetAlphaTest(int func, int ref) {
  if (!CanAlphaTest) return;
  // The test is switched on before its function and reference value are set, so nothing should be
  // drawn between these calls.
  D3DDevice->SetRenderState(d3d::D3DRENDERSTATE_ALPHATESTENABLE, 1);
  D3DDevice->SetRenderState(d3d::D3DRENDERSTATE_ALPHAFUNC, static_cast<win::DWORD>(func));
  D3DDevice->SetRenderState(d3d::D3DRENDERSTATE_ALPHAREF, static_cast<win::DWORD>(ref));
}

win::HRESULT TWDirectX::SetAmbient(d3d::D3DCOLOR color) { return D3DDevice->SetRenderState(d3d::D3DRENDERSTATE_AMBIENT, color); }
win::HRESULT TWDirectX::SetZEnable(bool enable) {
  return D3DDevice->SetRenderState(d3d::D3DRENDERSTATE_ZENABLE, enable ? d3d::D3DZB_TRUE : d3d::D3DZB_FALSE);
}
win::HRESULT TWDirectX::SetSpecularEnable(bool enable) {
  return D3DDevice->SetRenderState(d3d::D3DRENDERSTATE_SPECULARENABLE, enable ? 1 : 0);
}
win::HRESULT TWDirectX::SetAntialias(int mode) {
  return D3DDevice->SetRenderState(d3d::D3DRENDERSTATE_ANTIALIAS, static_cast<win::DWORD>(mode));
}
win::HRESULT TWDirectX::SetShadeMode(int mode) {
  return D3DDevice->SetRenderState(d3d::D3DRENDERSTATE_SHADEMODE, static_cast<win::DWORD>(mode));
}
win::HRESULT TWDirectX::SetFillMode(int mode) {
  return D3DDevice->SetRenderState(d3d::D3DRENDERSTATE_FILLMODE, static_cast<win::DWORD>(mode));
}
win::HRESULT TWDirectX::SetCullMode(int mode) {
  return D3DDevice->SetRenderState(d3d::D3DRENDERSTATE_CULLMODE, static_cast<win::DWORD>(mode));
}
win::HRESULT TWDirectX::SetColorKeyEnable(bool enable) {
  return D3DDevice->SetRenderState(d3d::D3DRENDERSTATE_COLORKEYENABLE, enable ? 1 : 0);
}
win::HRESULT TWDirectX::SetDitherEnable(bool enable) {
  return D3DDevice->SetRenderState(d3d::D3DRENDERSTATE_DITHERENABLE, enable ? 1 : 0);
}
win::HRESULT TWDirectX::SetTexturePerspective(bool enable) {
  return D3DDevice->SetRenderState(d3d::D3DRENDERSTATE_TEXTUREPERSPECTIVE, enable ? 1 : 0);
}
// SetDefaultRenderStates does not touch depth writing, so code that turned it off needs this call
// to bring it back.
win::HRESULT TWDirectX::EnableZWrite() { return D3DDevice->SetRenderState(d3d::D3DRENDERSTATE_ZWRITEENABLE, 1); }

void TWDirectX::CreateClipper(win::ComPtr<ddraw::IDirectDrawClipper>& clipper) {
  // Whatever the caller's pointer held is released before the call, so after a failure the old
  // clipper is gone too.
  win::HRESULT hr = DDraw->CreateClipper(0, clipper.ReleaseAndGetAddressOf(), nullptr);
  if (win::FAILED(hr)) RaiseError(ekDirectDraw, "TWDirectDraw.CreateClipper", hr);
}

void TWDirectX::CreatePalette(const ddraw::PALETTEENTRY* entries, win::ComPtr<ddraw::IDirectDrawPalette>& palette) {
  ddraw::PALETTEENTRY copy[256];
  // Exactly 256 entries are read, so the caller's table must be at least that long. The copy
  // exists because CreatePalette takes a writable pointer while the caller's entries are const.
  std::copy(entries, entries + 256, copy);
  win::HRESULT hr = DDraw->CreatePalette(0x4C, copy, palette.ReleaseAndGetAddressOf(), nullptr);
  if (win::FAILED(hr)) RaiseError(ekDirectDraw, "TWDirectDraw.CreatePalette", hr);
}

}  // namespace wdx
