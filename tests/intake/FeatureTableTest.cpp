#include "intake/FeatureTable.h"

#include "intake/LocusLine.h"
#include "intake/SourceRecord.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string RealFile(const char* AName) {
  std::ifstream In(std::filesystem::path(RALVANE_REAL_DATA_DIR) / AName, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), {});
}

TFeatureQualifier Q(std::string AName, std::optional<std::string> AValue) {
  return TFeatureQualifier{std::move(AName), std::move(AValue)};
}

const std::string Header = "type\tstart\tend\tstrand\tparts\tgene\tlocus_tag\tproduct\tnote\n";

TLocationPart Range(std::uint64_t AFirst, std::uint64_t ALast, TStrand AStrand = snPlus) {
  TLocationPart Part;
  Part.First = AFirst;
  Part.Last = ALast;
  Part.Strand = AStrand;
  return Part;
}

// A record that shows each rule once: quotes, doubled quotes, continuation lines (also inside
// quotes, where a line may start with "/"), qualifiers without a value, a location over two
// lines, a malformed location and one on another entry.
constexpr std::string_view RulesRecord =
    "LOCUS       TEST                      30 bp    DNA     linear   SYN 01-JAN-2000\n"
    "DEFINITION  A feature table of odd cases.\n"
    "FEATURES             Location/Qualifiers\n"
    "     source          1..30\n"
    "                     /organism=\"Test \"\"quoted\"\" organism\"\n"
    "     gene            complement(<1..>20)\n"
    "                     /gene=\"abcD\"\n"
    "                     /note=\"a note that runs   \n"
    "                     on over\n"
    "                     three lines\"\n"
    "                     /pseudo\n"
    "                     /codon_start=1\n"
    "                     /note=\"/slash at a line start inside\n"
    "                     /quotes goes on, \"\"\n"
    "                     \"\" as well\"\n"
    "                     /empty=\"\"\n"
    "                     /bare=\n"
    "                     /transl_except=(pos:complement(4..6),\n"
    "                     aa:Sec)\n"
    "     CDS             join(1..5,\n"
    "                     10..12)\n"
    "                     /product=\"one\ttab\"\n"
    "                     /product=\"two\"\n"
    "     misc_feature    bad..location\n"
    "                     /note=\"left out\"\n"
    "     misc_feature    Z99999.1:1..5\n"
    "\n"
    "     repeat_region   25\n"
    "                     /note=\"never closed\n"
    "                     /rpt_type=other\n"
    "ORIGIN\n"
    "        1 acgtacgtac gtacgtacgt acgtacgtac\n"
    "//\n";

TEST(FeatureTableTest, ReadsKeysLocationsAndQualifiers) {
  const TFeatureTable Table = ReadFeatureTable(RulesRecord);
  EXPECT_EQ(Table.MalformedLocations, 1u);
  EXPECT_FALSE(Table.CutOff);
  ASSERT_EQ(Table.Features.size(), 4u);

  const TFeature& Source = Table.Features[0];
  EXPECT_EQ(Source.Type, "source");
  EXPECT_EQ(Source.Parts, std::vector{Range(1, 30)});
  EXPECT_EQ(Source.Qualifiers, std::vector{Q("organism", "Test \"quoted\" organism")});

  const TFeature& Gene = Table.Features[1];
  TLocationPart Fuzzy = Range(1, 20, snMinus);
  Fuzzy.FuzzyFirst = Fuzzy.FuzzyLast = true;
  EXPECT_EQ(Gene.Parts, std::vector{Fuzzy});
  EXPECT_EQ(Gene.Qualifiers,
            (std::vector{Q("gene", "abcD"), Q("note", "a note that runs on over three lines"),
                         Q("pseudo", std::nullopt), Q("codon_start", "1"),
                         Q("note", "/slash at a line start inside /quotes goes on, \" \" as well"),
                         Q("empty", ""), Q("bare", ""),
                         Q("transl_except", "(pos:complement(4..6), aa:Sec)")}));
  EXPECT_EQ(Gene.FirstValue("note"), "a note that runs on over three lines");
  EXPECT_EQ(Gene.FirstValue("pseudo"), std::nullopt);
  EXPECT_EQ(Gene.FirstValue("product"), std::nullopt);
  EXPECT_EQ(Gene.StrandSign(), '-');

  const TFeature& Cds = Table.Features[2];
  EXPECT_EQ(Cds.Parts, (std::vector{Range(1, 5), Range(10, 12)}));
  EXPECT_EQ(Cds.FirstValue("product"), "one\ttab");
  EXPECT_EQ(Cds.Start(), 1u);
  EXPECT_EQ(Cds.End(), 12u);

  // A quote that never closes takes the lines up to the next feature or the table's end.
  const TFeature& Repeat = Table.Features[3];
  EXPECT_EQ(Repeat.Parts, std::vector{Range(25, 25)});
  EXPECT_EQ(Repeat.Qualifiers, std::vector{Q("note", "never closed /rpt_type=other")});
}

