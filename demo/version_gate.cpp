// The version gate: registry read and the parse rule.
#include "demo/version_gate.h"

#include "platform/win/registry.h"

namespace demo {

// Reduces the recorded version to one small number and admits the program from 7 upwards. A
// missing key or value becomes a placeholder whose two characters after the dot are "00", so both
// parse to 0 and are refused like unreadable text.
int DirectXVersionNumber(const std::string& version) {
  const std::size_t dot = version.find('.');
  const std::size_t start = dot == std::string::npos ? 0 : dot + 1;
  // "4.09.00" gives "09" and so 9; "4.7" has one character left and gives 7; a trailing dot leaves
  // nothing and gives 0.
  const std::string digits = start < version.size() ? version.substr(start, 2) : std::string();
  if (digits.empty()) return 0;
  int number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  return number;
}

std::string ReadDirectXVersion() {
  win::TRegistry registry(win::RootKey::HKEY_LOCAL_MACHINE);
  std::string version = "0.00.0000";
  if (registry.OpenKeyReadOnly("SOFTWARE\\MICROSOFT\\DIRECTX\\")) {
    version = registry.ValueExists("Version") ? registry.ReadString("Version") : "0.00.0001";
  }
  registry.CloseKey();
  return version;
}

bool CheckDirectXVersion() {
  try {
    return DirectXVersionNumber(ReadDirectXVersion()) >= 7;
  } catch (...) {
    return false;
  }
}

std::string VersionGateMessage() {
  return "DirectX 7 (or newer) and a 3D capable display-adapter is required to run this program.\r\n\r\n"
         "Latest DirectX can be downloaded from https://norvisk.example/directx\r\n"
         "\r\n"
         "NORVISK - so long, and thanks for watching.";
}

}  // namespace demo
