// The sound components: TWDirectSoundBasicBuffer loads one RIFF WAVE (PCM) into a static
// DirectSound buffer; TWDirectSoundBuffer holds one such buffer or one per line of a list and
// is started and stopped by the host. They only load; playing is up to whoever uses the buffers.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/app/component.h"
#include "platform/app/strings.h"
#include "platform/dsound/dsound.h"
#include "platform/win/com.h"
#include "wdx/hosted_component.h"
#include "wdx/wave_file.h"

namespace wdx {

class TWDirectX;

class TWDirectSoundBasicBuffer : public app::TComponent {
 public:
  explicit TWDirectSoundBasicBuffer(app::TComponent* owner) : app::TComponent(owner) {}
  ~TWDirectSoundBasicBuffer() override { Stop(); }

  // Locates and loads the wave Name; a wave that cannot be found or read leaves it inactive.
  void Start(TWDirectX* host, const std::string& name);
  void Stop();

  bool Active() const { return active_; }
  TWDirectX* Host() const { return host_; }
  const std::string& WaveName() const { return waveName_; }
  const dsound::WAVEFORMATEX& Format() const { return wave_.Format; }
  std::uint32_t DataSize() const { return wave_.DataSize; }
  std::uint32_t DataOffset() const { return wave_.DataOffset; }
  std::uint32_t SampleCount() const { return wave_.SampleCount; }
  dsound::IDirectSoundBuffer* Buffer() const { return buffer_.Get(); }

 private:
  bool ReadWaveHeader(std::span<const std::uint8_t> stream);
  bool CreateBuffer();
  bool FillBuffer(std::span<const std::uint8_t> stream);

  TWDirectX* host_ = nullptr;
  std::string waveName_;
  WaveHeader wave_;
  win::ComPtr<dsound::IDirectSoundBuffer> buffer_;
  bool active_ = false;
};

class TWDirectSoundBuffer : public app::TComponent, public THostedComponent {
 public:
  explicit TWDirectSoundBuffer(app::TComponent* owner);
  ~TWDirectSoundBuffer() override;

  HostedKind Kind() const override { return HostedKind::SoundBuffer; }
  // Loads SimpleWave into the owned basic buffer, or each line of Waves into a basic buffer of
  // its own; active afterwards even when some waves failed (each basic buffer says so itself).
  void Start(TWDirectX* host) override;
  void Stop() override;

  bool Active() const { return active_; }
  TWDirectX* Host() const { return host_; }
  bool SimpleBuffer = true;
  std::string SimpleWave;
  const app::TStrings& Waves() const { return waves_; }
  void SetWaves(const app::TStrings& lines) { waves_.Assign(lines); }

  // The owned basic buffer of SimpleBuffer mode, and those of list mode while started.
  TWDirectSoundBasicBuffer* Basic() const { return basic_; }
  const std::vector<TWDirectSoundBasicBuffer*>& List() const { return list_; }

 private:
  TWDirectX* host_ = nullptr;
  bool active_ = false;
  app::TStrings waves_;
  TWDirectSoundBasicBuffer* basic_;  // owned as a component
  std::vector<TWDirectSoundBasicBuffer*> list_;  // owned as components
};

}  // namespace wdx
