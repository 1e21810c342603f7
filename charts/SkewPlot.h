#pragma once

#include "charts/AxisSpans.h"
#include "charts/FigureText.h"
#include "charts/FontMetrics.h"
#include "charts/SkewTable.h"
#include "vector/VectorialDocument.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The skew table as a picture: two panels over the positions, the GC and AT skew of each window
// above (each at its window's middle) and their cumulative sums below (each at its cumulative
// position, TSkewSummary::CumulativeAt, starting from 0 at position 0), in blue and vermilion,
// which readers with any common colour-vision deficiency tell apart and which stay apart in grey,
// with a legend. The position axis is marked in bp, kb or Mb as the sequence's length asks; the
// summary's turns, the origin and the terminus, are marked on the lower panel with a dashed line
// through both panels and their positions. Every line is a path and
// every label is drawn with strokes (TextStrokes), so the document writes as SVG and paints onto
// an image alike, without fonts; or, for a figure, the labels are given apart as text to be
// drawn in a font (TSkewPlotLayout::Font).

// The size of the picture and of its labels, in page units: millimetres in an SVG file, pixels
// in an image painted at one pixel a unit.
struct TSkewPlotLayout {
  double Width = 0;
  double Height = 0;
  double TextHeight = 0;      // the height of the labels' capitals and digits
  std::int32_t SeriesPen = 1; // the pen width of the four series; frames and ticks take 1
  // With a font, the labels are measured with it and listed in TSkewPlot::Labels instead of
  // drawn into the document. Must outlive the plot's making.
  const TFontMetrics* Font = nullptr;
};

// The layout of an SVG file: 1000 x 700 of the SVG's user units (282.2 x 197.5 mm), labels 14
// units high.
TSkewPlotLayout SvgSkewPlotLayout();
// The layout of an image of AWidth x AHeight pixels: labels an 80th of the smaller side high, 8
// to 24 pixels.
TSkewPlotLayout ImageSkewPlotLayout(std::int32_t AWidth, std::int32_t AHeight);

// The series' colours.
inline constexpr TvColor GcSkewColour{0x0000, 0x7272, 0xB2B2, 0xFFFF}; // blue
inline constexpr TvColor AtSkewColour{0xD5D5, 0x5E5E, 0x0000, 0xFFFF}; // vermilion

// The stretch of positions the position axis spans, First at the panels' left edge and Last at
// their right; Last <= First spans the whole sequence, 0 to its end. With Thin, a series draws at
// most the lowest and highest of its points over each unit of the panels' width (a screen's
// pixel), so a view of a million windows costs what one of a thousand does.
struct TSkewPlotSpan {
  double First = 0;
  double Last = 0;
  bool Thin = false;
};

// Where a plot's panels lie on its page (y upwards), and the positions they span.
struct TSkewPlotFrame {
  double Left = 0;
  double Width = 0;
  double LowerBottom = 0;
  double LowerTop = 0;
  double UpperBottom = 0;
  double UpperTop = 0;
  double First = 0; // the position at Left
  double Last = 0;  // the position at Left + Width
  // The position at the page's x AX, and back.
  double PositionAt(double AX) const noexcept {
    return First + (AX - Left) / Width * (Last - First);
  }
  double XOf(double APosition) const noexcept {
    return Left + (APosition - First) / (Last - First) * Width;
  }
};

// What a plot marks over its panels besides the turns: stretches of positions (features, motif
// hits) in rows along the foot of the lower panel, the letter pointed at on a walk as a dashed
// line through both panels, and the marked letter as a solid line labelled with its position.
struct TSkewPlotMarks {
  std::vector<TAxisSpan> Spans;
  std::optional<std::uint64_t> Pointed;
  std::optional<std::uint64_t> Marked;
};

struct TSkewPlot {
  std::unique_ptr<TvVectorialDocument> Document;
  TSkewPlotFrame Frame;
  // With TSkewPlotLayout::Font only: the labels, their anchors on the page (y upwards).
  std::vector<TFigureText> Labels;
};

// The plot of ATable (a sequence of APositions positions) over ASpan: a document of one page of
// ALayout's size, y upwards, whose size is the document's too, and where its panels lie. The
// value axes hold the whole table whatever the span, so that they stay put as the view moves;
// the series are cut at the panels' edges. A table without rows gives the panels, axes and
// legend alone. Throws only std::bad_alloc.
TSkewPlot SkewPlot(std::span<const TSkewRow> ATable, std::uint64_t APositions,
                   const TSkewPlotLayout& ALayout, const TSkewPlotSpan& ASpan = {});
// The same with ATable's summary (SkewSummaryOf) given, so that a plot of a few rows' span reads
// only those rows, and with AMarks drawn over it.
TSkewPlot SkewPlot(std::span<const TSkewRow> ATable, const TSkewSummary& ASummary,
                   std::uint64_t APositions, const TSkewPlotLayout& ALayout,
                   const TSkewPlotSpan& ASpan = {}, const TSkewPlotMarks& AMarks = {});
// The document of the plot over the whole sequence, with AMarks; its turns those of ASummary
// (FillSkewTable's, exact), or of the table's windows when no summary is given.
std::unique_ptr<TvVectorialDocument> SkewPlotDocument(std::span<const TSkewRow> ATable,
                                                      std::uint64_t APositions,
                                                      const TSkewPlotLayout& ALayout,
                                                      const TSkewPlotMarks& AMarks = {});
std::unique_ptr<TvVectorialDocument> SkewPlotDocument(std::span<const TSkewRow> ATable,
                                                      const TSkewSummary& ASummary,
                                                      std::uint64_t APositions,
                                                      const TSkewPlotLayout& ALayout);

// A whole number with commas between thousands: 3920800 as 3,920,800.
std::string GroupedNumber(std::uint64_t ANumber);
