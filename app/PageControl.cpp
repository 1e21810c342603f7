#include "app/PageControl.h"

#include "app/EventBoundary.h"

TPageControl::TPageControl(QWidget* Parent) : QTabWidget(Parent) {
  connect(this, &QTabWidget::currentChanged, this, [this] {
    if (FWriting) {
      return;
    }
    TEventBoundary::Run([this] {
      if (TTabSheet* Page = ActivePage(); Page && Page->OnShow) {
        Page->OnShow();
      }
      if (OnChange) {
        OnChange();
      }
    });
  });
}

void TPageControl::AddPage(TTabSheet* Page, const QString& Caption) {
  FWriting = true;
  addTab(Page, Caption);
  FWriting = false;
}

TTabSheet* TPageControl::ActivePage() const {
  return static_cast<TTabSheet*>(currentWidget());
}

void TPageControl::SetActivePage(TTabSheet* Page) {
  FWriting = true;
  setCurrentWidget(Page);
  FWriting = false;
}
