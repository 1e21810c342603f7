// ralvane-export over many files: --output-dir and --output, run in the process.

#include "tools/BatchExport.h"
#include "tools/ExportOptions.h"

#include "intake/SourceText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(BatchName, DropsFoldersGzipAndTheSequenceEnding) {
  const std::pair<const char*, const char*> Cases[] = {
      {"data/E_coli_K12_MG1655.gbk.gz", "E_coli_K12_MG1655"},
      {"x.fasta", "x"},
      {"x.FA.GZ", "x"},
      {"a.b/plain", "plain"},
      {"two.dots.gb", "two.dots"},
      {".hidden", ".hidden"},
      {"x.gz", "x"},
  };
  for (const auto& [input, name] : Cases) {
    EXPECT_EQ(BatchName(input), name) << input;
  }
}

// The ending is built from parsed options, so the format is already settled when BatchEnding runs:
// --skew without --format has become tsv and gives .skew.tsv, while --skew --figure gives
// .skew.figure.svg. A plain chart has no mode part, just .svg.
TEST(BatchEnding, NamesTheActionAndFormat) {
  const std::pair<std::vector<std::string_view>, const char*> Cases[] = {
      {{"--output-dir", "d", "x"}, ".svg"},
      {{"--output-dir", "d", "--format", "png", "x"}, ".png"},
      {{"--output-dir", "d", "--format", "tsv", "x"}, ".tsv"},
      {{"--output-dir", "d", "--figure", "x"}, ".figure.svg"},
      {{"--output-dir", "d", "--figure", "--format", "pdf", "x"}, ".figure.pdf"},
      {{"--output-dir", "d", "--extremes", "x"}, ".extremes.tsv"},
      {{"--output-dir", "d", "--features", "x"}, ".features.tsv"},
      {{"--output-dir", "d", "--replichores", "x"}, ".replichores.tsv"},
      {{"--output-dir", "d", "--find", "ACG", "x"}, ".find.tsv"},
      {{"--output-dir", "d", "--skew", "x"}, ".skew.tsv"},
      {{"--output-dir", "d", "--skew", "--format", "png", "x"}, ".skew.png"},
      {{"--output-dir", "d", "--skew", "--figure", "x"}, ".skew.figure.svg"},
  };
  for (const auto& [args, ending] : Cases) {
    EXPECT_EQ(BatchEnding(ParseExportOptions(args)), ending) << args.back();
  }
}

// Once --output or --output-dir names the destination, every plain argument is an INPUT. Without
// them a second plain argument would be OUTPUT.
TEST(BatchLine, InputsAndOutputs) {
  const TExportOptions Dir = ParseExportOptions(
      std::vector<std::string_view>{"--extremes", "--output-dir", "out", "a.fa", "b.gb"});
  EXPECT_EQ(Dir.Inputs, (std::vector<std::string>{"a.fa", "b.gb"}));
  EXPECT_EQ(Dir.OutputDir, "out");
  // Output stays empty when a folder is given. It does not fall back to "-", as a lone table does.
  EXPECT_EQ(Dir.Output, "");
  // Here b.gb and c.fa count as inputs although --output comes after them, so the roles of plain
  // arguments are settled after the whole line is read.
  const TExportOptions One = ParseExportOptions(
      std::vector<std::string_view>{"--find", "ACG", "a.fa", "b.gb", "c.fa", "--output", "-"});
  EXPECT_EQ(One.Inputs.size(), 3U);
  EXPECT_EQ(One.Output, "-");
  // Several inputs can share one output just as table rows. A --skew --figure run is therefore
  // refused like a chart, although --skew alone writes a table.
  const std::pair<std::vector<std::string_view>, std::string> Bad[] = {
      {{"--output-dir", "out"}, "missing INPUT"},
      {{"--output", "x.svg", "a.fa", "b.fa"},
       "several INPUTs make one table only: give --output-dir DIR for charts, plots and figures"},
      {{"--skew", "--figure", "--output", "-", "a.fa", "b.fa"},
       "several INPUTs make one table only: give --output-dir DIR for charts, plots and figures"},
      {{"--output", "-", "--output-dir", "d", "a.fa"},
       "--output and --output-dir cannot be given together"},
      {{"--list-records", "--output-dir", "d", "a.fa"},
       "--output-dir cannot be given with --list-records"},
      {{"--output-dir=", "a.fa"}, "--output-dir: empty value (give a folder)"},
  };
  for (const auto& [args, message] : Bad) {
    try {
      ParseExportOptions(args);
      // ADD_FAILURE records the accepted line and lets the loop go on, so the remaining rows are
      // still checked.
      ADD_FAILURE() << message;
    } catch (const TUsageError& Error) {
      EXPECT_EQ(std::string(Error.what()), message);
    }
  }
}

