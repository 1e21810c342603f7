/*
 * Shows one walk chart in a view and answers for it: painting, zooming, exports, summary text and
 * the readout under the pointer. A chart comes in through TakeChart and is held weakly. Repaint
 * paints it while it still exists and otherwise calls FParts.Build, and the exports go through
 * BuiltChart, which builds one first if needed. Picture gathers frame colours and overlays for
 * painting and export alike. Zoom and shifts live in the TChartView, so Transform reads them from
 * there each time; the page itself adds only FPageScale.
 */
#include "app/ChartPage.h"

#include "app/PageControl.h"
#include "app/PaintBox.h"
#include "app/WalkSummary.h"
#include "app/WindowServices.h"
#include "charts/Figure.h"
#include "charts/WalkData.h"
#include "charts/WalkLocator.h"
#include "session/SequenceStore.h"
#include "vector/AtomicFile.h"

#include <algorithm>
#include <cmath>

namespace {

// How near the pointer a walk point must lie to be read out, in pixels.
constexpr double PointerReach = 5;

} // namespace

QString Grouped(std::int64_t ANumber) {
  return QString::fromStdString(GroupedNumber(ANumber));
}

// AParts holds references, so the tabs, sheet, view, store and marks must outlive the page's use
// of them.
TChartPage::TChartPage(TChartPageParts AParts, bool AWholeSequence)
    : FParts(std::move(AParts)), FWholeSequence(AWholeSequence) {
  TChartView& Box = View();
  // A view moved by the pointer is painted again from the chart the page holds.
  Box.OnViewChange = [this] {
    Repaint();
    if (OnViewChange) {
      OnViewChange();
    }
  };
  ReportPointerOf(Box);
}

TChartPage::~TChartPage() {
  // The view, a child of the window, may outlive the page.
  SilencePointerOf(View());
}

QString TChartPage::Title() const {
  return FWholeSequence ? QStringLiteral("Selvane") : QStringLiteral("Ralvane");
}

QString TChartPage::FileSuffix() const {
  return FWholeSequence ? QStringLiteral("_whole") : QStringLiteral("_frames");
}

bool TChartPage::Shown() const {
  return FParts.Tabs.ActivePage() == &FParts.Sheet;
}

void TChartPage::TakeChart(const std::shared_ptr<const TWalkChart>& AChart, int AScale) {
  // Kept as a weak pointer: the page does not keep the chart alive, and Chart() turns null once
  // its last owner lets it go.
  FChart = AChart;
  FScale = AScale;
}

std::shared_ptr<const TWalkChart> TChartPage::BuiltChart() {
  // The local variable hides the method of the same name, hence this->.
  std::shared_ptr<const TWalkChart> Chart = this->Chart();
  if (!Chart) {
    FParts.Build();
    // Build returns nothing; a new chart reaches the page through TakeChart. The result can still
    // be null, so callers that can go without a chart test it.
    Chart = this->Chart();
  }
  return Chart;
}

void TChartPage::SetView(const TViewTransform& AView) {
  // The view moves its bars silently and does not report this change, so the page must repaint
  // itself.
  View().SetView(AView);
  Repaint();
}

void TChartPage::ZoomAboutMiddle(double AZoom) {
  const TChartView& Box = View();
  SetView(
      Transform().ZoomedAbout(AZoom, Box.PaintBox->width() / 2.0, Box.PaintBox->height() / 2.0));
}

TViewTransform TChartPage::WholeWalk(const TWalkChart& AChart, QSize ASize) const {
  return WholeWalkView(AChart, ASize, Transform());
}

void TChartPage::WholeWalk() {
  // Without a chart there is nothing to fit, and none is built for it.
  if (const std::shared_ptr<const TWalkChart> Chart = this->Chart()) {
    SetView(WholeWalk(*Chart, BoxSize()));
  }
}

void TChartPage::StartNewFile() {
  // The page shows the new file at 1:1, as at start-up, whatever the last file's zoom; the bars
  // keep their offsets, as opening a file always has.
  TViewTransform ActualSize = View().Transform(1);
  ActualSize.Zoom = 1;
  View().SetView(ActualSize);
  // Must follow the change of zoom, because the ranges are shown multiplied by it: at zoom 1 they
  // are -100 to 1000. An offset outside them is pulled in, 1500 to 1000 for example.
  View().ResetScrollRanges();
}

void TChartPage::Repaint() {
  if (const std::shared_ptr<const TWalkChart> Chart = this->Chart()) {
    View().Repaint(Picture(Chart));
  } else {
    // Build also paints what it builds, so no painting follows here.
    FParts.Build();
  }
}

void TChartPage::MarksChanged(TMarkChange AChange) {
  switch (AChange) {
  case TMarkChange::Letter:
    // A hidden page or one without a chart is left alone, so moving the marked letter does not
    // start a build.
    if (Shown() && Chart()) {
      Repaint();
    }
    break;
  case TMarkChange::Overlays:
    // Done even while the page is hidden; without a chart this leads to Build.
    Repaint();
    break;
  case TMarkChange::FrameColours:
    // Picture leaves frame colours out for the whole sequence, so that page would look the same.
    if (!FWholeSequence) {
      Repaint();
    }
    break;
  case TMarkChange::Pointed:
    break; // shown once the page is shown again
  }
}

