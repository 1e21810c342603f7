#include "app/PageControl.h"

#include "app/EventBoundary.h"

TPageControl::TPageControl(QWidget* AParent) : QTabWidget(AParent) {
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

void TPageControl::AddPage(TTabSheet* APage, const QString& ACaption) {
  FWriting = true;
  addTab(APage, ACaption);
  FWriting = false;
}

TTabSheet& TPageControl::NewSheet(const QString& ACaption) {
  auto* Sheet = new TTabSheet(this);
  AddPage(Sheet, ACaption);
  return *Sheet;
}

TTabSheet* TPageControl::ActivePage() const {
  return static_cast<TTabSheet*>(currentWidget());
}

void TPageControl::SetActivePage(TTabSheet* APage) {
  FWriting = true;
  setCurrentWidget(APage);
  FWriting = false;
}
