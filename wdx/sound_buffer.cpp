// The sound components: locating a wave, reading its header, and filling a static buffer.
#include "wdx/sound_buffer.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "platform/win/program.h"
#include "wdx/common/image_sources.h"
#include "wdx/common/read_error.h"
#include "wdx/host.h"

namespace wdx {
namespace {

// Static, with frequency, pan and volume control.
constexpr win::DWORD kBufferFlags =
    dsound::DSBCAPS_STATIC | dsound::DSBCAPS_CTRLFREQUENCY | dsound::DSBCAPS_CTRLPAN | dsound::DSBCAPS_CTRLVOLUME;

}  // namespace

void TWDirectSoundBasicBuffer::Start(TWDirectX* host, const std::string& name) {
  host_ = host;
  waveName_ = name;
  if (active_ || host_ == nullptr) return;
  if (host_->LogType == dxlogAll) host_->WriteLog("TWDirectSoundBasicBuffer.Start");
  bool fromResource = false;
  std::string fullName;
  if (!LocateFile(win::ProgramFileName(), name, host_->PathWaves, "WAVE", fromResource, fullName)) return;
  bool ok = false;
  try {
    const std::vector<std::uint8_t> stream = ReadSource(fullName, fromResource, "WAVE");
    ok = ReadWaveHeader(stream) && CreateBuffer() && FillBuffer(stream);
  } catch (const std::exception&) {
    ok = false;  // a refused wave, or a buffer the device would not make (already reported)
  }
  if (!ok) buffer_.Reset();
  active_ = ok;
}

void TWDirectSoundBasicBuffer::Stop() {
  if (!active_) return;
  active_ = false;
  buffer_.Reset();
}

bool TWDirectSoundBasicBuffer::ReadWaveHeader(std::span<const std::uint8_t> stream) {
  wave_ = WaveHeader{};  // a refused wave leaves a zeroed format behind
  wave_ = wdx::ReadWaveHeader(stream, waveName_);
  return true;
}

bool TWDirectSoundBasicBuffer::CreateBuffer() {
  if (!host_->DSound) return false;
  dsound::DSBUFFERDESC description{};
  description.dwSize = dsound::DSBUFFERDESC_SIZE;
  description.dwFlags = kBufferFlags;
  description.dwBufferBytes = wave_.DataSize;
  description.lpwfxFormat = &wave_.Format;
  win::HRESULT result = host_->DSound->CreateSoundBuffer(&description, buffer_.ReleaseAndGetAddressOf(), nullptr);
  if (win::FAILED(result)) host_->RaiseError(ekDirectSound, "", result);
  return true;
}

// Copies the data chunk into the buffer's first locked part; a stream that ends before the
// data chunk does fails the wave.
bool TWDirectSoundBasicBuffer::FillBuffer(std::span<const std::uint8_t> stream) {
  void *first = nullptr, *second = nullptr;
  win::DWORD firstBytes = 0, secondBytes = 0;
  if (win::FAILED(buffer_->Lock(0, wave_.DataSize, &first, &firstBytes, &second, &secondBytes, 0))) return false;
  std::size_t available = stream.size() - std::min<std::size_t>(stream.size(), wave_.DataOffset);
  std::size_t copied = std::min<std::size_t>({firstBytes, wave_.DataSize, available});
  if (copied > 0) std::memcpy(first, stream.data() + wave_.DataOffset, copied);
  win::HRESULT unlocked = buffer_->Unlock(first, static_cast<win::DWORD>(copied), second, 0);
  return copied == firstBytes && win::SUCCEEDED(unlocked);
}

TWDirectSoundBuffer::TWDirectSoundBuffer(app::TComponent* owner)
    : app::TComponent(owner), basic_(new TWDirectSoundBasicBuffer(this)) {}

TWDirectSoundBuffer::~TWDirectSoundBuffer() {
  if (active_) Stop();
}

void TWDirectSoundBuffer::Start(TWDirectX* host) {
  host_ = host;
  if (active_ || host_ == nullptr) return;
  if (host_->LogType == dxlogAll) host_->WriteLog("TWDirectSoundBuffer.Start");
  if (SimpleBuffer) {
    basic_->Start(host_, SimpleWave);
  } else {
    for (const std::string& line : waves_.Lines()) {
      list_.push_back(new TWDirectSoundBasicBuffer(this));
      list_.back()->Start(host_, line);
    }
  }
  active_ = true;
}

void TWDirectSoundBuffer::Stop() {
  if (!active_) return;
  active_ = false;
  // Both kinds are stopped, so a SimpleBuffer changed while started leaves nothing loaded.
  basic_->Stop();
  for (TWDirectSoundBasicBuffer* buffer : list_) delete buffer;  // each stops itself as it goes
  list_.clear();
}

}  // namespace wdx