// The table as --features writes it: no source, parts sorted, tabs in values as blanks, the
// strand "." for parts on both.
TEST(FeatureTableTest, ListsTheFeaturesAsATable) {
  EXPECT_EQ(FeatureListTable(ReadFeatureTable(RulesRecord).Features),
            "type\tstart\tend\tstrand\tparts\tgene\tlocus_tag\tproduct\tnote\n"
            "gene\t1\t20\t-\t1..20\tabcD\t\t\ta note that runs on over three lines\n"
            "CDS\t1\t12\t+\t1..5,10..12\t\t\tone tab\t\n"
            "repeat_region\t25\t25\t+\t25..25\t\t\t\tnever closed /rpt_type=other\n");
  const TFeatureTable Odd =
      ReadFeatureTable("LOCUS x\nFEATURES\n     a               complement(join(9..10,1..2,5^6))\n"
                       "     mixed           join(complement(3..4),1..2)\n//\n");
  EXPECT_EQ(FeatureListTable(Odd.Features),
            "type\tstart\tend\tstrand\tparts\tgene\tlocus_tag\tproduct\tnote\n"
            "a\t1\t10\t-\t1..2,5^6,9..10\t\t\t\t\n"
            "mixed\t1\t4\t.\t1..2,3..4\t\t\t\t\n");
}

// Whatever the file, the features come from the record whose sequence is read.
TEST(FeatureTableTest, ReadsTheRecordWhoseSequenceIsShown) {
  const std::string_view Table = "FEATURES             Location/Qualifiers\n";
  // The usual reading takes the sequence after the first ORIGIN, here in the second record.
  const std::string NoOriginFirst = "LOCUS a\n" + std::string(Table) +
                                    "     gene            1..2\n//\nLOCUS b\n" +
                                    std::string(Table) + "     CDS             3..4\nORIGIN\n//\n";
  const TFeatureTable Second = ReadFeatureTable(NoOriginFirst);
  ASSERT_EQ(Second.Features.size(), 1u);
  EXPECT_EQ(Second.Features[0].Type, "CDS");
  // Without any ORIGIN, the first record's.
  const TFeatureTable First =
      ReadFeatureTable("LOCUS a\n" + std::string(Table) + "     gene            1..2\n//\n" +
                       "LOCUS b\n" + std::string(Table) + "     CDS             3..4\n//\n");
  ASSERT_EQ(First.Features.size(), 1u);
  EXPECT_EQ(First.Features[0].Type, "gene");

  // A file of several records read whole gives its first record's, the same as that record
  // alone; a record chosen gives its own.
  const std::string Cor = RealFile("cor6_6.gb");
  const std::vector<TSourceRecord> Records = ListRecords(Cor);
  ASSERT_EQ(Records.size(), 6u);
  EXPECT_EQ(ReadFeatureTable(Cor), ReadFeatureTable(RecordText(Cor, Records[0])));
  const TFeatureTable Third = ReadFeatureTable(RecordText(Cor, Records[2]));
  ASSERT_EQ(Third.Features.size(), 6u);
  EXPECT_EQ(Third.Features[1].FirstValue("gene"), "kin1");

  // The same record with LF and with CR-only line ends.
  const TFeatureTable Plasmid = ReadFeatureTable(RealFile("NC_005816.gb"));
  EXPECT_EQ(Plasmid.Features.size(), 41u);
  EXPECT_EQ(ReadFeatureTable(RealFile("NC_005816.cr.gb")), Plasmid);
}

