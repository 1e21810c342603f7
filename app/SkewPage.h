#pragma once

#include "app/Panel.h"
#include "app/PointerGesture.h"
#include "charts/AxisSpans.h"
#include "charts/SkewCounts.h"
#include "charts/SkewPlot.h"
#include "charts/SkewTable.h"

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QCheckBox;
class QLabel;
class QSpinBox;
class TPaintBox;
struct TSequenceStrings;

// The "Skew" page: the GC and AT skew of the sequence in windows and their cumulative sums
// (SkewPlot), with its Window and Step spinners and its Circular check box above the plot. On a
// circular sequence the windows run on across its end and the lowest and highest cumulative GC
// skew are marked as the origin and terminus; on a linear one (a human chromosome, a contig)
// they mark nothing and are not drawn.
//
// The counts (TSkewCounts) are kept once per sequence: a new Window or Step refills the table from
// them without reading a letter. The view spans a stretch of positions, the whole sequence at
// zoom 1, down to one window across the panels; the wheel, Ctrl + wheel and a drag move and zoom
// it along the positions as on the chart pages. Two letters may be marked with a vertical line:
// the marked letter (a solid line with its position) and the letter the pointer is over on a
// walk (a dashed line).
//
// The parts are children of the page (Qt parent ownership).
class TSkewPage : public TPanel {
public:
  explicit TSkewPage(QWidget* AParent);

  QLabel* LabelWindow;
  QSpinBox* SpinWindow;
  QLabel* LabelStep;
  QSpinBox* SpinStep;
  QCheckBox* CheckCircular;
  TPaintBox* PaintBox;

  // At most this many windows: a smaller Step is raised to keep below it.
  static constexpr std::uint64_t MostWindows = 1'000'000;

  // The sequence of ASequences, raised to revision ARevision of the store: its counts are made
  // when the revision is new (Window and Step then back to their defaults, Circular to
  // ACircular, as its file says, the view to the whole sequence), else kept.
  void TakeSequence(const TSequenceStrings& ASequences, std::uint64_t ARevision,
                    bool ACircular = false);
  // Whether the sequence is taken as circular (the Circular check box).
  bool Circular() const;
  const TSkewCounts& Counts() const noexcept { return FCounts; }
  TSkewWindows Windows() const noexcept { return FWindows; }
  std::span<const TSkewRow> Table() const noexcept { return FTable; }
  // The lowest and highest cumulative GC skew at the present Window and Step.
  std::optional<TSkewTurns> Turns() const noexcept { return FSummary.Turns; }
  // The table's summary, its turns the exact ones.
  const TSkewSummary& Summary() const noexcept { return FSummary; }
  // The summary as the plot shows it: the turns only on a circular sequence.
  TSkewSummary ShownSummary() const;

  // The positions the panels span, and the zoom: the sequence's length over that span.
  double First() const noexcept { return FFirst; }
  double Last() const noexcept { return FLast; }
  double Zoom() const noexcept;
  // Zooms to AZoom (1: the whole sequence) keeping the position at pixel x AX where it is, or
  // about the middle of the panels; the span stays within the sequence and holds a window.
  void ZoomAbout(double AZoom, double AX);
  void ZoomAboutMiddle(double AZoom);
  // Moves the view APixels to the right (what lies to the right comes into view).
  void ScrollBy(double APixels);

  // The lines of the marked letter and the letter pointed at on a walk (none: no line), drawn
  // from the next Repaint on.
  void SetMarks(std::optional<std::uint64_t> AMarked, std::optional<std::uint64_t> APointed);
  // The features and motif hits marked in rows along the foot of the cumulative panel, from the
  // next Repaint on.
  void SetAxisSpans(std::vector<TAxisSpan> ASpans) { FMarks.Spans = std::move(ASpans); }
  // The marks drawn over the plot.
  const TSkewPlotMarks& Marks() const noexcept { return FMarks; }

  // Paints the plot at the view into the box.
  void Repaint();
  // A new image of ASize with the plot as the box shows it, or of the whole sequence; null when
  // its memory cannot be had.
  QImage Image(QSize ASize, bool AWholeSequence) const;

  // The position at pixel x AX of the box, within the panels; nothing outside them or without
  // positions.
  std::optional<std::uint64_t> PositionAt(QPointF AAt) const;
  // The status bar's reading at pixel AAt: the position, its window and the window's values.
  QString Readout(QPointF AAt) const;

  // The pointer moved over the plot, left it, or clicked it (pressed and released without a
  // drag); the view was zoomed or moved.
  std::function<void(QPointF)> OnPointerMove;
  std::function<void()> OnPointerLeave;
  std::function<void(QPointF)> OnClick;
  std::function<void()> OnViewChange;

private:
  void CreateControls();
  void ConnectPointer();
  void ReportViewChange();
  // Fills the table at the spinners' Window and Step.
  void FillTable();
  void SetSpan(double AFirst, double ASpan);
  double Positions() const noexcept;
  // Paints the plot over AFirst..ALast onto AImage, with the marks; where its panels lie.
  TSkewPlotFrame PaintPlot(QImage& AImage, double AFirst, double ALast) const;

  TSkewCounts FCounts;
  std::uint64_t FRevision = 0;
  bool FHasSequence = false;
  TSkewWindows FWindows;
  std::vector<TSkewRow> FTable;
  TSkewSummary FSummary; // of FTable
  double FFirst = 0;
  double FLast = 0;
  TSkewPlotFrame FFrame; // of the picture painted last
  TSkewPlotMarks FMarks;
  TPointerGesture FGesture;
  // The first position shown when the left-button drag began.
  double FPressedFirst = 0;
};
