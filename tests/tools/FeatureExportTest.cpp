// ralvane-export --features and --replichores, run in the process through RunChartExport.

#include "tools/ChartExport.h"

#include "tests/support/LargeData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The folder comes from a macro that the build has to define; without it this file does not
// compile.
const fs::path RealDir = RALVANE_REAL_DATA_DIR;
// Nine columns, so each expected row holds eight tabs. An empty field still keeps its tab, which
// is why rows below end in runs of tabs.
const std::string FeatureHeader =
    "type\tstart\tend\tstrand\tparts\tgene\tlocus_tag\tproduct\tnote\n";
const std::string ReplichoreHeader =
    "replichore\tfirst\tlast\tleading_strand\tcds\tcds_on_leading\n";

// Everything one export gives back, so that a test can compare status, table and messages
// separately.
struct TRun {
  // Starts at a value that no test expects, so a status left unset cannot pass for success.
  int Status = -1;
  std::string Out;
  std::string Err;
};

// Runs one export with fresh streams, so the text of two calls in one test never mixes. Nothing is
// asserted here; each test checks the parts it cares about.
TRun Export(const std::vector<std::string>& AArgs) {
  // These views point into the strings of AArgs and copy nothing, so AArgs has to outlive the call
  // below. A braced list at the call site does, as it lives until the end of the full expression.
  const std::vector<std::string_view> Args(AArgs.begin(), AArgs.end());
  std::ostringstream Out;
  std::ostringstream Err;
  TRun Result;
  Result.Status = RunChartExport(Args, Out, Err);
  Result.Out = Out.str();
  Result.Err = Err.str();
  return Result;
}

// A file in a folder of the test's own, removed afterwards.
class FeatureExportTest : public testing::Test {
protected:
  void SetUp() override {
    // The process id and the test name together keep tests apart that run at the same time in
    // several processes, even when they write files of the same name, such as circle.gb.
    FDir =
        fs::temp_directory_path() / ("ralvane-feature-export-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder that already exists is no error here.
    fs::create_directories(FDir);
  }
  void TearDown() override { fs::remove_all(FDir); }

  // Writes the bytes and returns the path as a string, used both as an argument and inside the
  // expected messages, which quote the path as it was given. A second call with the same name
  // replaces the content.
  std::string File(const std::string& AName, const std::string& ABytes) {
    const fs::path Path = FDir / AName;
    // The stream is a temporary, closed at the end of this statement, so the bytes are written out
    // before the path is handed to an export. Binary mode keeps control bytes and line ends as the
    // test spells them.
    std::ofstream(Path, std::ios::binary) << ABytes;
    return Path.string();
  }

  fs::path FDir;
};

// Reads the whole file unchanged, so comparisons are byte for byte. A file that cannot be opened
// gives an empty string, which differs from any expected table.
std::string ReadBytes(const fs::path& APath) {
  std::ifstream In(APath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), {});
}

// Checked against the file by hand: the third record of cor6_6.gb, and the first one, which
// the whole file gives.
TEST_F(FeatureExportTest, WritesTheFeaturesOfTheRecordRead) {
  const std::string Cor = (RealDir / "cor6_6.gb").string();
  TRun Result = Export({"--features", "--record", "3", Cor});
  EXPECT_EQ(Result.Status, 0);
  EXPECT_EQ(Result.Err, "");
  EXPECT_EQ(Result.Out, FeatureHeader + "gene\t34\t300\t+\t34..300\tkin1\t\t\t\n"
                                        "CDS\t34\t231\t+\t34..231\tkin1\t\t\t\n"
                                        "polyA_signal\t241\t247\t+\t241..247\tkin1\t\t\tputative\n"
                                        "polyA_signal\t294\t300\t+\t294..300\tkin1\t\t\tputative\n"
                                        "polyA_site\t441\t441\t+\t441..441\tkin1\t\t\t\n");
  const std::string First = FeatureHeader +
                            "gene\t50\t250\t+\t50..250\tcor6.6\t\t\t\n"
                            "CDS\t50\t250\t+\t50..250\tcor6.6\t\t\tcold regulated\n";
  EXPECT_EQ(Export({"--features", Cor}).Out, First);
  // To a file, and to standard output for "-".
  const std::string Output = (FDir / "features.tsv").string();
  // Here the option follows the two paths: options may stand after the positional arguments, of
  // which the first is the input and the second the output.
  Result = Export({Cor, Output, "--features"});
  EXPECT_EQ(Result.Status, 0);
  // With a named output file the table goes there alone, and standard output stays empty.
  EXPECT_EQ(Result.Out, "");
  EXPECT_EQ(ReadBytes(Output), First);
  EXPECT_EQ(Export({"--features", Cor, "-"}).Out, First);
}

