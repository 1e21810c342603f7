#pragma once

#include "charts/ChartOverlay.h"
#include "charts/WalkLocator.h"
#include "intake/LetterPositions.h"

#include <cstdint>
#include <string>
#include <vector>

// The colours of the letter marks, apart from the walks' black, the frame, feature and extreme
// colours and the skew series: the marked letter (set by a click, kept until cleared) and the
// letter the pointer is over on another page.
inline constexpr TvColor MarkedLetterColour{0x7777, 0x0000, 0xBBBB, 0xFFFF};  // violet
inline constexpr TvColor PointedLetterColour{0xBBBB, 0x8888, 0xEEEE, 0xFFFF}; // light violet

// A ring on every walk of ALocator's chart where the walk stands after the letter at APosition
// (a position of APositions; where that letter is not walked, or belongs to another frame, after
// the walk's last letter before it), labelled ALabel, in AColour. Walks that do not reach that
// letter (it lies before their first letter or after their last) give none.
std::vector<TOverlayMark> LetterMarks(const TWalkLocator& ALocator, std::uint64_t APosition,
                                      const TLetterPositions& APositions, const std::string& ALabel,
                                      const TvColor& AColour);
