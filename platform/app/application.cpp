// The message loop: events first, then pending paints, then the idle handler.
#include "platform/app/application.h"

#include "platform/win/message_box.h"

namespace app {

// Run shows the main form, then repeats three steps: handle queued input, paint the forms that are
// waiting, run the idle handler. It ends when the terminated flag is set or the main form is gone.
// Terminate just sets that flag, so the steps test it before going on. Standard exceptions from
// form dispatch, painting and idle work go to HandleException, which lets the loop continue.
TApplication* Application = nullptr;

TApplication::TApplication() : TComponent(nullptr) {
  if (!Application) Application = this;
}

TApplication::~TApplication() {
  // Forms go before the display they draw on.
  DestroyComponents();
  display_.reset();
  if (Application == this) Application = nullptr;
}

void TApplication::SetDisplay(std::unique_ptr<DisplayBackend> display) { display_ = std::move(display); }

// Clearing the pointer also ends Run, whose loop needs a main form.
void TApplication::FormDestroyed(TForm* form) {
  if (mainForm_ == form) mainForm_ = nullptr;
}

// A null window matches the first form that has a handle. HandleAllocated is tested first because
// Handle() would create a missing window.
TForm* TApplication::FormOf(const WindowBackend* window) const {
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* form = dynamic_cast<TForm*>(Components(i));
    if (form && form->HandleAllocated() && (window == nullptr || const_cast<TForm*>(form)->Handle() == window))
      return form;
  }
  return nullptr;
}

void TApplication::HandleEvent(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Quit:
      // The window system or a signal asks the program to end: the main form closes in order.
      if (mainForm_) mainForm_->Close();
      // Runs even when the form's close query refuses, so Quit cannot be vetoed.
      Terminate();
      return;
    case InputEvent::Activate:
      OnActivate(this);
      return;
    case InputEvent::Deactivate:
      OnDeactivate(this);
      return;
    default:
      break;
  }
  TForm* form = FormOf(event.window);
  if (!form) return;
  try {
    form->Dispatch(event);
  } catch (const std::exception& error) {
    HandleException(form, error);
  }
}

void TApplication::PaintPendingForms() {
  for (int i = 0; i < ComponentCount() && !terminated_; ++i) {
    auto* form = dynamic_cast<TForm*>(Components(i));
    if (!form) continue;
    try {
      form->PaintIfPending();
    } catch (const std::exception& error) {
      HandleException(form, error);
    }
  }
}

void TApplication::ProcessMessages() {
  if (!display_) return;
  InputEvent event;
  while (!terminated_ && display_->PollEvent(event)) HandleEvent(event);
}

void TApplication::RunIdle() {
  // Without a handler this stays true and the loop waits up to 100 ms for input; a handler that
  // sets it to false is called again without that wait.
  bool done = true;
  if (OnIdle) {
    try {
      OnIdle(this, done);
    } catch (const std::exception& error) {
      // Forces the wait, so a handler that keeps failing does not spin.
      done = true;
      HandleException(this, error);
    }
  }
  if (done && !terminated_ && display_) display_->WaitEvent(100);
}

void TApplication::Run() {
  if (mainForm_) mainForm_->Show();
  while (!terminated_ && mainForm_) {
    ProcessMessages();
    if (terminated_) break;
    PaintPendingForms();
    if (terminated_) break;
    RunIdle();
  }
}

void TApplication::HandleException(TComponent* sender, const std::exception& error) {
  if (OnException) {
    OnException(sender, error);
  } else {
    MessageBox(error.what(), Title.empty() ? "Error" : Title, win::MB_ICONERROR);
  }
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  return win::MessageBox(text, caption, flags);
}

}  // namespace app
