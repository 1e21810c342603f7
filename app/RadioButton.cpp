/*
 * Runs OnChange through TEventBoundary at each toggled signal; an empty OnChange is skipped.
 */
#include "app/RadioButton.h"

#include "app/EventBoundary.h"

TRadioButton::TRadioButton(QWidget* AParent, const QString& ACaption)
    : QRadioButton(ACaption, AParent) {
  connect(this, &QRadioButton::toggled, this, [this] {
    if (OnChange) {
      TEventBoundary::Run(OnChange);
    }
  });
}
