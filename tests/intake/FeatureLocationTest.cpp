#include "intake/FeatureLocation.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// The parts as text: <First..>Last or First^Last, then the strand, joined by ",".
std::string ShownParts(const std::vector<TLocationPart>& AParts) {
  std::string Text;
  for (const TLocationPart& Part : AParts) {
    Text += Text.empty() ? "" : ",";
    Text += (Part.FuzzyFirst ? "<" : "") + std::to_string(Part.First) + (Part.Site ? "^" : "..") +
            (Part.FuzzyLast ? ">" : "") + std::to_string(Part.Last) +
            (Part.Strand == snPlus ? "+" : "-");
  }
  return Text;
}

// The parts of a location read alone, "malformed" when it is.
std::string Shown(std::string_view ALocation) {
  const std::optional<std::vector<TLocationPart>> Parts = ParseFeatureLocation(ALocation);
  return Parts ? ShownParts(*Parts) : "malformed";
}

struct TLocationCase {
  std::string Location;
  std::string Parts; // as Shown gives them
  friend void PrintTo(const TLocationCase& ACase, std::ostream* AOut) {
    *AOut << '"' << ACase.Location << '"';
  }
};

class FeatureLocationTest : public testing::TestWithParam<TLocationCase> {};

std::string CaseName(const testing::TestParamInfo<TLocationCase>& AInfo) {
  return "Case" + std::to_string(AInfo.index);
}