// The LOCUS line of the record read: its length, whether it is a protein, its shape.
TEST(FeatureTableTest, ReadsTheLocusLineOfTheRecordShown) {
  EXPECT_EQ(ReadLocusLine("LOCUS       NC_000913            4641652 bp    DNA     circular CON "
                          "09-MAR-2022"),
            (TLocus{4641652, false, tpCircular}));
  EXPECT_EQ(ReadLocusLine("LOCUS       P12345                   120 aa            linear   BCT"),
            (TLocus{120, true, tpLinear}));
  EXPECT_EQ(ReadLocusLine("LOCUS       circular"), TLocus{});
  EXPECT_EQ(ReadLocusLine("LOCUS x"), TLocus{});
  EXPECT_EQ(ShownLocus("LOCUS a 10 bp DNA linear\n//\nLOCUS b 20 aa linear\nORIGIN\n"),
            (TLocus{20, true, tpLinear}));
  EXPECT_EQ(ShownLocus("LOCUS a 10 bp DNA circular\n//\nLOCUS b 20 aa linear\n//\n"),
            (TLocus{10, false, tpCircular}));
  EXPECT_EQ(ShownLocus(">x 10 bp circular\nACGT\n"), TLocus{});
}

// A circular record: a feature across the origin keeps its real start and end, a range written
// across it is read as a join (and noted), a site between its last and first letters is read;
// parts past its end leave their feature out, counted apart from malformed ones. On a linear
// record the same locations cross nothing.
TEST(FeatureTableTest, FeaturesAcrossTheOriginAndPastTheEnd) {
  const std::string Features = "FEATURES             Location/Qualifiers\n"
                               "     CDS             join(900..1000,1..60)\n"
                               "                     /gene=\"oriX\"\n"
                               "     CDS             complement(join(950..1000,1..10))\n"
                               "     misc_feature    2000..3000\n"
                               "     misc_feature    1..2147483648\n"
                               "     rep_origin      1000^1\n"
                               "     CDS             990..20\n"
                               "     CDS             one-of(888,901)..950\n"
                               "     CDS             join(100..200,300..400)\n"
                               "ORIGIN\n//\n";
  struct TCase {
    std::string Locus;
    std::array<std::uint64_t, 3> Counts; // malformed, past the end, written across the origin
    std::string List;
    std::vector<bool> Across;
  };
  const std::vector<TCase> Cases{
      {"LOCUS       CIRC                    1000 bp    DNA     circular BCT 01-JAN-2000\n",
       {0, 2, 1},
       "CDS\t900\t60\t+\t1..60,900..1000\toriX\t\t\t\n"
       "CDS\t950\t10\t-\t1..10,950..1000\t\t\t\t\n"
       "rep_origin\t1000\t1\t+\t1000^1\t\t\t\t\n"
       "CDS\t990\t20\t+\t1..20,990..1000\t\t\t\t\n"
       "CDS\t888\t950\t+\t888..950\t\t\t\t\n"
       "CDS\t100\t400\t+\t100..200,300..400\t\t\t\t\n",
       {true, true, true, true, false, false}},
      {"LOCUS       LIN                     1000 bp    DNA     linear   BCT 01-JAN-2000\n",
       {2, 2, 0},
       "CDS\t1\t1000\t+\t1..60,900..1000\toriX\t\t\t\n"
       "CDS\t1\t1000\t-\t1..10,950..1000\t\t\t\t\n"
       "CDS\t888\t950\t+\t888..950\t\t\t\t\n"
       "CDS\t100\t400\t+\t100..200,300..400\t\t\t\t\n",
       {false, false, false, false}},
  };
  for (const TCase& Case : Cases) {
    const TFeatureTable Table = ReadFeatureTable(Case.Locus + Features);
    EXPECT_EQ(Table.Locus, ReadLocusLine(Case.Locus));
    EXPECT_EQ((std::array{Table.MalformedLocations, Table.PastEnd, Table.OriginRanges}),
              Case.Counts)
        << Case.Locus;
    EXPECT_EQ(FeatureListTable(Table.Features), Header + Case.List);
    std::vector<bool> Across;
    for (const TFeature& Feature : Table.Features) {
      Across.push_back(Feature.AcrossOrigin);
    }
    EXPECT_EQ(Across, Case.Across) << Case.Locus;
  }
}

