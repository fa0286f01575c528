// Controls: the visible parts of a form (panels, labels, buttons, combo boxes). The demo keeps
// its settings panel hidden, so controls hold their state and raise their events; only forms
// own a real window.
#pragma once

#include <string>

#include "platform/app/component.h"
#include "platform/app/strings.h"

namespace app {

class TControl : public TComponent {
 public:
  using TComponent::TComponent;
  bool Visible = true;
  bool Enabled = true;
  std::string Caption;
};

// A control that owns a window of its own (forms).
class TWinControl : public TControl {
 public:
  using TControl::TControl;
};

class TPanel : public TControl {
 public:
  using TControl::TControl;
};

class TLabel : public TControl {
 public:
  using TControl::TControl;
};

class TButton : public TControl {
 public:
  using TControl::TControl;
  bool Default = false;
  TNotifyEvent OnClick;
  void Click() { OnClick(this); }
};

class TComboBox : public TControl {
 public:
  using TControl::TControl;
  TStrings Items;
  TNotifyEvent OnChange;
  int ItemIndex() const { return itemIndex_; }
  // Programmatic selection: no change event (as with the real control).
  void SetItemIndex(int index) { itemIndex_ = (index >= -1 && index < Items.Count()) ? index : -1; }
  // What the user's choice does: select, then raise the change event.
  void Select(int index) {
    SetItemIndex(index);
    OnChange(this);
  }

 private:
  int itemIndex_ = -1;
};

}  // namespace app
