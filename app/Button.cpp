/*
 * Runs OnClick, if one is set, through TEventBoundary::Run on a click.
 */
#include "app/Button.h"

#include "app/EventBoundary.h"

TButton::TButton(QWidget* AParent, const QString& ACaption) : QPushButton(ACaption, AParent) {
  connect(this, &QPushButton::clicked, this, [this] {
    if (OnClick) {
      TEventBoundary::Run(OnClick);
    }
  });
}
