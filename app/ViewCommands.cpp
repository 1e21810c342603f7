/*
 * Carries out the zoom, fit and summary commands on the page now shown and refreshes the zoom
 * label after each change of scale. Fitting is deferred: FitEveryPage queues the pages that show
 * walks, and FitIfPending fits a queued page once it is the one shown.
 */
#include "app/ViewCommands.h"

#include "app/Command.h"
#include "app/WalkSummary.h"
#include "app/WindowPages.h"
#include "charts/ViewTransform.h"

#include <QLabel>

#include <algorithm>

void TViewCommands::Zoom(double AFactor) {
  if (TWindowPage* Page = FPages.Shown()) {
    Page->ZoomAboutMiddle(Page->Zoom() * AFactor);
    ShowZoom();
  }
}

void TViewCommands::ZoomIn() {
  Zoom(ZoomStep);
}

void TViewCommands::ZoomOut() {
  // The reciprocal step, so zooming in and then out multiplies the zoom by 1 overall.
  Zoom(1 / ZoomStep);
}

void TViewCommands::ActualSize() {
  if (TWindowPage* Page = FPages.Shown()) {
    Page->ActualSize();
    ShowZoom();
  }
}

void TViewCommands::WholeWalk() {
  if (TWindowPage* Page = FPages.Shown()) {
    Page->WholeWalk();
    ShowZoom();
  }
}

void TViewCommands::FitEveryPage() {
  // A page not shown has no size of its own yet: it is fitted once it shows.
  FFitWhenShown.clear();
  for (const std::unique_ptr<TWindowPage>& Page : FPages.All()) {
    if (Page->ShowsWalks()) {
      FFitWhenShown.push_back(Page.get());
    }
  }
  // The page already in sight need not wait.
  FitIfPending();
}

void TViewCommands::FitIfPending() {
  TWindowPage* Page = FPages.Shown();
  // Erasing the entry makes the fit happen once; a page not in the queue keeps its present zoom.
  if (Page != nullptr && std::erase(FFitWhenShown, Page) > 0) {
    WholeWalk();
  }
}

void TViewCommands::Summary() {
  TWindowPage* Page = FPages.Shown();
  FSummary.Show(QStringLiteral("Walk Summary: ") +
                    (Page ? Page->Title() : QStringLiteral("Ralvane")),
                Page ? Page->SummaryText() : QString());
}

void TViewCommands::Update() {
  const bool OnPage = FPages.Shown() != nullptr;
  for (TCommand* Command : FOnPage) {
    Command->setEnabled(OnPage);
  }
  ShowZoom();
}

void TViewCommands::ShowZoom() {
  const TWindowPage* Page = FPages.Shown();
  FZoomShown.setText(Page ? QString::fromStdString(ZoomRatioText(Page->Zoom())) : QString());
}
