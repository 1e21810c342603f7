/*
 * Runs OnClick on a click and on a change made through SetChecked.
 */
#include "app/CheckBox.h"

#include "app/EventBoundary.h"

TCheckBox::TCheckBox(QWidget* AParent) : QCheckBox(AParent) {
  connect(this, &QCheckBox::clicked, this, [this] {
    if (OnClick) {
      TEventBoundary::Run(OnClick);
    }
  });
}

void TCheckBox::SetChecked(bool AChecked) {
  if (AChecked == isChecked()) {
    return;
  }
  setChecked(AChecked);
  // Qt's setChecked emits no clicked signal, so OnClick is called here directly.
  if (OnClick) {
    OnClick();
  }
}
