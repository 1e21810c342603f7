#pragma once

#include "app/WindowPage.h"

#include <memory>
#include <vector>

class TPageControl;
class TTabSheet;

// The window's pages of the sequence, in the order of their tabs, and which one is shown.
class TWindowPages {
public:
  explicit TWindowPages(const TPageControl& ATabs) : FTabs(ATabs) {}

  // APage is one of the pages from now on.
  template <class TPage> TPage& Add(std::unique_ptr<TPage> APage) {
    TPage& Added = *APage;
    FPages.push_back(std::move(APage));
    return Added;
  }

  // The page shown, or null when the tab shown is not one of them (the Source page).
  TWindowPage* Shown() const;
  // The page on the tab ASheet, or null.
  TWindowPage* OnSheet(const TTabSheet* ASheet) const;
  const std::vector<std::unique_ptr<TWindowPage>>& All() const noexcept { return FPages; }

private:
  const TPageControl& FTabs;
  std::vector<std::unique_ptr<TWindowPage>> FPages;
};
