// A secondary sound buffer: PCM bytes in memory that, while playing, are resampled into the
// process's mixer with their volume, pan and frequency. Control values are atomics because the
// audio thread reads them while the program sets them.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/dsound/dsound.h"

namespace dsound {

class SoundBuffer : public win::ComObject<IDirectSoundBuffer>, public audio::Voice {
 public:
  // The description must have been checked (ValidateBufferDescription).
  SoundBuffer(audio::Mixer& mixer, const DSBUFFERDESC& description);

  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
               DWORD flags) override;
  HRESULT Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2) override;
  HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
  HRESULT Stop() override;
  HRESULT GetStatus(DWORD* status) override;
  HRESULT GetCurrentPosition(DWORD* play, DWORD* write) override;
  HRESULT SetCurrentPosition(DWORD position) override;
  HRESULT GetFormat(WAVEFORMATEX* format, DWORD size, DWORD* written) override;
  HRESULT SetVolume(LONG volume) override;
  HRESULT GetVolume(LONG* volume) override;
  HRESULT SetPan(LONG pan) override;
  HRESULT GetPan(LONG* pan) override;
  HRESULT SetFrequency(DWORD frequency) override;
  HRESULT GetFrequency(DWORD* frequency) override;

  void MixInto(std::int32_t* accumulator, std::size_t frames) override;

 protected:
  ~SoundBuffer() override;

 private:
  template <class Sample, int Channels>
  void MixFrames(std::int32_t* accumulator, std::size_t frames);
  void UpdateGains();

  audio::Mixer& mixer_;
  DWORD flags_;
  WAVEFORMATEX format_;
  std::vector<std::uint8_t> bytes_;
  std::size_t frameCount_;
  LONG volume_ = 0;
  LONG pan_ = 0;
  std::atomic<DWORD> frequency_;
  std::atomic<std::int32_t> leftGain_{65536};   // Q16
  std::atomic<std::int32_t> rightGain_{65536};  // Q16
  std::atomic<std::uint64_t> position_{0};      // frames in 32.32 fixed point
  std::atomic<bool> playing_{false};
  std::atomic<bool> looping_{false};
};

// DS_OK when the description asks for a secondary buffer this device can make.
HRESULT ValidateBufferDescription(const DSBUFFERDESC& description);

}  // namespace dsound
