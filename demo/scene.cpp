// The 3D scene: the fogged graveyard among sixteen billboards, two point lights, the orbiting
// camera, and the NFO text waving over the scene in the viewer state.
#include <cmath>

#include "demo/main_form.h"
#include "platform/d3d/d3d.h"
#include "wdx/basic_surface.h"
#include "wdx/common/dx_math.h"
#include "wdx/direct_object.h"
#include "wdx/host.h"
#include "wdx/light.h"
#include "wdx/texture.h"
#include "wdx/xfile_scene.h"

namespace demo {
namespace {

// Keeps the device's fixed state, moves the camera with the frame tick and draws the world.
// SetupScene must run on a device before the drawing methods, because it sets projection, fog and
// the worldBase_ that PlacedMatrix builds on. UpdateCamera sets the view from State.FrameTick;
// RenderScene clears the viewport, then runs RenderWorld and, in viewer state, DrawNfo on top.
// kFogColor is both fog and clear colour, so distant geometry fades into the background.
constexpr d3d::D3DCOLOR kFogColor = 0x00112233;

// Rows are ordered x, y, z, but DrawBillboard takes x, z, y; all are ints, so a swapped pair
// compiles and silently misplaces the sprite.
struct Billboard {
  int x, y, z, angle, sizeX, sizeY;
  bool tree;
};

// Position of each billboard's centre (y up), angle in radians as it stands, half-extents, sprite.
constexpr Billboard kBillboards[16] = {
    {-120, 0, 140, 40, 160, 250, true},   {-120, -70, 100, 100, 60, 40, false}, {20, 0, 120, 210, 160, 250, true},
    {120, 0, 320, 310, 260, 350, true},   {-320, 0, 220, 170, 260, 350, true},  {-420, 0, 420, 140, 260, 350, true},
    {520, 0, 420, 140, 260, 350, true},   {620, 0, -120, 140, 260, 350, true},  {50, 0, 720, 140, 260, 350, true},
    {-450, 0, -180, 140, 260, 350, true}, {70, -70, 60, 0, 60, 40, false},      {120, 0, 270, 150, 160, 250, true},
    {260, 0, 70, 50, 160, 250, true},     {-260, 0, -20, 70, 160, 250, true},   {140, -70, -20, 50, 60, 40, false},
    {-100, -70, -20, -150, 60, 40, false},
};

win::DWORD FloatBits(float value) {
  // SetRenderState takes a DWORD, so a float setting travels as its bit pattern: 1200.0f goes as
  // 0x44960000. A plain cast would pass the integer 1200, which reads back as a float close to
  // zero.
  win::DWORD bits;
  std::memcpy(&bits, &value, sizeof(bits));
  return bits;
}

// Rotate by angle about y, then move to t, then the world base.
d3d::D3DMATRIX PlacedMatrix(const d3d::D3DVECTOR& t, float angle, const d3d::D3DMATRIX& worldBase) {
  d3d::D3DMATRIX rx, ry, rz;
  // Only the y turn has an effect, since the x and z rotations are built for angle 0. SetupScene
  // stores the identity as the world base, so it adds nothing to the placement.
  wdx::SetRotateXMatrix(rx, 0);
  wdx::SetRotateYMatrix(ry, angle);
  wdx::SetRotateZMatrix(rz, 0);
  d3d::D3DMATRIX m = wdx::MatrixMultiply(rx, ry);
  m = wdx::MatrixMultiply(rz, m);
  m = wdx::MatrixMultiply(wdx::TranslationMatrix(t), m);
  return wdx::MatrixMultiply(m, worldBase);
}

}  // namespace

void TMainForm::SetupScene() {
  // Deletes all unpacked files but the songs, so the mesh and textures must have been loaded from
  // theirs before this call.
  DeleteTempFiles(TempFiles, Songs);
  d3d::IDirect3DDevice7* device = WDirectX->D3DDevice.Get();
  device->SetRenderState(d3d::D3DRENDERSTATE_AMBIENT, 0);
  // Height over width, 0.75 for 640 by 480; without the float casts the division would truncate to
  // 0. The angle passed below is 60 degrees in radians.
  const float aspect = static_cast<float>(WDirectX->ViewPort.dwHeight) / static_cast<float>(WDirectX->ViewPort.dwWidth);
  d3d::D3DMATRIX projection;
  wdx::SetProjectionMatrix(projection, 1.0471976f, aspect, 1.0f, 5000.0f);
  device->SetTransform(d3d::D3DTRANSFORMSTATE_PROJECTION, &projection);
  d3d::D3DMATRIX identity = wdx::IdentityMatrix;
  device->SetTransform(d3d::D3DTRANSFORMSTATE_WORLD, &identity);
  for (win::DWORD stage = 0; stage < 2; ++stage) {
    device->SetTextureStageState(stage, d3d::D3DTSS_COLORARG1, d3d::D3DTA_TEXTURE);
    device->SetTextureStageState(stage, d3d::D3DTSS_COLORARG2, d3d::D3DTA_DIFFUSE);
    device->SetTextureStageState(stage, d3d::D3DTSS_COLOROP, d3d::D3DTOP_MODULATE);
    device->SetTextureStageState(stage, d3d::D3DTSS_MINFILTER, d3d::D3DTFN_LINEAR);
    device->SetTextureStageState(stage, d3d::D3DTSS_MAGFILTER, d3d::D3DTFG_LINEAR);
    device->SetTextureStageState(stage, d3d::D3DTSS_MIPFILTER, d3d::D3DTFP_LINEAR);
  }
  device->SetRenderState(d3d::D3DRENDERSTATE_DITHERENABLE, 1);
  device->SetRenderState(d3d::D3DRENDERSTATE_SPECULARENABLE, 1);
  device->SetRenderState(d3d::D3DRENDERSTATE_ZENABLE, 1);
  device->SetRenderState(d3d::D3DRENDERSTATE_ALPHABLENDENABLE, 1);
  device->SetRenderState(d3d::D3DRENDERSTATE_FOGENABLE, 1);
  device->SetRenderState(d3d::D3DRENDERSTATE_FOGCOLOR, kFogColor);
  device->SetRenderState(d3d::D3DRENDERSTATE_FOGTABLEMODE, d3d::D3DFOG_NONE);
  device->SetRenderState(d3d::D3DRENDERSTATE_FOGVERTEXMODE, d3d::D3DFOG_LINEAR);
  // Linear fog leaves (1200 - d) / 1400 of a vertex's own colour: half at distance 500, none from
  // 1200 on. As the start is negative, even a vertex at distance 0 keeps only about 86 percent.
  device->SetRenderState(d3d::D3DRENDERSTATE_FOGSTART, FloatBits(-200.0f));
  device->SetRenderState(d3d::D3DRENDERSTATE_FOGEND, FloatBits(1200.0f));
  device->SetRenderState(d3d::D3DRENDERSTATE_FOGDENSITY, FloatBits(2.0f));
  worldBase_ = wdx::IdentityMatrix;
}

void TMainForm::UpdateCamera() {
  const double t = static_cast<double>(State.FrameTick);
  // The camera looks at the origin and stays on the negative z side: x runs from -350 to 350, z
  // from -400 to -100, y from -50 to 170. Tick 0 puts it at (350, 170, -250). One x cycle takes
  // about 50265 ticks, twice as long as y and z.
  State.CamX = 350 * std::cos(t / 8000);
  State.CamZ = 150 * std::sin(t / 4000) - 250;
  State.CamY = 110 * std::cos(t / 4000) + 60;
  d3d::D3DMATRIX view;
  wdx::SetViewMatrix(view, wdx::MakeVector(static_cast<float>(State.CamX), static_cast<float>(State.CamY),
                                           static_cast<float>(State.CamZ)),
                     wdx::MakeVector(0, 0, 0), wdx::MakeVector(0, 1, 0));
  d3d::IDirect3DDevice7* device = WDirectX->D3DDevice.Get();
  device->SetTransform(d3d::D3DTRANSFORMSTATE_VIEW, &view);
  d3d::D3DMATRIX identity = wdx::IdentityMatrix;
  device->SetTransform(d3d::D3DTRANSFORMSTATE_WORLD, &identity);
  WDirect3DLight1->SetPosition(wdx::MakeVector(0, -150, -250));
  WDirect3DLight1->SetDiffuseRGB(155, 155, 155);
  WDirect3DLight1->Apply();
  // The second light's new values reach the device only at the next host start, as the
  // original frame routine left it: the scene keeps the look it was designed with.
  WDirect3DLight2->SetPosition(wdx::MakeVector(0, -250, 250));
  WDirect3DLight2->SetDiffuseRGB(50, 100, 100);
}

void TMainForm::RenderScene() {
  if (!WDirectX->Active()) return;
  WDirectX->ClearViewPort(kFogColor);
  d3d::IDirect3DDevice7* device = WDirectX->D3DDevice.Get();
  // EndScene may only follow a BeginScene that succeeded, so a failure leaves just the cleared
  // background.
  if (win::FAILED(device->BeginScene())) return;
  device->SetRenderState(d3d::D3DRENDERSTATE_FOGENABLE, 1);
  RenderWorld();
  if (State.DemoState == 1) DrawNfo();
  device->EndScene();
}

void TMainForm::RenderWorld() {
  WDirectX->SetCullMode(d3d::D3DCULL_CCW);
  WDirectX->EnableZWrite();
  WDirectX->SetFillMode(d3d::D3DFILL_SOLID);
  // With blending off, sprites are cut out by alpha test and colour key; rejected pixels write no
  // depth, so the billboards need no sorting by distance.
  WDirectX->SetAlphaBlend(false);
  d3d::D3DMATRIX world = PlacedMatrix(wdx::MakeVector(0, 0, 0), 0, worldBase_);
  WDirectX->D3DDevice->SetTransform(d3d::D3DTRANSFORMSTATE_WORLD, &world);
  WDirect3DxFile1->Render();
  for (const Billboard& b : kBillboards) {
    win::ComPtr<ddraw::IDirectDrawSurface7> texture;
    (b.tree ? WDirect3DTexture2 : WDirect3DTexture1)->GetTexture(texture);
    DrawBillboard(b.x, b.z, b.y, b.angle, b.sizeX, b.sizeY, texture.Get());
  }
}

void TMainForm::DrawBillboard(int x, int z, int y, int angle, int sizeX, int sizeY,
                              ddraw::IDirectDrawSurface7* texture) {
  WDirectObject1->SetSizeX(static_cast<float>(sizeX));
  WDirectObject1->SetSizeY(static_cast<float>(sizeY));
  WDirectObject1->Rebuild();
  const d3d::D3DVECTOR position = wdx::MakeVector(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  d3d::IDirect3DDevice7* device = WDirectX->D3DDevice.Get();
  // The second pass, turned by 90 degrees, crosses the first, so the sprite does not vanish when
  // seen edge-on. The texture and test states set in the first pass still hold in the second.
  for (double turn : {0.0, 1.5707963267948966}) {
    d3d::D3DMATRIX m = PlacedMatrix(position, static_cast<float>(angle + turn), worldBase_);
    device->SetTransform(d3d::D3DTRANSFORMSTATE_WORLD, &m);
    if (turn == 0.0) {
      WDirectX->SetAlphaTest(d3d::D3DCMP_GREATEREQUAL, 8);
      device->SetTextureStageState(0, d3d::D3DTSS_COLORARG1, d3d::D3DTA_TEXTURE);
      device->SetTextureStageState(0, d3d::D3DTSS_COLOROP, d3d::D3DTOP_MODULATE);
      device->SetTexture(0, texture);
      WDirectX->SetColorKeyEnable(true);
    }
    WDirectObject1->SetObjectType(wdx::dxotPlaneXY);
    WDirectObject1->Render();
    WDirectObject1->SetObjectType(wdx::dxotPlaneXY2);
    WDirectObject1->Render();
  }
  device->SetTextureStageState(0, d3d::D3DTSS_COLORARG1, d3d::D3DTA_TEXTURE);
  device->SetTextureStageState(0, d3d::D3DTSS_COLOROP, d3d::D3DTOP_MODULATE);
  WDirectX->SetColorKeyEnable(false);
}

// Lines that exist only: a text of 39 to 64 lines shows what it has, not more.
void TMainForm::DrawNfo() {
  const int n = NfoEdit ? NfoEdit->Count() : 0;
  // A text of more than 38 lines gets a page of 65 rows. With 100 lines the top stops at 35,
  // showing 35 to 99; with 50 the limit is -15, so the check against 0 must come last. With no
  // text, last is -1 and the loop never touches NfoEdit.
  const int last = n > 38 ? 64 : n - 1;
  if (State.NfoUp) --State.NfoTop;
  if (State.NfoDown) ++State.NfoTop;
  if (State.NfoTop > n - 1 - last) State.NfoTop = n - 1 - last;
  if (State.NfoTop < 0) State.NfoTop = 0;
  wdx::TWDirectDrawBasicSurface* canvas = WDirectX->BackBuffer;
  try {
    canvas->Font().Color = 200 | (200 << 8) | (215 << 16);
    canvas->Brush().Style = gdi::BrushStyle::Clear;
    canvas->Font().Name = "Terminal";
    canvas->Font().Size = 8;
    canvas->Font().Style = 0;
    for (int i = 0; i <= last; ++i) {
      const int line = State.NfoTop + i;
      if (line >= n) break;
      // Rows are 8 pixels apart plus a sine offset of up to 15: at phase 0, row 10 gives 227.19,
      // drawn at 227. Neighbouring offsets differ by less than a pixel, so the wave never pushes
      // lines into each other.
      const int y = static_cast<int>(std::nearbyint(std::sin(i / 20.0 + State.WavePhase) * 15 + 8 * i + 140));
      canvas->TextOut(57, y, (*NfoEdit)[line]);
    }
  } catch (...) {
    // Releases the handle on the failing path too, before the exception travels on.
    canvas->ReleaseHandle();
    throw;
  }
  canvas->ReleaseHandle();
}

}  // namespace demo
