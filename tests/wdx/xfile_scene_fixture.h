// Ground of the X-file scene tests: small text X files installed as program resources of type
// "XFILE" and a scene component on the test host.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win/resources.h"
#include "tests/wdx/component_fixture.h"
#include "wdx/xfile_scene.h"

namespace wdx::testing {

class XFileSceneTest : public ComponentTest {
 protected:
  XFileSceneTest() { previous_ = win::InstallProgramResources(&resources_); }
  ~XFileSceneTest() override { win::InstallProgramResources(previous_); }

  // Adds a resource "name" of type "XFILE" holding a text X file with this body.
  void AddScene(const std::string& name, const std::string& body) { AddRaw(name, "xof 0302txt 0032\n" + body); }

  // Adds a resource "name" of type "XFILE" holding exactly these bytes.
  void AddRaw(const std::string& name, const std::string& bytes) {
    texts_.push_back(std::make_unique<std::string>(bytes));
    const std::string& text = *texts_.back();
    resources_.Add("XFILE", name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }

  // A started scene component reading a new resource "sceneN" through the name "sceneN.x".
  TWDirect3DxFile& Load(const std::string& body) {
    const std::string name = "scene" + std::to_string(texts_.size());
    AddScene(name, body);
    auto* scene = new TWDirect3DxFile(&owner);
    scene->SetXFile(name + ".x");
    scene->Start(&host);
    return *scene;
  }

  // The first mesh of the tree, depth first.
  static const TCD3DFileObject* FirstMesh(const TCD3DFileObject* node) {
    for (; node != nullptr; node = node->NextSibling.get()) {
      if (node->IsMesh) return node;
      if (const TCD3DFileObject* inner = FirstMesh(node->FirstChild.get())) return inner;
    }
    return nullptr;
  }

  std::vector<std::uint16_t> IndicesOf(const TCD3DFileObject& mesh) const { return mesh.Indices; }

 private:
  win::ResourceTable resources_;
  const win::ResourceTable* previous_ = nullptr;
  std::vector<std::unique_ptr<std::string>> texts_;
};

// A mesh with six vertices and the given face list and children (text form).
inline std::string MeshText(const std::string& name, const std::string& faces, const std::string& children = "") {
  return "Mesh " + name + " {\n 6;\n 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, 0;2;0;, 1;2;0;;\n " + faces + "\n" + children +
         "}\n";
}

inline std::string MaterialText(float r, float g, float b, float a, const std::string& texture = "") {
  std::string text = "Material {\n " + std::to_string(r) + ";" + std::to_string(g) + ";" + std::to_string(b) + ";" +
                     std::to_string(a) + ";;\n 7.0;\n 0.1;0.2;0.3;;\n 0.4;0.5;0.6;;\n";
  if (!texture.empty()) text += " TextureFilename { \"" + texture + "\"; }\n";
  return text + "}\n";
}

}  // namespace wdx::testing
