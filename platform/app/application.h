// TApplication: the program's message loop. It drains input events into the forms, runs the
// idle handler with its Done flag whenever the queue is empty, raises the activation events,
// and routes exceptions that reach the loop to its exception event.
#pragma once

#include <exception>
#include <memory>
#include <string>

#include "platform/app/component.h"
#include "platform/app/display_backend.h"
#include "platform/app/form.h"

namespace app {

using TIdleEvent = TEvent<TComponent*, bool&>;
using TExceptionEvent = TEvent<TComponent*, const std::exception&>;
using TMessageEvent = TEvent<TMessage&, bool&>;

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  void Initialize() {}
  std::string Title;
  TForm* MainForm() const { return mainForm_; }

  // Creates a form owned by the application; the first one becomes the main form.
  template <class T>
  void CreateForm(T*& reference) {
    reference = new T(this);
    if (!mainForm_) mainForm_ = reference;
    reference->FinishCreation();
  }

  void Run();
  // Handles every pending event once; no idle call.
  void ProcessMessages();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  // An exception reached the loop: OnException when assigned, else the default message box.
  void HandleException(TComponent* sender, const std::exception& error);
  int MessageBox(const std::string& text, const std::string& caption, unsigned flags);

  TIdleEvent OnIdle;
  TNotifyEvent OnActivate, OnDeactivate;
  TExceptionEvent OnException;
  TMessageEvent OnMessage;

  DisplayBackend* Display() const { return display_.get(); }
  void SetDisplay(std::unique_ptr<DisplayBackend> display);
  // Forms tell the application when they are gone.
  void FormDestroyed(TForm* form);

 private:
  void HandleEvent(const InputEvent& event);
  void PaintPendingForms();
  void RunIdle();
  TForm* FormOf(const WindowBackend* window) const;

  std::unique_ptr<DisplayBackend> display_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
};

// The program's application object (there is one per program).
extern TApplication* Application;

}  // namespace app
