// SDL's event queue turned into the form framework's input events.
#include "platform/display/sdl_display.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/display/sdl_window.h"
#include "platform/win/message_box.h"

namespace display {
namespace {

// PollEvent pulls SDL events until Translate can turn one into a framework event, dropping those
// it cannot. Translate finds the window object through the pointer stored in the SDL window's
// data, then adds the modifiers and buttons SDL reports at that moment. While the display lives,
// its ShowBox is also the installed message box presenter; the destructor puts the previous one
// back before it closes the video subsystem. Letters and digits map by offset, so SDLK_c gives 'A'
// + 2 = 'C', and a key without an entry gives 0.
app::TKey VirtualKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<app::TKey>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<app::TKey>('0' + (key - SDLK_0));
  switch (key) {
    case SDLK_ESCAPE: return app::VK_ESCAPE;
    case SDLK_UP: return app::VK_UP;
    case SDLK_DOWN: return app::VK_DOWN;
    case SDLK_LEFT: return app::VK_LEFT;
    case SDLK_RIGHT: return app::VK_RIGHT;
    case SDLK_RETURN: return app::VK_RETURN;
    case SDLK_SPACE: return app::VK_SPACE;
    case SDLK_TAB: return app::VK_TAB;
    case SDLK_BACKSPACE: return app::VK_BACK;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return app::VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return app::VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return app::VK_MENU;
    default: return 0;
  }
}

// Asks SDL for its current state instead of reading the event, so the result describes the moment
// of translation. The flags combine: Ctrl held during a left drag gives ssCtrl | ssLeft.
app::TShiftState ShiftState() {
  app::TShiftState shift = 0;
  SDL_Keymod mod = SDL_GetModState();
  if (mod & KMOD_SHIFT) shift |= app::ssShift;
  if (mod & KMOD_CTRL) shift |= app::ssCtrl;
  if (mod & KMOD_ALT) shift |= app::ssAlt;
  Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
  if (buttons & SDL_BUTTON_LMASK) shift |= app::ssLeft;
  if (buttons & SDL_BUTTON_RMASK) shift |= app::ssRight;
  if (buttons & SDL_BUTTON_MMASK) shift |= app::ssMiddle;
  return shift;
}

// Null when no SDL window has this id any more or when it carries no backend pointer. The name
// must match the one the SdlWindow constructor stores under.
SdlWindow* WindowOf(Uint32 windowId) {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  return window ? static_cast<SdlWindow*>(SDL_GetWindowData(window, "zz.backend")) : nullptr;
}

// The window must not be null, as its client rectangle is read here. Point (10, 5) in a client
// area that starts at (100, 50) gets the screen point (110, 55).
void SetPointer(app::InputEvent& out, SdlWindow* window, int x, int y) {
  out.window = window;
  out.x = x;
  out.y = y;
  win::RECT client = window->ClientRectOnScreen();
  out.screenX = client.left + x;
  out.screenY = client.top + y;
}

// Extra buttons, such as the side buttons of a mouse, count as the left one.
app::TMouseButton Button(Uint8 button) {
  if (button == SDL_BUTTON_RIGHT) return app::mbRight;
  if (button == SDL_BUTTON_MIDDLE) return app::mbMiddle;
  return app::mbLeft;
}

// What x and y hold depends on the kind: the new position for Moved, the new size for Resized. The
// window can be null here, unlike in the mouse cases.
bool TranslateWindowEvent(const SDL_WindowEvent& e, app::InputEvent& out) {
  out.window = WindowOf(e.windowID);
  switch (e.event) {
    case SDL_WINDOWEVENT_EXPOSED: out.kind = app::InputEvent::Paint; return true;
    case SDL_WINDOWEVENT_MOVED: out.kind = app::InputEvent::Moved; out.x = e.data1; out.y = e.data2; return true;
    // SDL sends this for size changes made by the program as well as by the user, while
    // SDL_WINDOWEVENT_RESIZED reports only the latter kind.
    case SDL_WINDOWEVENT_SIZE_CHANGED: out.kind = app::InputEvent::Resized; out.x = e.data1; out.y = e.data2; return true;
    case SDL_WINDOWEVENT_CLOSE: out.kind = app::InputEvent::CloseRequest; return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED: out.kind = app::InputEvent::Activate; return true;
    case SDL_WINDOWEVENT_FOCUS_LOST: out.kind = app::InputEvent::Deactivate; return true;
    default: return false;
  }
}

bool Translate(const SDL_Event& e, app::InputEvent& out) {
  // PollEvent passes the same object again after a rejected event, so leftovers of that one must
  // be cleared first.
  out = {};
  switch (e.type) {
    case SDL_QUIT: out.kind = app::InputEvent::Quit; return true;
    case SDL_WINDOWEVENT: return TranslateWindowEvent(e.window, out);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      out.kind = e.type == SDL_KEYDOWN ? app::InputEvent::KeyDown : app::InputEvent::KeyUp;
      out.window = WindowOf(e.key.windowID);
      out.key = VirtualKey(e.key.keysym.sym);
      out.shift = ShiftState();
      // A key without a mapping is reported as untranslated, so no key event leaves here with key
      // 0.
      return out.key != 0;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      SdlWindow* window = WindowOf(e.button.windowID);
      if (!window) return false;
      out.kind = e.type == SDL_MOUSEBUTTONDOWN ? app::InputEvent::MouseDown : app::InputEvent::MouseUp;
      out.button = Button(e.button.button);
      out.shift = ShiftState();
      SetPointer(out, window, e.button.x, e.button.y);
      return true;
    }
    case SDL_MOUSEMOTION: {
      SdlWindow* window = WindowOf(e.motion.windowID);
      if (!window) return false;
      out.kind = app::InputEvent::MouseMove;
      out.shift = ShiftState();
      SetPointer(out, window, e.motion.x, e.motion.y);
      return true;
    }
    default: return false;
  }
}

