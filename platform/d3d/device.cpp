// Creation of the device and its state calls: scenes, transforms, viewport, material, lights,
// render and texture-stage states, textures.
#include "platform/d3d/device.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "platform/d3d/fault_injection.h"
#include "platform/d3d/texture_upload.h"
#include "platform/ddraw/surface.h"

namespace d3d {
namespace {

// The record is cleared and its size set before the call, because DirectDraw tells the version of
// the structure by dwSize.
HRESULT DescribeSurface(ddraw::IDirectDrawSurface7* surface, ddraw::DDSURFACEDESC2& desc) {
  desc = {};
  desc.dwSize = ddraw::kSurfaceDescSize;
  return surface->GetSurfaceDesc(&desc);
}

// The z-buffer attached to the target, checked to cover it; none is fine, a misfit is an error.
HRESULT FindDepthBuffer(ddraw::IDirectDrawSurface7* target, const ddraw::DDSURFACEDESC2& targetDesc,
                        win::ComPtr<ddraw::IDirectDrawSurface7>& zBuffer, int& bytes, std::uint32_t& mask) {
  ddraw::DDSCAPS2 caps;
  caps.dwCaps = ddraw::DDSCAPS_ZBUFFER;
  // A failed lookup and a null result both count as having no z-buffer. bytes and mask are then
  // left as the caller set them, which is why CreateSoftwareDevice starts both at zero.
  if (FAILED(target->GetAttachedSurface(&caps, zBuffer.ReleaseAndGetAddressOf())) || !zBuffer) {
    zBuffer.Reset();
    return D3D_OK;
  }
  ddraw::DDSURFACEDESC2 desc;
  HRESULT hr = DescribeSurface(zBuffer.Get(), desc);
  if (FAILED(hr)) return hr;
  if (!DepthLayoutOf(desc.ddpfPixelFormat, bytes, mask)) return ddraw::DDERR_INVALIDPIXELFORMAT;
  // A larger z-buffer is accepted, a smaller one is not: a 640 by 480 target works with 1024 by
  // 768 but not with 640 by 400, where the lower rows would have no depth.
  if (desc.dwWidth < targetDesc.dwWidth || desc.dwHeight < targetDesc.dwHeight) return D3DERR_INVALIDCALL;
  return D3D_OK;
}

// SetTransform and GetTransform treat whatever is neither world nor view as projection, so other
// states must be turned away here first.
bool ValidTransformState(DWORD state) {
  return state == D3DTRANSFORMSTATE_WORLD || state == D3DTRANSFORMSTATE_VIEW || state == D3DTRANSFORMSTATE_PROJECTION;
}

}  // namespace

// An explicit count is capped at 16. Otherwise the processor count is held to 1 to 4;
// hardware_concurrency may return 0 when it can't tell, and that becomes one thread.
int RenderThreadCount(const DeviceOptions& options) {
  if (options.renderThreads > 0) return std::min(options.renderThreads, 16);
  return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

// The result is nulled before the other checks, so each later failure leaves the caller with a
// null device. Formats and sizes are settled here because the constructor has no way to return an
// error.
HRESULT CreateSoftwareDevice(IDirect3D7* direct3D, bool hardware, ddraw::IDirectDrawSurface7* target,
                             const DeviceOptions& options, IDirect3DDevice7** out) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = nullptr;
  if (!target) return D3DERR_INVALIDCALL;
  ddraw::DDSURFACEDESC2 desc;
  HRESULT hr = DescribeSurface(target, desc);
  if (FAILED(hr)) return hr;
  ColorLayout layout;
  if (!ColorLayoutOf(desc.ddpfPixelFormat, layout)) return ddraw::DDERR_INVALIDPIXELFORMAT;
  // An empty target has nothing to draw into, and the upper bound keeps the later casts of width
  // and height to int exact.
  if (desc.dwWidth == 0 || desc.dwHeight == 0 || desc.dwWidth > 8192 || desc.dwHeight > 8192) return D3DERR_INVALIDCALL;
  win::ComPtr<ddraw::IDirectDrawSurface7> zBuffer;
  int depthBytes = 0;
  std::uint32_t depthMask = 0;
  hr = FindDepthBuffer(target, desc, zBuffer, depthBytes, depthMask);
  if (FAILED(hr)) return hr;
  *out = new Device(direct3D, hardware, target, zBuffer.Get(), layout, static_cast<int>(desc.dwWidth),
                    static_cast<int>(desc.dwHeight), depthBytes, depthMask, RenderThreadCount(options),
                    KernelsFor(options.simd));
  return D3D_OK;
}

// The kernels are kept by address, not copied, so the table must outlive the device. The size and
// depth layout are fixed here; the setters check against them instead of asking the surfaces
// again.
Device::Device(IDirect3D7* direct3D, bool hardware, ddraw::IDirectDrawSurface7* target, ddraw::IDirectDrawSurface7* zBuffer,
               ColorLayout layout, int width, int height, int depthBytes, std::uint32_t depthMask, int threads,
               const SpanKernels& kernels)
    : direct3D_(win::ComPtr<IDirect3D7>::Share(direct3D)),
      hardware_(hardware),
      target_(win::ComPtr<ddraw::IDirectDrawSurface7>::Share(target)),
      zBuffer_(win::ComPtr<ddraw::IDirectDrawSurface7>::Share(zBuffer)),
      layout_(layout),
      width_(width),
      height_(height),
      depthBytes_(depthBytes),
      depthMask_(depthMask),
      state_(DeviceState::Defaults(zBuffer != nullptr, static_cast<DWORD>(width), static_cast<DWORD>(height))),
      workers_(threads),
      kernels_(&kernels),
      frame_(width, height, threads),
      pending_(threads),
      owed_(width, height, threads) {
  // Drawing waits for the end of the scene only where every target can say when its pixels are wanted.
  ddraw::Surface* ownTarget = ddraw::Surface::From(target);
  // Surface::From is asked about the z-buffer only when there is one. A z-buffer it doesn't
  // recognise rules out waiting even if the target is recognised, so the two pointers are set
  // together or not at all.
  ddraw::Surface* ownZBuffer = zBuffer ? ddraw::Surface::From(zBuffer) : nullptr;
  if (ownTarget && (!zBuffer || ownZBuffer)) {
    ownTarget_ = ownTarget;
    ownZBuffer_ = ownZBuffer;
  }
}

// Drawing recorded without a scene's end is filled in all the same, and the surfaces forget us.
Device::~Device() { Flush(); }

// The reference is added before the pointer is handed out, so the caller has one to release. Both
// accepted ids give the same pointer, as COM identity asks; a refused id nulls the result.
HRESULT Device::QueryInterface(REFIID iid, void** object) {
  if (!object) return D3DERR_INVALIDCALL;
  if (iid == win::IID_IUnknown || iid == IID_IDirect3DDevice7) {
    AddRef();
    *object = static_cast<IDirect3DDevice7*>(this);
    return D3D_OK;
  }
  *object = nullptr;
  return win::E_NOINTERFACE;
}

// A nested call is refused before the counter moves. scene_ dates the drawing and the cached
// textures that EndScene compares with it.
HRESULT Device::BeginScene() {
  if (inScene_) return D3DERR_SCENE_IN_SCENE;
  // Owed depth goes no further than the scene after its own: its draws' textures may be let go.
  PayOwedDepth();
  inScene_ = true;
  ++scene_;  // textures changed since the last scene are read again
  return D3D_OK;
}

// Ends the scene, reports one result for the drawing and ages the texture cache. An entry last
// marked in scene 100 survives the end of scene 220, a difference of 120, and goes at the end of
// 221.
HRESULT Device::EndScene() {
  if (!inScene_) return D3DERR_SCENE_NOT_IN_SCENE;
  inScene_ = false;
  // A fill-in that failed earlier in the scene, when a surface asked for it, is reported first.
  const HRESULT earlier = std::exchange(flushError_, D3D_OK);
  // Drawing into our own targets waits until their pixels are wanted: copies onto the target may
  // still join it. It waits no longer than its scene, for the textures' sake.
  HRESULT now = D3D_OK;
  // Fills in at once when the surfaces aren't hooked, when the held draws began in another scene,
  // or when the targets fail their check. CheckTargets runs only if the first two don't already
  // decide it.
  if (!hooked_ || (frame_.HasDraws() && frameScene_ != scene_) || FAILED(CheckTargets())) now = Flush();
  // The earlier error wins, but the flush above has run either way, so no drawing is held back by
  // it.
  const HRESULT hr = FAILED(earlier) ? earlier : now;
  // Textures not used for a while are let go, so that the cache keeps no surface alive for long.
  std::erase_if(textureCache_, [this](const auto& t) { return scene_ - t->scene > 120; });
  return hr;
}

// The temporary copy takes a reference of its own and Detach passes it on, so the device keeps its
// pointer and the caller must release the one received.
HRESULT Device::GetDirect3D(IDirect3D7** direct3D) {
  if (!direct3D) return D3DERR_INVALIDCALL;
  *direct3D = win::ComPtr<IDirect3D7>(direct3D_).Detach();
  return D3D_OK;
}

HRESULT Device::SetTransform(DWORD state, D3DMATRIX* matrix) {
  // Both checks come before the copy, so a refused call leaves the three matrices as they were.
  if (!matrix || !ValidTransformState(state)) return D3DERR_INVALIDCALL;
  (state == D3DTRANSFORMSTATE_WORLD ? state_.world : state == D3DTRANSFORMSTATE_VIEW ? state_.view : state_.projection) =
      *matrix;
  return D3D_OK;
}

HRESULT Device::GetTransform(DWORD state, D3DMATRIX* matrix) {
  if (!matrix || !ValidTransformState(state)) return D3DERR_INVALIDCALL;
  *matrix = state == D3DTRANSFORMSTATE_WORLD ? state_.world : state == D3DTRANSFORMSTATE_VIEW ? state_.view : state_.projection;
  return D3D_OK;
}

HRESULT Device::SetViewport(D3DVIEWPORT7* v) {
  // The fault hook is asked before the arguments are looked at, so an injected failure comes back
  // even for a bad viewport and leaves the current one in place.
  if (HRESULT fault = FaultHookOf(direct3D_.Get()).Check("IDirect3DDevice7::SetViewport"); fault != D3D_OK) {
    return fault;
  }
  if (!v || v->dwWidth == 0 || v->dwHeight == 0) return D3DERR_INVALIDCALL;
  // Subtracting avoids a sum that could wrap. With a width of 640, dwX 600 and dwWidth 0xFFFFFFF0
  // would add up to 584 and seem to fit; compared with 640 - 600 = 40 it is refused. The first two
  // tests keep the subtraction from going below zero.
  bool inside = v->dwX < static_cast<DWORD>(width_) && v->dwY < static_cast<DWORD>(height_) &&
                v->dwWidth <= static_cast<DWORD>(width_) - v->dwX && v->dwHeight <= static_cast<DWORD>(height_) - v->dwY;
  // Equal limits are allowed and put everything at one depth. A NaN fails these comparisons and is
  // refused.
  bool depthRange = v->dvMinZ >= 0 && v->dvMaxZ <= 1 && v->dvMinZ <= v->dvMaxZ;
  if (!inside || !depthRange) return D3DERR_INVALIDCALL;
  state_.viewport = *v;
  return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT7* v) {
  if (!v) return D3DERR_INVALIDCALL;
  *v = state_.viewport;
  return D3D_OK;
}

HRESULT Device::SetMaterial(D3DMATERIAL7* material) {
  if (HRESULT fault = FaultHookOf(direct3D_.Get()).Check("IDirect3DDevice7::SetMaterial"); fault != D3D_OK) {
    return fault;
  }
  if (!material) return D3DERR_INVALIDCALL;
  // The values are copied without a range check, so code that lights with them has to cope with
  // whatever was set.
  state_.material = *material;
  return D3D_OK;
}

HRESULT Device::GetMaterial(D3DMATERIAL7* material) {
  if (!material) return D3DERR_INVALIDCALL;
  *material = state_.material;
  return D3D_OK;
}

HRESULT Device::SetLight(DWORD index, D3DLIGHT7* light) {
  if (!light) return D3DERR_INVALIDCALL;
  // Parallel-point and GL spot lights are declared among the types but refused here, so lights
  // stored by this call are of three kinds.
  bool knownType = light->dltType == D3DLIGHT_POINT || light->dltType == D3DLIGHT_SPOT ||
                   light->dltType == D3DLIGHT_DIRECTIONAL;
  if (!knownType) return D3DERR_INVALIDCALL;
  // The index is a map key, so numbers may be sparse. For an index already present only the light
  // is replaced, and its enabled flag stays.
  state_.lights[index].light = *light;
  return D3D_OK;
}

HRESULT Device::GetLight(DWORD index, D3DLIGHT7* light) {
  auto it = state_.lights.find(index);
  // An index is known once SetLight or LightEnable has stored it. The end test comes before the
  // iterator is read.
  if (!light || it == state_.lights.end()) return D3DERR_INVALIDCALL;
  *light = it->second.light;
  return D3D_OK;
}

HRESULT Device::LightEnable(DWORD index, BOOL enable) {
  auto it = state_.lights.find(index);
  // Enabling or disabling an index never set creates it with the default light, as Direct3D 7
  // does. It starts disabled, so the count below doesn't include it.
  if (it == state_.lights.end()) it = state_.lights.emplace(index, LightSlot{DefaultLight(), false}).first;
  // The limit matters only when a light goes from off to on; enabling one that is already on
  // succeeds even at the limit. A refusal keeps a newly made slot, still disabled.
  if (enable && !it->second.enabled) {
    int enabled = static_cast<int>(std::count_if(state_.lights.begin(), state_.lights.end(),
                                                 [](const auto& entry) { return entry.second.enabled; }));
    if (enabled >= kMaxActiveLights) return D3DERR_LIGHT_SET_FAILED;
  }
  // BOOL is an integer, so any non-zero value is reduced to true; GetLightEnable gives it back as
  // 1.
  it->second.enabled = enable != 0;
  return D3D_OK;
}

HRESULT Device::GetLightEnable(DWORD index, BOOL* enable) {
  auto it = state_.lights.find(index);
  if (!enable || it == state_.lights.end()) return D3DERR_INVALIDCALL;
  *enable = it->second.enabled ? 1 : 0;
  return D3D_OK;
}

HRESULT Device::SetRenderState(DWORD state, DWORD value) {
  if (HRESULT fault = FaultHookOf(direct3D_.Get()).Check("IDirect3DDevice7::SetRenderState"); fault != D3D_OK) {
    return fault;
  }
  // Only the index is checked, to stay inside the array. The value is stored raw, and
  // GetRenderState returns it unchanged.
  if (state >= kRenderStateCount) return D3DERR_INVALIDCALL;
  state_.renderStates[state] = value;
  return D3D_OK;
}

HRESULT Device::GetRenderState(DWORD state, DWORD* value) {
  if (!value || state >= kRenderStateCount) return D3DERR_INVALIDCALL;
  *value = state_.renderStates[state];
  return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, DWORD state, DWORD value) {
  if (stage >= kMaxTextureStages || state >= kTextureStageStateCount) return D3DERR_INVALIDCALL;
  auto& s = state_.stageStates[stage];
  s[state] = value;
  // A later D3DTSS_ADDRESSU or D3DTSS_ADDRESSV changes just that direction, so the last call wins.
  // D3DTSS_ADDRESS itself then still reads back its old value.
  if (state == D3DTSS_ADDRESS) s[D3DTSS_ADDRESSU] = s[D3DTSS_ADDRESSV] = value;  // sets both directions
  return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, DWORD state, DWORD* value) {
  if (!value || stage >= kMaxTextureStages || state >= kTextureStageStateCount) return D3DERR_INVALIDCALL;
  *value = state_.stageStates[stage][state];
  return D3D_OK;
}

HRESULT Device::SetTexture(DWORD stage, ddraw::IDirectDrawSurface7* texture) {
  if (stage >= kMaxTextureStages) return D3DERR_INVALIDCALL;
  // The stage holds this surface until another call for the same stage replaces it.
  textures_[stage] = win::ComPtr<ddraw::IDirectDrawSurface7>::Share(texture);
  return D3D_OK;
}

// Detaches a copy rather than the member, so the texture stays bound to its stage and the caller
// has a reference to release.
HRESULT Device::GetTexture(DWORD stage, ddraw::IDirectDrawSurface7** texture) {
  if (!texture || stage >= kMaxTextureStages) return D3DERR_INVALIDCALL;
  *texture = win::ComPtr<ddraw::IDirectDrawSurface7>(textures_[stage]).Detach();
  return D3D_OK;
}

}  // namespace d3d
