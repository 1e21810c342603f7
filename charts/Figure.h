#pragma once

#include "charts/ChartOverlay.h"
#include "charts/ChartSettings.h"
#include "charts/FigureText.h"
#include "charts/FontMetrics.h"
#include "charts/SkewPlot.h"
#include "charts/SkewTable.h"
#include "charts/StrokeFont.h"
#include "vector/VectorialDocument.h"
#include "vector/VectorialTypes.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

class TWalkChart;

// A figure for a paper or a slide: one page holding a chart's walks fitted into a frame with
// ticks and labelled axes, a title and a legend, or a plot drawn as a document of paths (the
// skew plot) under a title. It is plain data in page units with y growing downwards, computed
// here without Qt; the SVG writer (FigureSvg.h) and the painter of app/surface (PNG and PDF)
// draw the same data. The title and every label are text in the figures' font (FontMetrics.h),
// measured here with its metrics, so that a long title is made to fit the page and labels keep
// apart: the SVG holds them as text naming the font, the PDF embeds the font, the PNG draws it.

// A line through Points (page units), or a filled polygon.
struct TFigureShape {
  std::vector<TStrokePoint> Points;
  TvColor Colour = colBlack;
  double Width = 1;    // the pen, in page units
  bool Dashed = false; // dashes of four pen widths, gaps of three
  bool Filled = false; // closed and filled with Colour, not outlined
};

// A walk of the chart, drawn to the page's finest detail: the points of its path that draw it to
// within TFigureStyle::Detail (TPolylineThinner), its first and last among them, a chart point
// (x, y) landing on the page point (OriginX + Scale * x, OriginY - Scale * y) of its figure.
struct TFigureWalk {
  // Chart units, each a point of the walk; a point whose X is not a number (FigureBreak) ends one
  // line and the next point starts another, so that many short lines drawn alike (the stretches
  // along a walk) are one walk of the figure.
  std::vector<TStrokePoint> Points;
  TvColor Colour = colBlack;
  double Width = 1; // page units
};

struct TFigure {
  double Width = 0; // the page, in page units
  double Height = 0;
  std::string Title; // valid as a TFigureText's text
  // Where chart points land on the page (see TFigureWalk), and the chart units of one step,
  // whose whole multiples every walk point is.
  double Scale = 1;
  double OriginX = 0;
  double OriginY = 0;
  double ChartUnitsPerStep = 1;
  std::vector<TFigureWalk> Walks;   // drawn first, in this order
  std::vector<TFigureShape> Shapes; // then these, in this order
  std::vector<TFigureText> Texts;   // then these, over everything
};

// The size of a figure's page and of what is drawn on it, in page units: millimetres for SVG
// and PDF, pixels for PNG.
struct TFigureStyle {
  double Width = 0;
  double Height = 0;
  double TextHeight = 0; // the capitals of the labels; the title's are half as high again
  double PenUnit = 0;    // the pen of frames and ticks; walks take from 0.75 to 1.25 of it
  double Detail = 0;     // the finest detail the page shows: walks are drawn to within it
  // Whether a walk figure's page takes the walks' shape within Width x Height or Height x Width,
  // or keeps Width x Height (WalkFigure).
  bool FitWalk = false;
  // The metrics text is measured with; the approximate metrics when null.
  std::shared_ptr<const TFontMetrics> Font;
};

// The style of a page of AWidth x AHeight units: labels a 55th of the smaller side high, pens a
// 700th, detail a 4200th (0.05 mm on an A4 page, a sixth of the pen), the page kept as it is
// (FitWalk false), the figures' font (TFontMetrics::FigureFont). Throws only std::bad_alloc.
TFigureStyle FigureStyleOf(double AWidth, double AHeight);

// The radius of the rings that mark points of the walks (the extremes) in a figure.
inline double FigureRingRadius(const TFigureStyle& AStyle) {
  return AStyle.TextHeight * 0.45;
}

// The default pages: A4 landscape in millimetres (SVG, PDF) and 2400 x 1700 pixels (PNG).
inline constexpr double FigurePageWidthMm = 297;
inline constexpr double FigurePageHeightMm = 210;
inline constexpr std::int32_t FigureImageWidth = 2400;
inline constexpr std::int32_t FigureImageHeight = 1700;

