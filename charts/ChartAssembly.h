#pragma once

#include "charts/BranchDraw.h"
#include "charts/ChartSettings.h"
#include "charts/PicRect.h"
#include "vector/VectorialDocument.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TvVectorialPage;

// Which letters a walk steps on and how its steps are numbered: a codon-position frame (1 to 3)
// of a sequence, or the whole sequence (0). The walk's string is that frame's letters (or all of
// them); its letter k (from 0) is letter 3k + Frame of the whole sequence (k + 1 for the whole
// sequence), which TLetterPositions turns into a position.
struct TWalkIdentity {
  int Frame = 0;
  // The walk's name in tables and legends: "1", "2", "3" or "whole".
  std::string Name;
  // Which sequence or record the walk is of; empty for the sequence the window shows.
  std::string Sequence;

  // The number in the whole sequence (from 1) of the walk string's letter AIndex (from 0).
  std::uint64_t LetterOf(std::uint64_t AIndex) const noexcept {
    return Frame == 0 ? AIndex + 1 : 3 * AIndex + static_cast<std::uint64_t>(Frame);
  }
  friend bool operator==(const TWalkIdentity&, const TWalkIdentity&) = default;
};

// One walk of a chart: what it walks, where it was traced, and how it is drawn.
struct TChartWalk {
  TWalkIdentity Identity;
  // The letters walked (Walked) and the bounds of the origin and every vertex traced up to and
  // including this walk, in tracing order (PicRectAfter): bounds that do not depend on anything
  // traced before the chart.
  TBranchResult Traced;
  std::int32_t Entity = 0;   // its path on the chart's page
  std::int32_t PenWidth = 1; // as traced
  TvColor Colour = colBlack; // its own colour, drawn when the walks' colours are asked for
};

// A built chart: a document of one page (the current one) holding the chart's walks, any
// number of them, in tracing order, then the axis cross of DrawAxes around the origin. The walks
// never change once built; the axes can be made to span wider bounds. The chart owns its
// document. The three-frame chart (DrawMetaRalvane) and the whole-sequence chart
// (DrawMetaSelvane) are two ways of filling it.
class TWalkChart {
public:
  TWalkChart(std::unique_ptr<TvVectorialDocument> ADocument, std::vector<TChartWalk> AWalks,
             TMagnitude AMagnitude, const TPicRect& AAxesSpan);

  const TvVectorialDocument& Document() const { return *FDocument; }
  // Hands the document over; the chart is empty afterwards and only fit to be destroyed.
  std::unique_ptr<TvVectorialDocument> TakeDocument() { return std::move(FDocument); }

  // The walks in tracing order (the frames in frame order).
  const std::vector<TChartWalk>& Walks() const noexcept { return FWalks; }
  // The walk of frame AFrame (0: the whole sequence), or null when the chart has none.
  const TChartWalk* WalkOfFrame(int AFrame) const noexcept;
  // The step lengths the walks were traced with.
  TMagnitude Magnitude() const { return FMagnitude; }
  // The bounds of the origin and every vertex of the chart's walks.
  const TPicRect& Extent() const { return FExtent; }
  // The bounds the axis cross spans; they always hold Extent().
  const TPicRect& AxesSpan() const { return FAxesSpan; }

  // The running bounds right after walk AWalk (of Walks()) when the walks are traced into
  // bounds that stood at AStart before them (AStart holding the origin).
  TPicRect BoundsAfterWalk(std::size_t AWalk, const TPicRect& AStart) const {
    return Enclosing(AStart, FWalks[AWalk].Traced.PicRectAfter);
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
  std::vector<TChartWalk> FWalks;
  TMagnitude FMagnitude;
  TPicRect FExtent;
  TPicRect FAxesSpan;
  std::int32_t FFirstAxis; // index of the first axis entity on the page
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
