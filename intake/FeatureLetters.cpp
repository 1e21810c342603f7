/*
 * Turns a feature's positions into numbers of walked letters; the whole-feature and per-part
 * functions all go through WalkedLettersIn, which drops stretches without such a letter.
 */
#include "intake/FeatureLetters.h"

#include <algorithm>

std::optional<TLetterSpan> WalkedLettersIn(const TLetterPositions& APositions, std::uint64_t AFirst,
                                           std::uint64_t ALast) {
  // Also catches a feature without parts, whose Start() and End() are both 0.
  if (ALast == 0 || AFirst > ALast) {
    return std::nullopt;
  }
  const std::uint64_t First = APositions.LetterAt(std::max<std::uint64_t>(AFirst, 1));
  // The first walked letter after ALast, less one; a position past the end gives Letters() + 1.
  const std::uint64_t Last =
      ALast >= APositions.Positions() ? APositions.Letters() : APositions.LetterAt(ALast + 1) - 1;
  // With positions 4 to 6 a run of N after three walked letters, 4..6 gives First 4 and Last 3, so
  // nothing.
  if (First > Last) {
    return std::nullopt;
  }
  return TLetterSpan{First, Last};
}

std::optional<TLetterSpan> FeatureLetters(const TFeature& AFeature,
                                          const TLetterPositions& APositions) {
  return WalkedLettersIn(APositions, AFeature.Start(), AFeature.End());
}

std::vector<TLetterSpan> FeatureSpans(const TFeature& AFeature,
                                      const TLetterPositions& APositions) {
  std::vector<TLetterSpan> Spans;
  const auto Add = [&](std::uint64_t AFirst, std::uint64_t ALast) {
    if (const std::optional<TLetterSpan> Span = WalkedLettersIn(APositions, AFirst, ALast)) {
      Spans.push_back(*Span);
    }
  };
  if (AFeature.AcrossOrigin) {
    // On 100 positions, a feature from 90 round to 10 gives 90..100, then 1..10.
    Add(AFeature.Start(), std::max(APositions.Positions(), AFeature.Start()));
    Add(1, AFeature.End());
  } else {
    Add(AFeature.Start(), AFeature.End());
  }
  return Spans;
}

std::vector<TLetterSpan> PartLetters(const TFeature& AFeature, const TLetterPositions& APositions) {
  std::vector<TLetterSpan> Spans;
  for (const TLocationPart& Part : AFeature.Parts) {
    // A skipped part shifts later spans, so indexes here may differ from those in Parts.
    if (const std::optional<TLetterSpan> Span =
            WalkedLettersIn(APositions, Part.First, Part.Last)) {
      Spans.push_back(*Span);
    }
  }
  return Spans;
}
