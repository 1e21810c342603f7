#include "app/WindowPages.h"

#include "app/PageControl.h"

TWindowPage* TWindowPages::Shown() const {
  return OnSheet(FTabs.ActivePage());
}

TWindowPage* TWindowPages::OnSheet(const TTabSheet* ASheet) const {
  for (const std::unique_ptr<TWindowPage>& Page : FPages) {
    if (&Page->Sheet() == ASheet) {
      return Page.get();
    }
  }
  return nullptr;
}
