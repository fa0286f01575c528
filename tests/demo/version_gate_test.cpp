// The DirectX version gate: the parse rule on the registry's text, and missing keys or values.
#include <gtest/gtest.h>

#include "demo/version_gate.h"
#include "platform/win/registry.h"

namespace {

// Version texts are placed in a registry store held in memory, and the gate is asked for both the
// parsed number and its verdict. Each store is a local object, so the previous registry is
// installed again before it goes away.
TEST(VersionGate, ReadsTheTwoCharactersAfterTheFirstDot) {
  // "4.10" gives 10, but in "4.1.0" the two characters are "1.", which do not count as a number.
  // Without a dot the text is read from its start, so "7" passes.
  const struct {
    const char* version;
    int number;
    bool runs;
  } cases[] = {{"4.07.00.0700", 7, true}, {"4.06.02.0436", 6, false}, {"4.09.00.0904", 9, true},
               {"4.10.00.0000", 10, true}, {"4.1.0", 0, false},        {"7", 7, true},
               {"", 0, false},              {"4.", 0, false},           {"0.00.0001", 0, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(demo::DirectXVersionNumber(c.version), c.number) << c.version;
    win::RegistryStore store;
    store.SetValue(win::RootKey::HKEY_LOCAL_MACHINE, "SOFTWARE\\MICROSOFT\\DIRECTX", "Version", c.version);
    const win::RegistryStore* previous = win::InstallRegistry(&store);
    EXPECT_EQ(demo::CheckDirectXVersion(), c.runs) << c.version;
    win::InstallRegistry(previous);
  }
}

TEST(VersionGate, AMissingKeyOrValueRefuses) {
  win::RegistryStore noKey;
  // Only this first call returns the original registry; the result of the second install is
  // ignored so that it is not lost.
  const win::RegistryStore* previous = win::InstallRegistry(&noKey);
  // The two fallback texts tell a missing key from a missing value, and both parse to 0.
  EXPECT_EQ(demo::ReadDirectXVersion(), "0.00.0000");
  EXPECT_FALSE(demo::CheckDirectXVersion());
  win::RegistryStore noValue;
  noValue.AddKey(win::RootKey::HKEY_LOCAL_MACHINE, "SOFTWARE\\MICROSOFT\\DIRECTX\\");
  win::InstallRegistry(&noValue);
  EXPECT_EQ(demo::ReadDirectXVersion(), "0.00.0001");
  EXPECT_FALSE(demo::CheckDirectXVersion());
  win::InstallRegistry(previous);
  EXPECT_TRUE(demo::CheckDirectXVersion());
  const std::string message = demo::VersionGateMessage();
  // rfind from position 0 matches only at the start, so the rest of the message stays open.
  EXPECT_EQ(message.rfind("DirectX 7 (or newer) and a 3D capable display-adapter is required to run this program.\r\n\r\n"
                          "Latest DirectX can be downloaded from ",
                          0),
            0u);
}

}  // namespace
