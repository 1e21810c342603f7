#pragma once

#include "charts/StrokeFont.h"
#include "vector/VectorialTypes.h"

#include <string>

// A line of text in the figures' font: Text (UTF-8 of characters XML 1.0 allows, ValidXmlText)
// with its baseline through the anchor point (X, Y), running in Direction from, about or to it,
// Size (the font's em) in page units.
struct TFigureText {
  std::string Text;
  double X = 0;
  double Y = 0;
  double Size = 0;
  TTextAnchor Anchor = taStart;
  TTextDirection Direction = tdRight;
  TvColor Colour = colBlack;
};
