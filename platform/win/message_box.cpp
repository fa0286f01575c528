// Message boxes through an installable presenter, stderr by default.
#include "platform/win/message_box.h"

#include <iostream>
#include <utility>

namespace win {
namespace {

// Holds the presenter in a function-local static, so it exists even when one is installed during
// static initialisation. MessageBox calls it when it is set and prints to stderr otherwise; both
// paths return IDOK.
MessageBoxPresenter& Presenter() {
  static MessageBoxPresenter presenter;
  return presenter;
}

void PrintToStderr(const std::string& text, const std::string& caption) {
  std::string flat = text;
  for (char& c : flat) {
    // Only the carriage return is replaced: "a\r\nb" prints as "a \nb", keeping its line break.
    if (c == '\r') c = ' ';
  }
  std::cerr << caption << ": " << flat << '\n';
}

}  // namespace

int MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  if (Presenter()) {
    Presenter()(text, caption, flags);
  } else {
    PrintToStderr(text, caption);
  }
  return IDOK;
}

MessageBoxPresenter InstallMessageBoxPresenter(MessageBoxPresenter presenter) {
  return std::exchange(Presenter(), std::move(presenter));
}

}  // namespace win