class SdlDisplay final : public app::DisplayBackend {
 public:
  SdlDisplay() {
    // The window surface must stay a plain X image: an accelerated one recreates the X window
    // behind a renderer and drops the window's shape.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // If this fails, the exception leaves before the presenter is installed. The destructor does
    // not run then, and the earlier presenter stays in force.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
      throw std::runtime_error(std::string("Cannot open the display: ") + SDL_GetError());
    previousPresenter_ = win::InstallMessageBoxPresenter(ShowBox);
  }
  ~SdlDisplay() override {
    win::InstallMessageBoxPresenter(previousPresenter_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  std::unique_ptr<app::WindowBackend> CreateWindowBackend() override { return std::make_unique<SdlWindow>(); }

  bool PollEvent(app::InputEvent& event) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (Translate(e, event)) return true;
    }
    return false;
  }

  // With a null event pointer SDL leaves the event in its queue, so the next PollEvent still finds
  // it.
  void WaitEvent(int timeoutMs) override { SDL_WaitEventTimeout(nullptr, timeoutMs); }

  int ScreenWidth() const override { return DesktopMode().w; }
  int ScreenHeight() const override { return DesktopMode().h; }

  void ShowMessage(const std::string& caption, const std::string& text, app::MessageIcon icon) override {
    unsigned flags = icon == app::MessageIcon::Error     ? win::MB_ICONERROR
                     : icon == app::MessageIcon::Warning ? win::MB_ICONWARNING
                                                         : win::MB_ICONINFORMATION;
    ShowBox(text, caption, flags);
  }

 private:
  // Reads the first display's desktop mode on each call, so a changed resolution is seen at once;
  // 1024x768 stands in when SDL cannot tell.
  static SDL_DisplayMode DesktopMode() {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) mode.w = 1024, mode.h = 768;
    return mode;
  }

  static void ShowBox(const std::string& text, const std::string& caption, unsigned flags) {
    // The mask keeps only the icon bits, so flags that also carry button choices still compare
    // equal.
    Uint32 kind = (flags & 0xF0) == win::MB_ICONERROR     ? SDL_MESSAGEBOX_ERROR
                  : (flags & 0xF0) == win::MB_ICONWARNING ? SDL_MESSAGEBOX_WARNING
                                                          : SDL_MESSAGEBOX_INFORMATION;
    std::string shown = text;
    for (char& c : shown) {
      if (c == '\r') c = '\n';
    }
    // In automated runs nobody can press OK: print instead of blocking.
    if (std::getenv("ZZ_NO_DIALOGS") || SDL_ShowSimpleMessageBox(kind, caption.c_str(), shown.c_str(), nullptr) != 0) {
      // Reached when the variable is set, whatever its value, and also when SDL fails to show the
      // box, so the text still gets out.
      std::fprintf(stderr, "%s: %s\n", caption.c_str(), shown.c_str());
    }
  }

  win::MessageBoxPresenter previousPresenter_;
};

}  // namespace

std::unique_ptr<app::DisplayBackend> CreateSdlDisplay() { return std::make_unique<SdlDisplay>(); }

}  // namespace display
