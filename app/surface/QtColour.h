#pragma once

#include "vector/VectorialTypes.h"

#include <QColor>

// The one conversion of the core's colours into Qt's: every channel at its full 16-bit depth,
// with the colour's own alpha.
inline QColor QtColour(const TvColor& AColour) {
  return QColor::fromRgba64(AColour.Red, AColour.Green, AColour.Blue, AColour.Alpha);
}

// AColour fully opaque: a document's pens and brushes are drawn opaque whatever alpha they carry.
constexpr TvColor Opaque(TvColor AColour) {
  AColour.Alpha = 0xFFFF;
  return AColour;
}
