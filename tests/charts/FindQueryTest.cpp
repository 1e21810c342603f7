#include "charts/FindQuery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two records joined: chrA at positions 1..100, chrB at 101..250.
const TFindRecords Joined{{101}, {"chrA", "chrB"}, {}};
// One record, named as a chromosome's FASTA header names it (">20").
const TFindRecords Chromosome20{{}, {}, "20"};

TFeature Named(std::string AType, std::uint64_t AFirst, std::uint64_t ALast,
               std::vector<TFeatureQualifier> AQualifiers) {
  TLocationPart Part;
  Part.First = AFirst;
  Part.Last = ALast;
  Part.Strand = snMinus;
  return TFeature{std::move(AType), {Part}, std::move(AQualifiers)};
}

} // namespace

TEST(FindQuery, PositionsBareGroupedAndInARecord) {
  struct TCase {
    const char* Text;
    std::uint64_t Position;
  };
  for (const TCase& Case : std::vector<TCase>{{"17", 17},
                                              {"  250 ", 250},
                                              {"1", 1},
                                              {"chrA:100", 100},
                                              {"chrB:1", 101},
                                              {"CHRB : 150", 250}}) {
    const TFindQuery Query = ParseFindQuery(Case.Text, Joined, 250);
    EXPECT_EQ(Query.Kind, fkPosition) << Case.Text;
    EXPECT_EQ(Query.Position, Case.Position) << Case.Text;
  }
  EXPECT_EQ(ParseFindQuery("3,923,620", {}, 4641652).Position, 3923620u);
  // The one record shown answers to its name, with or without "chr".
  for (const char* Text : {"20:31,000,000", "chr20:31000000", "CHR20 : 31000000"}) {
    EXPECT_EQ(ParseFindQuery(Text, Chromosome20, 64'444'167).Position, 31'000'000u) << Text;
  }
  EXPECT_EQ(ParseFindQuery("", {}, 10).Kind, fkNothing);
  EXPECT_EQ(ParseFindQuery("   ", {}, 10).Kind, fkNothing);
}

TEST(FindQuery, PositionsOutOfRangeOrNamingNoRecordAreRefusedPlainly) {
  struct TCase {
    const char* Text;
    TFindRecords Records;
    const char* Message;
  };
  const std::vector<TCase> Cases{
      {"0", {}, "Position 0 is out of range: the sequence has positions 1 to 250"},
      {"251", {}, "Position 251 is out of range: the sequence has positions 1 to 250"},
      {"99999999999999999999999", {}, "out of range"},
      // A number too large to be a position is quoted as typed, not as a wrapped or capped one.
      {"99999999999999999999",
       {},
       "Position \"99999999999999999999\" is out of range: the sequence has positions 1 to 250"},
      {"18,446,744,073,709,551,615", {}, "Position \"18,446,744,073,709,551,615\" is out of range"},
      {"chrB:99999999999999999999", Joined,
       "Position \"99999999999999999999\" is out of range: chrB has positions 1 to 150"},
      {"chrB:151", Joined, "Position 151 is out of range: chrB has positions 1 to 150"},
      {"chrA:0", Joined, "chrA has positions 1 to 100"},
      {"chrC:5", Joined, "No record shown is named \"chrC\""},
      {"chrC:5", {}, "\"chrC\" names no record: the sequence is one record"},
      {"chr21:5", Chromosome20, "\"chr21\" names no record: the sequence is the record 20"},
      {"20:251", Chromosome20, "Position 251 is out of range: 20 has positions 1 to 250"},
      {"30-20", {}, "The range 30-20 runs backwards"},
      {"20-251", {}, "Position 251 is out of range: the sequence has positions 1 to 250"},
      {"chrB:1-151", Joined, "Position 151 is out of range: chrB has positions 1 to 150"},
  };
  for (const TCase& Case : Cases) {
    try {
      ParseFindQuery(Case.Text, Case.Records, 250);
      ADD_FAILURE() << Case.Text << " was taken";
    } catch (const TFindError& AError) {
      EXPECT_NE(std::string(AError.what()).find(Case.Message), std::string::npos)
          << Case.Text << ": " << AError.what();
    }
  }
}