TOverlaySubject TChartPage::Subject(const std::shared_ptr<const TWalkChart>& AChart,
                                    const TWalkLocator& ALocator, const TChartMarks& AMarks) const {
  return TOverlaySubject{AChart, ALocator, *FParts.Store.Sequences(), AMarks, FWholeSequence};
}

TChartPicture TChartPage::Picture(const std::shared_ptr<const TWalkChart>& AChart) {
  TChartPicture Picture;
  // A bare pointer: the caller must hold its shared pointer to the chart for as long as the
  // picture is used.
  Picture.Chart = AChart.get();
  Picture.PageScale = FPageScale;
  if (FParts.Marks.FrameColours() && !FWholeSequence) {
    for (const TChartWalk& Walk : AChart->Walks()) {
      const auto Entity = static_cast<std::size_t>(Walk.Entity);
      // Pens are indexed by entity number, and the list only grows. Walks with entities 2 and then
      // 0 give three pens, of which number 1 keeps its default value.
      Picture.EntityPens.resize(std::max(Picture.EntityPens.size(), Entity + 1));
      Picture.EntityPens[Entity] = Walk.Colour;
    }
  }
  const TWalkLocator Locator(*AChart);
  const TChartMarks Marks = FParts.Marks.ChartMarks();
  Picture.Overlays = FOverlays.Overlays(Subject(AChart, Locator, Marks));
  return Picture;
}

QSize TChartPage::BoxSize() const {
  return View().PaintBox->size();
}

QImage TChartPage::Image(const TImageExportChoice& AChoice) {
  const std::shared_ptr<const TWalkChart> Chart = BuiltChart();
  if (!Chart) {
    return {};
  }
  const TChartPicture Picture = this->Picture(Chart);
  // The view as it stands, kept about its middle when the image has another size; or the whole
  // page fitted as Whole Walk fits it.
  TViewTransform Transform = this->Transform();
  const QSize Size = AChoice.Size;
  const QSize Box = BoxSize();
  if (AChoice.WholeWalk) {
    Transform = WholeWalk(*Chart, Size);
  } else {
    // Half the extra width goes to each side. For the height, the two steps together add half the
    // difference, since the vertical shift belongs to the bottom edge: a box 300 high and an image
    // 500 high give -100 + 200 = +100, which shows 100 pixels more below and 100 more above.
    Transform.XShift -= (Size.width() - Box.width()) / 2;
    Transform.YShift -= (Size.height() - Box.height()) / 2;
    Transform.YShift += Size.height() - Box.height();
  }
  return PictureImage(Picture, Transform, Size);
}

std::function<TFigure()> TChartPage::FigureMaker(const TFigureStyle& AStyle,
                                                 const std::string& ATitle) {
  // The figure shows what the page marks: the rings, and the features and motif hits along the
  // walks. The chart is shared, never changed once built; the marks are copied.
  std::shared_ptr<const TWalkChart> Chart = BuiltChart();
  // Binding to a member of the returned picture keeps that whole temporary alive until the
  // function ends, so the captures below copy from a live object.
  const TChartOverlays& Overlays = Picture(Chart).Overlays;
  // The page itself is not captured, so a later TakeChart or change of marks does not alter the
  // figure this makes. The captured pointer keeps the chart alive until then.
  return [Chart = std::move(Chart), Scale = FScale, AStyle, ATitle, Marks = Overlays.Marks,
          Stretches = Overlays.Stretches] {
    return WalkFigure(*Chart, Scale, AStyle, ATitle, Marks, Stretches);
  };
}

void TChartPage::WriteData(const std::string& AName, TFileDialogs& ADialogs) {
  const std::shared_ptr<const TWalkChart> Chart = BuiltChart();
  const std::optional<std::uint64_t> Every = ADialogs.WalkDataEvery();
  if (!Chart || !Every) {
    return;
  }
  const TSequenceStrings& Sequences = *FParts.Store.Sequences();
  const TWalkedStrings Walked = TWalkLocator(*Chart).WalkedStrings(Sequences);
  // Opened only once there is a chart and the user has chosen an interval, so cancelling the
  // dialog touches no file.
  TAtomicFile File(AName);
  if (FWholeSequence) {
    WriteSelvaneWalkData(File.Stream(), Walked.Strings[0], Walked.Settings, *Every,
                         Sequences.Positions);
  } else {
    WriteRalvaneWalkData(File.Stream(), Walked.Strings, Walked.Settings, *Every,
                         Sequences.Positions);
  }
  // Reached only when the writer has returned; an exception from it skips the commit.
  File.Commit();
}

