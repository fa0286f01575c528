// Secondary sound buffers mixed by the process's mixer.
#include "platform/dsound/sound_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dsound {
namespace {

// Hundredths of a decibel to a Q16 amplitude factor.
std::int32_t Attenuation(LONG hundredths) {
  // Twenty decibels are a factor of ten in amplitude, hence 2000 hundredths per power of ten. 0
  // gives 65536 (unchanged) and -600 gives 32846, about half.
  return static_cast<std::int32_t>(std::lround(65536.0 * std::pow(10.0, hundredths / 2000.0)));
}

// Signed 16-bit value of one stored sample.
inline std::int32_t Value(const std::uint8_t* at, std::uint8_t) { return (static_cast<std::int32_t>(*at) - 128) << 8; }
inline std::int32_t Value(const std::uint8_t* at, std::int16_t) {
  // The second parameter only selects the overload. Assembling the low byte first needs no
  // alignment, and the cast restores the sign: bytes 0x00, 0x80 give -32768.
  return static_cast<std::int16_t>(at[0] | (at[1] << 8));
}

}  // namespace

HRESULT ValidateBufferDescription(const DSBUFFERDESC& d) {
  // The size is checked before any other field is trusted to be there. The constructor repeats
  // none of these checks, yet dereferences the format pointer and divides by its block size.
  if (d.dwSize != DSBUFFERDESC_SIZE) return DSERR_INVALIDPARAM;
  if (d.dwFlags & DSBCAPS_PRIMARYBUFFER) return DSERR_UNSUPPORTED;
  if (!d.lpwfxFormat || d.dwBufferBytes < DSBSIZE_MIN || d.dwBufferBytes > DSBSIZE_MAX) return DSERR_INVALIDPARAM;
  const WAVEFORMATEX& f = *d.lpwfxFormat;
  bool shape = f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
               (f.wBitsPerSample == 8 || f.wBitsPerSample == 16);
  if (!shape || f.nSamplesPerSec < DSBFREQUENCY_MIN || f.nSamplesPerSec > DSBFREQUENCY_MAX) return DSERR_BADFORMAT;
  // Both derived fields must agree with the basic ones: 16-bit stereo at 44100 needs a block of 4
  // bytes and 176400 bytes per second. Frame arithmetic everywhere else relies on this block size.
  if (f.nBlockAlign != f.nChannels * f.wBitsPerSample / 8 || f.nAvgBytesPerSec != f.nSamplesPerSec * f.nBlockAlign)
    return DSERR_BADFORMAT;
  return DS_OK;
}

// Initializers run in the order of declaration, so format_ is ready when bytes_ and frameCount_
// use it. Silence is 0x80 for unsigned 8-bit samples and 0 for 16-bit ones. The frame count rounds
// down: 10 bytes of 4-byte frames hold 2 frames, and the last 2 bytes are not played.
SoundBuffer::SoundBuffer(audio::Mixer& mixer, const DSBUFFERDESC& d)
    : mixer_(mixer),
      flags_(d.dwFlags),
      format_(*d.lpwfxFormat),
      bytes_(d.dwBufferBytes, format_.wBitsPerSample == 8 ? 0x80 : 0),
      frameCount_(d.dwBufferBytes / format_.nBlockAlign),
      frequency_(format_.nSamplesPerSec) {
  format_.cbSize = 0;
}

// Play gave the mixer a plain pointer to this object, so it must be withdrawn before the members
// are destroyed.
SoundBuffer::~SoundBuffer() { mixer_.RemoveVoice(this); }

HRESULT SoundBuffer::QueryInterface(REFIID iid, void** object) {
  if (!object) return win::E_POINTER;
  if (iid == IID_IDirectSoundBuffer || iid == win::IID_IUnknown) {
    // The reference added here belongs to the caller, who has to release it.
    AddRef();
    *object = static_cast<IDirectSoundBuffer*>(this);
    return DS_OK;
  }
  *object = nullptr;
  return DSERR_NOINTERFACE;
}

