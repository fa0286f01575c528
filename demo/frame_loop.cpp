// The demo's frame: pacing, the camera and the 3D scene, then the 2D layers on the back buffer
// (debug line, song title or scroll text or credits, the painted frame, the buttons) and the present.
#include <cmath>
#include <cstdio>

#include "demo/main_form.h"
#include "demo/texts.h"
#include "platform/win/clock.h"
#include "wdx/basic_surface.h"
#include "wdx/host.h"
#include "wdx/surface_components.h"

namespace demo {
namespace {

// "%n": two decimals with thousands separators.
std::string FormatNumber(double value) {
  char digits[64];
  std::snprintf(digits, sizeof(digits), "%.2f", std::fabs(value));
  const std::string plain(digits);
  const std::size_t point = plain.find('.');
  // The sign is added only if something is left after rounding: -0.001 gives "0.00", not "-0.00".
  std::string text = value < 0 && plain != "0.00" ? "-" : "";
  for (std::size_t i = 0; i < point; ++i) {
    // A comma goes where the digits left are a multiple of three: 1234567.89 has 7, so commas
    // precede the digits at 1 and 4, giving 1,234,567.89.
    if (i > 0 && (point - i) % 3 == 0) text += ',';
    text += plain[i];
  }
  return text + plain.substr(point);
}

// The title after its last "\" or ":".
std::string_view DisplayTitle(std::string_view title) {
  const std::size_t cut = title.find_last_of("\\:");
  return cut == std::string_view::npos ? title : title.substr(cut + 1);
}

// Codes past the end of the table count as zero wide and take no room in a line.
int GlyphWidth(unsigned char c) { return c < GlyphWidths.size() ? GlyphWidths[c] : 0; }

}  // namespace

void TMainForm::WDirectXIdle(app::TComponent*, bool& done) {
  const std::uint32_t now = win::GetTickCount();
  // Unsigned subtraction stays right when the tick counter wraps round to 0.
  const std::uint32_t elapsed = now - State.FrameTick;
  State.FrameTick = now;
  const int fps = WDirectX->CalcFPS();
  // 1000 / 60 is 16 in integers, so a call that comes at most 16 ms after the one before sleeps 17
  // ms.
  if (State.FrameSync && elapsed <= 1000 / 60) win::Sleep(17);
  UpdateCamera();
  RenderScene();
  if (State.ShowDebug) DrawDebugLine(fps);
  State.WavePhase += 0.04;
  if (State.DemoState == 0) DrawScroller();
  // When the credits have called Close, the frame is neither finished nor flipped.
  if (State.DemoState == 2 && !DrawCredits()) return;
  wdx::TWDirectDrawBasicSurface* back = WDirectX->BackBuffer;
  // The painted frame covers the scene and the text drawn so far, and the buttons must follow it
  // to lie on top.
  if (wdx::TWDirectDrawBasicSurface* frame = WDirectDrawSurface2->DDBS())
    back->DrawPart(0, 0, frame, 0, 0, frame->Width, frame->Height);
  if (State.DemoState != 2) DrawButtons();
  WDirectX->Flip();
  // Asks for another idle call at once; this is what keeps the animation running.
  done = false;
}

void TMainForm::DrawDebugLine(int fps) {
  wdx::TWDirectDrawBasicSurface* canvas = WDirectX->BackBuffer;
  try {
    canvas->Font().Color = 0xFFFFFF;
    canvas->Brush().Style = gdi::BrushStyle::Clear;
    canvas->Font().Name = "Terminal";
    canvas->Font().Size = 8;
    canvas->Font().Style = 0;
    int total = 0, free = 0;
    WDirectX->GetTextureMemory(total, free);
    const int usedMB = total / 1024 / 1024 - free / 1024 / 1024;
    char text[256];
    // The strings from FormatNumber live until the end of this statement, long enough for their
    // c_str() pointers. Longer text is cut to the buffer.
    std::snprintf(text, sizeof(text), "FPS: %d  xPos: %s  Angle: %s  Mouse: %d/%d   VidMem Used: %dMb   FrameSync: %d",
                  fps, FormatNumber(State.CamX).c_str(), FormatNumber(State.DebugAngle).c_str(), State.MouseX,
                  State.MouseY, usedMB, State.FrameSync ? 1 : 0);
    canvas->TextOut(10, 369, text);
  } catch (...) {
    // The handle is given back on this path as well as the normal one, since further drawing uses
    // the same back buffer.
    canvas->ReleaseHandle();
    throw;
  }
  canvas->ReleaseHandle();
}

void TMainForm::DrawScroller() {
  // Calls 1 to 99 show the title; from the 100th on the counter stays at 100 and the text scrolls.
  // NextSong sets it back to 0.
  State.TitleFrames = std::min(State.TitleFrames + 1, 100);
  if (State.TitleFrames < 100) {
    DrawFontText(40, 352, true, DisplayTitle(Songs[static_cast<std::size_t>(State.CurrentSong)].Title));
    return;
  }
  State.ScrollPos -= 1.0;
  // Once the text has moved above -2850 it starts again at the bottom edge of the window.
  if (State.ScrollPos < -2850.0) State.ScrollPos = ClientHeight();
  const int base = static_cast<int>(State.ScrollPos);
  for (int i = 0; i < kScrollLineCount; ++i) {
    const int y = base + 25 * i;
    // Only lines inside the picture are drawn: with a client height of 692, y from 121 to 641.
    if (y > 120 && y < ClientHeight() - 50) DrawFontText(0, y, true, ScrollText[static_cast<std::size_t>(i)]);
  }
}

// False when the credits have run their 100 frames and the form is closing.
bool TMainForm::DrawCredits() {
  // Calls 1 to 100 draw; the 101st closes the form.
  if (++State.CreditFrames > 100) {
    Close();
    return false;
  }
  const std::string coder(kCoderHandle), artist(kArtistHandle), musicians(kMusiciansLine);
  DrawFontText(0, 230, true, "- code and 3d -");
  DrawFontText(0, 260, true, coder);
  DrawFontText(0, 300, true, "- layout and graphics -");
  DrawFontText(0, 330, true, artist);
  DrawFontText(0, 370, true, "- music -");
  DrawFontText(0, 400, true, musicians);
  return true;
}

void TMainForm::DrawButtons() {
  for (TImageButton& b : State.Buttons) {
    if (!b.Enabled) continue;
    // Worked out anew each frame from the position HandleHitTest recorded.
    b.Hover = b.Contains(State.MouseX, State.MouseY);
    wdx::TWDirectDrawBasicSurface* image = WDirectDrawFlexibleSurface1->GetSurface(b.Hover ? b.ImageB : b.ImageA);
    if (image) WDirectX->BackBuffer->DrawPart(b.Left, b.Top, image, 0, 0, image->Width, image->Height);
  }
}

void TMainForm::DrawFontText(int x, int y, bool centred, std::string_view text) {
  // Centring replaces the x passed in, so the callers' 40 and 0 have no effect.
  if (centred) x = ClientWidth() / 2 - TextWidth(text) / 2;
  wdx::TWDirectDrawBasicSurface* font = surfFont->DDBS();
  if (!font) return;
  for (char ch : text) {
    // Without the cast, characters above 127 could become negative and point left of the font
    // strip.
    const auto c = static_cast<unsigned char>(ch);
    const int w = GlyphWidth(c);
    // Each character owns a cell 32 pixels wide, of which only its own width is copied: 'A' (65)
    // starts at 2080.
    WDirectX->BackBuffer->DrawPart(x, y, font, 32 * c, 0, 32 * c + w, font->Height);
    x += w;
  }
}

}  // namespace demo