// The odd locations of a real plasmid record: fuzzy ends, order(...), sites and complements.
TEST_F(FeatureExportTest, OddLocationsOfARealRecord) {
  const TRun Result = Export({"--features", (RealDir / "NC_005816.gb").string()});
  EXPECT_EQ(Result.Status, 0);
  EXPECT_EQ(Result.Err, "");
  // Only the start of the text is compared, and the last row is left open because its note runs
  // on.
  EXPECT_TRUE(Result.Out.starts_with(FeatureHeader +
                                     "repeat_region\t1\t1954\t+\t1..1954\t\t\t\t\n"
                                     "gene\t87\t1109\t+\t87..1109\t\tYP_pPCP01\t\t\n"
                                     "CDS\t87\t1109\t+\t87..1109\t\tYP_pPCP01\t"
                                     "putative transposase\tsimilar to "));
  // Rows that end in a newline are checked to their end, the others only as far as they are
  // spelled out. In 1436..1459,1619..1621 the start and end columns take the outer bounds, 1436
  // and 1621. A site between two letters, 5933^5934, gives both neighbours as start and end.
  for (const std::string Row : {
           "misc_feature\t111\t209\t+\t111..209\t\tYP_pPCP01\t\tHelix-turn-helix",
           "misc_feature\t1367\t1669\t+\t1367..1669\t\tYP_pPCP02\t\tThe AAA+",
           "misc_feature\t1436\t1621\t+\t1436..1459,1619..1621\t\tYP_pPCP02\t\tATP binding site "
           "[chemical binding]; other site\n",
           "gene\t2925\t3119\t+\t2925..3119\trop\tYP_pPCP03\t\t\n",
           "gene\t4815\t5888\t-\t4815..5888\tpst\tYP_pPCP06\t\t\n",
           "variation\t5933\t5934\t+\t5933^5934\t\t\t\tcompared to AL109969\n",
           "variation\t5948\t5948\t+\t5948..5948\t\t\t\tcompared to AL109969\n",
           "misc_feature\t8091\t8357\t-\t8091..8357\t\tYP_pPCP10\t\tPhage derived protein "
           "Gp49-like "
           "(DUF891); Region: Gp49; cl01470\n",
       }) {
    // The newline put in front ties the match to the beginning of a row, so text in the middle of
    // another row cannot satisfy it.
    EXPECT_NE(Result.Out.find("\n" + Row), std::string::npos) << Row;
  }
  EXPECT_TRUE(
      Result.Out.ends_with("\nvariation\t8529\t8530\t+\t8529^8530\t\t\t\tcompared to AL109969\n"));
  // 41 features less the source.
  EXPECT_EQ(std::count(Result.Out.begin(), Result.Out.end(), '\n'), 41);
}

// FASTA and plain text have no features; what cannot be read is told on standard error.
TEST_F(FeatureExportTest, NoFeaturesAndFeaturesLeftOut) {
  TRun Result = Export({"--features", (RealDir / "ls_orchid.fasta").string()});
  EXPECT_EQ(Result.Status, 0);
  EXPECT_EQ(Result.Out, FeatureHeader);
  EXPECT_EQ(Result.Err, "");

  const std::string CutOff = (RealDir / "no_origin_no_end.gb").string();
  Result = Export({"--features", CutOff});
  EXPECT_EQ(Result.Status, 0);
  EXPECT_EQ(Result.Out, FeatureHeader);
  // The count is of features read, not of rows written: one was read here, yet the table above is
  // the header alone.
  EXPECT_EQ(Result.Err, "Warning: the feature table of \"" + CutOff +
                            "\" is cut off (the file ends inside it); 1 feature was read\n");

  // Two locations are malformed: 5..1 runs backwards in a record not marked circular, and x is no
  // position. The join that points into another record, AB000001.1, gives no row either but is not
  // counted in the warning. The tab inside the gene name has to become a space, or it would shift
  // the columns after it.
  const std::string Odd =
      File("odd.gb", "LOCUS odd\nFEATURES\n     gene            5..1\n     gene            x\n"
                     "     CDS             1..3\n                     /gene=\"a\tb\"\n"
                     "     CDS             join(AB000001.1:1..3)\nORIGIN\n 1 acgt\n//\n");
  Result = Export({"--features", "--record", "1", Odd});
  EXPECT_EQ(Result.Status, 0);
  EXPECT_EQ(Result.Out, FeatureHeader + "CDS\t1\t3\t+\t1..3\ta b\t\t\t\n");
  // The record number is named only when --record was given; the same input without it, below,
  // gives the message without "(record 1)".
  EXPECT_EQ(Result.Err, "Warning: 2 features of \"" + Odd +
                            "\" (record 1) have a malformed location and were left out\n");
  EXPECT_EQ(Export({"--replichores", Odd}).Err,
            "Warning: 2 features of \"" + Odd + "\" have a malformed location and were left out\n");
}

