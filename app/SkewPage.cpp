/*
 * Plots the skew of a sequence in windows and lets the user resize, zoom and drag the view.
 * TakeSequence counts the letters into FCounts, FillTable turns the counts and the spinners'
 * values into FTable and FSummary, and Repaint draws the stretch FFirst to FLast. SetSpan keeps
 * that stretch within the sequence. Each painting into the box leaves its layout in FFrame, by
 * which the pointer methods turn pixels into positions, so they answer for the picture painted
 * last. TakeSequence does not paint: a Repaint has to follow it.
 */
#include "app/SkewPage.h"

#include "app/EventBoundary.h"
#include "app/PaintBox.h"
#include "app/surface/QImageSurface.h"
#include "intake/Nucleotides.h"
#include "vector/VectorialDocument.h"
#include "vector/VectorialPage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int SpinMost = std::numeric_limits<int>::max();

// Caps a 64-bit count at the largest int, so that the cast cannot wrap: 3,000,000,000 becomes
// 2,147,483,647.
int SpinValue(std::uint64_t AValue) {
  return static_cast<int>(std::min<std::uint64_t>(AValue, SpinMost));
}

} // namespace

TSkewPage::TSkewPage(QWidget* AParent)
    : TPanel(AParent), PaintBox(new TPaintBox(this)), FGesture(*PaintBox) {
  CreateControls();
  ConnectPointer();
}

void TSkewPage::CreateControls() {
  auto* Bar = new TPanel(this);
  LabelWindow = new QLabel(QStringLiteral("&Window"), Bar);
  SpinWindow = new QSpinBox(Bar);
  LabelStep = new QLabel(QStringLiteral("Window s&tep"), Bar);
  SpinStep = new QSpinBox(Bar);
  auto* Row = new QHBoxLayout(Bar);
  Row->setContentsMargins(6, 2, 6, 2);
  for (auto [label, spin] : {std::pair{LabelWindow, SpinWindow}, {LabelStep, SpinStep}}) {
    Row->addWidget(label);
    Row->addWidget(spin);
    Row->addSpacing(12);
    // The letter after & in the label's text then moves the focus to this spinner.
    label->setBuddy(spin);
    spin->setMinimumWidth(110);
    spin->setRange(1, SpinMost);
    spin->setGroupSeparatorShown(true);
    spin->setKeyboardTracking(false); // a value typed counts once it is complete
    connect(spin, &QSpinBox::valueChanged, this, [this] {
      TEventBoundary::Run([this] {
        FillTable();
        Repaint();
      });
    });
  }
  CheckCircular = new QCheckBox(QStringLiteral("&Circular"), Bar);
  CheckCircular->setStatusTip(
      QStringLiteral("The sequence is a circle: windows run on across its end, and the lowest and "
                     "highest cumulative GC skew are marked as the origin and terminus"));
  connect(CheckCircular, &QCheckBox::toggled, this, [this] {
    TEventBoundary::Run([this] {
      FillTable();
      Repaint();
    });
  });
  Row->addWidget(CheckCircular);
  Row->addStretch(1);
  SpinWindow->setStatusTip(QStringLiteral("The positions each window of the skew counts"));
  SpinStep->setStatusTip(QStringLiteral("The positions from one window's start to the next"));
  Align(Bar, alTop, 26);
  Align(PaintBox, alClient);
}

void TSkewPage::ConnectPointer() {
  // The pointer handlers report the view change themselves; ZoomAbout and ScrollBy called by the
  // program do not.
  FGesture.OnZoom = [this](double AFactor, QPointF AAt) {
    ZoomAbout(Zoom() * AFactor, AAt.x());
    ReportViewChange();
  };
  // Either wheel moves the view along the positions.
  FGesture.OnScroll = [this](double ADx, double ADy) {
    ScrollBy(ADx + ADy);
    ReportViewChange();
  };
  FGesture.OnDragStart = [this] { FPressedFirst = FFirst; };
  FGesture.OnDrag = [this](QPointF AMoved) {
    const double Shown = FLast - FFirst;
    // Reckoned from where the drag began, not from the last move, so rounding does not add up and
    // a drag past an end and back returns to its place. With 1,000 positions over 500 pixels, 50
    // pixels to the right lower the first position by 100.
    const double First = FPressedFirst - AMoved.x() / std::max(FFrame.Width, 1.0) * Shown;
    if (First != FFirst) {
      SetSpan(First, Shown);
      Repaint();
      ReportViewChange();
    }
  };
  ForwardPointer(FGesture, *this);
}

