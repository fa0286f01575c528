// Registry store: a map of normalised key paths to named string values.
#include "platform/win/registry.h"

#include <cctype>
#include <stdexcept>
#include <utility>

namespace win {
namespace {

// Keeps string values in a two-level map, from key path to value name, and brings both to one
// spelling on writes and reads alike, so that lookups ignore case. TRegistry adds an open/closed
// state on top and reads through ProgramRegistry, which picks the installed store or the built-in
// default.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

const RegistryStore& DefaultRegistry() {
  static const RegistryStore store = [] {
    RegistryStore s;
    s.SetValue(RootKey::HKEY_LOCAL_MACHINE, "SOFTWARE\\MICROSOFT\\DIRECTX\\", "Version", kDirectXVersion);
    return s;
  }();
  return store;
}

const RegistryStore* installed = nullptr;

}  // namespace

std::string RegistryStore::Normalize(RootKey root, const std::string& keyPath) {
  // Upper case first, then all trailing backslashes go, then the root is put in front:
  // "Software\\Abc\\" under HKEY_LOCAL_MACHINE becomes "HKLM\\SOFTWARE\\ABC". A leading backslash
  // stays and makes a different key.
  std::string path = Upper(keyPath);
  while (!path.empty() && path.back() == '\\') path.pop_back();
  return (root == RootKey::HKEY_LOCAL_MACHINE ? "HKLM\\" : "HKCU\\") + path;
}

void RegistryStore::SetValue(RootKey root, const std::string& keyPath, const std::string& name,
                             const std::string& value) {
  keys_[Normalize(root, keyPath)][Upper(name)] = value;
}

void RegistryStore::AddKey(RootKey root, const std::string& keyPath) { keys_[Normalize(root, keyPath)]; }

bool RegistryStore::KeyExists(RootKey root, const std::string& keyPath) const {
  // Only a path that was itself set or added counts: storing "A\\B" does not make "A" exist.
  return keys_.count(Normalize(root, keyPath)) != 0;
}

std::optional<std::string> RegistryStore::ReadString(RootKey root, const std::string& keyPath,
                                                     const std::string& name) const {
  auto key = keys_.find(Normalize(root, keyPath));
  if (key == keys_.end()) return std::nullopt;
  auto value = key->second.find(Upper(name));
  if (value == key->second.end()) return std::nullopt;
  return value->second;
}

const RegistryStore& ProgramRegistry() { return installed ? *installed : DefaultRegistry(); }

const RegistryStore* InstallRegistry(const RegistryStore* store) { return std::exchange(installed, store); }

bool TRegistry::OpenKeyReadOnly(const std::string& keyPath) {
  // The handle keeps the path, not the key's data, so later reads search whichever store is
  // installed by then. A failed open also closes a key opened before.
  open_ = ProgramRegistry().KeyExists(root_, keyPath);
  key_ = keyPath;
  return open_;
}

bool TRegistry::ValueExists(const std::string& name) const {
  return open_ && ProgramRegistry().ReadString(root_, key_, name).has_value();
}

std::string TRegistry::ReadString(const std::string& name) const {
  if (!open_) throw std::runtime_error("Registry key is not open");
  // A missing value reads as an empty string, just like a stored empty one; ValueExists tells them
  // apart.
  return ProgramRegistry().ReadString(root_, key_, name).value_or("");
}

}  // namespace win