// FIRST-LAST and FIRST..LAST, bare or in a named record, ask for a stretch of positions.
TEST(FindQuery, Ranges) {
  struct TCase {
    const char* Text;
    const TFindRecords& Records;
    std::uint64_t First;
    std::uint64_t Last;
  };
  for (const TCase& Case : std::vector<TCase>{{"10-20", Joined, 10, 20},
                                              {"1,000 .. 2,000", Joined, 1000, 2000},
                                              {"chrB:1-150", Joined, 101, 250},
                                              {"chrA:7..7", Joined, 7, 7},
                                              {"chr20:3-5", Chromosome20, 3, 5}}) {
    const TFindQuery Query = ParseFindQuery(Case.Text, Case.Records, 5000);
    EXPECT_EQ(Query.Kind, fkRange) << Case.Text;
    EXPECT_EQ(Query.Position, Case.First) << Case.Text;
    EXPECT_EQ(Query.End, Case.Last) << Case.Text;
  }
  // A dash between anything but two numbers is part of a word.
  EXPECT_EQ(ParseFindQuery("yaaA-1", Joined, 5000).Kind, fkWord);
}

// Text that is no position is a word; a word of IUPAC letters may be a motif too.
TEST(FindQuery, WordsAndMotifLetters) {
  struct TCase {
    const char* Text;
    bool MotifLetters;
  };
  for (const TCase& Case : std::vector<TCase>{{"TTATCCACA", true},
                                              {"dnaA", true},
                                              {"ttatccaca", true},
                                              {"thrL", false},
                                              {"b0001", false},
                                              {"1,23", false},
                                              {"12,3456", false},
                                              {",123", false},
                                              {"DNA polymerase", false},
                                              {"x:y", false}}) {
    const TFindQuery Query = ParseFindQuery(Case.Text, Joined, 250);
    EXPECT_EQ(Query.Kind, fkWord) << Case.Text;
    EXPECT_EQ(Query.Word, Case.Text);
    EXPECT_EQ(Query.MotifLetters, Case.MotifLetters) << Case.Text;
  }
}

// Gene names and locus tags equal to the word come first, then the features where it stands as
// a whole word in the type or any qualifier's value, then those holding it anywhere, in any
// case, each in the table's order; never the source feature, nor the protein's letters.
TEST(FindQuery, FeatureSearchFindsNamesTagsAndProductWords) {
  const std::vector<TFeature> Features{
      Named("source", 1, 500, {{"organism", "dnaA"}}),
      Named("CDS", 10, 90, {{"gene", "dnaAX"}, {"product", "a protein"}}),
      Named("CDS", 100, 190, {{"gene", "rep"}, {"locus_tag", "DNAA"}}),
      Named("gene", 200, 290, {{"gene", "dnaA"}}),
      Named("CDS", 300, 390, {{"locus_tag", "b0003"}, {"product", "DnaA-like Protein"}}),
  };
  const TFeatureSearch Search(Features);
  EXPECT_EQ(Search.Find("dnaa"), (std::vector<std::size_t>{2, 3, 4, 1}));
  EXPECT_EQ(Search.Find("PROTEIN"), (std::vector<std::size_t>{1, 4}));
  EXPECT_EQ(Search.Find("b000"), (std::vector<std::size_t>{4}));
  EXPECT_TRUE(Search.Find("").empty());
  EXPECT_TRUE(Search.Find("zzz").empty());
  EXPECT_EQ(FeatureWhere(Features[4]), "300..390 (-)");

  // The origin and dif by their notes and types, before products that merely hold the letters.
  const std::vector<TFeature> Genome{
      Named("CDS", 10, 90, {{"locus_tag", "b0001"}, {"product", "modifies the dif-less ends"}}),
      Named("rep_origin", 100, 190, {{"locus_tag", "b4489"}, {"note", "oriC"}}),
      Named("CDS", 200, 290, {{"product", "diffusion facilitator"}, {"translation", "MORIC"}}),
      Named("misc_feature", 300, 390, {{"note", "dif site; XerCD recombination"}}),
  };
  const TFeatureSearch GenomeSearch(Genome);
  EXPECT_EQ(GenomeSearch.Find("oriC"), (std::vector<std::size_t>{1}));
  EXPECT_EQ(GenomeSearch.Find("dif"), (std::vector<std::size_t>{0, 3, 2}));
  EXPECT_EQ(GenomeSearch.Find("rep_origin"), (std::vector<std::size_t>{1}));
  EXPECT_EQ(GenomeSearch.Find("xercd"), (std::vector<std::size_t>{3}));
}