// A protein record's letters are walked like any text, and its features lie on no strand.
TEST(FeatureTableTest, ProteinRecordsHaveNoStrands) {
  const std::string Protein =
      "LOCUS       PROT                     120 aa            linear   BCT 01-JAN-2000\n"
      "FEATURES             Location/Qualifiers\n"
      "     Protein         1..120\n"
      "     Region          10..50\n"
      "                     /region_name=\"Kinase\"\n"
      "ORIGIN\n"
      "        1 mktaycgatg\n//\n";
  const TFeatureTable Table = ReadFeatureTable(Protein);
  EXPECT_TRUE(Table.Locus.Protein);
  EXPECT_TRUE(ShownLocus(Protein).Protein);
  EXPECT_EQ(FeatureListTable(Table.Features), Header + "Protein\t1\t120\t.\t1..120\t\t\t\t\n"
                                                       "Region\t10\t50\t.\t10..50\t\t\t\t\n");
}

// A control byte is found wherever it stands in a long value, at every place in its eight-byte
// word and in the tail; tabs, UTF-8 and bytes just above and below the controls are not controls.
TEST(FeatureTableTest, ControlBytesAreFoundAnywhereInALongValue) {
  const auto Count = [](const std::string& AValue) {
    return ReadFeatureTable("LOCUS x\nFEATURES\n     CDS             1..2\n"
                            "                     /translation=\"" +
                            AValue + "\"\n")
        .ControlValues;
  };
  const std::string Clean = std::string(37, 'M') + "\t\xc3\xa9 ~\x80\xff" + std::string(21, 'K');
  EXPECT_EQ(Count(Clean), 0u);
  for (const char Control : {'\x00', '\x01', '\x1f', '\x7f'}) {
    for (std::size_t At = 0; At < Clean.size(); ++At) {
      std::string Value = Clean;
      Value[At] = Control;
      EXPECT_EQ(Count(Value), 1u) << "byte " << int(Control) << " at " << At;
    }
  }
}

