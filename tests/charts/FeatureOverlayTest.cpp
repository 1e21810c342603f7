/*
 * Checks how annotated sequence features become drawable data: coloured spans along a sequence
 * axis, vertex ranges on a chart's walks, lookups by position and a line of text. Small builders
 * make features from 1-based, inclusive positions. The stretch tests split a 16-letter sequence
 * into its strings, draw a chart from them, and map the features through a locator on that chart,
 * so the expected vertices depend on the chart's settings. The index tests ask which features hold
 * a position, once against a plain scan of the whole list and once around the origin of a circular
 * record.
 */
#include "charts/FeatureOverlay.h"
#include "charts/AxisSpans.h"
#include "charts/FindOverlay.h"

#include "charts/ChartAssembly.h"
#include "intake/Nucleotides.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Makes a feature of a single part; both ends belong to it, so 4..9 is six letters. Joined
// features are made by adding further parts to the result.
TFeature Feature(std::string AType, std::uint64_t AFirst, std::uint64_t ALast, TStrand AStrand,
                 std::vector<TFeatureQualifier> AQualifiers = {}) {
  TLocationPart Part;
  Part.First = AFirst;
  Part.Last = ALast;
  Part.Strand = AStrand;
  return TFeature{std::move(AType), {Part}, std::move(AQualifiers)};
}

// Three features of a 16-letter sequence: alpha (+, 4..9), beta (-, 10..14, named by its locus
// tag) and gamma (+, 4..5, in two frames only), and a gene left out by type.
std::vector<TFeature> SampleFeatures() {
  // The order given here matters: the expected stretches below list alpha, beta and gamma in turn,
  // although gamma starts where alpha does.
  return FeaturesOfTypes({Feature("CDS", 4, 9, snPlus, {{"gene", "alpha"}}),
                          Feature("gene", 1, 16, snPlus, {{"gene", "all"}}),
                          Feature("tRNA", 10, 14, snMinus, {{"locus_tag", "b0002"}}),
                          Feature("CDS", 4, 5, snPlus, {{"gene", "gamma"}})},
                         DefaultFeatureTypes());
}

// AFirst and ALast are vertices of the walk, not letters. Vertex 0 is the start point, so the
// walk's n-th letter runs from vertex n-1 to vertex n.
TOverlayStretch Stretch(std::size_t AWalk, std::int64_t AFirst, std::int64_t ALast,
                        const char* AName, TvColor AColour) {
  return TOverlayStretch{AWalk, AFirst, ALast, AName, AColour, FeatureStretchWidth};
}

TEST(AxisSpans, FeaturesFromFirstToLastLetterThenMotifHits) {
  TFeature Joined;
  Joined.Type = "CDS";
  // The parts stand in descending order, yet the span must be 10..50: the lowest and highest
  // letters count, not the first and last part listed.
  Joined.Parts = {{40, 50, false, false, false, snMinus}, {10, 20, false, false, false, snMinus}};
  TFeature Mixed;
  Mixed.Type = "misc_feature";
  Mixed.Parts = {{5, 6, false, false, false, snPlus}, {8, 9, false, false, false, snMinus}};
  // Across the origin of a circular record of 60 letters: two spans, either side of it.
  TFeature Across;
  Across.Type = "CDS";
  Across.Parts = {{55, 60, false, false, false, snPlus}, {1, 3, false, false, false, snPlus}};
  // Without an origin to cross, parts 55..60 and 1..3 would be covered by one span from 1 to 60,
  // as Joined's gap is covered.
  Across.AcrossOrigin = true;
  const std::vector<TAxisSpan> Spans =
      AxisSpans({Joined, Mixed, Across}, {{7, 15, msPlus}, {30, 38, msMinus}});
  // Spans keep the order of the input, features before hits, and are not sorted by position. The
  // last number is 1 for the minus feature, 0 for the plus and mixed ones, and 2 for hits of
  // either strand.
  EXPECT_EQ(Spans, (std::vector<TAxisSpan>{{10, 50, FeatureMinusColour, 1},
                                           {5, 9, FeatureMixedColour, 0},
                                           {55, 60, FeaturePlusColour, 0},
                                           {1, 3, FeaturePlusColour, 0},
                                           {7, 15, MotifPlusColour, 2},
                                           {30, 38, MotifMinusColour, 2}}));
}

} // namespace

