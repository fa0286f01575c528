// Surface components: names, types and memory wishes handed to the registry, and the wrappers
// handed back.
#include "wdx/surface_components.h"

#include "wdx/basic_surface.h"
#include "wdx/host.h"
#include "wdx/surface_registry.h"

namespace wdx {

// Turns the components' settings into surfaces in the host's registry and keeps just the indices
// that come back. Start stores the host, creates the surfaces and sets active_; the accessors then
// ask the registry for the wrapper at each call and give null while active_ is false. Stop hands
// the indices back for destruction and does nothing when inactive. The destructors run Stop too,
// so the host has to outlive a component that is still active.
TWDirectDrawSurface::~TWDirectDrawSurface() {
  if (active_) Stop();
}

void TWDirectDrawSurface::Start(TWDirectX* host) {
  host_ = host;
  if (active_) return;
  if (host_->LogType == dxlogAll) host_->WriteLog("TWDirectDrawSurface.Start(" + Image + ")");
  // The three values go by reference, so a handler can change the requested size before the
  // surface is created.
  OnSettingDimension(this, Width, Height, Bits);
  // Video memory wins when both flags are set.
  const TdxMemoryType memory = MustUseVideoMemory    ? dxmtVideoMemory
                               : MustUseSystemMemory ? dxmtSystemMemory
                                                     : dxmtAuto;
  std::string name = Image;
  TdxSurfaceType type = dxstImage;
  if (!UseFile) {
    type = dxstEmptyImage;
    // The registry finds entries by name, so an empty surface needs one that is not taken: with
    // "Empty-0" and "Empty-1" present the loop ends at 2.
    int n = 0;
    while (host_->IndexOfSurface("Empty-" + std::to_string(n)) >= 0) ++n;
    name = "Empty-" + std::to_string(n);
  }
  surfaceIndex_ = host_->CreateNewSurface(name, 0, Width, Height, Bits, colorKey_, 0, memory, SurfaceDimension, type,
                                          nullptr, 0);
  // Has to come before DDBS(), which returns null while the component is inactive.
  active_ = true;
  if (TWDirectDrawBasicSurface* s = DDBS()) {
    // The fields now hold what was really created, and a later Start begins from these values.
    Width = s->Width;
    Height = s->Height;
    Bits = s->Bits();
  }
}

void TWDirectDrawSurface::Stop() {
  if (!active_) return;
  // Cleared before the surface goes, so DDBS() no longer hands it out.
  active_ = false;
  host_->DestroySurface(surfaceIndex_);
  if (host_->LogType == dxlogAll) host_->WriteLog("TWDirectDrawSurface.Stopped");
}

TWDirectDrawBasicSurface* TWDirectDrawSurface::DDBS() const {
  if (!active_) return nullptr;
  TSurfaceContainer* entry = host_->GetSurfaceContainer(surfaceIndex_);
  return entry ? entry->Surface : nullptr;
}

// Without a live surface the key is just stored, and the next Start passes it on.
void TWDirectDrawSurface::SetColorKey(TColor value) {
  colorKey_ = value;
  if (TWDirectDrawBasicSurface* s = DDBS()) s->SetColorKey(value);
}

TWDirectDrawFlexibleSurface::TWDirectDrawFlexibleSurface(app::TComponent* owner) : TComponent(owner) {}

TWDirectDrawFlexibleSurface::~TWDirectDrawFlexibleSurface() {
  if (active_) Stop();
}

void TWDirectDrawFlexibleSurface::Create(const std::string& name, TdxSurfaceType type,
                                         TWDirectDrawBasicSurface* parent, int mipMapCount) {
  // Indices are appended in creation order, which is what lets GetSurface(i) find the surface of
  // the i-th image.
  surfaces_.push_back(host_->CreateNewSurface(name, Flags, SpecifiedWidth, SpecifiedHeight, SpecifiedBits, ColorKey,
                                              Stage, MemoryType, SurfaceDimension, type,
                                              parent ? parent->Surface() : nullptr, mipMapCount));
}

void TWDirectDrawFlexibleSurface::Start(TWDirectX* host) {
  host_ = host;
  if (active_) return;
  if (host_->LogType == dxlogAll) host_->WriteLog("TWDirectDrawFlexibleSurface.Start");
  surfaces_.clear();
  switch (SurfaceType) {
    case dxstImage:
    case dxstTexture: Create(images_[imageIndex_], SurfaceType, nullptr, 0); break;
    case dxstImageList:
      for (int i = 0; i < images_.Count(); ++i) Create(images_[i], dxstImage, nullptr, 0);
      break;
    case dxstTextureList:
      for (int i = 0; i < images_.Count(); ++i) Create(images_[i], dxstTexture, nullptr, 0);
      break;
    case dxstMipMaps:
      if (images_.Count() == 0) break;
      // The first level carries the total level count, and each later one names the level before
      // it as parent. Three images give a count of 3, then parents 0 and 1.
      Create(images_[0], dxstMipMaps, nullptr, images_.Count());
      for (int i = 1; i < images_.Count(); ++i) {
        active_ = true;  // GetSurface reads the levels made so far
        TWDirectDrawBasicSurface* parent = GetSurface(i - 1);
        active_ = false;
        Create(images_[i], dxstMipMaps, parent, 0);
      }
      break;
    case dxstEmptyImage:
    case dxstEmptyTexture:
      for (int i = 0; i < images_.Count(); ++i) Create(images_[i], SurfaceType, nullptr, 0);
      break;
  }
  active_ = true;
}

void TWDirectDrawFlexibleSurface::Stop() {
  if (!active_) return;
  if (host_->LogType == dxlogAll) host_->WriteLog("TWDirectDrawFlexibleSurface.Stop");
  active_ = false;
  // Backwards, so a mip level is given up before the parent it was created with.
  for (auto it = surfaces_.rbegin(); it != surfaces_.rend(); ++it) host_->DestroySurface(*it);
  surfaces_.clear();
}

TWDirectDrawBasicSurface* TWDirectDrawFlexibleSurface::GetSurface(int index) const {
  if (!active_ || index < 0 || index >= static_cast<int>(surfaces_.size())) return nullptr;
  TSurfaceContainer* entry = host_->GetSurfaceContainer(surfaces_[static_cast<std::size_t>(index)]);
  return entry ? entry->Surface : nullptr;
}

void TWDirectDrawFlexibleSurface::SetImageIndex(int value) {
  imageIndex_ = value;
  // The index selects an image for these two types only; for the others a new value is stored
  // without a restart.
  if (active_ && (SurfaceType == dxstImage || SurfaceType == dxstTexture)) {
    Stop();
    Start(host_);
  }
}

}  // namespace wdx
