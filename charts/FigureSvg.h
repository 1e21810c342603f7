#pragma once

#include "charts/Figure.h"

#include <cstddef>
#include <iosfwd>
#include <string_view>

// The most lines of a walk that one <path> element of a figure's SVG holds: a genome's walk is
// split into elements of this many lines, each starting where the one before ends.
inline constexpr std::size_t FigureLinesPerPath = 2000;

// Writes AFigure as an SVG file to AOut: a page AFigure.Width x AFigure.Height of AUnit ("mm",
// or "" for pixels) with a viewBox of its page units, white, then each walk as a group whose
// transform places its steps on the page and whose pen width is the page's, holding paths of at
// most FigureLinesPerPath lines (its points as thinned, each line a relative move of whole steps
// from one point of the walk to the next kept), then the shapes, those drawn alike joined into one
// path, then the texts as <text> elements in the figures' font with a generic fallback. The title
// goes into the file's <title>. Every text is written as valid UTF-8 of the characters XML 1.0
// allows (ValidXmlText), escaped. AOut's state tells whether it took everything. Throws only
// std::bad_alloc.
void WriteFigureSvg(std::ostream& AOut, const TFigure& AFigure, std::string_view AUnit);