// Each feature runs on each frame from the point before its first letter of that frame to the
// point after its last, cut to the walk's window; the whole-sequence walk takes every letter.
TEST(FeatureOverlay, StretchesMapTheFeaturesToEachWalksOwnLetters) {
  TLetterPositions Positions;
  Positions.AddLine("ACGTACGTACGTACGT");
  const TSequenceStrings Strings = SequenceStringsOf("ACGTACGTACGTACGT", Positions);
  const std::vector<TFeature> Features = SampleFeatures();
  ASSERT_EQ(Features.size(), 3u);
  constexpr TvColor Plus = FeaturePlusColour;
  constexpr TvColor Minus = FeatureMinusColour;
  struct TCase {
    std::int32_t Position;
    std::vector<TOverlayStretch> Expected;
  };
  // Frame 1 holds letters 1, 4, 7, 10, 13, 16; frame 2 2, 5, 8, 11, 14; frame 3 3, 6, 9, 12, 15.
  const std::vector<TCase> Cases{
      {1,
       {Stretch(0, 1, 3, "alpha", Plus), Stretch(1, 1, 3, "alpha", Plus),
        Stretch(2, 1, 3, "alpha", Plus), Stretch(0, 3, 5, "b0002", Minus),
        Stretch(1, 3, 5, "b0002", Minus), Stretch(2, 3, 4, "b0002", Minus),
        Stretch(0, 1, 2, "gamma", Plus), Stretch(1, 1, 2, "gamma", Plus)}},
      // From each frame's fourth letter on: alpha and gamma lie before the window.
      {4,
       {Stretch(0, 0, 2, "b0002", Minus), Stretch(1, 0, 2, "b0002", Minus),
        Stretch(2, 0, 1, "b0002", Minus)}},
  };
  for (const TCase& Case : Cases) {
    TChartSettings Settings;
    Settings.Position = Case.Position;
    const std::array<std::string_view, 3> Frames{Strings.Frames[0], Strings.Frames[1],
                                                 Strings.Frames[2]};
    const TWalkChart Chart = DrawMetaRalvane(Frames, Settings, 1, 1, TPicRect{});
    EXPECT_EQ(FeatureStretches(TWalkLocator(Chart), Features, Strings.Positions), Case.Expected)
        << Case.Position;
  }
  const TWalkChart Whole =
      DrawMetaSelvane(Strings.WholeSequence, TChartSettings{}, 1, 1, TPicRect{});
  // With every letter on one walk, a feature from a to b runs from vertex a-1 to b: alpha's 4..9
  // becomes 3..9.
  EXPECT_EQ(FeatureStretches(TWalkLocator(Whole), Features, Strings.Positions),
            (std::vector<TOverlayStretch>{Stretch(0, 3, 9, "alpha", Plus),
                                          Stretch(0, 9, 14, "b0002", Minus),
                                          Stretch(0, 3, 5, "gamma", Plus)}));
}

// The index finds exactly the features holding each position, whatever their overlaps.
TEST(FeatureOverlay, IndexFindsTheFeaturesHoldingAPosition) {
  // The fixed seed gives the same features on every run, so a failing position can be reproduced.
  std::mt19937 Random(11);
  std::vector<TFeature> Features;
  for (int I = 0; I < 300; ++I) {
    const std::uint64_t First = 1 + Random() % 2000;
    // Every fiftieth feature is long, so it overlaps many short ones that start and end inside it.
    // A length of 0 still covers one letter, as the last position is First + Length.
    const std::uint64_t Length = I % 50 == 0 ? 1500 : Random() % 40;
    Features.push_back(Feature("CDS", First, First + Length, I % 2 ? snPlus : snMinus,
                               {{"gene", "g" + std::to_string(I)}}));
  }
  const TFeatureIndex Index(Features);
  // The furthest possible end is 2000 + 1500 = 3500, so the range takes in positions on both sides
  // of all the features, where nothing may be found.
  for (std::uint64_t Position = 0; Position <= 3600; ++Position) {
    std::vector<std::string> Expected;
    for (const TFeature& One : Features) {
      if (One.Start() <= Position && Position <= One.End()) {
        Expected.emplace_back(FeatureName(One));
      }
    }
    std::vector<std::string> Found;
    for (const TFeature* One : Index.At(Position)) {
      Found.emplace_back(FeatureName(*One));
    }
    // Both lists are sorted because only membership is compared here; the names are unique, so
    // equal lists mean the same features.
    std::sort(Expected.begin(), Expected.end());
    std::sort(Found.begin(), Found.end());
    ASSERT_EQ(Found, Expected) << Position;
  }
  EXPECT_TRUE(TFeatureIndex().At(5).empty());
}

