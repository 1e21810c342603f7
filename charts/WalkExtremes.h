#pragma once

#include "charts/ChartSettings.h"
#include "intake/LetterPositions.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How far a walk reaches in one direction, and where it first got there.
struct TWalkExtreme {
  std::int64_t Value = 0; // in steps (walk coordinates divided by the scale)
  std::int64_t At = 0;    // number, in the whole extracted sequence counted from 1, of the letter
                          // whose step first reaches Value; 0 when the start point already has it

  friend bool operator==(const TWalkExtreme&, const TWalkExtreme&) = default;
};

// The extremes of one walk, in steps: the same for every scale. A walk starts at (0, 0) and
// covers GetWalkWindow of its string; each letter moves it as BranchDraw does with scale 1
// (A -1 and T, U +2 in X, C +4 and G -3 in Y with Natural magnitudes; one step each with
// Equal; either case; any other byte does not move it). An extreme's At is the letter after
// which the running value first lies strictly beyond every earlier one, the start included; a
// later letter that only equals it does not change At. A walk that never leaves 0 in some
// direction has that extreme 0 at 0.
struct TWalkExtremes {
  std::string Walk;                // "1", "2", "3" (frames of the three-frame chart) or "whole"
  std::int64_t Letters = 0;        // letters walked
  std::int64_t EndX = 0, EndY = 0; // end point, in steps
  TWalkExtreme MinX, MaxX, MinY, MaxY;

  friend bool operator==(const TWalkExtremes&, const TWalkExtremes&) = default;
};

// One row per frame of AFrames (element 0 is frame 1) that Settings.FramesShown shows and whose
// string is not empty, in frame order: the walks of the three-frame chart. An empty string gives
// no row, so the frames of an empty sequence give none; a string whose window is empty (a
// Position beyond its end) gives a row with Letters 0 and every value and At 0. The At numbers
// are the letters' numbers in the whole sequence (see WholeLetterNumber), which holds when
// AFrames are the frames dealt from it. One pass over each walked window; throws only
// std::bad_alloc.
std::vector<TWalkExtremes> RalvaneExtremes(const std::array<std::string_view, 3>& AFrames,
                                           const TChartSettings& Settings);

// One row, "whole", for the walk of the whole-sequence chart; none when AWholeSequence is
// empty (as for RalvaneExtremes). Throws only std::bad_alloc.
std::vector<TWalkExtremes> SelvaneExtremes(std::string_view AWholeSequence,
                                           const TChartSettings& Settings);

// The table as tab-separated text with LF line ends: the header line
// "walk\tletters\tend_x\tend_y\tmin_x\tmin_x_at\tmax_x\tmax_x_at\tmin_y\tmin_y_at\tmax_y\tmax_y_at"
// then one line per row, in the order given, numbers in plain decimal ("-" before a negative
// one). The _at columns give the positions (APositions.PositionOf) of the At letters, 0 staying
// 0. No rows give the header line alone. Throws only std::bad_alloc.
std::string ExtremesTable(const std::vector<TWalkExtremes>& ARows,
                          const TLetterPositions& APositions);

// The number in the whole sequence (counted from 1) of the AIndex-th (0-based) letter of frame
// AFrame (1 to 3): 3 * AIndex + AFrame. For the whole sequence itself (AFrame 0) it is
// AIndex + 1.
std::int64_t WholeLetterNumber(int AFrame, std::int64_t AIndex);
