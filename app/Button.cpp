#include "app/Button.h"

#include "app/EventBoundary.h"

TButton::TButton(QWidget* Parent, const QString& Caption) : QPushButton(Caption, Parent) {
  connect(this, &QPushButton::clicked, this, [this] {
    if (OnClick) {
      TEventBoundary::Run(OnClick);
    }
  });
}