// A feature across the origin of a circular record is drawn as its two stretches, from its
// start to the end of the sequence and from position 1 to its end, and is found on both sides of
// the origin, not between.
TEST(FeatureOverlay, FeaturesAcrossTheOriginAreTwoStretches) {
  TLetterPositions Positions;
  Positions.AddLine("ACGTACGTACGTACGT");
  const TSequenceStrings Strings = SequenceStringsOf("ACGTACGTACGTACGT", Positions);
  TFeature Across = Feature("CDS", 13, 16, snPlus, {{"gene", "ori"}});
  Across.Parts.push_back(Feature("CDS", 1, 2, snPlus).Parts.front());
  Across.AcrossOrigin = true;
  const TWalkChart Whole =
      DrawMetaSelvane(Strings.WholeSequence, TChartSettings{}, 1, 1, TPicRect{});
  // The part before the origin comes first: 13..16 gives vertices 12 to 16, then 1..2 gives 0 to
  // 2. Both carry the same name and colour.
  EXPECT_EQ(FeatureStretches(TWalkLocator(Whole), {Across}, Strings.Positions),
            (std::vector<TOverlayStretch>{Stretch(0, 12, 16, "ori", FeaturePlusColour),
                                          Stretch(0, 0, 2, "ori", FeaturePlusColour)}));

  const TFeatureIndex Index({Across, Feature("CDS", 5, 14, snPlus, {{"gene", "mid"}})});
  const auto Names = [&Index](std::uint64_t APosition) {
    std::string Text;
    for (const TFeature* One : Index.At(APosition)) {
      Text += std::string(FeatureName(*One)) + " ";
    }
    return Text;
  };
  EXPECT_EQ(Names(1), "ori ");
  EXPECT_EQ(Names(2), "ori ");
  // Positions 2 and 3 are either side of the feature's end, and 14 is the last letter of mid and
  // inside ori. The names are not sorted here, so the order at 14 is checked too: mid comes first
  // although ori was given first.
  EXPECT_EQ(Names(3), "");
  EXPECT_EQ(Names(8), "mid ");
  EXPECT_EQ(Names(14), "mid ori ");
  EXPECT_EQ(Names(16), "ori ");
}

TEST(FeatureOverlay, TextNamesEachFeatureWithItsProduct) {
  const TFeature DnaA = Feature("CDS", 1, 10, snPlus,
                                {{"gene", "dnaA"},
                                 {"locus_tag", "b0001"},
                                 {"product", "chromosomal replication initiator protein DnaA"}});
  const TFeature Tagged = Feature("CDS", 1, 10, snMinus, {{"locus_tag", "b0002"}});
  const TFeature Bare = Feature("tRNA", 1, 10, snPlus);
  const TFeature Origin =
      Feature("rep_origin", 1, 10, snPlus, {{"locus_tag", "b4489"}, {"note", "oriC; DnaA boxes"}});
  // A gene name wins over a locus tag, and for the origin the note does, cut at its semicolon. The
  // brackets hold the type and, if there is one, the product; a feature with no name shows its
  // type alone, without brackets.
  EXPECT_EQ(FeaturesText({&DnaA, &Tagged, &Bare, &Origin}),
            "dnaA (CDS, chromosomal replication initiator protein DnaA), b0002 (CDS), tRNA, oriC "
            "(rep_origin)");
  EXPECT_EQ(FeaturesText({}), "");
  EXPECT_EQ(FeatureColour(Tagged), FeatureMinusColour);
}
