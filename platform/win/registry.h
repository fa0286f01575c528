// The registry store: read-only keys with string values, the stand-in for the Windows registry.
// The program's store knows the DirectX version our layer implements; tests install others.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace win {

enum class RootKey { HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER };

class RegistryStore {
 public:
  // Key paths compare without regard to case; a trailing backslash is ignored.
  void SetValue(RootKey root, const std::string& keyPath, const std::string& name, const std::string& value);
  void AddKey(RootKey root, const std::string& keyPath);
  bool KeyExists(RootKey root, const std::string& keyPath) const;
  std::optional<std::string> ReadString(RootKey root, const std::string& keyPath, const std::string& name) const;

 private:
  static std::string Normalize(RootKey root, const std::string& keyPath);
  std::map<std::string, std::map<std::string, std::string>> keys_;
};

// The DirectX version our DirectDraw/Direct3D layer implements.
inline constexpr const char* kDirectXVersion = "4.07.00.0700";

// The store the program reads (by default one holding the DirectX version key).
const RegistryStore& ProgramRegistry();
const RegistryStore* InstallRegistry(const RegistryStore* store);

// A read-only key handle, as the version gate uses it: open, test a value, read it, close.
class TRegistry {
 public:
  explicit TRegistry(RootKey root) : root_(root) {}
  bool OpenKeyReadOnly(const std::string& keyPath);
  bool ValueExists(const std::string& name) const;
  std::string ReadString(const std::string& name) const;
  void CloseKey() { open_ = false; }

 private:
  RootKey root_;
  std::string key_;
  bool open_ = false;
};

}  // namespace win
