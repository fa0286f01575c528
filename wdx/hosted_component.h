// The protocol between the host and the components it starts and stops: every component type the
// host manages derives from THostedComponent and says which row of the host's start order it
// belongs to. The host finds these components among its owner's components, in the owner's order.
#pragma once

namespace wdx {

class TWDirectX;

// The rows of the host's start order; lights start in a second pass after all others.
enum class HostedKind {
  SoundBuffer = 1,     // TWDirectSoundBuffer: not DisableDirectSound
  Texture = 2,         // TWDirect3DTexture: not DisableDirect3D
  XFile = 3,           // TWDirect3DxFile: not DisableDirect3D
  Object = 4,          // TWDirectObject: not DisableDirect3D
  Surface = 5,         // TWDirectDrawSurface: not DisableDirectDraw and AutoStart
  FlexibleSurface = 6, // TWDirectDrawFlexibleSurface: not DisableDirectDraw and AutoStart
  Palette = 7,         // TWDirectDrawPalette: not DisableDirectDraw
  Clipper = 8,         // TWDirectDrawClipper: not DisableDirectDraw
  InputMouse = 9,      // TWDirectInputMouse: not DisableDirectInput
  InputKeyboard = 10,  // TWDirectInputKeyboard: not DisableDirectInput
  InputJoystick = 11,  // TWDirectInputJoystick: not DisableDirectInput
  Light = 12,          // TWDirect3DLight: not DisableDirect3D, second pass
};

class THostedComponent {
 public:
  virtual ~THostedComponent() = default;
  virtual HostedKind Kind() const = 0;
  virtual void Start(TWDirectX* host) = 0;
  virtual void Stop() = 0;
  // Surface components are started and stopped by the host only when this is true.
  virtual bool HostStarts() const { return true; }
};

}  // namespace wdx
