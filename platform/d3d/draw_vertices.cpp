/*
 * Places all of a draw's vertices first, since the out-codes this yields decide which of them are
 * then lit.
 */
#include "platform/d3d/draw_vertices.h"

#include <algorithm>

#include "platform/d3d/clip_stage.h"

namespace d3d {

void DrawVertices::Prepare(std::size_t count) {
  // The arrays grow together and are not shrunk here, so entries past `count` may be left from a
  // larger draw.
  if (clip.size() < count) {
    clip.resize(count);
    codes.resize(count);
    wanted.resize(count);
  }
  std::fill_n(wanted.begin(), count, std::uint8_t{0});
}

void ProcessDrawVertices(const VertexStageState& state, const D3DVERTEX* in, std::uint32_t count, const std::uint16_t* indices,
                         std::uint32_t triangles, DrawVertices& out) {
  out.Prepare(count);
  PlaceVertices(state, in, static_cast<int>(count), out.clip.data(), out.codes.data());
  // With lighting off, `wanted` stays all zero.
  if (!state.lighting) return;
  FlagVerticesInView(out.codes.data(), indices, triangles, out.wanted.data());
  LightWantedVertices(state, in, static_cast<int>(count), out.wanted.data(), out.clip.data());
}

}  // namespace d3d