HRESULT SoundBuffer::Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
                          DWORD flags) {
  if (!part1 || !bytes1) return DSERR_INVALIDPARAM;
  DWORD size = static_cast<DWORD>(bytes_.size());
  if (flags & DSBLOCK_ENTIREBUFFER) bytes = size;
  // The caller's offset is replaced by the write cursor. Combined with the entire-buffer flag this
  // yields the whole ring, starting at that cursor.
  if (flags & DSBLOCK_FROMWRITECURSOR) GetCurrentPosition(nullptr, &offset);
  if (offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;
  // With 1000 bytes, offset 900 and a request for 300, the first part has 100 bytes and the second
  // has 200 from the start.
  DWORD first = std::min(bytes, size - offset);
  *part1 = bytes_.data() + offset;
  *bytes1 = first;
  // The second part is where a range that runs over the end wraps to the start.
  if (part2) *part2 = first < bytes ? bytes_.data() : nullptr;
  if (bytes2) *bytes2 = bytes - first;
  // A caller may omit part2 only while the range does not wrap, since the remainder could not be
  // reported.
  if (first < bytes && !part2) return DSERR_INVALIDPARAM;
  return DS_OK;
}

HRESULT SoundBuffer::Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2) {
  // Lock hands out pointers straight into bytes_, so nothing is copied back here and only the
  // ranges are checked. A null part passes, which covers a lock that did not wrap.
  auto inside = [this](void* part, DWORD count) {
    auto* at = static_cast<std::uint8_t*>(part);
    return !part || (at >= bytes_.data() && count <= bytes_.size() && at + count <= bytes_.data() + bytes_.size());
  };
  return inside(part1, bytes1) && inside(part2, bytes2) ? DS_OK : DSERR_INVALIDPARAM;
}

HRESULT SoundBuffer::Play(DWORD reserved, DWORD priority, DWORD flags) {
  if (reserved != 0 || priority != 0) return DSERR_INVALIDPARAM;
  // Set before playing_, so that a block mixed right after the start already sees the right loop
  // mode. The position is untouched: playback resumes where it stopped, and a buffer already
  // playing merely changes its loop mode.
  looping_ = (flags & DSBPLAY_LOOPING) != 0;
  playing_ = true;
  mixer_.AddVoice(this);
  return DS_OK;
}

HRESULT SoundBuffer::Stop() {
  // The voice stays with the mixer, but MixInto returns at once while this is false. The position
  // is kept for the next Play.
  playing_ = false;
  return DS_OK;
}

HRESULT SoundBuffer::GetStatus(DWORD* status) {
  if (!status) return DSERR_INVALIDPARAM;
  // Read once, because the audio thread clears playing_ when a non-looping buffer ends.
  bool playing = playing_;
  *status = playing ? DSBSTATUS_PLAYING | (looping_ ? DSBSTATUS_LOOPING : 0) : 0;
  return DS_OK;
}

HRESULT SoundBuffer::GetCurrentPosition(DWORD* play, DWORD* write) {
  // MixFrames may leave the position at or past the end until its next step, so it is wrapped
  // here: frame 1000 of 1000 reports byte 0.
  DWORD at = static_cast<DWORD>((position_ >> 32) % frameCount_ * format_.nBlockAlign);
  if (play) *play = at;
  // The write cursor runs a mixer block ahead of the play cursor.
  if (write) *write = static_cast<DWORD>((at + audio::Mixer::kBlockFrames * format_.nBlockAlign) % bytes_.size());
  return DS_OK;
}

HRESULT SoundBuffer::SetCurrentPosition(DWORD position) {
  if (position >= bytes_.size()) return DSERR_INVALIDPARAM;
  // Rounded down to a whole frame, so byte 7 of 4-byte frames selects frame 1 and channels cannot
  // be swapped.
  position_ = static_cast<std::uint64_t>(position / format_.nBlockAlign) << 32;
  return DS_OK;
}

HRESULT SoundBuffer::GetFormat(WAVEFORMATEX* format, DWORD size, DWORD* written) {
  constexpr DWORD kFormatSize = 18;
  // A null format asks only for the size of the record.
  if (!format) {
    if (!written) return DSERR_INVALIDPARAM;
    *written = kFormatSize;
    return DS_OK;
  }
  if (size < 16) return DSERR_INVALIDPARAM;
  WAVEFORMATEX copy = format_;
  if (size < kFormatSize) copy.cbSize = format->cbSize;  // a 16-byte record has no extra size
  *format = copy;
  if (written) *written = std::min(size, kFormatSize);
  return DS_OK;
}

HRESULT SoundBuffer::SetVolume(LONG volume) {
  if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  volume_ = volume;
  // The powers are computed on the caller's thread, leaving the audio thread just a
  // multiplication.
  UpdateGains();
  return DS_OK;
}

HRESULT SoundBuffer::GetVolume(LONG* volume) {
  if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  if (!volume) return DSERR_INVALIDPARAM;
  *volume = volume_;
  return DS_OK;
}

HRESULT SoundBuffer::SetPan(LONG pan) {
  if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
  if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
  pan_ = pan;
  UpdateGains();
  return DS_OK;
}

