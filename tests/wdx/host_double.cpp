// The host's members for the component tests, recording instead of driving DirectX.
#include "tests/wdx/host_double.h"

#include <algorithm>

#include "platform/d3d/d3d.h"
#include "platform/ddraw/ddraw.h"

// The host owns interfaces of every DirectX part; those whose contract is still missing get an
// empty interface here, which is all the host's destructor needs.
#if __has_include("platform/dinput/dinput.h")
#include "platform/dinput/dinput.h"
#else
namespace dinput {
class IDirectInput7A : public win::IUnknown {};
}  // namespace dinput
#endif
#if __has_include("platform/dsound/dsound.h")
#include "platform/dsound/dsound.h"
#else
namespace dsound {
class IDirectSound : public win::IUnknown {};
}  // namespace dsound
#endif

namespace wdx {

// The registry's entries never exist here; the host's destructor only needs the type complete.
class TSurfaceContainer {};

namespace {
std::map<const TWDirectX*, testing::HostRecord>& Records() {
  static std::map<const TWDirectX*, testing::HostRecord> records;
  return records;
}
}  // namespace

testing::HostRecord& testing::Record(const TWDirectX& host) { return Records()[&host]; }

TWDirectX::TWDirectX(app::TComponent* owner) : app::TComponent(owner) {}
TWDirectX::~TWDirectX() { Records().erase(this); }
void TWDirectX::Loaded() {}

void TWDirectX::WriteLog(const std::string& text) const { testing::Record(*this).log.push_back(text); }

void TWDirectX::RaiseError(std::uint8_t, const std::string& msg, win::HRESULT) {
  lastError_ = msg;
  testing::Record(*this).log.push_back(msg);
  throw EWDirectXError(msg);
}

int TWDirectX::CreateNewSurface(const std::string& name, Td3dTextr, int, int, int, TColor, int, TdxMemoryType,
                                TddSurfaceDimension, TdxSurfaceType, ddraw::IDirectDrawSurface7*, int) {
  testing::HostRecord& record = testing::Record(*this);
  record.created.push_back(name);
  if (record.failCreate) RaiseError(0, "TWDirectX.CreateNewSurface - cannot load " + name, 0);
  auto& names = record.registered;
  auto found = std::find(names.begin(), names.end(), name);
  if (found != names.end()) return static_cast<int>(found - names.begin());
  names.push_back(name);
  return static_cast<int>(names.size()) - 1;
}

void TWDirectX::DestroySurface(const std::string& name) {
  testing::HostRecord& record = testing::Record(*this);
  record.destroyed.push_back(name);
  std::erase(record.registered, name);
}

void TWDirectX::GetSurfaceByName(const std::string& name, win::ComPtr<ddraw::IDirectDrawSurface7>& surface) const {
  testing::HostRecord& record = testing::Record(*this);
  record.lookups.push_back(name);
  auto found = record.surfaces.find(name);
  surface = found == record.surfaces.end() ? nullptr : win::ComPtr<ddraw::IDirectDrawSurface7>::Share(found->second);
}

}  // namespace wdx