QString TChartPage::SummaryText() {
  const std::shared_ptr<const TWalkChart> Chart = this->Chart();
  if (!Chart) {
    // The summary does not build a chart; without one it is the table made from no walks.
    return QString::fromStdString(ExtremesTable({}, {}));
  }
  const TSequenceStrings& Sequences = *FParts.Store.Sequences();
  const TWalkLocator Locator(*Chart);
  // The extremes depend on the chart alone, not on what is marked.
  const TChartMarks NoMarks;
  const std::vector<TWalkExtremes>& Extremes = FOverlays.Extremes(Subject(Chart, Locator, NoMarks));
  return QString::fromStdString(
             ExtremesTable(Extremes, Sequences.Positions) +
             (FParts.MoreSummaryRows ? FParts.MoreSummaryRows() : std::string())) +
         ReplichoreRows(Sequences, FParts.Marks.Features().All(),
                        FParts.Marks.Features().Locus().Topology);
}

std::optional<TWalkHit> TChartPage::HitAt(const TWalkChart& AChart, QPointF AAt) const {
  const TViewTransform View = Transform();
  // The reach is given in pixels but the search runs in page units: at 2 pixels per unit, 5 pixels
  // become 2.5 units. The readout distance thus stays the same on screen at any zoom.
  return TWalkLocator(AChart).Nearest(View.PageX(AAt.x()), View.PageY(AAt.y()),
                                      PointerReach / View.PixelsPerUnit());
}

std::optional<std::uint64_t> TChartPage::PositionAt(QPointF AAt) const {
  const TSequenceStrings& Sequences = *FParts.Store.Sequences();
  const std::shared_ptr<const TWalkChart> Chart = FChart.lock();
  const std::optional<TWalkHit> Hit = Chart ? HitAt(*Chart, AAt) : std::nullopt;
  // Letter 0 means that the point follows no letter, as at a walk's start, so it has no position.
  if (!Hit || Hit->Letter == 0) {
    return std::nullopt;
  }
  return Sequences.Positions.PositionOf(Hit->Letter);
}

QString TChartPage::Readout(QPointF AAt) const {
  const TSequenceStrings& Sequences = *FParts.Store.Sequences();
  const TJoinedRecords& Joined = FParts.Marks.Joined();
  // Only looks the chart up, so moving the pointer never starts a build.
  const std::shared_ptr<const TWalkChart> Chart = FChart.lock();
  if (!Chart) {
    return {};
  }
  const TWalkLocator Locator(*Chart);
  const std::optional<TWalkHit> Best = HitAt(*Chart, AAt);
  if (!Best) {
    return {};
  }
  // Page coordinates are divided by the chart's scale to give steps; the lower limit of 1 rules
  // out a division by zero.
  const int Scale = std::max(1, FScale);
  const QString Steps = QStringLiteral("(%1, %2)")
                            .arg(Grouped(std::llround(Best->At.X / Scale)))
                            .arg(Grouped(std::llround(Best->At.Y / Scale)));
  const TChartWalk& Hit = Locator.Walk(Best->Walk);
  const QString Walk = Hit.Identity.Frame == 0 ? QStringLiteral("Whole")
                                               : QStringLiteral("Frame %1").arg(Hit.Identity.Frame);
  if (Best->Point == 0) {
    return QStringLiteral("%1: start %2").arg(Walk, Steps);
  }
  const std::string_view String = Locator.StringOf(Best->Walk, Sequences);
  // Point 0 is the start and point 1 comes after the first letter, hence the - 1. With Offset 2,
  // point 5 stands for the letter at index 6.
  const std::size_t InString = Hit.Traced.Walked.Offset + static_cast<std::size_t>(Best->Point) - 1;
  // An index past the end of the string leaves the letter blank instead of reading beyond it.
  const QString Letter =
      InString < String.size() ? QString(QChar::fromLatin1(String[InString])).toUpper() : QString();
  const std::uint64_t Position = Sequences.Positions.PositionOf(Best->Letter);
  QString Readout = QStringLiteral("%1: %2 %3 %4")
                        .arg(Walk, Grouped(static_cast<std::int64_t>(Position)), Letter, Steps);
  if (const std::string Named = FeaturesText(FParts.Marks.Features().Index().At(Position));
      !Named.empty()) {
    Readout += QStringLiteral(" in ") + QString::fromStdString(Named);
  }
  if (Joined.Names.empty()) {
    return Readout;
  }
  // Joined records: the record the letter lies in, and its position there.
  const auto Record = static_cast<std::size_t>(
      std::upper_bound(Joined.Starts.begin(), Joined.Starts.end(), Position) -
      Joined.Starts.begin());
  const std::uint64_t RecordStart = Record == 0 ? 1 : Joined.Starts[Record - 1];
  const QString Name =
      Record < Joined.Names.size() ? QString::fromStdString(Joined.Names[Record]) : QString();
  return QStringLiteral("%1 in %2 at %3")
      .arg(Readout, Name, Grouped(static_cast<std::int64_t>(Position - RecordStart + 1)));
}