// The replichores of a tiny circle worked out by hand: C - G over CCCAGGGGGA is highest after
// position 3 and lowest after position 9.
TEST_F(FeatureExportTest, WritesTheReplichores) {
  // The running C - G is 1, 2, 3, 3, 2, 1, 0, -1, -2, -2. Both extremes are reached twice, as A
  // changes nothing, and the first position counts: 3 and 9. So replichore 1 is 4..9 and
  // replichore 2 runs from 10 round to 3.
  const std::string Circle =
      File("circle.gb", "LOCUS circle\nFEATURES\n     CDS             5..6\n"
                        "     CDS             complement(1..2)\n     CDS             10\n"
                        "     gene            1..10\nORIGIN\n 1 cccaggggga\n//\n");
  const TRun Result = Export({"--replichores", Circle});
  EXPECT_EQ(Result.Status, 0);
  EXPECT_EQ(Result.Err, "");
  // The CDS at 5..6 is on the plus strand, which leads in replichore 1: 1 of 1. Replichore 2 holds
  // the complement at 1..2, on its leading minus strand, and the plus one at 10, which is not: 1
  // of 2. The gene is not counted.
  EXPECT_EQ(Result.Out, ReplichoreHeader + "1\t4\t9\t+\t1\t1\n2\t10\t3\t-\t2\t1\n");
  // FASTA: the replichores without CDS; no letters: the header alone, with the usual warning.
  EXPECT_EQ(Export({"--replichores", File("circle.fa", ">c\ncccaggggga\n")}).Out,
            ReplichoreHeader + "1\t4\t9\t+\t0\t0\n2\t10\t3\t-\t0\t0\n");
  const std::string Empty = File("empty.gb", "");
  const TRun Nothing = Export({"--replichores", Empty, "-"});
  EXPECT_EQ(Nothing.Status, 0);
  EXPECT_EQ(Nothing.Out, ReplichoreHeader);
  EXPECT_EQ(Nothing.Err, "Warning: no letters in \"" + Empty + "\". The file is empty.\n");
}

// Needs the large genome file, so it runs only where that file has been put in place.
TEST_F(FeatureExportTest, EColiReplichores) {
  const fs::path Genome = LargeDataFile(EColiGenomeFile);
  if (!fs::exists(Genome)) {
    // The skip returns from the test body, so nothing below runs without the file.
    GTEST_SKIP() << LargeDataAbsent(EColiGenomeFile);
  }
  const TRun Result = Export({"--replichores", Genome.string()});
  EXPECT_EQ(Result.Status, 0);
  EXPECT_EQ(Result.Err, "");
  // The first replichore crosses the origin of the numbering, hence first > last. Each one begins
  // right after the other ends, 1550413 then 1550414 and 3923620 then 3923621, so the two cover
  // the circle once.
  EXPECT_EQ(Result.Out, ReplichoreHeader + "1\t3923621\t1550413\t+\t2061\t1117\n"
                                           "2\t1550414\t3923620\t-\t2193\t1240\n");
}

