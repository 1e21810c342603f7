#include "app/RadioButton.h"

#include "app/EventBoundary.h"

TRadioButton::TRadioButton(QWidget* Parent, const QString& Caption)
    : QRadioButton(Caption, Parent) {
  connect(this, &QRadioButton::toggled, this, [this] {
    if (OnChange) {
      TEventBoundary::Run(OnChange);
    }
  });
}
