#pragma once

#include "charts/ChartSettings.h"
#include "intake/LetterPositions.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string_view>

// The points of a chart's walks as a tab-separated table, for plotting or analysis elsewhere.
//
// The text: the header line "walk\tletter\tx\ty", then for each walk of the chart in chart order
// its rows: the start point as letter 0 at 0, 0, then the point after every AEvery-th letter
// walked and always the point after the last one. walk is "1", "2", "3" (the frames of the
// three-frame chart) or "whole"; letter is the position (APositions.PositionOf) of the letter
// after which the walk stands there, whose number in the whole extracted sequence is
// 3 (j - 1) + f for frame f's j-th letter (see WholeLetterNumber); x and y are in steps, walk
// coordinates divided by the scale, so the table is the same at every scale: each letter moves the
// point as the walks do at scale 1 (see TWalkExtremes). Numbers are plain decimal, "-" before a
// negative one; lines end with LF. The walks are those of the extremes table: a walk whose string
// is empty has no rows (so a sequence without letters gives the header alone), and one whose window
// is empty (a Position beyond its end) has its start row alone. An AEvery of 0 is taken as 1.
//
// The text is streamed to AOut in blocks of about a megabyte, so it is never held whole. Once
// AOut fails, writing stops; the caller checks AOut afterwards (TAtomicFile::Commit does).
// One pass over each walked window; throws only std::bad_alloc.

// Writes the table for the walks of the three-frame chart: the frames of AFrames (element 0 is
// frame 1) that Settings.FramesShown shows, in frame order. The letter numbers hold when
// AFrames are the frames dealt from the whole sequence.
void WriteRalvaneWalkData(std::ostream& AOut, const std::array<std::string_view, 3>& AFrames,
                          const TChartSettings& Settings, std::uint64_t AEvery,
                          const TLetterPositions& APositions);

// Writes the table for the walk of the whole-sequence chart, "whole".
void WriteSelvaneWalkData(std::ostream& AOut, std::string_view AWholeSequence,
                          const TChartSettings& Settings, std::uint64_t AEvery,
                          const TLetterPositions& APositions);
