#include "app/ViewCommands.h"

#include "app/ChartPage.h"
#include "app/CheckBox.h"
#include "app/Command.h"
#include "app/PageControl.h"
#include "app/PaintBox.h"
#include "app/SDIApp.h"
#include "app/SkewPage.h"
#include "app/WalkSummary.h"

#include <QLabel>

void TViewCommands::Zoom(double AFactor) {
  // The skew plot's zoom 1 shows the whole sequence, its Actual Size as Whole Walk.
  if (TSkewPage* Skew = FForm.ShownSkewPage()) {
    Skew->ZoomAboutMiddle(AFactor == 0 ? 1.0 : Skew->Zoom() * AFactor);
    ShowZoom();
  } else if (TChartPage* Page = FForm.ShownPage()) {
    SetView(*Page, Page->ZoomedAboutMiddle(AFactor == 0 ? 1.0 : Page->View().Zoom() * AFactor));
  }
}

void TViewCommands::SetView(TChartPage& APage, const TViewTransform& AView) {
  APage.View().SetView(AView);
  FForm.RepaintPage(APage);
  ShowZoom();
}

void TViewCommands::ZoomIn() {
  Zoom(ZoomStep);
}

void TViewCommands::ZoomOut() {
  Zoom(1 / ZoomStep);
}

void TViewCommands::ActualSize() {
  Zoom(0);
}

void TViewCommands::WholeWalk() {
  if (FForm.ShownSkewPage() != nullptr) {
    Zoom(0);
  } else if (TChartPage* Page = FForm.ShownPage()) {
    Fit(*Page);
  }
}

void TViewCommands::FitEveryPage() {
  // A page not shown has no size of its own yet: it is fitted once it shows.
  FFitWhenShown = {&FForm.RalvanePage(), &FForm.SelvanePage()};
  FitIfPending();
}

void TViewCommands::FitIfPending() {
  TChartPage* Page = FForm.ShownPage();
  if (Page != nullptr && std::erase(FFitWhenShown, Page) > 0) {
    Fit(*Page);
  }
}

void TViewCommands::Fit(TChartPage& APage) {
  if (const std::shared_ptr<const TWalkChart> Chart = APage.Chart()) {
    SetView(APage, APage.WholeWalk(*Chart, APage.View().PaintBox->size()));
  }
}

void TViewCommands::Extremes() {
  FForm.RepaintPage(FForm.RalvanePage());
  FForm.RepaintPage(FForm.SelvanePage());
}

void TViewCommands::FrameColours() {
  FForm.ShowLegend(
      {FForm.CheckBox1->isChecked(), FForm.CheckBox2->isChecked(), FForm.CheckBox3->isChecked()});
  FForm.RepaintPage(FForm.RalvanePage());
}

void TViewCommands::Summary() {
  const TTabSheet* Shown = FForm.PageControl->ActivePage();
  FForm.FSummary.Show(Shown == FForm.TabSheetSelvane ? QStringLiteral("Walk Summary: Selvane")
                      : Shown == FForm.TabSheetSkew  ? QStringLiteral("Walk Summary: Skew")
                                                     : QStringLiteral("Walk Summary: Ralvane"),
                      FForm.SummaryText());
}

void TViewCommands::Update() {
  const bool OnChart = FForm.ShownPage() != nullptr || FForm.ShownSkewPage() != nullptr;
  for (TCommand* Command : {FForm.ViewZoomIn1, FForm.ViewZoomOut1, FForm.ViewActualSize1,
                            FForm.ViewWholeWalk1, FForm.ViewExtremes1, FForm.ViewSummary1}) {
    Command->setEnabled(OnChart);
  }
  ShowZoom();
}

void TViewCommands::ShowZoom() {
  const TChartPage* Page = FForm.ShownPage();
  const TSkewPage* Skew = FForm.ShownSkewPage();
  FForm.StatusZoom->setText(Page   ? QString::fromStdString(ZoomRatioText(Page->View().Zoom()))
                            : Skew ? QString::fromStdString(ZoomRatioText(Skew->Zoom()))
                                   : QString());
}
