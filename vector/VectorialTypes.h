#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

// Value types shared by the vector document model, its renderer and its writers.

// A colour of four 16-bit channels; 65535 is full intensity (for Alpha: fully opaque).
struct TvColor {
  std::uint16_t Red = 0;
  std::uint16_t Green = 0;
  std::uint16_t Blue = 0;
  std::uint16_t Alpha = 0;

  friend bool operator==(const TvColor&, const TvColor&) = default;
};

inline constexpr TvColor colBlack{0, 0, 0, 65535};
inline constexpr TvColor colBlue{0, 0, 65535, 65535};
inline constexpr TvColor colWhite{65535, 65535, 65535, 65535};

enum TvPenStyle : std::int32_t {
  psSolid = 0,
  psDash = 1,
  psDot = 2,
  psDashDot = 3,
  psDashDotDot = 4,
  psinsideFrame = 5,
  psPattern = 6,
  psClear = 7,
};

enum TvBrushStyle : std::int32_t {
  bsSolid = 0,
  bsClear = 1,
  bsHorizontal = 2,
  bsVertical = 3,
  bsFDiagonal = 4,
  bsBDiagonal = 5,
  bsCross = 6,
  bsDiagCross = 7,
  bsImage = 8,
  bsPattern = 9,
};

enum TvBrushKind : std::uint8_t { bkSimpleBrush = 0, bkRadialGradient = 1 };

enum TvCoordinateUnit : std::uint8_t { vcuDocumentUnit = 0, vcuPercentage = 1 };

enum TSegmentType : std::uint8_t {
  st2DLine = 0,
  st2DLineWithPen = 1,
  st2DBezier = 2,
  st3DLine = 3,
  st3DBezier = 4,
  stMoveTo = 5,
  st2DEllipticalArc = 6,
};

enum TvClipMode : std::uint8_t { vcmNonzeroWindingRule = 0, vcmEvenOddRule = 1 };

enum TvTextAnchor : std::uint8_t { vtaStart = 0, vtaMiddle = 1, vtaEnd = 2 };

// A point with whole-number coordinates, in drawing units: for appending many lines to a path
// at once (TvVectorialPage::AddLinesToPath).
struct TvWholePoint {
  std::int64_t X = 0;
  std::int64_t Y = 0;

  friend bool operator==(const TvWholePoint&, const TvWholePoint&) = default;
};

// The steps of TPath::AppendSteps: the symbol (a byte) S moves the drawing point by
// (DX[S], DY[S]) drawing units. A nucleotide walk's letters are its symbols.
struct TvSymbolSteps {
  std::array<std::int64_t, 256> DX{};
  std::array<std::int64_t, 256> DY{};
};

// The box of whole points, empty (every minimum above every maximum) until a point is put in.
struct TvWholeBox {
  std::int64_t MinX = std::numeric_limits<std::int64_t>::max();
  std::int64_t MaxX = std::numeric_limits<std::int64_t>::min();
  std::int64_t MinY = std::numeric_limits<std::int64_t>::max();
  std::int64_t MaxY = std::numeric_limits<std::int64_t>::min();

  bool Empty() const noexcept { return MinX > MaxX; }
  void Include(std::int64_t AX, std::int64_t AY) noexcept {
    MinX = AX < MinX ? AX : MinX;
    MaxX = AX > MaxX ? AX : MaxX;
    MinY = AY < MinY ? AY : MinY;
    MaxY = AY > MaxY ? AY : MaxY;
  }
  void Include(const TvWholeBox& ABox) noexcept {
    if (!ABox.Empty()) {
      Include(ABox.MinX, ABox.MinY);
      Include(ABox.MaxX, ABox.MaxY);
    }
  }
};

// Width is in surface pixels at scale 1.
struct TvPen {
  TvColor Color;
  TvPenStyle Style = psSolid;
  std::int32_t Width = 0;

  friend bool operator==(const TvPen&, const TvPen&) = default;
};

// A brush is a plain value: copying it copies its gradient colours too.
struct TvBrush {
  TvColor Color;
  TvBrushStyle Style = bsSolid;
  TvBrushKind Kind = bkSimpleBrush;
  double Gradient_cx = 0;
  double Gradient_cy = 0;
  double Gradient_r = 0;
  double Gradient_fx = 0;
  double Gradient_fy = 0;
  TvCoordinateUnit Gradient_cx_Unit = vcuDocumentUnit;
  TvCoordinateUnit Gradient_cy_Unit = vcuDocumentUnit;
  TvCoordinateUnit Gradient_r_Unit = vcuDocumentUnit;
  TvCoordinateUnit Gradient_fx_Unit = vcuDocumentUnit;
  TvCoordinateUnit Gradient_fy_Unit = vcuDocumentUnit;
  std::vector<TvColor> Gradient_colors;

  friend bool operator==(const TvBrush&, const TvBrush&) = default;
};

// A simple brush of one colour and style, every gradient field zero or empty.
inline TvBrush MakeBrush(const TvColor& AColor, TvBrushStyle AStyle) {
  TvBrush Brush;
  Brush.Color = AColor;
  Brush.Style = AStyle;
  return Brush;
}

struct TvFont {
  TvColor Color;
  std::int32_t Size = 0;
  std::string Name;
  double Orientation = 0;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeThrough = false;
  TvTextAnchor TextAnchor = vtaStart;
};

// What the renderer hands to every entity it draws.
struct TvRenderInfo {
  TvColor BackgroundColor;
  bool AdjustPenColorToBackground = false;
  bool Selected = false;
  bool ForceRenderBlock = false;
};

// Errors of the vector subsystem; what() is the text shown to the user.
class EvVectorialError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};
