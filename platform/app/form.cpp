// Forms: geometry kept in sync with the window, input events turned into form events, and the
// window procedure chain (WindowProc -> WndProc) through which every message passes.
#include "platform/app/form.h"

#include <stdexcept>

#include "platform/app/application.h"

namespace app {

// Holds a form's geometry, caption and style in its own fields and copies changes to a window that
// Handle creates on first use. Setters work before that, updating just the fields. Perform sends
// messages through WindowProc, which starts out pointing at WndProc, where the default answers are
// given. Dispatch turns input events into such messages or into form events. Painting is deferred:
// Show and Invalidate set flags, and PaintIfPending later sends the erase and paint messages.
TForm::TForm(TComponent* owner) : TWinControl(owner) {
  WindowProc = [this](TMessage& message) { WndProc(message); };
}

TForm::~TForm() {
  DestroyComponents();
  if (Application) Application->FormDestroyed(this);
}

WindowBackend* TForm::Handle() {
  if (!backend_) {
    if (!Application || !Application->Display()) throw std::runtime_error("No display to create a window on");
    backend_ = Application->Display()->CreateWindowBackend();
    // Border, size, position and caption set before the window existed reach it here.
    SyncBackendGeometry();
    // The window system's drag question is answered by the same hit test as pointer events, so a
    // WindowProc replacement that returns HTCAPTION decides both.
    backend_->SetDragTest([this](int x, int y) {
      return Perform(WM_NCHITTEST, 0, MakePointParam(x, y)) == HTCAPTION;
    });
  }
  return backend_.get();
}

void TForm::SyncBackendGeometry() {
  backend_->SetBorderless(borderStyle_ == bsNone);
  backend_->SetClientSize(clientWidth_, clientHeight_);
  backend_->SetPosition(left_, top_);
  backend_->SetCaption(caption_);
}

void TForm::SetBorderStyle(TBorderStyle style) {
  borderStyle_ = style;
  if (backend_) backend_->SetBorderless(style == bsNone);
}

void TForm::SetClientWidth(int width) {
  // An unchanged width sends no WM_SIZE, which also stops recursion when a size handler sets the
  // same value again.
  if (width == clientWidth_) return;
  // Stored before the window is resized, so the Resized event that confirms it compares equal in
  // Dispatch and is dropped.
  clientWidth_ = width;
  if (backend_) backend_->SetClientSize(clientWidth_, clientHeight_);
  Perform(WM_SIZE, 0, MakePointParam(clientWidth_, clientHeight_));
}

void TForm::SetClientHeight(int height) {
  if (height == clientHeight_) return;
  clientHeight_ = height;
  if (backend_) backend_->SetClientSize(clientWidth_, clientHeight_);
  Perform(WM_SIZE, 0, MakePointParam(clientWidth_, clientHeight_));
}

void TForm::SetBounds(int left, int top) {
  if (left == left_ && top == top_) return;
  left_ = left;
  top_ = top;
  if (backend_) backend_->SetPosition(left_, top_);
  Perform(WM_MOVE, 0, MakePointParam(left_, top_));
}

void TForm::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (backend_) backend_->SetCaption(caption);
}

void TForm::SetWindowState(TWindowState state) {
  windowState_ = state;
  if (backend_) backend_->SetMaximized(state == wsMaximized);
}

void TForm::SetFormStyle(TFormStyle style) {
  formStyle_ = style;
  if (backend_) backend_->SetStayOnTop(style == fsStayOnTop);
}

// Runs synchronously; the result is whatever the chain left in the message, 0 if nothing set it.
LRESULT TForm::Perform(std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
  TMessage message{msg, wParam, lParam, 0};
  WindowProc(message);
  return message.Result;
}

void TForm::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_NCHITTEST:
      message.Result = HTCLIENT;
      break;
    case WM_ERASEBKGND:
      message.Result = 1;
      break;
    case WM_PAINT:
      OnPaint(this);
      break;
    default:
      message.Result = 0;
      break;
  }
}

// Handlers can refuse twice, through canClose or with caNone. Other actions are treated alike: the
// main form terminates the application, another form is hidden and not destroyed.
void TForm::Close() {
  bool canClose = true;
  OnCloseQuery(this, canClose);
  if (!canClose) return;
  TCloseAction action = caHide;
  OnClose(this, action);
  if (action == caNone) return;
  if (Application && Application->MainForm() == this) {
    Application->Terminate();
  } else if (backend_) {
    backend_->Hide();
  }
}

void TForm::Show() {
  Handle()->Show();
  visible_ = true;
  paintPending_ = true;
  eraseNeeded_ = true;
}

void TForm::Invalidate(bool erase) {
  paintPending_ = true;
  // An erase request sticks until the next paint: Invalidate(false) after Invalidate(true) still
  // erases.
  eraseNeeded_ = eraseNeeded_ || erase;
}