// A circular record's features across the origin keep their real start and end; what cannot be
// placed on the record is told on standard error, the rest read on.
TEST_F(FeatureExportTest, CircularRecordsAndWhatIsLeftOut) {
  // The length, 1000, decides most cases. 2000..3000 lies past it, and so does 2147483648, one
  // more than a signed 32-bit integer holds, which must not wrap into range. 1000^1 is the site
  // between the last letter and the first. 990..20 is accepted because the record is circular.
  const std::string Circle =
      File("circle.gb",
           "LOCUS       CIRC                    1000 bp    DNA     circular BCT 01-JAN-2000\n"
           "FEATURES             Location/Qualifiers\n"
           "     CDS             join(900..1000,1..60)\n"
           "                     /gene=\"oriX\"\n"
           "     misc_feature    2000..3000\n"
           "     misc_feature    1..2147483648\n"
           "     rep_origin      1000^1\n"
           "     CDS             990..20\n"
           "stray text\n"
           "     CDS             one-of(100,110)..200\n"
           "                     /product=\"bell\a and CR\rhere\"\n"
           "ORIGIN\n        1 " +
               std::string(1000, 'a') + "\n//\n");
  TRun Result = Export({"--features", Circle});
  EXPECT_EQ(Result.Status, 0);
  // The parts column lists ranges in ascending order, 1..60 before 900..1000, while start and end
  // keep the order along the molecule, 900 and 60. The range 990..20 is split the same way. Of
  // one-of(100,110) the first choice, 100, is taken.
  EXPECT_EQ(Result.Out, FeatureHeader +
                            "CDS\t900\t60\t+\t1..60,900..1000\toriX\t\t\t\n"
                            "rep_origin\t1000\t1\t+\t1000^1\t\t\t\t\n"
                            "CDS\t990\t20\t+\t1..20,990..1000\t\t\t\t\n"
                            "CDS\t100\t200\t+\t100..200\t\t\tbell\\x07 and CR\\rhere\t\n");
  const std::string Quoted = "\"" + Circle + "\"";
  // The whole text is compared, so the order of the warnings is fixed too. Each kind gives one
  // line with its count, and the wording follows the count: "2 features ... were", "1 feature ...
  // is".
  EXPECT_EQ(Result.Err,
            "Warning: 2 features of " + Quoted +
                " lie past the end of the record (1000 letters) and were left out\n"
                "Warning: 1 feature of " +
                Quoted +
                " is written as one range across the origin (first > last); it was read as "
                "join(first..1000,1..last)\n"
                "Warning: 1 line of the feature table of " +
                Quoted +
                " starts in column 1 and is no record keyword; it was skipped and the table read "
                "on\n"
                "Warning: 1 key or value of the feature table of " +
                Quoted + " holds control bytes, written escaped in the table (as \\r or \\x00)\n");
}

// A protein record is walked like any text, said on standard error; its features have no strand.
TEST_F(FeatureExportTest, ProteinRecordsAreSaidSo) {
  const std::string Protein =
      File("protein.gb", "LOCUS       PROT                      12 aa            linear   BCT\n"
                         "FEATURES             Location/Qualifiers\n"
                         "     Region          2..5\n"
                         "ORIGIN\n        1 mktaycgatg ca\n//\n");
  // One text serves all four modes below, as the note depends on the input and not on what is
  // exported.
  const std::string Note = "Note: \"" + Protein +
                           "\" is a protein sequence (its LOCUS line says aa); its letters are "
                           "walked by the same rule as any text's\n";
  TRun Result = Export({"--features", Protein});
  // The dot stands in the strand column, where nucleotide records have + or -.
  EXPECT_EQ(Result.Out, FeatureHeader + "Region\t2\t5\t.\t2..5\t\t\t\t\n");
  EXPECT_EQ(Result.Err, Note);
  EXPECT_EQ(Export({"--extremes", Protein}).Err, Note);
  EXPECT_EQ(Export({"--find", "GAT", Protein}).Err, Note);
  EXPECT_EQ(Export({"--skew", Protein}).Err, Note);
}

// A linear molecule and a walk that never turns have no replichores: said, and no rows.
TEST_F(FeatureExportTest, NoReplichoresWhereThereAreNone) {
  // The same ten letters as the circle that gives two replichores above, so the word linear in the
  // LOCUS line alone makes the difference.
  const std::string Linear =
      File("linear.gb", "LOCUS       LIN                       10 bp    DNA     linear   BCT\n"
                        "ORIGIN\n        1 cccaggggga\n//\n");
  TRun Result = Export({"--replichores", Linear});
  EXPECT_EQ(Result.Status, 0);
  EXPECT_EQ(Result.Out, ReplichoreHeader);
  EXPECT_EQ(Result.Err, "Note: no replichores in \"" + Linear +
                            "\". Its LOCUS line calls the molecule linear, and a linear molecule "
                            "is not replicated from one origin round to one terminus.\n");
  // With A alone C - G stays 0 over all 100 letters, so there is no highest and lowest point to
  // divide the walk at.
  const std::string PolyA = File("polya.fa", ">a\n" + std::string(100, 'A') + "\n");
  Result = Export({"--replichores", PolyA});
  EXPECT_EQ(Result.Status, 0);
  EXPECT_EQ(Result.Out, ReplichoreHeader);
  EXPECT_EQ(Result.Err, "Note: no replichores in \"" + PolyA +
                            "\". Its walk never turns: C and G never take it up and then down, so "
                            "it shows no origin or terminus.\n");
}

