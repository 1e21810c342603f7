#pragma once

#include "charts/BranchDraw.h"
#include "charts/ChartSettings.h"
#include "charts/PicRect.h"
#include "vector/VectorialDocument.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

class TvVectorialPage;

// The walks of one chart: element k - 1 holds the walk of frame k of the three-frame chart
// (empty when the frame is not shown); the whole-sequence chart has its one walk in element 0.
// Each walk's PicRectAfter is the bounds of the origin and every vertex traced up to and
// including that walk, in tracing order: bounds that do not depend on anything traced before.
using TChartWalks = std::array<std::optional<TBranchResult>, 3>;

// A built chart: a document of one page (the current one) holding the chart's walks in tracing
// order, then the axis cross of DrawAxes around the origin. The walks never change once built;
// the axes can be made to span wider bounds. The chart owns its document.
class TWalkChart {
public:
  // AWholeSequence: the chart walks the whole sequence (its one walk in element 0), else the
  // three frames.
  TWalkChart(std::unique_ptr<TvVectorialDocument> ADocument, const TChartWalks& AWalks,
             TMagnitude AMagnitude, const TPicRect& AAxesSpan, bool AWholeSequence = false);

  const TvVectorialDocument& Document() const { return *FDocument; }
  // Hands the document over; the chart is empty afterwards and only fit to be destroyed.
  std::unique_ptr<TvVectorialDocument> TakeDocument() { return std::move(FDocument); }

  const TChartWalks& Walks() const { return FWalks; }
  // Whether the chart walks the whole sequence rather than the three frames.
  bool WholeSequence() const noexcept { return FWholeSequence; }
  // The letters walk AWalk steps on: its frame (1 to 3), or 0 for the whole sequence.
  int FrameOfWalk(std::size_t AWalk) const noexcept {
    return FWholeSequence ? 0 : static_cast<int>(AWalk) + 1;
  }
  // The step lengths the walks were traced with.
  TMagnitude Magnitude() const { return FMagnitude; }
  // The bounds of the origin and every vertex of the chart's walks.
  const TPicRect& Extent() const { return FExtent; }
  // The bounds the axis cross spans; they always hold Extent().
  const TPicRect& AxesSpan() const { return FAxesSpan; }

  // The running bounds right after walk AWalk when the walks are traced into bounds that
  // stood at AStart before them (AStart holding the origin). AWalk must hold a walk.
  TPicRect BoundsAfterWalk(std::size_t AWalk, const TPicRect& AStart) const {
    return Enclosing(AStart, FWalks[AWalk]->PicRectAfter);
  }

  // Whether the axes are those of a chart traced into bounds that stood at AStart: they span
  // AStart joined with Extent().
  bool AxesSpanFrom(const TPicRect& AStart) const {
    return Enclosing(AStart, FExtent) == FAxesSpan;
  }
  // Makes the axes those of a chart traced into bounds that stood at AStart: they span AStart
  // joined with Extent(). Only the axis paths are replaced, and only when their span changes.
  // Returns whether they changed. Throws only std::bad_alloc.
  bool SpanAxesFrom(const TPicRect& AStart);

private:
  std::unique_ptr<TvVectorialDocument> FDocument;
  TChartWalks FWalks;
  TMagnitude FMagnitude;
  TPicRect FExtent;
  TPicRect FAxesSpan;
  std::int32_t FFirstAxis; // index of the first axis entity on the page
  bool FWholeSequence;
};

// The frames' own colours (View, Frame Colours): blue, vermilion and orange, which readers with
// any common colour-vision deficiency tell apart, and which stay apart in grey (dark, middle,
// light).
inline constexpr std::array<TvColor, 3> FrameColours{TvColor{0x0000, 0x7272, 0xB2B2, 0xFFFF},
                                                     TvColor{0xD5D5, 0x5E5E, 0x0000, 0xFFFF},
                                                     TvColor{0xE6E6, 0x9F9F, 0x0000, 0xFFFF}};

// Builds the three-frame chart of Frames (element 0 is frame 1) into a new document: a walk
// from (0, 0) for each frame that Settings.FramesShown shows (pen widths 1, 2, 3), then the axis
// cross over the bounds AStart joined with the walks' (so it spans everything traced since the
// bounds were zeroed, not only these walks). Throws only std::bad_alloc.
TWalkChart DrawMetaRalvane(const std::array<std::string_view, 3>& AFrames,
                           const TChartSettings& Settings, std::int32_t XScale, std::int32_t YScale,
                           const TPicRect& AStart);

// Builds the whole-sequence chart of WholeSequence into a new document: one walk from (0, 0)
// with pen width 2, then the axis cross over AStart joined with the walk's bounds. Throws only
// std::bad_alloc.
TWalkChart DrawMetaSelvane(std::string_view AWholeSequence, const TChartSettings& Settings,
                           std::int32_t XScale, std::int32_t YScale, const TPicRect& AStart);

// Appends the axis cross around (X0, Y0) to Vec: two-point paths of the default pen (width 1)
// to (XMax, Y0), (X0, YMax), (XMin, Y0), (X0, YMin) of PicRect, in that order, and with
// Natural magnitudes a fifth to (X0 + m, Y0 + m), m = min(XMax, YMax). PicRect is not changed.
void DrawAxes(TvVectorialPage& Vec, std::int64_t X0, std::int64_t Y0, const TPicRect& PicRect,
              TMagnitude Magnitude);