// A line in column 1 that is no record keyword is skipped and counted, and the table read on; a
// lone CR inside a value stays in it; no control byte reaches the list, each written escaped.
TEST(FeatureTableTest, StrayLinesAndControlBytesLoseNoFeature) {
  using namespace std::string_literals;
  const std::string Record = "LOCUS       X                        100 bp    DNA     linear\n"
                             "FEATURES             Location/Qualifiers\n"
                             "     gene            1..10\n"
                             "                     /gene=\"one\rtwo\"\n"
                             "                     /note=\"three\rfour\"\n"
                             "a stray line in column 1\n"
                             "     CDS             20..30\n"
                             "                     /product=\"nul\0here \x7f\"\n"
                             "                     /gene=\"g\x01\"\n"
                             "     tRNA            40..50\n"
                             "                     /product=\"tRNA-Ala \\x00 \xc3\xa9\"\n"
                             "BASE COUNT       25 a     25 c     25 g     25 t\n"
                             "ORIGIN\n//\n"s;
  const TFeatureTable Table = ReadFeatureTable(Record);
  EXPECT_EQ(Table.MalformedLines, 1u);
  EXPECT_EQ(Table.ControlValues, 4u);
  ASSERT_EQ(Table.Features.size(), 3u);
  EXPECT_EQ(Table.Features[0].FirstValue("note"), "three\rfour");
  EXPECT_EQ(Table.Features[1].FirstValue("product"), "nul\0here \x7f"s);
  EXPECT_EQ(FeatureListTable(Table.Features),
            Header + "gene\t1\t10\t+\t1..10\tone\\rtwo\t\t\tthree\\rfour\n"
                     "CDS\t20\t30\t+\t20..30\tg\\x01\t\tnul\\x00here \\x7f\t\n"
                     "tRNA\t40\t50\t+\t40..50\t\t\ttRNA-Ala \\x00 \xc3\xa9\t\n");
  // A keyword in column 1 still ends the table, and a file of CR line ends keeps them as such.
  const TFeatureTable Ended = ReadFeatureTable(
      "LOCUS x\nFEATURES\n     gene            1..2\nCONTIG      join(A:1..2)\n     CDS   3..4\n");
  EXPECT_EQ(Ended.Features.size(), 1u);
  EXPECT_EQ(Ended.MalformedLines, 0u);
  // A line starting with LOCUS starts a record, as the rest of the program reads it, after a
  // lone CR too.
  const TFeatureTable AfterCr =
      ReadFeatureTable("LOCUS a 10 bp DNA linear\nFEATURES\n     gene            1..2\n"
                       "                     /note=\"x\rLOCUS b 20 bp DNA circular\nFEATURES\n"
                       "     CDS             3..4\nORIGIN\n");
  EXPECT_EQ(AfterCr.Locus, (TLocus{20, false, tpCircular}));
  ASSERT_EQ(AfterCr.Features.size(), 1u);
  EXPECT_EQ(AfterCr.Features[0].Type, "CDS");
  const TFeatureTable Next = ReadFeatureTable(
      "LOCUS x\nFEATURES\n     gene            1..2\nLOCUSX\n     CDS             3..4\n");
  EXPECT_EQ(Next.Features.size(), 1u);
  EXPECT_EQ(Next.MalformedLines, 0u);
  const TFeatureTable Mac =
      ReadFeatureTable("LOCUS x\rFEATURES\r     gene            1..2\r"
                       "                     /gene=\"g\"\r     CDS             3..4\rORIGIN\r");
  ASSERT_EQ(Mac.Features.size(), 2u);
  EXPECT_EQ(Mac.Features[0].FirstValue("gene"), "g");
  EXPECT_EQ(Mac.ControlValues, 0u);
}

// Other formats have no features; a file cut off inside the table gives what was read.
TEST(FeatureTableTest, OtherFormatsAndCutOffTables) {
  EXPECT_EQ(ReadFeatureTable(RealFile("NC_005816.fna")), TFeatureTable());
  EXPECT_EQ(ReadFeatureTable("title\nFEATURES\n     gene            1..2\n"), TFeatureTable());
  EXPECT_EQ(ReadFeatureTable(""), TFeatureTable());
  EXPECT_EQ(ReadFeatureTable("LOCUS x\nORIGIN\n 1 acgt\n//\n"), TFeatureTable());

  const TFeatureTable Real = ReadFeatureTable(RealFile("no_origin_no_end.gb"));
  EXPECT_TRUE(Real.CutOff);
  ASSERT_EQ(Real.Features.size(), 1u);
  EXPECT_EQ(Real.Features[0].FirstValue("db_xref"), "taxon:33903");

  // Cut inside a location, the last feature is malformed; inside a value, it is kept.
  const std::string Start = "LOCUS x\nFEATURES\n     gene            1..2\n";
  TFeatureTable Cut = ReadFeatureTable(Start + "     CDS             join(1..2,");
  EXPECT_TRUE(Cut.CutOff);
  EXPECT_EQ(Cut.Features.size(), 1u);
  EXPECT_EQ(Cut.MalformedLocations, 1u);
  Cut = ReadFeatureTable(Start + "     CDS             3..4\n                     /note=\"cut");
  EXPECT_TRUE(Cut.CutOff);
  ASSERT_EQ(Cut.Features.size(), 2u);
  EXPECT_EQ(Cut.Features[1].FirstValue("note"), "cut");
  // A table ended by the record's end is not cut off.
  EXPECT_FALSE(ReadFeatureTable(Start + "//").CutOff);
}

} // namespace