HRESULT SoundBuffer::GetPan(LONG* pan) {
  if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
  if (!pan) return DSERR_INVALIDPARAM;
  *pan = pan_;
  return DS_OK;
}

HRESULT SoundBuffer::SetFrequency(DWORD frequency) {
  if (!(flags_ & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
  // Zero restores the buffer's own rate; it is replaced before the range check, which would refuse
  // it.
  if (frequency == 0) frequency = format_.nSamplesPerSec;
  if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
  frequency_ = frequency;
  return DS_OK;
}

HRESULT SoundBuffer::GetFrequency(DWORD* frequency) {
  if (!(flags_ & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
  if (!frequency) return DSERR_INVALIDPARAM;
  *frequency = frequency_;
  return DS_OK;
}

void SoundBuffer::UpdateGains() {
  // Pan attenuates the far side only; the volume applies to both.
  leftGain_ = Attenuation(volume_ + std::min<LONG>(0, -pan_));
  // Volume -600 with pan 1000 gives -1600 on the left (10387) and -600 on the right (32846).
  rightGain_ = Attenuation(volume_ + std::min<LONG>(0, pan_));
}

void SoundBuffer::MixInto(std::int32_t* accumulator, std::size_t frames) {
  if (!playing_) return;
  // One loop per stored format, chosen once per block rather than per sample.
  bool stereo = format_.nChannels == 2;
  // ValidateBufferDescription admits only 8 and 16 bits, so the other branch means 16.
  if (format_.wBitsPerSample == 8)
    stereo ? MixFrames<std::uint8_t, 2>(accumulator, frames) : MixFrames<std::uint8_t, 1>(accumulator, frames);
  else
    stereo ? MixFrames<std::int16_t, 2>(accumulator, frames) : MixFrames<std::int16_t, 1>(accumulator, frames);
}

// Linear interpolation between neighbouring frames; a non-looping buffer stops at its end.
template <class Sample, int Channels>
void SoundBuffer::MixFrames(std::int32_t* accumulator, std::size_t frames) {
  // Source frames per output frame in 32.32 fixed point: a buffer at half the mix rate advances by
  // 0x80000000. Widening before the shift keeps the high bits.
  const std::uint64_t step = (static_cast<std::uint64_t>(frequency_) << 32) / audio::kMixRate;
  // The controls are loaded once, so a change made meanwhile takes effect from the next block.
  const std::int64_t left = leftGain_, right = rightGain_;
  const bool looping = looping_;
  const std::uint64_t end = static_cast<std::uint64_t>(frameCount_) << 32;
  const std::size_t align = format_.nBlockAlign, sampleBytes = sizeof(Sample);
  std::uint64_t position = position_;
  for (std::size_t i = 0; i < frames; ++i) {
    if (position >= end) {
      if (!looping) {
        playing_ = false;
        // Rewound so that the next Play starts from the beginning; the rest of the block gets
        // nothing from this voice.
        position = 0;
        break;
      }
      // The remainder keeps the fraction, so a loop has no jump in timing: 4.5 in a 4-frame buffer
      // becomes 0.5. It also copes with a step longer than the buffer.
      position %= end;
    }
    std::size_t index = static_cast<std::size_t>(position >> 32);
    // The last frame blends into the first when looping and otherwise into itself, so no read
    // passes the end.
    std::size_t next = index + 1 < frameCount_ ? index + 1 : (looping ? 0 : index);
    std::int32_t fraction = static_cast<std::int32_t>((position >> 16) & 0xFFFF);
    const std::uint8_t* a = bytes_.data() + index * align;
    const std::uint8_t* b = bytes_.data() + next * align;
    std::int32_t l0 = Value(a, Sample{}), l1 = Value(b, Sample{});
    // Mono feeds the same value to both sides, which lets pan work on it too.
    std::int32_t r0 = Channels == 2 ? Value(a + sampleBytes, Sample{}) : l0;
    std::int32_t r1 = Channels == 2 ? Value(b + sampleBytes, Sample{}) : l1;
    std::int32_t l = l0 + (((l1 - l0) * fraction) >> 16);
    std::int32_t r = r0 + (((r1 - r0) * fraction) >> 16);
    // Added to what other voices left there, in interleaved left and right order, with no clamping
    // here. A sample of 1000 at gain 32846 adds 501.
    accumulator[2 * i] += static_cast<std::int32_t>((l * left) >> 16);
    accumulator[2 * i + 1] += static_cast<std::int32_t>((r * right) >> 16);
    position += step;
  }
  position_ = position;
}

}  // namespace dsound