// Gives each test its own folder with an empty "out" inside. Write makes the inputs, Export runs
// the exporter in this process and leaves its two streams in Out and Err, and Read fetches what
// was written to disk.
class BatchExportTest : public testing::Test {
protected:
  void SetUp() override {
    // The process number and the test name keep tests that run in parallel out of each other's
    // folders.
    FDir =
        fs::temp_directory_path() / ("ralvane-batch-test-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process that died earlier may have had the same number. Its leftovers would upset the
    // checks that count files or expect an empty folder.
    fs::remove_all(FDir);
    // The output folder has to exist before a run, because the exporter reports a missing one
    // instead of creating it.
    fs::create_directories(FDir / "out");
  }
  void TearDown() override { fs::remove_all(FDir); }

  fs::path Write(const std::string& AName, const std::string& AText) {
    const fs::path Path = FDir / AName;
    fs::create_directories(Path.parent_path());
    // The unnamed stream is closed at the end of this statement, so the file is complete before a
    // test passes its path on.
    std::ofstream(Path, std::ios::binary) << AText;
    return Path;
  }

  // AArgs owns the text that the views in Args point to, so it must outlive the call. Out and Err
  // are replaced on each call: check them before exporting again. In these tests 0 means success,
  // 1 an input or folder that failed, and 2 a refused command line.
  int Export(std::vector<std::string> AArgs) {
    const std::vector<std::string_view> Args(AArgs.begin(), AArgs.end());
    std::ostringstream OutStream;
    std::ostringstream ErrStream;
    const int Status = RunChartExport(Args, OutStream, ErrStream);
    Out = OutStream.str();
    Err = ErrStream.str();
    return Status;
  }

  // A file that cannot be opened reads as an empty string, so comparing it with a table that has a
  // header still fails.
  static std::string Read(const fs::path& APath) {
    std::ifstream In(APath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
  }

  fs::path FDir;
  std::string Out;
  std::string Err;
};

// Each input's output is what it alone would give, in the folder, named after it.
TEST_F(BatchExportTest, EachInputIntoTheFolder) {
  const fs::path A = Write("a.fasta", ">a\nACGTTTGCA\n");
  const fs::path B = Write("in/b.gb.gz", ""); // no letters: a warning, still written
  // B lies in a subfolder, yet its table lands directly in "out" as b.extremes.tsv.
  ASSERT_EQ(Export({"--extremes", "--output-dir", (FDir / "out").string(), A.string(), B.string()}),
            0)
      << Err;
  // The expected bytes come from a second run on the same input to standard output, so no table is
  // spelled out here.
  ASSERT_EQ(Export({"--extremes", A.string(), "-"}), 0);
  EXPECT_EQ(Read(FDir / "out" / "a.extremes.tsv"), Out);
  ASSERT_EQ(Export({"--extremes", B.string(), "-"}), 0);
  EXPECT_EQ(Read(FDir / "out" / "b.extremes.tsv"), Out);
}

// Several tables in one run: each input gets each table, NAME.MODE.tsv, as a run of that table
// alone writes it (the motif and the window reaching only their own tables).
TEST_F(BatchExportTest, SeveralTablesEachIntoItsOwnFile) {
  // Both sequences hold the motif GAATTC, at letters 10 to 15 here and 3 to 8 in b.fa, so the find
  // tables have rows to compare.
  const fs::path A = Write("a.fasta", ">a\nACGTTTGCAGAATTCCCGG\n");
  const fs::path B = Write("b.fa", ">b\nGGGAATTCAAACCCGT\n");
  const std::string Dir = (FDir / "out").string();
  ASSERT_EQ(Export({"--extremes", "--find", "GAATTC", "--mismatches", "1", "--skew", "--window",
                    "4", "--output-dir", Dir, A.string(), B.string()}),
            0)
      << Err;
  for (const fs::path& Input : {A, B}) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> Alone = {
        {{"--extremes"}, ".extremes.tsv"},
        {{"--find", "GAATTC", "--mismatches", "1"}, ".find.tsv"},
        {{"--skew", "--window", "4"}, ".skew.tsv"}};
    for (const auto& [Options, Ending] : Alone) {
      std::vector<std::string> Args = Options;
      // No OUTPUT follows the input, so the table goes to standard output and Export leaves it in
      // Out.
      Args.push_back(Input.string());
      ASSERT_EQ(Export(Args), 0) << Err;
      EXPECT_EQ(Read(FDir / "out" / (Input.stem().string() + Ending)), Out) << Ending;
    }
  }
  // Two inputs times three tables make six files; a stray or missing one changes the count.
  EXPECT_EQ(std::distance(fs::directory_iterator(FDir / "out"), fs::directory_iterator()), 6);
  // Without a folder nothing is written and the clash is named.
  EXPECT_EQ(Export({"--extremes", "--skew", A.string(), (FDir / "t.tsv").string()}), 2);
  EXPECT_NE(Err.find("--extremes and --skew write a table each"), std::string::npos) << Err;
  EXPECT_FALSE(fs::exists(FDir / "t.tsv"));
}

// A failed input is reported and the others are written; the status tells of the failure.
TEST_F(BatchExportTest, GoesOnAfterAFailedInput) {
  const fs::path A = Write("a.fa", ">a\nACGT\n");
  const std::string Missing = (FDir / "missing.fa").string();
  // The missing input comes first, so finding a.svg afterwards proves that the run went on past
  // the failure.
  EXPECT_EQ(Export({"--output-dir", (FDir / "out").string(), Missing, A.string()}), 1);
  EXPECT_NE(Err.find("Unable to open file"), std::string::npos) << Err;
  EXPECT_TRUE(fs::exists(FDir / "out" / "a.svg"));
}

TEST_F(BatchExportTest, RefusesClashesStandardInputAndAMissingFolder) {
  const fs::path A = Write("one/x.fa", ">a\nACGT\n");
  const fs::path B = Write("two/x.gb", "ACGT\n");
  const std::string Folder = (FDir / "out").string();
  // Both inputs reduce to the name x, which would make the second chart overwrite the first. The
  // run is refused as a whole, before the first input is written.
  EXPECT_EQ(Export({"--output-dir", Folder, A.string(), B.string()}), 2);
  // Names are echoed as every message echoes them (long ones cut).
  EXPECT_EQ(Err, "--output-dir: INPUT \"" + EchoedValue(A.string()) + "\" and INPUT \"" +
                     EchoedValue(B.string()) + "\" would both write \"" +
                     EchoedValue(Folder + "/x.svg") +
                     "\"\nTry 'ralvane-export --help' for more information.\n");
  EXPECT_TRUE(fs::is_empty(FDir / "out")) << "nothing written";
  // Standard input has no file name from which an output in the folder could be named.
  EXPECT_EQ(Export({"--output-dir", Folder, A.string(), "-"}), 2);
  EXPECT_EQ(Export({"--output-dir", (FDir / "none").string(), A.string()}), 1);
  EXPECT_EQ(Err,
            "Output folder \"" + EchoedValue((FDir / "none").string()) + "\" does not exist\n");
  // An existing path that is a regular file gets its own message, apart from the one for a missing
  // folder.
  EXPECT_EQ(Export({"--output-dir", A.string(), A.string()}), 1);
  EXPECT_EQ(Err, "Output folder \"" + EchoedValue(A.string()) + "\" is not a folder\n");
}

// Tables of several inputs in one stream: the header once with "file", each line led by its
// input; a line break inside a write, or a write of many lines, changes nothing.
TEST_F(BatchExportTest, OneTableWithAFileColumn) {
  // GAATTC is its own reverse complement, so each site gives a row on both strands. The sites at 1
  // to 6 and 7 to 12 make four rows, with both ends counted from 1 and included.
  const fs::path A = Write("a.fa", ">a\nGAATTCGAATTC\n");
  // An input without a match adds no row, so b.fa does not appear in the output at all.
  const fs::path B = Write("b.fa", ">b\nTTTT\n");
  const fs::path C = Write("c.fa", ">c\nGAATTC\n");
  ASSERT_EQ(Export({"--find", "GAATTC", "--output", "-", A.string(), B.string(), C.string()}), 0)
      << Err;
  EXPECT_EQ(Out, "file\tstart\tend\tstrand\tmatch\n" + A.string() + "\t1\t6\t+\tGAATTC\n" +
                     A.string() + "\t1\t6\t-\tGAATTC\n" + A.string() + "\t7\t12\t+\tGAATTC\n" +
                     A.string() + "\t7\t12\t-\tGAATTC\n" + C.string() + "\t1\t6\t+\tGAATTC\n" +
                     C.string() + "\t1\t6\t-\tGAATTC\n");
  // Into a file; one input gives its table unchanged.
  const fs::path Table = FDir / "table.tsv";
  ASSERT_EQ(Export({"--extremes", "--output", Table.string(), A.string(), B.string()}), 0) << Err;
  const std::string Both = Read(Table);
  EXPECT_TRUE(Both.starts_with("file\twalk\tletters\t")) << Both;
  // One header line, then three frame rows for each of the two inputs: 1 + 2 * 3 = 7.
  EXPECT_EQ(std::count(Both.begin(), Both.end(), '\n'), 7);
  ASSERT_EQ(Export({"--extremes", "--output", "-", A.string()}), 0);
  EXPECT_TRUE(Out.starts_with("walk\tletters\t")) << Out;
}

// A table into a file is replaced only when every input gave its table.
TEST_F(BatchExportTest, OneTableKeepsTheOldFileWhenAnInputFails) {
  const fs::path A = Write("a.fa", ">a\nACGT\n");
  const fs::path Table = Write("table.tsv", "old\n");
  // The good input comes first, so its rows are ready when the missing one fails, and the old file
  // must still survive.
  EXPECT_EQ(Export({"--extremes", "--output", Table.string(), A.string(),
                    (FDir / "missing.fa").string()}),
            1);
  EXPECT_EQ(Read(Table), "old\n");
}

} // namespace
