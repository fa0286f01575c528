// TForm: a top-level window with border style, client size, position, caption and key preview;
// it turns input events into its key and mouse events and routes window messages through a
// replaceable window procedure (WindowProc), so components can hook it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/app/controls.h"
#include "platform/app/display_backend.h"
#include "platform/app/messages.h"

namespace app {

enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TCloseQueryEvent = TEvent<TComponent*, bool&>;
using TCloseEvent = TEvent<TComponent*, TCloseAction&>;
using TKeyEvent = TEvent<TComponent*, TKey&, TShiftState>;
using TMouseEvent = TEvent<TComponent*, TMouseButton, TShiftState, int, int>;
using TMouseMoveEvent = TEvent<TComponent*, TShiftState, int, int>;

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  // The window; created on first use.
  WindowBackend* Handle();
  bool HandleAllocated() const { return backend_ != nullptr; }

  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle style);
  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  void SetClientWidth(int width);
  void SetClientHeight(int height);
  int Left() const { return left_; }
  int Top() const { return top_; }
  void SetLeft(int left) { SetBounds(left, top_); }
  void SetTop(int top) { SetBounds(left_, top); }
  void SetBounds(int left, int top);
  // Outer size; without a border it equals the client size.
  int Width() const { return clientWidth_ + 2 * BorderWidth(); }
  int Height() const { return clientHeight_ + 2 * BorderWidth() + CaptionHeight(); }
  void SetWidth(int width) { SetClientWidth(width - 2 * BorderWidth()); }
  void SetHeight(int height) { SetClientHeight(height - 2 * BorderWidth() - CaptionHeight()); }
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  TWindowState WindowState() const { return windowState_; }
  void SetWindowState(TWindowState state);
  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle style);
  std::uint32_t Color = 0;  // TColor
  bool KeyPreview = false;

  TNotifyEvent OnCreate, OnPaint;
  TCloseQueryEvent OnCloseQuery;
  TCloseEvent OnClose;
  TKeyEvent OnKeyDown, OnKeyUp;
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;

  // The window procedure in force; components may replace it and call the one they replaced.
  std::function<void(TMessage&)> WindowProc;
  LRESULT Perform(std::uint32_t msg, WPARAM wParam, LPARAM lParam);

  // Runs the close protocol: OnCloseQuery, then OnClose; closing the main form ends the program.
  void Close();
  void Show();
  // Asks for a repaint (the background erased first when `erase`).
  void Invalidate(bool erase = true);
  // Client point of a screen point.
  win::POINT ScreenToClient(win::POINT screen) const;
  win::POINT ClientToScreen(win::POINT client) const;

  // Called once the form and its components exist: Loaded for every component, then OnCreate.
  void FinishCreation();
  // Entry of the message loop: one input event aimed at this form.
  void Dispatch(const InputEvent& event);
  // The loop paints forms whose window needs it once the event queue is empty (as WM_PAINT).
  void PaintIfPending();

 protected:
  // Default processing of every message (the base of WindowProc).
  virtual void WndProc(TMessage& message);

 private:
  int BorderWidth() const { return borderStyle_ == bsNone ? 0 : 4; }
  int CaptionHeight() const { return borderStyle_ == bsNone ? 0 : 22; }
  void DispatchPointer(const InputEvent& event);
  void DispatchKey(const InputEvent& event);
  void DispatchPaint();
  void DragTo(int screenX, int screenY);
  void SyncBackendGeometry();

  std::unique_ptr<WindowBackend> backend_;
  TBorderStyle borderStyle_ = bsSizeable;
  TWindowState windowState_ = wsNormal;
  TFormStyle formStyle_ = fsNormal;
  int clientWidth_ = 320;
  int clientHeight_ = 240;
  int left_ = 0;
  int top_ = 0;
  std::string caption_;
  bool visible_ = false;
  bool paintPending_ = false;
  bool eraseNeeded_ = true;
  bool dragging_ = false;
  win::POINT dragOffset_;
};

}  // namespace app
