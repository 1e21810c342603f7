#include "app/CheckBox.h"

#include "app/EventBoundary.h"

TCheckBox::TCheckBox(QWidget* Parent) : QCheckBox(Parent) {
  connect(this, &QCheckBox::clicked, this, [this] {
    if (OnClick) {
      TEventBoundary::Run(OnClick);
    }
  });
}

void TCheckBox::SetChecked(bool Checked) {
  if (Checked == isChecked()) {
    return;
  }
  setChecked(Checked);
  if (OnClick) {
    OnClick();
  }
}