// The colour-blind-safe colour a figure draws AWalk of its chart in: the frame colours
// (FrameColours) for the frames, black for the whole sequence.
TvColor FigureWalkColour(int AFrame);

// The figure of AChart, whose walks are traced at AChartUnitsPerStep chart units a step (the
// scale): the walks, thinned to AStyle.Detail, fitted into a frame with a margin, one step as long
// across as up, in the colours FigureWalkColour gives, the thinnest pen on top; the frame at least
// a third as wide as high and as high as wide, room added about a thinner walk; with
// AStyle.FitWalk the page turned a quarter when that draws the walks larger, then cut to the
// frame's shape (in whole page units), else AStyle's page; ticks at round numbers on the frame's
// foot and left side, at least three on each where the frame's side has room for their labels, and
// each axis named by what it counts (AxisNames), light grey lines through the origin; ATitle (made
// valid, ValidXmlText) centred above, made smaller and, if that is not enough, wrapped at spaces
// into two or three lines so that it fits the page's width; a legend right of the frame naming
// each walk ("frame 1", "whole sequence"); AStretches (the features and motif hits a page draws
// along its walks, FeatureStretches) over the walks in their colours, thinned as the walks are,
// with a pen FigureStretchPens wide, in the order given, each run of them of one colour one
// figure walk of many lines; then AMarks (ExtremeMarks' rings) as rings with their labels,
// at their exact points. A chart without walks gives the frame around the origin. Throws only
// std::bad_alloc.
TFigure WalkFigure(const TWalkChart& AChart, double AChartUnitsPerStep, const TFigureStyle& AStyle,
                   const std::string& ATitle, const std::vector<TOverlayMark>& AMarks = {},
                   const std::vector<TOverlayStretch>& AStretches = {});

// A stretch's pen in a figure, in the figure's pen units: wider than any walk's, as on screen.
inline constexpr double FigureStretchPens = 2.5;

// The point that breaks a figure walk's line (TFigureWalk::Points).
inline constexpr TStrokePoint FigureBreak{std::numeric_limits<double>::quiet_NaN(), 0};
inline bool IsFigureBreak(const TStrokePoint& APoint) noexcept {
  return APoint.X != APoint.X;
}

// What the x and y axes of a chart of AMagnitude count, each letter for the walk's letters of it
// and its factor the length of its step: "T \u2212 A" and "C \u2212 G" for equal steps,
// "2T \u2212 A" and "4C \u2212 3G" for the natural ones (WalkStepOf), U+2212 the minus sign.
std::pair<std::string, std::string> AxisNames(TMagnitude AMagnitude);

// The height a plot leaves free at the top of a figure's page for its title (PlotFigure).
double FigureTitleBand(const TFigureStyle& AStyle);

// The figure of the first page of ADocument (page units as AStyle's, y upwards from the page's
// foot, the page AStyle.Height - FigureTitleBand(AStyle) high and AStyle.Width wide) under ATitle:
// every path of it as a shape, its pen width (0 taken as 1) times AStyle.PenUnit, dashed when its
// pen is not solid, then ALabels, placed on the document's page (y upwards), as text made valid.
// Throws only std::bad_alloc.
TFigure PlotFigure(const TvVectorialDocument& ADocument, const TFigureStyle& AStyle,
                   const std::string& ATitle, const std::vector<TFigureText>& ALabels = {});

// The figure of the skew plot of ATable (a sequence of APositions positions) over the whole
// sequence under ATitle, with AMarks: the plot fills the page below the title band, its labels
// text of AStyle's text height measured with AStyle's font. Throws only std::bad_alloc.
TFigure SkewPlotFigure(std::span<const TSkewRow> ATable, std::uint64_t APositions,
                       const TFigureStyle& AStyle, const std::string& ATitle,
                       const TSkewPlotMarks& AMarks = {});
// The same with ATable's summary given (FillSkewTable's: the exact turns).
TFigure SkewPlotFigure(std::span<const TSkewRow> ATable, const TSkewSummary& ASummary,
                       std::uint64_t APositions, const TFigureStyle& AStyle,
                       const std::string& ATitle, const TSkewPlotMarks& AMarks = {});
