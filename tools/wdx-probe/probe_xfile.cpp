// wdx-probe xfile: the frame and mesh tree the scene component builds from an X file, with each
// mesh's vertex, face, triangle and material counts and texture names; --json for one JSON object.
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/wdx-probe/probe.h"
#include "wdx/xfile_loader.h"

namespace wdx::probe {
namespace {

// Loads an X file into a tree of frames and meshes, walks it once and prints the result as text or
// JSON. The walk fills one SceneFacts with ready-made text lines and with figures per mesh; the
// text output uses both, the JSON output only the figures and the frame count. Totals are summed
// while printing, so they follow from the collected meshes.
struct MeshFacts {
  std::string name;
  int vertices = 0, faces = 0, triangles = 0, materials = 0;
  std::vector<std::string> textures;
};

struct SceneFacts {
  int frames = 0;
  std::vector<MeshFacts> meshes;
  std::vector<std::string> treeLines;
};

MeshFacts FactsOf(const TCD3DFileObject& mesh) {
  MeshFacts facts{mesh.Name, mesh.VertexCount, mesh.FaceCount, 0, mesh.MaterialCount, {}};
  // MaterialCount may exceed the slots the mesh holds, so the loop stops at whichever ends first.
  // The reported material count stays the full one, while triangles come from the visited slots.
  for (int slot = 0; slot < mesh.MaterialCount && slot < kMeshMaterialSlots; ++slot) {
    const TMeshMaterialData& data = mesh.Materials[std::size_t(slot)];
    // Three indices make a triangle: a slot with 36 indices adds 12.
    facts.triangles += data.IndexCount / 3;  // what is stored and drawn
    // Slots without a texture add nothing, so this list can be shorter than the material count; a
    // name used by two slots appears twice.
    if (!data.TextureName.empty()) facts.textures.push_back(data.TextureName);
  }
  return facts;
}

void Collect(const TCD3DFileObject* node, int depth, SceneFacts& scene) {
  // Siblings are handled by the loop and children by recursion, so the call depth grows with the
  // nesting of frames and not with their number. A null node, as under an empty frame, ends it at
  // once.
  for (; node != nullptr; node = node->NextSibling.get()) {
    const std::string indent(std::size_t(depth) * 2, ' ');
    if (node->IsMesh) {
      MeshFacts facts = FactsOf(*node);
      std::string line = indent + "mesh \"" + facts.name + "\": " + std::to_string(facts.vertices) + " vertices, " +
                         std::to_string(facts.faces) + " faces, " + std::to_string(facts.triangles) + " triangles, " +
                         std::to_string(facts.materials) + " materials";
      for (std::size_t t = 0; t < facts.textures.size(); ++t) line += (t ? ", " : "; textures ") + facts.textures[t];
      scene.treeLines.push_back(line);
      // The move comes last because the line above is built from the same facts.
      scene.meshes.push_back(std::move(facts));
    } else {
      ++scene.frames;
      scene.treeLines.push_back(indent + "frame \"" + node->Name + "\"");
      Collect(node->FirstChild.get(), depth + 1, scene);
    }
  }
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  // Unsigned, so that bytes from 0x80 up do not turn negative and pass for control characters;
  // they are copied unchanged.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += char(c);
    }
  }
  return out + "\"";
}

std::string JsonMesh(const MeshFacts& m) {
  std::string textures;
  for (std::size_t t = 0; t < m.textures.size(); ++t) textures += (t ? ", " : "") + JsonString(m.textures[t]);
  return "{\"name\": " + JsonString(m.name) + ", \"vertices\": " + std::to_string(m.vertices) +
         ", \"faces\": " + std::to_string(m.faces) + ", \"triangles\": " + std::to_string(m.triangles) +
         ", \"materials\": " + std::to_string(m.materials) + ", \"textures\": [" + textures + "]}";
}

void PrintJson(const SceneFacts& scene) {
  // The sums are wider than the int counts they add up, so many large meshes do not overflow them.
  long long vertices = 0, faces = 0, triangles = 0;
  std::string meshes;
  for (std::size_t i = 0; i < scene.meshes.size(); ++i) {
    const MeshFacts& m = scene.meshes[i];
    vertices += m.vertices, faces += m.faces, triangles += m.triangles;
    meshes += (i ? ", " : "") + JsonMesh(m);
  }
  std::printf("{\"frames\": %d, \"meshes\": [%s], \"totals\": {\"frames\": %d, \"meshes\": %zu, \"vertices\": %lld, "
              "\"faces\": %lld, \"triangles\": %lld}}\n",
              scene.frames, meshes.c_str(), scene.frames, scene.meshes.size(), vertices, faces, triangles);
}

void PrintTree(const SceneFacts& scene) {
  long long vertices = 0, faces = 0, triangles = 0;
  for (const MeshFacts& m : scene.meshes) vertices += m.vertices, faces += m.faces, triangles += m.triangles;
  for (const std::string& line : scene.treeLines) std::printf("%s\n", line.c_str());
  std::printf("total: %d frames, %zu meshes, %lld vertices, %lld faces, %lld triangles\n", scene.frames,
              scene.meshes.size(), vertices, faces, triangles);
}

}  // namespace

int ProbeXFile(Args args) {
  const bool json = args.size() == 2 && args[1] == "--json";
  if (args.size() != 1 && !json) throw UsageError{};
  const std::string& file = args[0];
  // No host: the tree is built as the scene component builds it, without logging or textures.
  std::unique_ptr<TCD3DFileObject> root;
  // Two failures are told apart: a result other than S_OK, and S_OK with no root, which stands for
  // damaged content.
  if (LoadXFile(file, false, XFileLoadOptions{nullptr, false, {}}, root) != win::S_OK) {
    throw std::runtime_error(file + ": cannot be opened as an X file");
  }
  if (!root) throw std::runtime_error(file + ": damaged X file (the scene component would load it empty)");
  SceneFacts scene;
  // The walk starts below the root, so the root itself is neither listed nor counted as a frame.
  Collect(root->FirstChild.get(), 0, scene);
  if (json) {
    PrintJson(scene);
  } else {
    PrintTree(scene);
  }
  return 0;
}

}  // namespace wdx::probe
