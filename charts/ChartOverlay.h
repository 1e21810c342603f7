#pragma once

#include "charts/WalkExtremes.h"
#include "charts/WalkLocator.h"
#include "intake/LetterPositions.h"
#include "vector/VectorialTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// Overlays: what is drawn over a chart's walks without being part of its document (so the saved
// chart never holds them). They are plain data, computed here without Qt, and drawn by the one
// painter of chart pictures for the window and the exporter alike.

// How a mark is drawn at its point.
enum TOverlayShape : std::uint8_t {
  osRing,  // a small ring, its label beside it (the walks' extremes)
  osCross, // a light cross, no label (where joined records begin)
};

// A mark at a page point.
struct TOverlayMark {
  TPagePoint At;
  std::string Label;
  TOverlayShape Shape = osRing;
  TvColor Colour = colBlack;
  friend bool operator==(const TOverlayMark&, const TOverlayMark&) = default;
};

// A stretch along one walk, from its point First to its point Last (point k follows the walk's
// k-th letter), drawn over the walk in its colour and width, with a label: a gene, a motif hit.
struct TOverlayStretch {
  std::size_t Walk = 0;
  std::int64_t First = 0;
  std::int64_t Last = 0;
  std::string Label;
  TvColor Colour = colBlack;
  int Width = 3; // pixels
  friend bool operator==(const TOverlayStretch&, const TOverlayStretch&) = default;
};

// Everything drawn over one chart, bottom to top: stretches, then crosses, then rings.
struct TChartOverlays {
  std::vector<TOverlayStretch> Stretches;
  std::vector<TOverlayMark> Marks;
};

// The colours of the two marks the program draws.
inline constexpr TvColor ExtremeMarkColour{0xC8C8, 0x0000, 0x0000, 0xFFFF};
inline constexpr TvColor JoinMarkColour{0x4444, 0x4444, 0x4444, 0xFFFF}; // dark grey

// A ring where each walk of ALocator's chart first reaches each of its extremes in ARows (rows
// of RalvaneExtremes or SelvaneExtremes for that chart's walks, named as the walks are),
// labelled with the position of the letter that got it there, grouped by thousands
// ("3,923,620"); the start point is labelled 0.
std::vector<TOverlayMark> ExtremeMarks(const TWalkLocator& ALocator,
                                       const std::vector<TWalkExtremes>& ARows,
                                       const TLetterPositions& APositions);

// A cross on every walk of ALocator's chart where a part of the sequence beginning at one of the
// positions AStarts begins: at the point before its first walked letter that the walk steps on.
// Starts the walks do not reach give none.
std::vector<TOverlayMark> JoinMarks(const TWalkLocator& ALocator,
                                    const std::vector<std::uint64_t>& AStarts,
                                    const TLetterPositions& APositions);

// ANumber with a comma between groups of three digits: "3,923,620", "-1,000".
std::string GroupedNumber(std::int64_t ANumber);
