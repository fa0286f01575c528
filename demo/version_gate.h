// The DirectX version gate of the program entry: the version recorded in the registry store must
// be 7 or newer, read from the two characters after its first dot.
#pragma once

#include <string>

namespace demo {

// The number the gate compares: the (at most) two characters after the first "." (the first two
// characters when there is no dot) as a plain decimal number, 0 when they are not one.
int DirectXVersionNumber(const std::string& version);
// The registry's "Version" of HKLM\SOFTWARE\MICROSOFT\DIRECTX\, or "0.00.0000" when the key cannot
// be opened, "0.00.0001" when the value is missing.
std::string ReadDirectXVersion();
// Never raises: every failure is a refusal.
bool CheckDirectXVersion();
// The refusal dialog's text.
std::string VersionGateMessage();

}  // namespace demo
