// The DirectSound device object and its entry point.
#include <new>

#include "platform/audio/device.h"
#include "platform/dsound/dsound.h"
#include "platform/dsound/sound_buffer.h"

namespace dsound {
namespace {

// Creates sound buffers that all play through one mixer, held by reference. DirectSoundCreate
// opens the process's audio output and passes its mixer to CreateDirectSoundOnMixer, which builds
// the object; CreateSoundBuffer then checks a description before making a buffer on that same
// mixer.
class DirectSound : public win::ComObject<IDirectSound> {
 public:
  explicit DirectSound(audio::Mixer& mixer) : mixer_(mixer) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return win::E_POINTER;
    if (iid == IID_IDirectSound || iid == win::IID_IUnknown) {
      // The pointer handed out is a reference of its own, which the caller must release.
      AddRef();
      *object = static_cast<IDirectSound*>(this);
      return DS_OK;
    }
    *object = nullptr;
    return DSERR_NOINTERFACE;
  }

  HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer,
                            win::IUnknown* outer) override {
    if (!description || !buffer) return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    // The result is already null by now, so this and the later failures leave the caller with a
    // null buffer.
    if (outer) return DSERR_NOAGGREGATION;
    HRESULT valid = ValidateBufferDescription(*description);
    if (win::FAILED(valid)) return valid;
    try {
      *buffer = new SoundBuffer(mixer_, *description);
    } catch (const std::bad_alloc&) {
      return DSERR_OUTOFMEMORY;
    }
    return DS_OK;
  }

  HRESULT SetCooperativeLevel(HWND window, DWORD level) override {
    // Levels 1 to 4 pass, and a window is required. A refused call keeps the earlier level.
    if (!window || level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
    level_ = level;
    return DS_OK;
  }

 private:
  audio::Mixer& mixer_;
  DWORD level_ = 0;
};

}  // namespace

HRESULT CreateDirectSoundOnMixer(audio::Mixer& mixer, IDirectSound** directSound) {
  if (!directSound) return DSERR_INVALIDPARAM;
  *directSound = new DirectSound(mixer);
  return DS_OK;
}

HRESULT DirectSoundCreate(const GUID* device, IDirectSound** directSound, win::IUnknown* outer) {
  if (!directSound) return DSERR_INVALIDPARAM;
  *directSound = nullptr;
  if (outer) return DSERR_NOAGGREGATION;
  // Any specific device id is turned down before the audio output is opened.
  if (device && !(*device == win::GUID_NULL)) return DSERR_NODRIVER;
  audio::Device& output = audio::ProcessDevice();
  if (!output.Open()) return DSERR_NODRIVER;
  return CreateDirectSoundOnMixer(output.GetMixer(), directSound);
}

}  // namespace dsound
