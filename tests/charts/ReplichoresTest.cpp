#include "charts/Replichores.h"

#include "intake/Extraction.h"
#include "tests/support/EColiGenome.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TFeature Cds(std::uint64_t AStart, TStrand AStrand, std::string AType = "CDS") {
  TFeature Feature;
  Feature.Type = std::move(AType);
  TLocationPart Part;
  Part.First = AStart;
  Part.Last = AStart + 2;
  Part.Strand = AStrand;
  Feature.Parts = {Part};
  return Feature;
}

std::optional<TReplicationEnds> EndsOf(std::string_view ASourceText) {
  TLetterPositions Positions;
  const std::string Letters = SourceToWholeSequence(ASourceText, &Positions);
  return FindReplicationEnds(Letters, Positions);
}

// NN CCCAGGGGGA: C - G runs 1 2 3 3 2 1 0 -1 -2 -2 over positions 3 to 12, so it is first
// highest after position 5 (the origin) and first lowest after position 11 (the terminus).
TEST(ReplichoresTest, SplitsTheCircleAtTheWalksHighestAndLowestPoints) {
  const std::optional<TReplicationEnds> Ends = EndsOf(">x\nNNCCCAGGGGGA\n");
  ASSERT_TRUE(Ends);
  EXPECT_EQ(*Ends, (TReplicationEnds{5, 11, 12}));

  TFeature Mixed = Cds(1, snPlus);
  Mixed.Parts.push_back(Cds(8, snMinus).Parts[0]);
  const std::vector<TFeature> Features{
      Cds(6, snPlus),           // replichore 1, leading
      Cds(11, snMinus),         // replichore 1, lagging
      Cds(12, snMinus),         // replichore 2, leading
      Cds(2, snMinus),          // replichore 2 past the wrap, leading
      Cds(5, snPlus),           // the origin ends replichore 2: lagging
      Mixed,                    // starts at 1, strand ".": replichore 2, not leading
      Cds(7, snPlus, "gene"),   // not a CDS
      Cds(7 + 12 * 3, snPlus)}; // beyond the end: taken round the circle to 7
  const std::array<TReplichore, 2> Halves = SplitReplichores(*Ends, Features);
  EXPECT_EQ(Halves[0], (TReplichore{1, 6, 11, '+', 3, 2}));
  EXPECT_EQ(Halves[1], (TReplichore{2, 12, 5, '-', 4, 2}));
  EXPECT_EQ(ReplichoreTable(Halves),
            "replichore\tfirst\tlast\tleading_strand\tcds\tcds_on_leading\n"
            "1\t6\t11\t+\t3\t2\n"
            "2\t12\t5\t-\t4\t2\n");
  EXPECT_EQ(ReplichoreTable({}), "replichore\tfirst\tlast\tleading_strand\tcds\tcds_on_leading\n");
}

// Ends at the start point (0) are the place before position 1; ends that meet leave replichore 1
// the whole circle.
TEST(ReplichoresTest, EndsAtTheStartAndWalksWithoutCOrG) {
  EXPECT_EQ(EndsOf(">x\n"), std::nullopt);
  // G A C: C - G runs -1 -1 0, never above 0.
  const std::optional<TReplicationEnds> Ends = EndsOf(">x\nGAC\n");
  ASSERT_TRUE(Ends);
  EXPECT_EQ(*Ends, (TReplicationEnds{0, 1, 3}));
  std::array<TReplichore, 2> Halves = SplitReplichores(*Ends, {Cds(1, snPlus), Cds(2, snPlus)});
  EXPECT_EQ(Halves[0], (TReplichore{1, 1, 1, '+', 1, 1}));
  EXPECT_EQ(Halves[1], (TReplichore{2, 2, 3, '-', 1, 0}));

  const std::optional<TReplicationEnds> Flat = EndsOf(">x\nATTA\n");
  ASSERT_TRUE(Flat);
  EXPECT_EQ(*Flat, (TReplicationEnds{0, 0, 4}));
  Halves = SplitReplichores(*Flat, {Cds(1, snPlus), Cds(4, snMinus)});
  EXPECT_EQ(Halves[0], (TReplichore{1, 1, 4, '+', 2, 1}));
  EXPECT_EQ(Halves[1], (TReplichore{2, 1, 4, '-', 0, 0}));
}

// A linear molecule, and a walk that never turns (ends that meet), have no replichores; a CDS
// across the origin belongs to the replichore holding its start, not position 1.
TEST(ReplichoresTest, NoneOnALinearMoleculeOrAWalkThatNeverTurns) {
  const std::optional<TReplicationEnds> Ends = EndsOf(">x\nNNCCCAGGGGGA\n");
  ASSERT_TRUE(Ends);
  EXPECT_EQ(WhyNoReplichores(*Ends, tpCircular), std::nullopt);
  EXPECT_EQ(WhyNoReplichores(*Ends, tpUnknown), std::nullopt);
  EXPECT_EQ(WhyNoReplichores(*Ends, tpLinear),
            "Its LOCUS line calls the molecule linear, and a linear molecule is not replicated "
            "from one origin round to one terminus.");
  const std::string NeverTurns = "Its walk never turns: C and G never take it up and then down, "
                                 "so it shows no origin or terminus.";
  for (const std::string& Letters : {std::string(100, 'A'), std::string("CCCC")}) {
    const std::optional<TReplicationEnds> Flat = EndsOf(">x\n" + Letters + "\n");
    ASSERT_TRUE(Flat);
    EXPECT_EQ(WhyNoReplichores(*Flat, tpCircular), NeverTurns) << Letters;
  }

  TFeature Across = Cds(10, snPlus);
  Across.Parts.push_back(Cds(1, snPlus).Parts.front());
  Across.AcrossOrigin = true;
  const std::array<TReplichore, 2> Halves = SplitReplichores(*Ends, {Across});
  EXPECT_EQ(Halves[0].Cds, 1u);
  EXPECT_EQ(Halves[1].Cds, 0u);
}

// E. coli K-12 MG1655: origin at 3,923,620 (next to oriC), terminus at 1,550,413; 2,357 of its
// 4,254 CDS (55.4 %) lie on the leading strand.
TEST(ReplichoresTest, EColiLeadingStrandGenes) {
  const std::string Text = UnpackedEColiGenome();
  if (Text.empty()) {
    GTEST_SKIP() << LargeDataAbsent(EColiGenomeFile);
  }
  const TFeatureTable Table = ReadFeatureTable(Text);
  EXPECT_EQ(Table.MalformedLocations, 0u);
  const std::optional<TReplicationEnds> Ends = EndsOf(Text);
  ASSERT_TRUE(Ends);
  EXPECT_EQ(*Ends, (TReplicationEnds{3'923'620, 1'550'413, 4'639'675}));
  const std::array<TReplichore, 2> Halves = SplitReplichores(*Ends, Table.Features);
  EXPECT_EQ(Halves[0], (TReplichore{1, 3'923'621, 1'550'413, '+', 2061, 1117}));
  EXPECT_EQ(Halves[1], (TReplichore{2, 1'550'414, 3'923'620, '-', 2193, 1240}));
  EXPECT_EQ(Halves[0].Cds + Halves[1].Cds, 4254u);
  EXPECT_EQ(Halves[0].CdsOnLeading + Halves[1].CdsOnLeading, 2357u);
}

} // namespace