void TSkewPage::ReportViewChange() {
  if (OnViewChange) {
    OnViewChange();
  }
}

void TSkewPage::TakeSequence(const TSequenceStrings& ASequences, std::uint64_t ARevision,
                             bool ACircular) {
  // FRevision starts at 0, so FHasSequence is what lets a first sequence of revision 0 in.
  if (FHasSequence && ARevision == FRevision) {
    return;
  }
  FTable.clear();
  FSummary = {};
  FCounts = TSkewCounts(ASequences.WholeSequence, ASequences.Positions);
  // Set only once the counts are made: if counting throws, the next call with this revision counts
  // again.
  FRevision = ARevision;
  FHasSequence = true;
  const TSkewWindows Defaults = ResolvedSkewWindows(FCounts.Positions(), {});
  {
    // Unblocked, each setter below could run FillTable and Repaint with the controls half set.
    const QSignalBlocker WindowBlocker(SpinWindow);
    const QSignalBlocker StepBlocker(SpinStep);
    const QSignalBlocker CircularBlocker(CheckCircular);
    CheckCircular->setChecked(ACircular);
    SpinWindow->setValue(SpinValue(Defaults.Window));
    // A step below this would give more than MostWindows windows.
    SpinStep->setMinimum(SpinValue(
        std::max<std::uint64_t>(1, (FCounts.Positions() + MostWindows - 1) / MostWindows)));
    // The minimum above is a division rounded up: 2,500,001 positions give 3. It is set first, so
    // that the previous sequence's minimum does not bound this value; a default below the new
    // minimum is raised to it.
    SpinStep->setValue(SpinValue(Defaults.Step));
  }
  FFirst = 0;
  FLast = Positions();
  FillTable();
}

void TSkewPage::FillTable() {
  // Set before SetSpan runs, which takes the narrowest span from FWindows.
  FWindows = {static_cast<std::uint64_t>(SpinWindow->value()),
              static_cast<std::uint64_t>(SpinStep->value()), Circular()};
  FSummary = {}; // should the fill run out of memory, the empty table has no turns either
  FSummary = FillSkewTable(FCounts, FWindows, FTable);
  SetSpan(FFirst, FLast - FFirst); // a span narrower than the new window widens
}

bool TSkewPage::Circular() const {
  return CheckCircular->isChecked();
}

TSkewSummary TSkewPage::ShownSummary() const {
  TSkewSummary Shown = FSummary;
  if (!Circular()) {
    Shown.Turns.reset();
  }
  return Shown;
}

// At least 1, so that divisions and clamps hold for an empty sequence; PositionAt asks FCounts for
// the true count.
double TSkewPage::Positions() const noexcept {
  return static_cast<double>(std::max<std::uint64_t>(FCounts.Positions(), 1));
}

double TSkewPage::Zoom() const noexcept {
  return FLast > FFirst ? Positions() / (FLast - FFirst) : 1.0;
}

void TSkewPage::SetSpan(double AFirst, double ASpan) {
  const double Whole = Positions();
  // Never above Whole, even when the window is longer than the sequence, which keeps the clamp's
  // bounds in order. With 1,000 positions and a window of 100, SetSpan(950, 50) shows 900 to
  // 1,000.
  const double Narrowest = std::min(Whole, std::max(1.0, static_cast<double>(FWindows.Window)));
  const double Span = std::clamp(ASpan, Narrowest, Whole);
  FFirst = std::clamp(AFirst, 0.0, Whole - Span);
  FLast = FFirst + Span;
}

void TSkewPage::ZoomAbout(double AZoom, double AX) {
  const double Width = std::max(FFrame.Width, 1.0);
  const double Along = std::clamp((AX - FFrame.Left) / Width, 0.0, 1.0);
  // The position under AX keeps its share of the width. Of 1,000 positions shown whole, a quarter
  // along is 250; zoom 4 gives a span of 250 starting at 187.5, and a quarter along that is 250
  // again. Near an end SetSpan may shift it.
  const double At = FFirst + Along * (FLast - FFirst);
  const double Span = Positions() / std::max(AZoom, 1.0);
  SetSpan(At - Along * Span, Span);
  Repaint();
}