win::POINT TForm::ScreenToClient(win::POINT screen) const {
  // Without a window the form's position serves as the client origin: with left_ 100 and top_ 50,
  // screen (130, 70) becomes (30, 20).
  if (!backend_) return {screen.x - left_, screen.y - top_};
  win::RECT client = backend_->ClientRectOnScreen();
  return {screen.x - client.left, screen.y - client.top};
}

win::POINT TForm::ClientToScreen(win::POINT client) const {
  if (!backend_) return {client.x + left_, client.y + top_};
  win::RECT rect = backend_->ClientRectOnScreen();
  return {client.x + rect.left, client.y + rect.top};
}

void TForm::FinishCreation() {
  // Loaded runs before OnCreate, so the create handler finds its components ready. The count is
  // read again on each pass, which includes components added meanwhile.
  for (int i = 0; i < ComponentCount(); ++i) Components(i)->Loaded();
  OnCreate(this);
}

void TForm::PaintIfPending() {
  if (!paintPending_ || !visible_) return;
  // Cleared before painting, so an Invalidate made by a paint handler asks for another pass and is
  // not lost.
  paintPending_ = false;
  DispatchPaint();
}

void TForm::DispatchPaint() {
  if (eraseNeeded_) {
    eraseNeeded_ = false;
    // Converted to win::Window* first, because a receiver has to cast the integer back to exactly
    // the pointer type that was stored.
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(static_cast<win::Window*>(Handle())), 0);
  }
  Perform(WM_PAINT, 0, 0);
}

void TForm::Dispatch(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Paint:
      // Just marks the form, so several paint events in one drain of the queue lead to a single
      // paint.
      Invalidate(true);
      break;
    case InputEvent::KeyDown:
    case InputEvent::KeyUp:
      DispatchKey(event);
      break;
    case InputEvent::MouseDown:
    case InputEvent::MouseUp:
    case InputEvent::MouseMove:
      DispatchPointer(event);
      break;
    // The window system confirms our own changes later; only real changes are news.
    case InputEvent::Moved:
      if (event.x == left_ && event.y == top_) break;
      left_ = event.x;
      top_ = event.y;
      Perform(WM_MOVE, 0, MakePointParam(event.x, event.y));
      break;
    case InputEvent::Resized:
      if (event.x == clientWidth_ && event.y == clientHeight_) break;
      clientWidth_ = event.x;
      clientHeight_ = event.y;
      Perform(WM_SIZE, 0, MakePointParam(event.x, event.y));
      break;
    case InputEvent::ExitSizeMove:
      Perform(WM_EXITSIZEMOVE, 0, 0);
      break;
    case InputEvent::CloseRequest:
      Close();
      break;
    default:
      break;
  }
}

void TForm::DispatchKey(const InputEvent& event) {
  TKey key = event.key;
  if (event.kind == InputEvent::KeyDown) {
    OnKeyDown(this, key, event.shift);
  } else {
    OnKeyUp(this, key, event.shift);
  }
}

// Every pointer position passes through the hit test first (the window system asks it for
// every position); only client-area positions reach the mouse events, the rest drag the window.
void TForm::DispatchPointer(const InputEvent& event) {
  // During a drag the hit test is skipped and mouse events are withheld. Releasing a button ends
  // the drag with WM_EXITSIZEMOVE, the message an ExitSizeMove event also produces.
  if (dragging_) {
    if (event.kind == InputEvent::MouseMove) DragTo(event.screenX, event.screenY);
    if (event.kind == InputEvent::MouseUp) {
      dragging_ = false;
      Perform(WM_EXITSIZEMOVE, 0, 0);
    }
    return;
  }
  LRESULT hit = Perform(WM_NCHITTEST, 0, MakePointParam(event.screenX, event.screenY));
  if (hit == HTCAPTION) {
    if (event.kind == InputEvent::MouseDown && event.button == mbLeft) {
      dragging_ = true;
      // Remembers where the form was grabbed: pressing at (130, 70) with the form at (100, 50)
      // stores (30, 20), and moving to (200, 90) then puts it at (170, 70).
      dragOffset_ = {event.screenX - left_, event.screenY - top_};
    }
    return;
  }
  if (hit != HTCLIENT) return;
  switch (event.kind) {
    case InputEvent::MouseDown:
      OnMouseDown(this, event.button, event.shift, event.x, event.y);
      break;
    case InputEvent::MouseUp:
      OnMouseUp(this, event.button, event.shift, event.x, event.y);
      break;
    // Dispatch passes three kinds here, so this case is MouseMove.
    default:
      OnMouseMove(this, event.shift, event.x, event.y);
      break;
  }
}

// Going through SetBounds moves the window and sends WM_MOVE during the drag, but not for an
// unchanged position.
void TForm::DragTo(int screenX, int screenY) { SetBounds(screenX - dragOffset_.x, screenY - dragOffset_.y); }

}  // namespace app
