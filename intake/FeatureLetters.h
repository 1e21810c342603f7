#pragma once

#include "intake/FeatureTable.h"
#include "intake/LetterPositions.h"

#include <cstdint>
#include <optional>
#include <vector>

// A stretch of walked letters: their numbers (from 1, as TLetterPositions counts them), first
// and last, First <= Last.
struct TLetterSpan {
  std::uint64_t First = 0;
  std::uint64_t Last = 0;

  friend bool operator==(const TLetterSpan&, const TLetterSpan&) = default;
};

// The walked letters that lie at positions AFirst to ALast (inclusive, from 1): the first walked
// letter at or after AFirst and the last at or before ALast, so that a stretch that begins or
// ends in a run of N covers the walked letters inside it. Nothing when no walked letter lies
// there (AFirst > ALast, a stretch of N alone, or one beyond the sequence's end). Two binary
// searches.
std::optional<TLetterSpan> WalkedLettersIn(const TLetterPositions& APositions, std::uint64_t AFirst,
                                           std::uint64_t ALast);

// The walked letters of AFeature as a whole: WalkedLettersIn its Start() to its End(); nothing
// for a feature across the origin (see FeatureSpans).
std::optional<TLetterSpan> FeatureLetters(const TFeature& AFeature,
                                          const TLetterPositions& APositions);

// The stretches of walked letters AFeature covers as a whole: FeatureLetters, one stretch; for a
// feature AcrossOrigin its two, from its Start() to the end of the sequence and from position 1
// to its End(), each left out when it holds no walked letter.
std::vector<TLetterSpan> FeatureSpans(const TFeature& AFeature, const TLetterPositions& APositions);

// The walked letters of each part of AFeature in its order, the parts without one left out. A
// site a^b counts as its two letters a and b, as its numbers in the table do.
std::vector<TLetterSpan> PartLetters(const TFeature& AFeature, const TLetterPositions& APositions);
