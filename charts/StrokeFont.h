#pragma once

#include <string_view>
#include <vector>

// Text drawn as straight strokes, so that a picture's labels need no font: the same lines go
// into an SVG file and onto an image painted without a display. The glyphs are simple and
// monospaced, on a grid four units wide with capitals and digits six units high (lower case
// four, descenders two below the baseline) and two units between glyphs: the letters a to z
// and A to Z, the digits, and ( ) , . - + : / _ and the space. Any other byte is left blank.

struct TStrokePoint {
  double X = 0;
  double Y = 0;
  friend bool operator==(const TStrokePoint&, const TStrokePoint&) = default;
};

// One stroke: a line through its points in order.
using TStroke = std::vector<TStrokePoint>;

// Which way a text runs: left to right, or upwards (turned a quarter turn counter-clockwise,
// as a vertical axis's label reads).
enum TTextDirection { tdRight, tdUp };

// Where a text stands to its anchor point along its direction: starting at, centred on or ending
// at it.
enum TTextAnchor { taStart, taMiddle, taEnd };

// The length of AText along its direction, its capitals AHeight high (y upwards).
double StrokeTextLength(std::string_view AText, double AHeight) noexcept;

// The strokes of AText with its baseline starting at (AX, AY), y upwards, its capitals AHeight
// high, running in ADirection. Throws only std::bad_alloc.
std::vector<TStroke> TextStrokes(std::string_view AText, double AX, double AY, double AHeight,
                                 TTextDirection ADirection = tdRight);