TEST_P(FeatureLocationTest, ReadsTheParts) {
  EXPECT_EQ(Shown(GetParam().Location), GetParam().Parts);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FeatureLocationTest,
    testing::Values(
        // Letters, ranges and their fuzzy ends.
        TLocationCase{"467", "467..467+"}, TLocationCase{"340..565", "340..565+"},
        TLocationCase{"<345..500", "<345..500+"}, TLocationCase{"<1..>200", "<1..>200+"},
        TLocationCase{"1..>888", "1..>888+"}, TLocationCase{"<5", "<5..5+"},
        TLocationCase{">5", "5..>5+"}, TLocationCase{"102.110", "<102..>110+"},
        TLocationCase{"(102.110)", "<102..>110+"}, TLocationCase{"(23.45)..600", "<23..600+"},
        TLocationCase{"1..(120.130)", "1..>130+"},
        TLocationCase{"(122.133)..(204.221)", "<122..>221+"}, TLocationCase{"  7..9\t", "7..9+"},
        TLocationCase{"0012..0013", "12..13+"},
        TLocationCase{"999999999999999999", "999999999999999999..999999999999999999+"},
        // Sites between two adjacent letters.
        TLocationCase{"123^124", "123^124+"}, TLocationCase{"complement(5^6)", "5^6-"},
        // Operators, nested: complement reverses the order and flips the strand.
        TLocationCase{"complement(34..126)", "34..126-"},
        TLocationCase{"join(12..78,134..202)", "12..78+,134..202+"},
        TLocationCase{"order(1..5,10,3^4)", "1..5+,10..10+,3^4+"},
        TLocationCase{"complement(join(2691..4571,4918..5163))", "4918..5163-,2691..4571-"},
        TLocationCase{"join(complement(4918..5163),complement(2691..4571))",
                      "4918..5163-,2691..4571-"},
        TLocationCase{"complement(join(1..5,complement(8..9)))", "8..9+,1..5-"},
        TLocationCase{"join(complement(69611..69724),139856..140087,140625..140650)",
                      "69611..69724-,139856..140087+,140625..140650+"},
        TLocationCase{"join(1..2,join(3..4,order(5..6)),7)", "1..2+,3..4+,5..6+,7..7+"},
        TLocationCase{"complement(complement(1..2))", "1..2+"},
        // Parts on other entries are left out; a location of nothing else gives no parts.
        TLocationCase{"join(X03488.1:49..196,500..600)", "500..600+"},
        TLocationCase{"J00194.1:100..202", ""},
        TLocationCase{"complement(join(1..5,AB000001.2:complement(1..3)))", "1..5-"},
        TLocationCase{"join(AL121804:1..100,AL121804.2:<5..>9)", ""},
        // One of several positions: the outermost, a bound.
        TLocationCase{"one-of(1888,1901)..2200", "<1888..2200+"},
        TLocationCase{"100..one-of(160,150)", "100..>160+"},
        TLocationCase{"one-of(5,3,9)", "<3..>9+"}, TLocationCase{"one-of(1,2)..5", "<1..5+"},
        TLocationCase{"complement(one-of(7,8)..20)", "<7..20-"}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Malformed, FeatureLocationTest,
    testing::Values(
        TLocationCase{"", "malformed"}, TLocationCase{"   ", "malformed"},
        TLocationCase{"0", "malformed"}, TLocationCase{"0..5", "malformed"},
        TLocationCase{"5..1", "malformed"}, TLocationCase{"123^125", "malformed"},
        TLocationCase{"124^123", "malformed"}, TLocationCase{"<5^6", "malformed"},
        TLocationCase{"1..", "malformed"}, TLocationCase{"..5", "malformed"},
        TLocationCase{"1...5", "malformed"}, TLocationCase{"1..2..3", "malformed"},
        TLocationCase{">1..5", "malformed"}, TLocationCase{"1..<5", "malformed"},
        TLocationCase{"(5.3)..10", "malformed"}, TLocationCase{"(5..7)", "malformed"},
        TLocationCase{"1 ..5", "malformed"}, TLocationCase{"1..5x", "malformed"},
        TLocationCase{"1234567890123456789", "malformed"}, TLocationCase{"-5", "malformed"},
        TLocationCase{"join()", "malformed"}, TLocationCase{"join(1..5,)", "malformed"},
        TLocationCase{"join(1..5", "malformed"}, TLocationCase{"join(1..5))", "malformed"},
        TLocationCase{"join 1..5", "malformed"},
        TLocationCase{"complement(1..5,6..7)", "malformed"},
        TLocationCase{"bond(1,5)", "malformed"}, TLocationCase{"gap(10)", "malformed"},
        TLocationCase{"one-of()..5", "malformed"}, TLocationCase{"one-of(1,2..5", "malformed"},
        TLocationCase{"one-of(0,2)..5", "malformed"}, TLocationCase{"one-of(6,9)..5", "malformed"},
        TLocationCase{"one-of(1,2)^3", "malformed"}, TLocationCase{"Join(1..5)", "malformed"},
        TLocationCase{"X03488.1:", "malformed"}, TLocationCase{":1..5", "malformed"},
        TLocationCase{"join(1..5,X03488.1:bad)", "malformed"}),
    CaseName);

// Read on an entry of known length and shape: a range or a site across the origin of a circular
// entry (a range so written is read as the join of its two stretches, and noted); parts past the
// end of any entry.
TEST(FeatureLocationEntryTest, ReadsAcrossTheOriginAndRefusesPartsPastTheEnd) {
  const TEntryShape Circular{1000, true};
  const TEntryShape Linear{1000, false};
  struct TCase {
    std::string Location;
    TEntryShape Entry;
    std::string Parts; // as ShownParts, or the fault
    bool OriginRange = false;
  };
  const std::vector<TCase> Cases{
      {"join(900..1000,1..60)", Circular, "900..1000+,1..60+"},
      {"join(900..1000,1..60)", Linear, "900..1000+,1..60+"},
      {"3922..2", TEntryShape{4000, true}, "3922..4000+,1..2+", true},
      {"complement(990..20)", Circular, "1..20-,990..1000-", true},
      {"<990..>20", Circular, "<990..1000+,1..>20+", true},
      {"1000..1000", Circular, "1000..1000+"},
      {"1000^1", Circular, "1000^1+"},
      {"complement(1000^1)", Circular, "1000^1-"},
      {"1000^1", Linear, "malformed"},
      {"999^1", Circular, "malformed"},
      {"990..20", Linear, "malformed"},
      {"990..20", TEntryShape{}, "malformed"},
      {"2000..3000", Circular, "past the end"},
      {"join(1..10,995..1001)", Linear, "past the end"},
      {"1..2147483648", Linear, "past the end"},
      {"1500..20", Circular, "past the end"},
      {"1..1000", Linear, "1..1000+"},
      {"2000..3000", TEntryShape{}, "2000..3000+"},
      {"bad", Circular, "malformed"},
  };
  for (const TCase& Case : Cases) {
    const TPlacedLocation Placed = ReadLocationOnEntry(Case.Location, Case.Entry);
    const std::string Parts = Placed.Fault == lfMalformed ? "malformed"
                              : Placed.Fault == lfPastEnd ? "past the end"
                                                          : ShownParts(Placed.Parts);
    EXPECT_EQ(Parts, Case.Parts) << Case.Location;
    EXPECT_EQ(Placed.OriginRange, Case.OriginRange) << Case.Location;
  }
}

// Nesting is bounded, so no location can exhaust the stack; below the bound it is read.
TEST(FeatureLocationDepthTest, DeepNestingIsMalformedNotACrash) {
  const auto Nested = [](std::size_t ADepth) {
    std::string Text;
    for (std::size_t I = 0; I < ADepth; ++I) {
      Text += "join(";
    }
    return Text + "1..2" + std::string(ADepth, ')');
  };
  EXPECT_EQ(Shown(Nested(200)), "1..2+");
  EXPECT_EQ(Shown(Nested(100000)), "malformed");
}

} // namespace
