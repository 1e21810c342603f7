#include "app/SkewPlotPage.h"

#include "app/PageControl.h"
#include "app/PaintBox.h"
#include "app/SkewPage.h"
#include "app/WalkSummary.h"
#include "app/WindowServices.h"
#include "charts/AxisSpans.h"
#include "charts/Figure.h"
#include "session/SequenceStore.h"
#include "vector/AtomicFile.h"

TSkewPlotPage::TSkewPlotPage(const TPageControl& ATabs, TTabSheet& ASheet, TSkewPage& APlot,
                             const TSequenceStore& AStore, TPageMarks& AMarks)
    : FTabs(ATabs), FSheet(ASheet), FPlot(APlot), FStore(AStore), FMarks(AMarks) {
  FPlot.OnResize = [this] {
    if (Shown()) {
      FPlot.Repaint();
    }
  };
  FPlot.OnViewChange = [this] {
    if (OnViewChange) {
      OnViewChange();
    }
  };
  ReportPointerOf(FPlot);
}

TSkewPlotPage::~TSkewPlotPage() {
  // The plot, a child of the window, may outlive the page.
  FPlot.OnResize = nullptr;
  SilencePointerOf(FPlot);
}

bool TSkewPlotPage::Shown() const {
  return FTabs.ActivePage() == &FSheet;
}

TSkewPage& TSkewPlotPage::Plot() {
  FPlot.TakeSequence(*FStore.Sequences(), FStore.Revision(),
                     FMarks.Features().Locus().Topology == tpCircular);
  return FPlot;
}

std::string TSkewPlotPage::TurnsRows() {
  const TSkewPage& Taken = Plot();
  return SkewTurnsRows(Taken.ShownSummary().Turns, Taken.Windows());
}

double TSkewPlotPage::Zoom() const {
  return FPlot.Zoom();
}

void TSkewPlotPage::ZoomAboutMiddle(double AZoom) {
  FPlot.ZoomAboutMiddle(AZoom);
}

QString TSkewPlotPage::Readout(QPointF AAt) const {
  return FPlot.Readout(AAt);
}

std::optional<std::uint64_t> TSkewPlotPage::PositionAt(QPointF AAt) const {
  return FPlot.PositionAt(AAt);
}

void TSkewPlotPage::Repaint() {
  Plot().SetMarks(FMarks.MarkedLetter(),
                  FMarks.PointedOnWalk() ? FMarks.PointedLetter() : std::nullopt);
  // The features drawn along the walks and the motif hits found, along the positions too.
  const TFoundOverlay* Found = FMarks.Found();
  FPlot.SetAxisSpans(
      AxisSpans(FMarks.FeaturesShown() ? FMarks.Features().Chosen() : std::vector<TFeature>{},
                Found ? Found->Hits : std::vector<TMotifHit>{}));
  FPlot.Repaint();
}

void TSkewPlotPage::MarksChanged(TMarkChange AChange) {
  if ((AChange == TMarkChange::Letter || AChange == TMarkChange::Overlays) && Shown()) {
    Repaint();
  }
}

bool TSkewPlotPage::HasFigure() {
  return !Plot().Table().empty();
}

QSize TSkewPlotPage::BoxSize() const {
  return FPlot.PaintBox->size();
}

QImage TSkewPlotPage::Image(const TImageExportChoice& AChoice) {
  return Plot().Image(AChoice.Size, AChoice.WholeWalk);
}

std::function<TFigure()> TSkewPlotPage::FigureMaker(const TFigureStyle& AStyle,
                                                    const std::string& ATitle) {
  // The plot's table changes with the page's Window and Step: it is drawn here, at once (a plot
  // is thinned to the page, so this is quick even for a million windows), and handed over.
  const TSkewPage& Taken = Plot();
  auto Made = std::make_shared<const TFigure>(SkewPlotFigure(Taken.Table(), Taken.ShownSummary(),
                                                             Taken.Counts().Positions(), AStyle,
                                                             ATitle, Taken.Marks()));
  return [Made] { return *Made; };
}

void TSkewPlotPage::WriteData(const std::string& AName, TFileDialogs&) {
  // The skew table at the page's Window and Step, as ralvane-export --skew writes it.
  const TSkewPage& Taken = Plot();
  TAtomicFile File(AName);
  WriteSkewTable(File.Stream(), Taken.Counts(), Taken.Windows());
  File.Commit();
}

QString TSkewPlotPage::SummaryText() {
  return QString::fromStdString(TurnsRows());
}