void TSkewPage::ZoomAboutMiddle(double AZoom) {
  ZoomAbout(AZoom, FFrame.Left + FFrame.Width / 2);
}

void TSkewPage::ScrollBy(double APixels) {
  SetSpan(FFirst + APixels / std::max(FFrame.Width, 1.0) * (FLast - FFirst), FLast - FFirst);
  Repaint();
}

void TSkewPage::SetMarks(std::optional<std::uint64_t> AMarked,
                         std::optional<std::uint64_t> APointed) {
  FMarks.Marked = AMarked;
  FMarks.Pointed = APointed;
}

void TSkewPage::Repaint() {
  QImage& Canvas = PaintBox->Canvas();
  if (!Canvas.isNull()) {
    Canvas.fill(Qt::white);
    FFrame = PaintPlot(Canvas, FFirst, FLast);
  }
  PaintBox->ShowCanvas();
}

// Leaves FFrame alone, so an image of another size does not upset the pointer's reading of the
// box.
QImage TSkewPage::Image(QSize ASize, bool AWholeSequence) const {
  QImage Image(ASize, QImage::Format_RGB32);
  if (!Image.isNull()) {
    Image.fill(Qt::white);
    PaintPlot(Image, AWholeSequence ? 0 : FFirst, AWholeSequence ? Positions() : FLast);
  }
  return Image;
}

TSkewPlotFrame TSkewPage::PaintPlot(QImage& AImage, double AFirst, double ALast) const {
  const int Height = AImage.height();
  const TSkewPlot Plot =
      SkewPlot(FTable, ShownSummary(), FCounts.Positions(),
               ImageSkewPlotLayout(AImage.width(), Height), {AFirst, ALast, true}, FMarks);
  TQImageSurface Surface(AImage);
  // Page y runs upwards from the image's foot.
  Plot.Document->GetPageAsVectorial(0)->Render(Surface, 0, Height, 1.0, -1.0);
  return Plot.Frame;
}

std::optional<std::uint64_t> TSkewPage::PositionAt(QPointF AAt) const {
  if (FCounts.Positions() == 0 || FFrame.Width <= 0 || AAt.x() < FFrame.Left ||
      AAt.x() > FFrame.Left + FFrame.Width) {
    return std::nullopt;
  }
  // Positions count from 1, each covering the stretch that ends at its number: 41.2 belongs to 42.
  // The clamp turns the 0 at the left edge into 1.
  const double At = std::ceil(FFrame.PositionAt(AAt.x()));
  return static_cast<std::uint64_t>(std::clamp(At, 1.0, Positions()));
}

QString TSkewPage::Readout(QPointF AAt) const {
  const std::optional<std::uint64_t> Position = PositionAt(AAt);
  if (!Position || FTable.empty()) {
    return {};
  }
  // The last window starting at or before the position.
  const auto Row = std::upper_bound(
      FTable.begin(), FTable.end(), *Position,
      [](std::uint64_t APosition, const TSkewRow& ARow) { return APosition < ARow.Start; });
  // Needs rows in order of Start. With starts 1, 101 and 201, position 150 finds the row at 201
  // and steps back to 101. When the step exceeds the window, the position may lie past that
  // window's end, in the gap before the next.
  const TSkewRow& Window = *(Row == FTable.begin() ? Row : Row - 1);
  return QStringLiteral("Skew: %1 in window %2-%3: GC %4, AT %5, cumulative GC %6, AT %7")
      .arg(QString::fromStdString(GroupedNumber(*Position)),
           QString::fromStdString(GroupedNumber(Window.Start)),
           QString::fromStdString(GroupedNumber(Window.WrappedEnd(FCounts.Positions()))),
           QString::fromStdString(SkewText(Window.GcSkew)),
           QString::fromStdString(SkewText(Window.AtSkew)),
           QString::fromStdString(SkewText(Window.CumulativeGcSkew)),
           QString::fromStdString(SkewText(Window.CumulativeAtSkew)));
}
