#pragma once

#include "app/ChartView.h"
#include "app/WindowPage.h"
#include "app/surface/ChartPicture.h"
#include "charts/ChartAssembly.h"
#include "charts/ChartMarks.h"
#include "charts/OverlayProviders.h"
#include "charts/ViewTransform.h"
#include "charts/WalkExtremes.h"

#include <QPointF>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TPageControl;
class TSequenceStore;
class TTabSheet;

// What a chart page works with besides its view: where it is shown, the strings its charts are
// built from, the marks it draws, and the window's drawing, which builds and paints the page's
// chart at the view's place (Build) and, for the whole-sequence page, adds rows to its summary.
struct TChartPageParts {
  const TPageControl& Tabs;
  TTabSheet& Sheet;
  TChartView& View;
  const TSequenceStore& Store;
  TPageMarks& Marks;
  std::function<void()> Build;
  std::function<std::string()> MoreSummaryRows;
};

// One chart page of the window: its view, the latest chart built for it, the scale and the
// chart's own multiplier it was painted at, and its overlays (TOverlayList: kept per chart, so a
// repaint does not walk the letters again). A page reads and paints; building charts is the
// window's and the session's.
class TChartPage : public TWindowPage {
public:
  // AWholeSequence: the page of the whole-sequence chart, else of the three frames.
  TChartPage(TChartPageParts AParts, bool AWholeSequence);
  ~TChartPage() override;
  TChartPage(const TChartPage&) = delete;
  TChartPage& operator=(const TChartPage&) = delete;

  TChartView& View() const noexcept { return FParts.View; }
  bool WholeSequence() const noexcept { return FWholeSequence; }

  // The chart last shown, or null while there is none (or the session let it go).
  std::shared_ptr<const TWalkChart> Chart() const { return FChart.lock(); }
  // The chart last shown, built when there is none.
  std::shared_ptr<const TWalkChart> BuiltChart();
  // AChart, built at AScale, is the page's chart from now on.
  void TakeChart(const std::shared_ptr<const TWalkChart>& AChart, int AScale);
  int Scale() const noexcept { return FScale; }
  // The chart's own multiplier (the whole-sequence chart's zoom setting; 1 for the frames).
  double PageScale() const noexcept { return FPageScale; }
  void SetPageScale(double APageScale) noexcept { FPageScale = APageScale; }
  // The view as it stands, and moved to AView (the page repainted).
  TViewTransform Transform() const { return View().Transform(FPageScale); }
  void SetView(const TViewTransform& AView);
  // The view that fits AChart's walks, axes and origin into a box of ASize (View, Whole Walk in
  // the page's own box, or an exported image).
  TViewTransform WholeWalk(const TWalkChart& AChart, QSize ASize) const;

  // What the view paints for AChart: frame colours and the overlays the marks ask for.
  TChartPicture Picture(const std::shared_ptr<const TWalkChart>& AChart);

  // --- TWindowPage
  TTabSheet& Sheet() const override { return FParts.Sheet; }
  QString Title() const override;
  QString FileSuffix() const override;
  double Zoom() const override { return View().Zoom(); }
  void ZoomAboutMiddle(double AZoom) override;
  void ActualSize() override { ZoomAboutMiddle(1.0); }
  void WholeWalk() override;
  void StartNewFile() override;
  // "Frame 2: 1,234 C (12, -40)" (the walk, the position of its letter, the letter, the point in
  // steps), "Whole: start (0, 0)", with " in dnaA (CDS, PRODUCT)" (FeaturesText) for the features
  // holding that position and " in NAME at N" (the record and the position there) for joined
  // records: empty when no walk point lies within a few pixels.
  QString Readout(QPointF AAt) const override;
  bool ShowsWalks() const override { return true; }
  // Nothing at a walk's start or away from the walks.
  std::optional<std::uint64_t> PositionAt(QPointF AAt) const override;
  void Repaint() override;
  void MarksChanged(TMarkChange AChange) override;
  bool HasPicture() override { return BuiltChart() != nullptr; }
  QSize BoxSize() const override;
  QImage Image(const TImageExportChoice& AChoice) override;
  std::function<TFigure()> FigureMaker(const TFigureStyle& AStyle,
                                       const std::string& ATitle) override;
  void WriteData(const std::string& AName, TFileDialogs& ADialogs) override;
  // The extremes of the walks, the whole-sequence page's further rows, and the replichores.
  QString SummaryText() override;

private:
  // The walk point nearest the pixel AAt, within a few pixels.
  std::optional<TWalkHit> HitAt(const TWalkChart& AChart, QPointF AAt) const;
  bool Shown() const;
  TOverlaySubject Subject(const std::shared_ptr<const TWalkChart>& AChart,
                          const TWalkLocator& ALocator, const TChartMarks& AMarks) const;

  TChartPageParts FParts;
  bool FWholeSequence;
  std::weak_ptr<const TWalkChart> FChart;
  int FScale = 1;
  double FPageScale = 1.0;
  TOverlayList FOverlays;
};

// ANumber grouped by thousands, "3,923,620", as the window shows letter positions.
QString Grouped(std::int64_t ANumber);
