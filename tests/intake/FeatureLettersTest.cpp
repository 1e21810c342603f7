#include "intake/FeatureLetters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Positions 1 to 12: N N A C N N N G T N A N; the walked letters 1 to 5 (A C G T A) stand at
// positions 3, 4, 8, 9 and 11.
TLetterPositions Gapped() {
  TLetterPositions Positions;
  Positions.AddLine("NNAC");
  Positions.AddLine("NNNGTN");
  Positions.AddLine("AN");
  return Positions;
}

struct TSpanCase {
  std::uint64_t First;
  std::uint64_t Last;
  std::optional<TLetterSpan> Letters;
};

TEST(FeatureLettersTest, WalkedLettersInsideAStretch) {
  const TLetterPositions Positions = Gapped();
  const TSpanCase Cases[] = {{3, 4, TLetterSpan{1, 2}},   // on walked letters alone
                             {1, 12, TLetterSpan{1, 5}},  // the whole sequence, N at both ends
                             {4, 8, TLetterSpan{2, 3}},   // over the N run between them
                             {5, 7, std::nullopt},        // an N run alone
                             {5, 8, TLetterSpan{3, 3}},   // ending on the first letter after it
                             {10, 11, TLetterSpan{5, 5}}, //
                             {12, 12, std::nullopt},      // the last N
                             {11, 40, TLetterSpan{5, 5}}, // running past the end
                             {13, 40, std::nullopt},      // beyond the end
                             {9, 8, std::nullopt},        // empty
                             {0, 3, TLetterSpan{1, 1}},   // 0 taken as 1
                             {0, 0, std::nullopt}};
  for (const TSpanCase& Case : Cases) {
    EXPECT_EQ(WalkedLettersIn(Positions, Case.First, Case.Last), Case.Letters)
        << Case.First << ".." << Case.Last;
  }
}

TEST(FeatureLettersTest, FeaturesAndTheirParts) {
  const TLetterPositions Positions = Gapped();
  TFeature Feature;
  TLocationPart Part;
  for (const auto& [first, last, site] :
       {std::tuple{9u, 11u, false}, std::tuple{5u, 6u, false}, std::tuple{3u, 4u, true}}) {
    Part.First = first;
    Part.Last = last;
    Part.Site = site;
    Feature.Parts.push_back(Part);
  }
  // The whole feature runs from position 3 to 11; the N-only part gives nothing, and the site
  // 3^4 counts as the two letters it lies between.
  EXPECT_EQ(FeatureLetters(Feature, Positions), (TLetterSpan{1, 5}));
  EXPECT_EQ(PartLetters(Feature, Positions), (std::vector{TLetterSpan{4, 5}, TLetterSpan{1, 2}}));
  Feature.Parts = {Part};
  Feature.Parts[0].First = Feature.Parts[0].Last = 12;
  EXPECT_EQ(FeatureLetters(Feature, Positions), std::nullopt);
  EXPECT_TRUE(PartLetters(Feature, Positions).empty());
}

} // namespace
