#pragma once

#include "app/ChartView.h"
#include "app/ShownFeatures.h"
#include "app/surface/ChartPicture.h"
#include "charts/ChartAssembly.h"
#include "charts/ChartOverlay.h"
#include "charts/FindOverlay.h"
#include "charts/ViewTransform.h"
#include "charts/WalkExtremes.h"
#include "intake/Nucleotides.h"

#include <QPointF>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The records shown joined, when a file's FASTA records are walked one after the other: where
// each record after the first begins (its first position) and every record's name.
struct TJoinedRecords {
  std::vector<std::uint64_t> Starts;
  std::vector<std::string> Names;
  friend bool operator==(const TJoinedRecords&, const TJoinedRecords&) = default;
};

// What the View menu asks a chart page to draw over its walks.
struct TPictureChoice {
  bool Extremes = false;                    // View, Extremes
  bool FrameColours = false;                // View, Frame Colours (the three-frame chart only)
  const TShownFeatures* Features = nullptr; // View, Features: the features drawn, or none
  const TFoundOverlay* Found = nullptr;     // what Edit, Find marks, or none
  // The window's marked letter, and the letter the pointer is over on the skew plot: positions.
  std::optional<std::uint64_t> MarkedLetter;
  std::optional<std::uint64_t> PointedLetter;
};

// One chart page of the window: its view, the latest chart built for it, the scale and the
// chart's own multiplier it was painted at, and the overlays worked out for that chart (kept
// until another chart is shown, so a repaint does not walk the letters again). A page reads and
// paints; building charts is the window's and the session's.
class TChartPage {
public:
  // AWholeSequence: the page of the whole-sequence chart, else of the three frames.
  TChartPage(TChartView& AView, bool AWholeSequence);

  TChartView& View() const noexcept { return FView; }
  bool WholeSequence() const noexcept { return FWholeSequence; }

  // The chart last shown, or null while there is none (or the session let it go).
  std::shared_ptr<const TWalkChart> Chart() const { return FChart.lock(); }
  // AChart, built at AScale, is the page's chart from now on.
  void TakeChart(const std::shared_ptr<const TWalkChart>& AChart, int AScale);
  int Scale() const noexcept { return FScale; }
  // The chart's own multiplier (the whole-sequence chart's zoom setting; 1 for the frames).
  double PageScale() const noexcept { return FPageScale; }
  void SetPageScale(double APageScale) noexcept { FPageScale = APageScale; }
  // The view as it stands.
  TViewTransform Transform() const { return FView.Transform(FPageScale); }
  // The view zoomed to AZoom about the middle of the box.
  TViewTransform ZoomedAboutMiddle(double AZoom) const;
  // The view that fits AChart's walks, axes and origin into a box of ASize (View, Whole Walk in
  // the page's own box, or an exported image).
  TViewTransform WholeWalk(const TWalkChart& AChart, QSize ASize) const;

  // The extremes of AChart's walks (At in letter numbers), worked out once per chart from
  // ASequences, the strings it was built from.
  const std::vector<TWalkExtremes>& Extremes(const std::shared_ptr<const TWalkChart>& AChart,
                                             const TSequenceStrings& ASequences);
  // What the view paints for AChart: frame colours and the overlays AChoice asks for, the
  // crosses where joined records begin always.
  TChartPicture Picture(const std::shared_ptr<const TWalkChart>& AChart,
                        const TPictureChoice& AChoice, const TSequenceStrings& ASequences,
                        const TJoinedRecords& AJoined);

  // The status bar's reading of the walk point nearest the pixel AAt of the box, as
  // "Frame 2: 1,234 C (12, -40)" (the walk, the position of its letter, the letter, the point in
  // steps), "Whole: start (0, 0)", with " in NAME at N" (the record and the position there) for
  // joined records, and " in dnaA (PRODUCT)" (FeaturesText) for the features of AFeatures
  // holding that position: empty when no walk point lies within a few pixels.
  QString Readout(QPointF AAt, const TSequenceStrings& ASequences, const TJoinedRecords& AJoined,
                  const TFeatureIndex* AFeatures = nullptr) const;
  // The position of the letter of the walk point Readout reads at AAt; nothing at a walk's start
  // or away from the walks.
  std::optional<std::uint64_t> PositionAt(QPointF AAt, const TSequenceStrings& ASequences) const;

private:
  // The walk point nearest the pixel AAt, within a few pixels.
  std::optional<TWalkHit> HitAt(const TWalkChart& AChart, QPointF AAt) const;

  TChartView& FView;
  bool FWholeSequence;
  std::weak_ptr<const TWalkChart> FChart;
  int FScale = 1;
  double FPageScale = 1.0;
  // The overlays of one chart, kept while it is the one asked about.
  struct TKept {
    std::weak_ptr<const TWalkChart> Chart;
    bool HasExtremes = false;
    std::vector<TWalkExtremes> Extremes;
    std::vector<TOverlayMark> ExtremeMarks;
    bool HasJoins = false;
    TJoinedRecords Joined;
    std::vector<TOverlayMark> JoinMarks;
    bool HasFeatures = false;
    std::uint64_t FeaturesRevision = 0;
    std::vector<TOverlayStretch> FeatureStretches;
    bool HasFound = false;
    std::uint64_t FoundRevision = 0;
    std::vector<TOverlayStretch> FoundStretches;
    std::vector<TOverlayMark> FoundMarks;
  };
  // Adds what AFound marks to APicture, worked out once per chart and revision.
  void AddFound(TKept& AKept, const TWalkLocator& ALocator, const TFoundOverlay& AFound,
                const TLetterPositions& APositions, TChartPicture& APicture);
  TKept& KeptFor(const std::shared_ptr<const TWalkChart>& AChart);
  TKept FKept;
};

// ANumber grouped by thousands, "3,923,620", as the window shows letter positions.
QString Grouped(std::int64_t ANumber);
