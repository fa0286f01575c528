// Contract of our DirectSound stand-in: result codes, flags, records, interfaces and the entry
// point with DirectX 7's names, argument order and meaning. Secondary buffers hold PCM in memory
// and, when played, become voices of the process's mixer (platform/audio), which plays them
// together with the music.
#pragma once

#include <cstdint>

#include "platform/win/com.h"
#include "platform/win/window.h"

namespace audio {
class Mixer;
}

namespace dsound {

using win::DWORD;
using win::GUID;
using win::HRESULT;
using win::HWND;
using win::LONG;
using win::REFIID;
using win::WORD;

// ---------------------------------------------------------------------------------------------
// Result codes. Every code is listed once, with its text, in the table below (ErrorText).

constexpr HRESULT MakeDSResult(std::uint32_t code) { return win::MakeHResult(0x88780000u | code); }

#define ZZ_DSOUND_RESULTS(X)                                                                              \
  X(DS_OK, 0, "The request completed successfully.")                                                      \
  X(DSERR_ALLOCATED, MakeDSResult(10), "The request failed because resources were already in use.")       \
  X(DSERR_CONTROLUNAVAIL, MakeDSResult(30), "The control (volume, pan, frequency) was not requested for this buffer.") \
  X(DSERR_INVALIDPARAM, win::E_INVALIDARG, "An invalid parameter was passed to the returning function.")  \
  X(DSERR_INVALIDCALL, MakeDSResult(50), "This function is not valid for the current state of this object.") \
  X(DSERR_GENERIC, win::E_FAIL, "An undetermined error occurred inside the DirectSound subsystem.")       \
  X(DSERR_PRIOLEVELNEEDED, MakeDSResult(70), "The caller does not have the priority level required.")     \
  X(DSERR_OUTOFMEMORY, win::E_OUTOFMEMORY, "Not enough memory to satisfy the request.")                   \
  X(DSERR_BADFORMAT, MakeDSResult(100), "The specified wave format is not supported.")                    \
  X(DSERR_UNSUPPORTED, win::E_NOTIMPL, "The function called is not supported at this time.")              \
  X(DSERR_NODRIVER, MakeDSResult(120), "No sound driver is available for use.")                           \
  X(DSERR_ALREADYINITIALIZED, MakeDSResult(130), "This object is already initialized.")                   \
  X(DSERR_NOAGGREGATION, win::MakeHResult(0x80040110u), "This object does not support aggregation.")      \
  X(DSERR_BUFFERLOST, MakeDSResult(150), "The buffer memory has been lost and must be restored.")         \
  X(DSERR_OTHERAPPHASPRIO, MakeDSResult(160), "Another application has a higher priority level.")         \
  X(DSERR_UNINITIALIZED, MakeDSResult(170), "The Initialize method has not been called.")                 \
  X(DSERR_NOINTERFACE, win::E_NOINTERFACE, "The requested interface is not supported.")

#define ZZ_DSOUND_DECLARE_RESULT(name, value, text) inline constexpr HRESULT name = value;
ZZ_DSOUND_RESULTS(ZZ_DSOUND_DECLARE_RESULT)
#undef ZZ_DSOUND_DECLARE_RESULT

// The text of a DirectSound result code; an unknown code gives "Unrecognized Error (0x...)".
const char* ErrorText(HRESULT code);

// ---------------------------------------------------------------------------------------------
// Records and flags.

constexpr WORD WAVE_FORMAT_PCM = 1;

// The wave format record; 18 bytes in files and in DirectX (the in-memory layout may differ).
struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
};

struct DSBUFFERDESC {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwBufferBytes;
  DWORD dwReserved;
  WAVEFORMATEX* lpwfxFormat;
  GUID guid3DAlgorithm;
};
// dwSize as DirectX 7 programs set it (the 32-bit record's size).
constexpr DWORD DSBUFFERDESC_SIZE = 36;

constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x1;
constexpr DWORD DSBCAPS_STATIC = 0x2;
constexpr DWORD DSBCAPS_LOCHARDWARE = 0x4;
constexpr DWORD DSBCAPS_LOCSOFTWARE = 0x8;
constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x20;
constexpr DWORD DSBCAPS_CTRLPAN = 0x40;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x80;
constexpr DWORD DSBCAPS_GLOBALFOCUS = 0x8000;

constexpr DWORD DSBSIZE_MIN = 4;
constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;
constexpr DWORD DSBFREQUENCY_MIN = 100;
constexpr DWORD DSBFREQUENCY_MAX = 100000;
constexpr LONG DSBVOLUME_MIN = -10000;
constexpr LONG DSBVOLUME_MAX = 0;
constexpr LONG DSBPAN_LEFT = -10000;
constexpr LONG DSBPAN_RIGHT = 10000;

constexpr DWORD DSBPLAY_LOOPING = 0x1;
constexpr DWORD DSBSTATUS_PLAYING = 0x1;
constexpr DWORD DSBSTATUS_LOOPING = 0x4;
constexpr DWORD DSBLOCK_FROMWRITECURSOR = 0x1;
constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x2;

constexpr DWORD DSSCL_NORMAL = 1;
constexpr DWORD DSSCL_PRIORITY = 2;
constexpr DWORD DSSCL_EXCLUSIVE = 3;
constexpr DWORD DSSCL_WRITEPRIMARY = 4;

constexpr GUID IID_IDirectSound{0x279AFA83, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
constexpr GUID IID_IDirectSoundBuffer{0x279AFA85, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};

// ---------------------------------------------------------------------------------------------
// Interfaces.

class IDirectSoundBuffer : public win::IUnknown {
 public:
  // Gives the bytes [offset, offset + bytes) as one or two parts (the second when the range wraps).
  virtual HRESULT Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
                       DWORD flags) = 0;
  virtual HRESULT Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2) = 0;
  virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
  virtual HRESULT Stop() = 0;
  virtual HRESULT GetStatus(DWORD* status) = 0;
  virtual HRESULT GetCurrentPosition(DWORD* play, DWORD* write) = 0;
  virtual HRESULT SetCurrentPosition(DWORD position) = 0;
  virtual HRESULT GetFormat(WAVEFORMATEX* format, DWORD size, DWORD* written) = 0;
  virtual HRESULT SetVolume(LONG volume) = 0;  // hundredths of a decibel, DSBVOLUME_MIN..0
  virtual HRESULT GetVolume(LONG* volume) = 0;
  virtual HRESULT SetPan(LONG pan) = 0;  // DSBPAN_LEFT..DSBPAN_RIGHT
  virtual HRESULT GetPan(LONG* pan) = 0;
  virtual HRESULT SetFrequency(DWORD frequency) = 0;  // 0: the format's own
  virtual HRESULT GetFrequency(DWORD* frequency) = 0;
};

class IDirectSound : public win::IUnknown {
 public:
  virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer,
                                    win::IUnknown* outer) = 0;
  virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;
};

// The default device (device nullptr or GUID_NULL): buffers play through the process's mixer,
// whose output is opened here. DSERR_NODRIVER when there is no sound output.
HRESULT DirectSoundCreate(const GUID* device, IDirectSound** directSound, win::IUnknown* outer);
// A device over a given mixer, which must outlive it and its buffers (tests, capture).
HRESULT CreateDirectSoundOnMixer(audio::Mixer& mixer, IDirectSound** directSound);

}  // namespace dsound