// A GenBank record of N alone has letters, none walked: said as for FASTA.
TEST_F(FeatureExportTest, AGenBankRecordOfNAlone) {
  // The 500 letters are all n, which is not among the letters that the walk counts, so the record
  // is treated as having none.
  const std::string AllN = File("n.gb", "LOCUS       N                        500 bp    DNA\n"
                                        "ORIGIN\n        1 " +
                                            std::string(500, 'n') + "\n//\n");
  EXPECT_EQ(Export({"--extremes", AllN}).Err,
            "Warning: no letters in \"" + AllN +
                "\". There is no A, C, G, T or U in the lines that hold the sequence.\n");
}

// Joined records are one walk but never one molecule: no hit spans a join.
TEST_F(FeatureExportTest, MotifHitsNeverSpanAJoin) {
  // The end of the first record, GAA, and the start of the second, TTC, spell GAATTC only across
  // the join; neither record holds it by itself.
  const std::string Joined = File("joined.fa", ">a\nCCCCCGAA\n>b\nTTCGGGGG\n");
  const TRun Result = Export({"--find", "GAATTC", Joined});
  EXPECT_EQ(Result.Status, 0);
  // No hit is an ordinary result: the header alone, status 0 and no message.
  EXPECT_EQ(Result.Out, "start\tend\tstrand\tmatch\n");
  EXPECT_EQ(Result.Err, "");
}

struct TBadCase {
  std::vector<std::string> Args; // {CUT}: the cut-off GenBank file
  // 2 where the command line itself is wrong, 1 where it is well formed but the input cannot serve
  // it.
  int Status;
  std::string Err; // the first line; {CUT} as above
};

// Bad command lines and inputs: a clear message and the exit status, nothing written.
TEST_F(FeatureExportTest, Failures) {
  const std::string Cor = (RealDir / "cor6_6.gb").string();
  // The cases with status 2 name a file "in" that the test never creates. They still expect the
  // message about the arguments, so the command line has to be judged before the input is opened.
  const TBadCase Cases[] = {
      {{"--features"}, 2, "missing INPUT"},
      {{"--replichores", "in", "out", "more"}, 2, "unexpected argument \"more\""},
      {{"--features=yes", "in"}, 2, "--features takes no value"},
      {{"--features", "--format", "tsv", "in"}, 2, "--format cannot be given with --features"},
      {{"--replichores", "--every", "2", "in"}, 2, "--every cannot be given with --replichores"},
      {{"--features", "--record", "9", Cor},
       1,
       "\"" + Cor + "\" has no record 9: its records are numbered 1 to 6"},
      {{"--replichores", "--record", "none", Cor},
       1,
       "\"" + Cor + "\" has no record named \"none\" (--list-records lists its records)"},
      {{"--features", (FDir / "absent.gb").string()},
       1,
       "Unable to open file \"" + (FDir / "absent.gb").string() + "\": No such file or directory"},
  };
  for (const TBadCase& Case : Cases) {
    const TRun Result = Export(Case.Args);
    EXPECT_EQ(Result.Status, Case.Status) << Case.Err;
    EXPECT_EQ(Result.Out, "");
    // Only the first line is compared, so more text may follow it. Without a newline find gives
    // npos, and substr then takes the whole text.
    EXPECT_EQ(Result.Err.substr(0, Result.Err.find('\n')), Case.Err);
  }
  // A table cut anywhere never fails: each prefix of a real record gives a table.
  const std::string Text = ReadBytes(RealDir / "NC_005816.gb").substr(0, 6000);
  // The step of 97 bytes lets the cuts fall at varying places within lines, keys, locations and
  // qualifiers. Size 0 is the empty file, which has to succeed as well. Each pass overwrites the
  // same cut.gb.
  for (std::size_t Size = 0; Size <= Text.size(); Size += 97) {
    EXPECT_EQ(Export({"--features", File("cut.gb", Text.substr(0, Size))}).Status, 0) << Size;
  }
}

} // namespace
