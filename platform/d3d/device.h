// Our IDirect3DDevice7: the device state, the render target and z-buffer it draws into, the
// texture cache (read once per scene, kept across scenes while the surfaces are unchanged), and
// the draw path. A large draw runs the vertex, clip and setup stages at once and records the
// triangles; small ones are kept and set up together later (PendingDraws); clears are recorded
// too. The pixels are filled in tile by tile across the render threads at the end of the scene,
// or earlier when anything else reaches for the targets' pixels. Targets that cannot tell us so
// (surfaces not of our DirectDraw) are filled in after every call. Copies onto our target join
// the recording after the draws (recorded_copy.h); what they cover, the draws leave out, and the
// depth there is owed until a clear makes it moot or anything reaches for the z-buffer.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/d3d/d3d.h"
#include "platform/d3d/device_state.h"
#include "platform/d3d/draw_vertices.h"
#include "platform/d3d/frame_drawing.h"
#include "platform/d3d/pending_draws.h"
#include "platform/d3d/recorded_frame.h"
#include "platform/d3d/render_workers.h"
#include "platform/d3d/span_stages.h"
#include "platform/d3d/texture_upload.h"
#include "platform/ddraw/pending_drawing.h"

namespace ddraw {
class Surface;
}

namespace d3d {

// Makes a device over `target` (see IDirect3D7::CreateDevice for what it accepts).
// `hardware` chooses which description GetCaps answers with.
HRESULT CreateSoftwareDevice(IDirect3D7* direct3D, bool hardware, ddraw::IDirectDrawSurface7* target,
                             const DeviceOptions& options, IDirect3DDevice7** out);

// The threads a device uses for `options` on this machine.
int RenderThreadCount(const DeviceOptions& options);

class Device final : public win::ComObject<IDirect3DDevice7>, private ddraw::PendingDrawing {
 public:
  Device(IDirect3D7* direct3D, bool hardware, ddraw::IDirectDrawSurface7* target, ddraw::IDirectDrawSurface7* zBuffer,
         ColorLayout layout, int width, int height, int depthBytes, std::uint32_t depthMask, int threads,
         const SpanKernels& kernels);
  ~Device() override;

  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT GetCaps(D3DDEVICEDESC7* desc) override;
  HRESULT EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, void* context) override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT GetDirect3D(IDirect3D7** direct3D) override;
  HRESULT Clear(DWORD count, D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
  HRESULT SetTransform(DWORD state, D3DMATRIX* matrix) override;
  HRESULT GetTransform(DWORD state, D3DMATRIX* matrix) override;
  HRESULT SetViewport(D3DVIEWPORT7* viewport) override;
  HRESULT GetViewport(D3DVIEWPORT7* viewport) override;
  HRESULT SetMaterial(D3DMATERIAL7* material) override;
  HRESULT GetMaterial(D3DMATERIAL7* material) override;
  HRESULT SetLight(DWORD index, D3DLIGHT7* light) override;
  HRESULT GetLight(DWORD index, D3DLIGHT7* light) override;
  HRESULT LightEnable(DWORD index, BOOL enable) override;
  HRESULT GetLightEnable(DWORD index, BOOL* enable) override;
  HRESULT SetRenderState(DWORD state, DWORD value) override;
  HRESULT GetRenderState(DWORD state, DWORD* value) override;
  HRESULT SetTextureStageState(DWORD stage, DWORD state, DWORD value) override;
  HRESULT GetTextureStageState(DWORD stage, DWORD state, DWORD* value) override;
  HRESULT SetTexture(DWORD stage, ddraw::IDirectDrawSurface7* texture) override;
  HRESULT GetTexture(DWORD stage, ddraw::IDirectDrawSurface7** texture) override;
  HRESULT DrawPrimitive(DWORD type, DWORD fvf, void* vertices, DWORD vertexCount, DWORD flags) override;
  HRESULT DrawIndexedPrimitive(DWORD type, DWORD fvf, void* vertices, DWORD vertexCount, WORD* indices,
                               DWORD indexCount, DWORD flags) override;

 private:
  struct CachedTexture {
    win::ComPtr<ddraw::IDirectDrawSurface7> surface;
    TextureImage image;
    std::uint64_t scene = 0;  // the last scene that used image
    HRESULT status = D3D_OK;
    // The surfaces' versions when image was read; an image without them is read again each scene.
    ChainVersions versions;
    bool versioned = false;
  };
  // The targets' memory while the recorded drawing is filled in.
  struct LockedTargets {
    ColorTarget color;
    DepthTarget depth;
    bool colorLocked = false, depthLocked = false;
  };

  HRESULT CheckDraw(DWORD type, DWORD fvf, const void* vertices, DWORD vertexCount) const;
  HRESULT Draw(const D3DVERTEX* vertices, DWORD vertexCount, const WORD* indices, DWORD indexCount);
  bool KeepsForLater(DWORD vertexCount, DWORD triangles) const;
  HRESULT PrepareTextures(std::array<const TextureImage*, 2>& out);
  const TextureImage* CachedImage(ddraw::IDirectDrawSurface7* surface, HRESULT& status);
  static bool IsUnchanged(const CachedTexture& texture);
  HRESULT LockTargets(LockedTargets& locked);
  void UnlockTargets(const LockedTargets& locked);
  void TransformVertices(const D3DVERTEX* vertices, DWORD count, const WORD* indices, DWORD triangles);
  void SetUpTriangles(const ClipStageState& clip, const WORD* indices, DWORD first, DWORD count, std::uint32_t draw);
  // A lost target fails a draw or clear before it is recorded.
  HRESULT CheckTargets();
  // After a draw or clear was recorded: our own surfaces are told that drawing is owed to them;
  // any other target is filled in at once (the result is that of filling in).
  HRESULT Recorded();
  // Fills in everything recorded and forgets it.
  // Fills in the recorded frame, making `copyOut` as it goes when the frame is drawn at all.
  HRESULT Flush(FrameCopyOut* copyOut = nullptr);
  // The same where nobody waits for the result: a failure is reported by the scene's end.
  void FlushKeepingError(FrameCopyOut* copyOut = nullptr);
  void FinishPendingDrawing(const ddraw::Surface& wanted) override;
  bool FinishPendingDrawingInto(const ddraw::Surface& wanted, const ddraw::CopyOut& copy, win::RECT& written) override;
  bool TakeCopy(const ddraw::OwedCopy& copy) override;
  void SetSurfaceHooks(ddraw::PendingDrawing* owner);
  // The recording of copies ends where a draw or clear comes after them: they are filled in first.
  void FinishCopies();
  void ReleaseCopySources();
  // The depth left out under the copies of the last frame filled in (owed_), drawn now or let go
  // because a clear covers it all.
  void PayOwedDepth();
  void ForgiveOwedDepth();
  bool ClearsAllDepth(DWORD count, const D3DRECT* rects, DWORD flags, const D3DRECT& viewport) const;

  win::ComPtr<IDirect3D7> direct3D_;
  bool hardware_;
  win::ComPtr<ddraw::IDirectDrawSurface7> target_;
  win::ComPtr<ddraw::IDirectDrawSurface7> zBuffer_;
  ColorLayout layout_;
  int width_, height_;
  int depthBytes_;
  std::uint32_t depthMask_;
  DeviceState state_;
  std::array<win::ComPtr<ddraw::IDirectDrawSurface7>, kMaxTextureStages> textures_;
  // Recorded draws point at the images: each entry keeps its address.
  std::vector<std::unique_ptr<CachedTexture>> textureCache_;
  std::uint64_t scene_ = 0;
  bool inScene_ = false;
  RenderWorkers workers_;
  const SpanKernels* kernels_;
  // Reused from draw to draw so that drawing allocates nothing once warmed up.
  DrawVertices drawVertices_;
  RecordedFrame frame_;
  PendingDraws pending_;  // small draws whose triangles are not in frame_'s tiles yet
  // Our DirectDraw surfaces behind the target and z-buffer (null for any other kind), and whether
  // they know of the recorded drawing.
  ddraw::Surface* ownTarget_ = nullptr;
  ddraw::Surface* ownZBuffer_ = nullptr;
  bool hooked_ = false;
  std::uint64_t frameScene_ = 0;  // the scene of frame_'s first draw
  HRESULT flushError_ = D3D_OK;  // a fill-in that a surface asked for and that failed
  // The surfaces that recorded copies read from, each told so until frame_ is filled in.
  std::vector<win::ComPtr<ddraw::Surface>> copySources_;
  CoveredEnds coveredEnds_;  // what copies from the latest sources cover
  RecordedFrame owed_;  // draws whose depth under the copies is owed, while owesDepth_
  bool owesDepth_ = false;
  std::vector<std::uint32_t> scratchColor_;  // where the owed depth's draws put their colours
};

}  // namespace d3d
