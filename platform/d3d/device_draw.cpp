// The draw path of the device: checks, textures read when they changed, the vertex stage (split
// across the render threads for large meshes), clipping and setup in batches, and the recording
// of the batches' triangles for the tiles; small draws are kept for later (PendingDraws).
#include <algorithm>
#include <atomic>

#include "platform/d3d/clip_stage.h"
#include "platform/d3d/device.h"
#include "platform/d3d/texture_upload.h"

namespace d3d {
namespace {

constexpr DWORD kMaxVertices = 0x10000;  // what 16-bit indices can reach
constexpr DWORD kSetupBatch = 4096;        // triangles clipped and set up before they are drawn
constexpr DWORD kParallelTriangles = 256;  // fewer are set up on the calling thread alone
constexpr DWORD kParallelVertices = 2048;

// The vertex stage in chunks of consecutive vertices that the threads take as they come for them:
// first every vertex placed, then, once the triangles in view are known, the ones they use lit.
// Taken, not dealt out: the vertices in view, the only ones lit, bunch in a part of the mesh, and
// the two processors do not run vector code equally fast.
constexpr DWORD kVertexChunk = 512;

struct VertexJob {
  const VertexStageState* state;
  const D3DVERTEX* in;
  DrawVertices* out;
  DWORD count;
  std::atomic<DWORD> next{0};
};

// Calls stage(begin, count) for every chunk of 0 .. total - 1 that the calling thread takes from `next`.
template <class Stage>
void ForChunksTaken(std::atomic<DWORD>& next, DWORD total, DWORD chunk, Stage stage) {
  for (DWORD begin = next.fetch_add(chunk, std::memory_order_relaxed); begin < total;
       begin = next.fetch_add(chunk, std::memory_order_relaxed)) {
    stage(begin, std::min(chunk, total - begin));
  }
}

void RunPlaceJob(void* context, int, int) {
  auto& job = *static_cast<VertexJob*>(context);
  ForChunksTaken(job.next, job.count, kVertexChunk, [&job](DWORD begin, DWORD count) {
    PlaceVertices(*job.state, job.in + begin, static_cast<int>(count), job.out->clip.data() + begin,
                  job.out->codes.data() + begin);
  });
}

void RunLightJob(void* context, int, int) {
  auto& job = *static_cast<VertexJob*>(context);
  ForChunksTaken(job.next, job.count, kVertexChunk, [&job](DWORD begin, DWORD count) {
    LightWantedVertices(*job.state, job.in + begin, static_cast<int>(count), job.out->wanted.data() + begin,
                        job.out->clip.data() + begin);
  });
}

// Triangles first .. first + count - 1 of a draw, in chunks that the threads take as they come for
// them (the triangles out of view cost next to nothing, and they bunch): each thread appends its
// setups to its own list of the frame, and the chunks' parts of the lists, taken in chunk order,
// keep the triangles in submission order.
constexpr DWORD kSetupChunk = 256;

struct SetupChunk {
  int list;
  std::size_t from, to;
};

struct SetupJob {
  const ClipStageState* clip;
  const ClipVertex* vertices;
  const std::uint8_t* codes;  // the vertices' out-codes
  const WORD* indices;  // null: the vertices are the triangle list
  DWORD first, count;
  RecordedFrame* frame;
  std::atomic<DWORD> next{0};
  std::vector<SetupChunk>* chunks;  // one per chunk of the triangles
};

void RunSetupJob(void* context, int thread, int) {
  auto& job = *static_cast<SetupJob*>(context);
  std::vector<TriangleSetup>& out = job.frame->List(thread);
  ForChunksTaken(job.next, job.count, kSetupChunk, [&](DWORD begin, DWORD count) {
    const std::size_t from = out.size();
    ClipTriangles(*job.clip, job.vertices, job.codes, job.indices, job.first + begin, job.first + begin + count, out);
    (*job.chunks)[begin / kSetupChunk] = {thread, from, out.size()};
  });
}

}  // namespace

HRESULT Device::CheckDraw(DWORD type, DWORD fvf, const void* vertices, DWORD vertexCount) const {
  if (!inScene_) return D3DERR_SCENE_NOT_IN_SCENE;
  if (type != D3DPT_TRIANGLELIST) return D3DERR_INVALIDPRIMITIVETYPE;
  if (fvf != D3DFVF_VERTEX) return D3DERR_INVALIDVERTEXTYPE;
  if (vertexCount > kMaxVertices || (vertexCount > 0 && !vertices)) return D3DERR_INVALIDCALL;
  return D3D_OK;
}

HRESULT Device::DrawPrimitive(DWORD type, DWORD fvf, void* vertices, DWORD vertexCount, DWORD) {
  HRESULT hr = CheckDraw(type, fvf, vertices, vertexCount);
  if (FAILED(hr)) return hr;
  return Draw(static_cast<const D3DVERTEX*>(vertices), vertexCount, nullptr, vertexCount - vertexCount % 3);
}

HRESULT Device::DrawIndexedPrimitive(DWORD type, DWORD fvf, void* vertices, DWORD vertexCount, WORD* indices,
                                     DWORD indexCount, DWORD) {
  HRESULT hr = CheckDraw(type, fvf, vertices, vertexCount);
  if (FAILED(hr)) return hr;
  if (indexCount > 0 && !indices) return D3DERR_INVALIDCALL;
  // Every index is checked before anything is drawn: an index past the vertices is refused whole.
  if (std::any_of(indices, indices + indexCount, [vertexCount](WORD i) { return i >= vertexCount; }))
    return D3DERR_INVALIDCALL;
  return Draw(static_cast<const D3DVERTEX*>(vertices), vertexCount, indices, indexCount - indexCount % 3);
}

// A texture is read at most once per scene; a later scene reuses the copy while the surfaces'
// versions say that nothing changed.
const TextureImage* Device::CachedImage(ddraw::IDirectDrawSurface7* surface, HRESULT& status) {
  auto it = std::find_if(textureCache_.begin(), textureCache_.end(),
                         [surface](const auto& t) { return t->surface.Get() == surface; });
  if (it == textureCache_.end()) {
    textureCache_.push_back(std::make_unique<CachedTexture>());
    it = textureCache_.end() - 1;
    (*it)->surface = win::ComPtr<ddraw::IDirectDrawSurface7>::Share(surface);
  } else if ((*it)->scene == scene_ || IsUnchanged(**it)) {
    (*it)->scene = scene_;
    status = (*it)->status;
    return SUCCEEDED(status) ? &(*it)->image : nullptr;
  }
  CachedTexture& cached = **it;
  // Recorded draws may still read the image that is about to be replaced.
  if (frame_.HasDraws()) {
    status = Flush();
    if (FAILED(status)) return nullptr;
  }
  cached.scene = scene_;
  cached.status = status = UploadTexture(surface, cached.image);
  // Read after the upload: its own lock and unlock move the versions.
  cached.versioned = SUCCEEDED(status) && ReadChainVersions(surface, cached.versions);
  return SUCCEEDED(status) ? &cached.image : nullptr;
}

bool Device::IsUnchanged(const CachedTexture& texture) {
  if (!texture.versioned) return false;
  ChainVersions now;
  return ReadChainVersions(texture.surface.Get(), now) && now == texture.versions;
}

HRESULT Device::PrepareTextures(std::array<const TextureImage*, 2>& out) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = nullptr;
    if (!textures_[i]) continue;
    HRESULT status = D3D_OK;
    out[i] = CachedImage(textures_[i].Get(), status);
    if (FAILED(status)) return status;
  }
  return D3D_OK;
}

