#pragma once

#include "charts/ChartOverlay.h"
#include "charts/MotifSearch.h"
#include "charts/WalkLocator.h"
#include "intake/LetterPositions.h"
#include "vector/VectorialTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What Edit, Find marks on the walks: the motif hits found, as stretches coloured by strand, and
// the item chosen, as a ring at its letter.

// The colours of motif hits by strand: sky blue and gold, which readers with any common colour
// blindness tell apart, and which differ from the features' bluish green and reddish purple.
inline constexpr TvColor MotifPlusColour{0x5656, 0xB4B4, 0xE9E9, 0xFFFF};  // #56B4E9
inline constexpr TvColor MotifMinusColour{0xDDDD, 0xAAAA, 0x3333, 0xFFFF}; // #DDAA33
// The width of a hit's stretch, in pixels: wider than a feature's, so a hit inside a gene shows.
inline constexpr int MotifStretchWidth = 7;
// The ring of the item found.
inline constexpr TvColor FoundMarkColour{0x3333, 0x2222, 0x8888, 0xFFFF}; // #332288

// What Find shows over the charts.
struct TFoundOverlay {
  std::vector<TMotifHit> Hits; // the motif hits found, marked as stretches
  std::uint64_t Letter = 0;    // the walked letter of the item chosen; 0 for none
  std::string Label;           // the chosen item's ring label
  // Changes whenever anything above does.
  std::uint64_t Revision = 0;
};

// A stretch on every walk of ALocator's chart for each hit of AHits over the walked letters it
// holds (WalkedLettersOf), coloured by strand, MotifStretchWidth wide, labelled with its strand.
std::vector<TOverlayStretch> MotifHitStretches(const TWalkLocator& ALocator,
                                               const std::vector<TMotifHit>& AHits,
                                               const TLetterPositions& APositions);

// The first walk of ALocator's chart that steps on the walked letter ALetter (whose path the
// page holds), and its point after that letter; nothing when no walk does.
struct TWalkPoint {
  std::size_t Walk = 0;
  std::int64_t Point = 0;
};
std::optional<TWalkPoint> WalkSteppingOn(const TWalkLocator& ALocator, std::uint64_t ALetter);

// A ring labelled ALabel, in FoundMarkColour, at the point after ALetter on every walk of
// ALocator's chart that steps on it; none for letter 0.
std::vector<TOverlayMark> FoundMarks(const TWalkLocator& ALocator, std::uint64_t ALetter,
                                     const std::string& ALabel);
