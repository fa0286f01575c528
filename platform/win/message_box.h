// Message boxes: modal dialogs with an icon and an OK button. Where no display can show one,
// the text goes to stderr; the display layer and tests install their own presenter.
#pragma once

#include <functional>
#include <string>

namespace win {

constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;

using MessageBoxPresenter = std::function<void(const std::string& text, const std::string& caption, unsigned flags)>;

// Shows the box through the installed presenter; returns IDOK once the user has closed it.
int MessageBox(const std::string& text, const std::string& caption, unsigned flags);
// Installs a presenter (an empty one restores stderr); returns the previous one.
MessageBoxPresenter InstallMessageBoxPresenter(MessageBoxPresenter presenter);

}  // namespace win