// ProcessDrawVertices with its placing and its lighting each shared among the render threads.
void Device::TransformVertices(const D3DVERTEX* vertices, DWORD count, const WORD* indices, DWORD triangles) {
  VertexStageState vertexState = MakeVertexStage(state_);
  if (count < kParallelVertices) return ProcessDrawVertices(vertexState, vertices, count, indices, triangles, drawVertices_);
  drawVertices_.Prepare(count);
  VertexJob place{&vertexState, vertices, &drawVertices_, count};
  workers_.Run(RunPlaceJob, &place);
  if (!vertexState.lighting) return;
  FlagVerticesInView(drawVertices_.codes.data(), indices, triangles, drawVertices_.wanted.data());
  VertexJob light{&vertexState, vertices, &drawVertices_, count};
  workers_.Run(RunLightJob, &light);
}

void Device::SetUpTriangles(const ClipStageState& clip, const WORD* indices, DWORD first, DWORD count,
                            std::uint32_t draw) {
  std::vector<SetupChunk> chunks((count + kSetupChunk - 1) / kSetupChunk);
  SetupJob job{&clip, drawVertices_.clip.data(), drawVertices_.codes.data(), indices, first, count, &frame_, {0}, &chunks};
  if (count >= kParallelTriangles) workers_.Run(RunSetupJob, &job);
  else RunSetupJob(&job, 0, 1);
  for (const SetupChunk& chunk : chunks) frame_.AddTriangles(draw, chunk.list, chunk.from, chunk.to);
}

// A draw too small to share out is kept for later where more threads than one draw and the
// targets wait for the end of the scene: it then shares the threads with the frame's other ones.
bool Device::KeepsForLater(DWORD vertexCount, DWORD triangles) const {
  return workers_.ThreadCount() > 1 && ownTarget_ && vertexCount < kParallelVertices && triangles < kParallelTriangles;
}

HRESULT Device::Draw(const D3DVERTEX* vertices, DWORD vertexCount, const WORD* indices, DWORD indexCount) {
  if (indexCount == 0) return D3D_OK;
  if (HRESULT hr = CheckTargets(); FAILED(hr)) return hr;
  FinishCopies();
  PayOwedDepth();
  std::array<const TextureImage*, 2> textures;
  if (HRESULT hr = PrepareTextures(textures); FAILED(hr)) return hr;
  // The targets' memory is known when the frame is filled in; their kind is known now.
  DrawContext context{{nullptr, 0, width_, height_, layout_}, {nullptr, 0, zBuffer_ ? depthBytes_ : 0, depthMask_},
                      MakePixelState(state_, textures)};
  context.kernels = kernels_;
  PrepareDrawContext(context);
  if (!frame_.HasDraws()) frameScene_ = scene_;
  const std::uint32_t draw = frame_.AddDraw(context);
  const DWORD triangles = indexCount / 3;
  ClipStageState clip = MakeClipStage(state_);
  if (KeepsForLater(vertexCount, triangles)) {
    pending_.Add(frame_, workers_, draw, MakeVertexStage(state_), clip, vertices, vertexCount, indices, triangles);
    return Recorded();
  }
  // The kept draws came first: their triangles go to the tiles before this one's.
  pending_.Resolve(frame_, workers_);
  TransformVertices(vertices, vertexCount, indices, triangles);
  for (DWORD first = 0; first < triangles; first += kSetupBatch) {
    SetUpTriangles(clip, indices, first, std::min(kSetupBatch, triangles - first), draw);
  }
  return Recorded();
}

}  // namespace d3d
