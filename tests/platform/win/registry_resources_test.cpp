// The registry store and the resource table: lookups without regard to case, missing keys and values.
#include <gtest/gtest.h>

#include "platform/win/registry.h"
#include "platform/win/resources.h"

namespace {

// Exercises two process-wide lookup tables, the registry and the program's resources, through the
// same calls the program uses. This first test reads the store that is in place by default; the
// later ones install a local table, query it through TRegistry or FindResource, and put the
// previous one back.
TEST(RegistryStore, ProgramStoreHoldsTheDirectXVersion) {
  win::TRegistry reg(win::RootKey::HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKeyReadOnly("SOFTWARE\\MICROSOFT\\DIRECTX\\"));
  ASSERT_TRUE(reg.ValueExists("Version"));
  EXPECT_EQ(reg.ReadString("Version"), win::kDirectXVersion);
}

TEST(RegistryStore, KeysAndValuesCompareWithoutCaseAndMissingOnesAreReported) {
  win::RegistryStore store;
  store.SetValue(win::RootKey::HKEY_LOCAL_MACHINE, "Software\\Microsoft\\DirectX", "version", "4.09.00.0904");
  store.AddKey(win::RootKey::HKEY_LOCAL_MACHINE, "Software\\Empty");
  // The installed store is a local, so the previous one has to be put back before this test
  // returns.
  const win::RegistryStore* previous = win::InstallRegistry(&store);

  win::TRegistry reg(win::RootKey::HKEY_LOCAL_MACHINE);
  // The key was added without a trailing backslash and in other letter case, and must still open.
  EXPECT_TRUE(reg.OpenKeyReadOnly("SOFTWARE\\MICROSOFT\\DIRECTX\\"));
  EXPECT_EQ(reg.ReadString("VERSION"), "4.09.00.0904");
  EXPECT_TRUE(reg.OpenKeyReadOnly("software\\empty"));
  EXPECT_FALSE(reg.ValueExists("Version"));
  EXPECT_FALSE(reg.OpenKeyReadOnly("Software\\Missing"));
  EXPECT_FALSE(reg.ValueExists("Version"));
  win::TRegistry user(win::RootKey::HKEY_CURRENT_USER);
  // The same path under another root is a different key.
  EXPECT_FALSE(user.OpenKeyReadOnly("Software\\Microsoft\\DirectX"));

  win::InstallRegistry(previous);
}

TEST(ResourceTable, FindsByTypeAndNameWithoutRegardToCase) {
  static const std::uint8_t bytes[] = {1, 2, 3};
  win::ResourceTable table;
  table.Add("IMAGE", "CONCRETE", bytes);
  const win::ResourceTable* previous = win::InstallProgramResources(&table);

  auto found = win::FindResource("image", "concrete");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->size(), 3u);
  EXPECT_FALSE(win::FindResource("XFILE", "concrete").has_value());
  // The whole name has to match; an added extension makes it another resource.
  EXPECT_FALSE(win::FindResource("IMAGE", "concrete.jpg").has_value());

  win::InstallProgramResources(previous);
  // With the table swapped out its entry is gone, which shows that lookups follow the installed
  // table.
  EXPECT_FALSE(win::FindResource("IMAGE", "CONCRETE").has_value());
}

}  // namespace
