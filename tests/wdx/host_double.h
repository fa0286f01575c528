// A stand-in for the host's implementation in the component tests: the host's members as declared,
// with a log, a surface registry of names and the raised errors recorded per host.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "wdx/host.h"

namespace wdx::testing {

struct HostRecord {
  std::vector<std::string> log;
  std::vector<std::string> created;    // CreateNewSurface names, in call order
  std::vector<std::string> destroyed;  // DestroySurface names, in call order
  std::vector<std::string> lookups;    // GetSurfaceByName names, in call order
  std::map<std::string, ddraw::IDirectDrawSurface7*> surfaces;  // what lookups answer (not owned)
  std::vector<std::string> registered;  // names currently in the registry
  bool failCreate = false;              // CreateNewSurface raises
};

HostRecord& Record(const TWDirectX& host);

}  // namespace wdx::testing
