/*
 * Command lines are parsed into TExportOptions, and the tests compare the resulting fields or the
 * exact text of the TUsageError thrown. Accepted lines come first, grouped by action, then one
 * long table of refused lines, and last the shortening of values echoed in messages. Each parse
 * starts from the defaults, so a reused Options variable carries nothing over from the line
 * before. Many rules link several arguments, such as an option and the action it belongs to, and
 * the tests put these in varied orders because such checks have to wait for the end of the line.
 */
#include "tools/ExportOptions.h"

#include "intake/SourceText.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Taking a vector lets the tests write a command line as a bare brace list.
TExportOptions Parse(const std::vector<std::string_view>& AArgs) {
  return ParseExportOptions(AArgs);
}

// With no options the first plain argument is INPUT and the second OUTPUT. The other fields show
// what a caller gets for options left out.
TEST(ExportOptionsTest, DefaultsAreTheStartUpSettings) {
  const TExportOptions Options = Parse({"in.gb", "out.svg"});
  EXPECT_EQ(Options.Action, eaExport);
  EXPECT_EQ(Options.Chart, ckRalvane);
  EXPECT_EQ(Options.Scale, 4);
  EXPECT_EQ(Options.Settings.Position, 1);
  EXPECT_EQ(Options.Settings.Length, 0);
  EXPECT_EQ(Options.Settings.Magnitude, mgNatural);
  EXPECT_EQ(Options.Settings.FramesShown, (std::array<bool, 3>{true, true, true}));
  EXPECT_EQ(Options.Input, "in.gb");
  EXPECT_EQ(Options.Output, "out.svg");
  EXPECT_EQ(Options.Format, efSVG);
  EXPECT_EQ(Options.Every, 1u);
  // The image size has a value for an SVG too, although giving --size for one is refused.
  EXPECT_EQ(Options.ImageWidth, 800);
  EXPECT_EQ(Options.ImageHeight, 800);
}

// Without --format the chart's format follows OUTPUT's ending, in any case; --format wins over
// the ending.
TEST(ExportOptionsTest, FormatOfTheChart) {
  struct TCase {
    std::vector<std::string_view> Args;
    TExportFormat Format;
  };
  // Just the text after the last dot decides: chart.png.svg is an SVG, and a file called tsv has
  // no ending at all. Names without a known ending, and "-", fall back to SVG. When --format is
  // repeated, the last one counts.
  const TCase Cases[] = {
      {{"in", "out.svg"}, efSVG},
      {{"in", "walks.tsv"}, efTSV},
      {{"in", "WALKS.Tsv"}, efTSV},
      {{"in", "chart.png"}, efPNG},
      {{"in", "chart.PNG"}, efPNG},
      {{"in", "chart.png.svg"}, efSVG},
      {{"in", "tsv"}, efSVG},
      {{"in", "-"}, efSVG},
      {{"--format", "tsv", "in", "-"}, efTSV},
      {{"--format=png", "in", "-"}, efPNG},
      {{"--format", "svg", "in", "chart.png"}, efSVG},
      {{"--format", "png", "--format", "tsv", "in", "out"}, efTSV},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(Parse(C.Args).Format, C.Format) << C.Args.back();
  }
}

TEST(ExportOptionsTest, EveryAndSize) {
  TExportOptions Options = Parse({"--every", "1000", "in", "out.tsv"});
  EXPECT_EQ(Options.Every, 1000u);
  // Standard output has no ending to tell the format, so --format tsv is needed here for --every
  // to be accepted.
  Options = Parse({"--every=9223372036854775807", "--format", "tsv", "in", "-"});
  // This is 2^63 - 1, the top of the range. The next number up is among the refused lines below.
  EXPECT_EQ(Options.Every, 9223372036854775807u);
  // Both ends of the range for a side, 1 and 10000, are accepted in one value.
  Options = Parse({"--size", "1x10000", "in", "out.png"});
  EXPECT_EQ(Options.ImageWidth, 1);
  EXPECT_EQ(Options.ImageHeight, 10000);
  Options = Parse({"--size=640x480", "--format=png", "in", "-"});
  EXPECT_EQ(Options.ImageWidth, 640);
  EXPECT_EQ(Options.ImageHeight, 480);
  // An empty list stands for an option that was not given. It cannot come from the command line,
  // since an empty type is refused.
  EXPECT_TRUE(Options.ShowFeatures.empty());
  // The list is split at commas, and the types keep their order and their case.
  Options = Parse({"--show-features", "CDS,rRNA,tRNA", "in", "out.png"});
  EXPECT_EQ(Options.ShowFeatures, (std::vector<std::string>{"CDS", "rRNA", "tRNA"}));
  Options = Parse({"--show-features=misc_feature", "in", "out.svg"});
  EXPECT_EQ(Options.ShowFeatures, (std::vector<std::string>{"misc_feature"}));
}

// Both spellings of a value, every option at its range ends, the last of repeated options,
// "-" as OUTPUT and "--" before names that look like options.
TEST(ExportOptionsTest, AcceptedCommandLines) {
  // Both spellings are mixed in one line, with position, length and scale at their upper ends.
  TExportOptions Options =
      Parse({"--chart", "selvane", "--scale=100", "--position", "32000", "--length=10000",
             "--magnitude", "equal", "--frames=31", "in", "-"});
  EXPECT_EQ(Options.Chart, ckSelvane);
  EXPECT_EQ(Options.Scale, 100);
  EXPECT_EQ(Options.Settings.Position, 32000);
  EXPECT_EQ(Options.Settings.Length, 10000);
  EXPECT_EQ(Options.Settings.Magnitude, mgEqual);
  // Each digit switches on one frame, so 31 shows frames 3 and 1 and leaves 2 off. The order of
  // the digits does not matter.
  EXPECT_EQ(Options.Settings.FramesShown, (std::array<bool, 3>{true, false, true}));
  EXPECT_EQ(Options.Output, "-");

  // Options may stand between and around the two file names. The second --scale replaces the
  // first, and its leading zeros do not make it octal: 007 is 7.
  Options = Parse({"in", "--scale", "1", "--scale", "007", "--length", "0", "--frames", "none",
                   "--magnitude=natural", "--chart=ralvane", "out"});
  EXPECT_EQ(Options.Scale, 7);
  EXPECT_EQ(Options.Settings.Length, 0);
  EXPECT_EQ(Options.Settings.FramesShown, (std::array<bool, 3>{false, false, false}));
  EXPECT_EQ(Options.Chart, ckRalvane);
  EXPECT_EQ(Options.Input, "in");
  EXPECT_EQ(Options.Output, "out");

  // After "--" nothing is read as an option, so --scale becomes the INPUT and needs no value.
  Options = Parse({"--frames", "2", "--", "--scale", "-"});
  EXPECT_EQ(Options.Settings.FramesShown, (std::array<bool, 3>{false, true, false}));
  EXPECT_EQ(Options.Input, "--scale");
  EXPECT_EQ(Options.Output, "-");
}

// --extremes may stand anywhere among the options; its OUTPUT may be left out for standard
// output.
TEST(ExportOptionsTest, ExtremesCommandLines) {
  // A table without OUTPUT goes to standard output, shown as "-". A chart without OUTPUT is an
  // error instead.
  TExportOptions Options = Parse({"--extremes", "--chart=selvane", "in"});
  EXPECT_EQ(Options.Action, eaExtremes);
  EXPECT_EQ(Options.Chart, ckSelvane);
  EXPECT_EQ(Options.Input, "in");
  EXPECT_EQ(Options.Output, "-");
  // The action comes last here, after both file names, and the line still parses.
  Options = Parse({"in", "out", "--frames", "2", "--extremes"});
  EXPECT_EQ(Options.Action, eaExtremes);
  EXPECT_EQ(Options.Settings.FramesShown, (std::array<bool, 3>{false, true, false}));
  EXPECT_EQ(Options.Output, "out");
  // Help overrides the action before it, and the missing INPUT is not reported.
  EXPECT_EQ(Parse({"--extremes", "--help"}).Action, eaHelp);
}

// --skew, like --extremes, may leave OUTPUT out; its window and step are 0 (the defaults) until
// given, each alone, up to 2^31.
TEST(ExportOptionsTest, SkewCommandLines) {
  // A given window or step is at least 1, so 0 can mean "not given" without being mistaken for a
  // value.
  TExportOptions Options = Parse({"--skew", "in"});
  EXPECT_EQ(Options.Action, eaSkew);
  EXPECT_EQ(Options.Output, "-");
  EXPECT_EQ(Options.SkewWindow, 0u);
  EXPECT_EQ(Options.SkewStep, 0u);
  // The step comes before --skew, so whether it applies can be judged only once the whole line is
  // read. The window stays unset beside it.
  Options = Parse({"in", "out.tsv", "--step=1", "--skew", "--record", "2"});
  EXPECT_EQ(Options.SkewWindow, 0u);
  EXPECT_EQ(Options.SkewStep, 1u);
  EXPECT_EQ(Options.Record, "2");
  EXPECT_EQ(Options.Output, "out.tsv");
  // 2147483648 is 2^31, one more than a signed 32-bit integer holds, so the fields need a wider or
  // unsigned type.
  Options = Parse({"--skew", "--window", "2147483648", "--step", "5000", "in", "-"});
  EXPECT_EQ(Options.SkewWindow, 2147483648u);
  EXPECT_EQ(Options.SkewStep, 5000u);
  // The table, unless --format or OUTPUT's ending asks for the plot.
  const std::pair<std::vector<std::string_view>, TExportFormat> Formats[] = {
      {{"--skew", "in"}, efTSV},
      {{"--skew", "in", "skew.txt"}, efTSV},
      {{"--skew", "in", "plot.SVG"}, efSVG},
      {{"--skew", "--size", "90x60", "in", "plot.png"}, efPNG},
      {{"--skew", "--format=svg", "in"}, efSVG},
      {{"--skew", "--format", "tsv", "in", "plot.svg"}, efTSV}};
  // An unknown ending such as .txt leaves the skew as a table, whereas a chart with an unknown
  // ending becomes an SVG. An explicit --format tsv also wins over plot.svg.
  for (const auto& [args, format] : Formats) {
    EXPECT_EQ(Parse(args).Format, format) << args.back();
  }
}

// --record keeps its value as given (a number or a name); --list-records takes INPUT alone, and
// "-" there is standard input.
TEST(ExportOptionsTest, RecordCommandLines) {
  // The record stays text, so 007 keeps its zeros here, while --scale 007 is read as the number 7.
  // Turning it into a number would lose names that look like one.
  TExportOptions Options = Parse({"--record", "007", "in", "out"});
  EXPECT_EQ(Options.Action, eaExport);
  EXPECT_EQ(Options.Record, "007");
  // The bars and dots in the name pass through untouched. The first "-" is standard input and the
  // second standard output.
  Options = Parse({"-", "-", "--record=gi|2765658|emb|Z78533.1|CIZ78533", "--extremes"});
  EXPECT_EQ(Options.Action, eaExtremes);
  EXPECT_EQ(Options.Record, "gi|2765658|emb|Z78533.1|CIZ78533");
  EXPECT_EQ(Options.Input, "-");
  // The single "-" is the INPUT here, and an empty Record means that none was chosen.
  Options = Parse({"--list-records", "-"});
  EXPECT_EQ(Options.Action, eaListRecords);
  EXPECT_EQ(Options.Input, "-");
  EXPECT_EQ(Options.Record, "");
}

// --find takes the motif as given and --mismatches its count; OUTPUT may be left out. The last
// of --find, --extremes and --list-records chooses the action, and the motif goes with --find.
TEST(ExportOptionsTest, FindCommandLines) {
  // The mismatch count comes before the motif, yet its upper limit is the motif's length, 9 here,
  // so the range can be checked only after both are known. The motif keeps its mixed case.
  TExportOptions Options = Parse({"--mismatches=2", "--find", "ttatCCACA", "--record", "2", "in"});
  EXPECT_EQ(Options.Action, eaFind);
  EXPECT_EQ(Options.Motif, "ttatCCACA");
  EXPECT_EQ(Options.Mismatches, 2u);
  EXPECT_EQ(Options.Record, "2");
  EXPECT_EQ(Options.Output, "-");
  // One letter is enough for a motif, and without --mismatches the count is 0.
  Options = Parse({"--find=N", "in", "out.tsv"});
  EXPECT_EQ(Options.Mismatches, 0u);
  EXPECT_EQ(Options.Output, "out.tsv");
  // Two tables are written each to its own file in DIR, or refused: never one dropped.
  Options = Parse({"--find", "ACG", "--mismatches", "1", "--extremes", "--skew", "--window", "50",
                   "--find", "ACG", "--output-dir", "d", "a", "b"});
  // Tables are listed in the order in which they were first asked for. The second --find adds no
  // entry, so three remain.
  EXPECT_EQ(Options.Tables, (std::vector<TExportAction>{eaFind, eaExtremes, eaSkew}));
  EXPECT_EQ(Options.Motif, "ACG");
  EXPECT_EQ(Options.Mismatches, 1u);
  // An option of one table is accepted as long as that table is among those asked for, even when
  // others are too.
  EXPECT_EQ(Options.SkewWindow, 50u);
  EXPECT_EQ(Options.Format, efTSV);
  // With --output-dir the second name is another input, not OUTPUT.
  EXPECT_EQ(Options.Inputs, (std::vector<std::string>{"a", "b"}));
  // Repeating a table is not a clash between two tables, so no output folder is needed.
  EXPECT_EQ(Parse({"--extremes", "--extremes", "in"}).Tables,
            std::vector<TExportAction>{eaExtremes});
}

// --help and --version win wherever they stand before an error, and need no file names.
TEST(ExportOptionsTest, HelpAndVersion) {
  EXPECT_EQ(Parse({"--help"}).Action, eaHelp);
  // Parsing stops at -h, so the unknown option behind it is not reported.
  EXPECT_EQ(Parse({"-h", "--bogus"}).Action, eaHelp);
  // The three names after --version would be too many arguments, but they are not looked at.
  EXPECT_EQ(Parse({"in", "--scale", "3", "--version", "x", "y", "z"}).Action, eaVersion);
  // RALVANE_VERSION has to be a string literal, as it is joined to the text before it at compile
  // time.
  EXPECT_EQ(ExportVersion(), "ralvane-export " RALVANE_VERSION);
  EXPECT_TRUE(ExportUsage().starts_with("Usage: ralvane-export [options] INPUT OUTPUT\n"));
}

// A refused command line with the whole message expected for it. The views point at string
// literals, which live as long as the program, so the cases can be stored and used later.
struct TBadCase {
  std::vector<std::string_view> Args;
  std::string Message;
};

// GoogleTest finds this by its name and argument type and prints the command line for a case
// instead of its raw bytes.
void PrintTo(const TBadCase& ACase, std::ostream* AOut) {
  for (const std::string_view Arg : ACase.Args) {
    *AOut << " " << Arg;
  }
}

class BadCommandLineTest : public testing::TestWithParam<TBadCase> {};

// FAIL leaves the test at once when a line is accepted. An exception of another type is not caught
// here and fails the test as well.
TEST_P(BadCommandLineTest, ReasonNamesTheFault) {
  try {
    Parse(GetParam().Args);
    FAIL() << "accepted";
  } catch (const TUsageError& Error) {
    EXPECT_EQ(std::string(Error.what()), GetParam().Message);
  }
}

// Numbers fail in two ways: 4x and +4 are not numbers, while -1 and a value too long for any
// integer type are numbers out of range, echoed as typed. Some limits depend on other arguments:
// the motif ACG has three letters, so four mismatches are refused with "0 to 3". Other rows cover
// options that do not fit the action or the format, and tables that would share one output. No
// name generator is given, so cases are numbered by position, and inserting one renames those
// after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLineTest,
    testing::Values(
        TBadCase{{}, "missing INPUT and OUTPUT"}, TBadCase{{"in"}, "missing OUTPUT"},
        TBadCase{{"in", "out", "more"}, "unexpected argument \"more\""},
        TBadCase{{"--colour", "red", "in", "out"}, "unknown option \"--colour\""},
        TBadCase{{"-s", "2", "in", "out"}, "unknown option \"-s\""},
        TBadCase{{"in", "out", "--scale"}, "--scale: missing value"},
        TBadCase{{"--scale", "0", "in", "out"}, "--scale: 0 is out of range (1 to 100)"},
        TBadCase{{"--scale=101", "in", "out"}, "--scale: 101 is out of range (1 to 100)"},
        TBadCase{{"--scale", "-1", "in", "out"}, "--scale: -1 is out of range (1 to 100)"},
        TBadCase{{"--scale", "99999999999999999999", "in", "out"},
                 "--scale: 99999999999999999999 is out of range (1 to 100)"},
        TBadCase{{"--scale", "4x", "in", "out"}, "--scale: \"4x\" is not a number"},
        TBadCase{{"--scale", "+4", "in", "out"}, "--scale: \"+4\" is not a number"},
        TBadCase{{"--scale=", "in", "out"}, "--scale: \"\" is not a number"},
        TBadCase{{"--position", "0", "in", "out"}, "--position: 0 is out of range (1 to 32000)"},
        TBadCase{{"--position", "32001", "in", "out"},
                 "--position: 32001 is out of range (1 to 32000)"},
        TBadCase{{"--length", "10001", "in", "out"},
                 "--length: 10001 is out of range (0 to 10000)"},
        TBadCase{{"--length", "1.5", "in", "out"}, "--length: \"1.5\" is not a number"},
        TBadCase{{"--magnitude", "Natural", "in", "out"},
                 "--magnitude: \"Natural\" is neither natural nor equal"},
        TBadCase{{"--chart", "both", "in", "out"},
                 "--chart: \"both\" is neither ralvane nor selvane"},
        TBadCase{{"--frames", "14", "in", "out"},
                 "--frames: \"14\" is not a list of the digits 1, 2, 3 or none"},
        TBadCase{{"--frames", "121", "in", "out"}, "--frames: frame 1 is given twice"},
        TBadCase{{"--frames=", "in", "out"},
                 "--frames: empty list (give digits from 1, 2, 3, or none)"},
        TBadCase{{"--help=yes"}, "--help takes no value"},
        TBadCase{{"--extremes"}, "missing INPUT"},
        TBadCase{{"--extremes=no", "in"}, "--extremes takes no value"},
        TBadCase{{"--extremes", "in", "out", "more"}, "unexpected argument \"more\""},
        TBadCase{{"--list-records"}, "missing INPUT"},
        TBadCase{{"--list-records=x", "in"}, "--list-records takes no value"},
        TBadCase{{"--record", "1", "in"}, "missing OUTPUT"},
        TBadCase{{"in", "out", "--record"}, "--record: missing value"},
        TBadCase{{"--format", "gif", "in", "out"},
                 "--format: \"gif\" is none of svg, tsv, png, pdf"},
        TBadCase{{"--format=TSV", "in", "out"}, "--format: \"TSV\" is none of svg, tsv, png, pdf"},
        TBadCase{{"--every", "0", "in", "out.tsv"},
                 "--every: 0 is out of range (1 to 9223372036854775807)"},
        TBadCase{{"--every", "9223372036854775808", "in", "out.tsv"},
                 "--every: 9223372036854775808 is out of range (1 to 9223372036854775807)"},
        TBadCase{{"--every", "many", "in", "out.tsv"}, "--every: \"many\" is not a number"},
        TBadCase{{"--every", "2", "in", "out.svg"},
                 "--every applies to the tsv format only (--format tsv or OUTPUT.tsv)"},
        TBadCase{{"--every", "2", "--format", "png", "in", "out.tsv"},
                 "--every applies to the tsv format only (--format tsv or OUTPUT.tsv)"},
        TBadCase{{"--size", "10x10", "in", "out.tsv"},
                 "--size applies to the png format only (--format png or OUTPUT.png)"},
        TBadCase{{"--size", "800", "in", "out.png"},
                 "--size: \"800\" is not WIDTHxHEIGHT, such as 800x600"},
        TBadCase{{"--size", "0x10", "in", "out.png"},
                 "--size width: 0 is out of range (1 to 10000)"},
        TBadCase{{"--size", "10x10001", "in", "out.png"},
                 "--size height: 10001 is out of range (1 to 10000)"},
        TBadCase{{"--size", "10X10", "in", "out.png"},
                 "--size: \"10X10\" is not WIDTHxHEIGHT, such as 800x600"},
        TBadCase{{"--size", "x10", "in", "out.png"}, "--size width: \"\" is not a number"},
        TBadCase{{"--extremes", "--format", "tsv", "in"},
                 "--format cannot be given with --extremes"},
        TBadCase{{"--every", "3", "--extremes", "in"}, "--every cannot be given with --extremes"},
        TBadCase{{"--list-records", "--size", "9x9", "in"},
                 "--size cannot be given with --list-records"},
        TBadCase{{"--skew"}, "missing INPUT"},
        TBadCase{{"--skew=1", "in"}, "--skew takes no value"},
        TBadCase{{"--skew", "--window", "0", "in"},
                 "--window: 0 is out of range (1 to 2147483648)"},
        TBadCase{{"--skew", "--window=-5", "in"}, "--window: -5 is out of range (1 to 2147483648)"},
        TBadCase{{"--skew", "--step", "2147483649", "in"},
                 "--step: 2147483649 is out of range (1 to 2147483648)"},
        TBadCase{{"--skew", "--window", "1e3", "in"}, "--window: \"1e3\" is not a number"},
        TBadCase{{"--skew", "--step=", "in"}, "--step: \"\" is not a number"},
        TBadCase{{"--skew", "in", "--window"}, "--window: missing value"},
        TBadCase{{"--window", "10", "in", "out"}, "--window applies to --skew only"},
        TBadCase{{"--extremes", "--step", "10", "in"}, "--step applies to --skew only"},
        TBadCase{{"--skew", "--every", "2", "in"}, "--every cannot be given with --skew"},
        TBadCase{{"--skew", "--size", "9x9", "in", "plot.svg"},
                 "--size applies to the png format only (--format png or OUTPUT.png)"},
        TBadCase{{"--skew", "--show-features", "CDS", "in"},
                 "--show-features cannot be given with --skew"},
        TBadCase{{"--show-features", "CDS,,tRNA", "in", "out.png"},
                 "--show-features: \"CDS,,tRNA\" has an empty type (give types such as "
                 "CDS,rRNA,tRNA)"},
        TBadCase{{"--show-features", "CDS", "in", "out.tsv"},
                 "--show-features applies to the svg and png formats only"},
        TBadCase{{"--features", "--show-features", "CDS", "in"},
                 "--show-features cannot be given with --features"},
        TBadCase{{"--find"}, "--find: missing value"}, TBadCase{{"--find", "ACG"}, "missing INPUT"},
        TBadCase{{"--find=", "in"},
                 "--find: empty motif (give IUPAC letters: A C G T U R Y S W K M B D H V N)"},
        TBadCase{{"--find", "TTA\tCC", "in"},
                 "--find: letter 4 of the motif, \"\\t\", is not one of A C G T U R Y S W K M B D "
                 "H V N"},
        TBadCase{{"--find", "ACG", "--mismatches", "4", "in"},
                 "--mismatches: 4 is out of range (0 to 3, the motif's length)"},
        TBadCase{{"--mismatches=-1", "--find", "ACG", "in"},
                 "--mismatches: -1 is out of range (0 to 3, the motif's length)"},
        TBadCase{{"--find", "ACG", "--mismatches", "one", "in"},
                 "--mismatches: \"one\" is not a number"},
        TBadCase{{"--mismatches", "1", "in", "out"}, "--mismatches applies to --find only"},
        TBadCase{{"--find", "ACG", "--mismatches", "1", "--list-records", "in"},
                 "--list-records cannot be given with another table (--find and --list-records)"},
        TBadCase{{"--find", "ACG", "--extremes", "in"},
                 "--find and --extremes write a table each: give --output-dir DIR to write each "
                 "as DIR/NAME.MODE.tsv, or ask for one of them"},
        TBadCase{{"--extremes", "--skew", "--features", "--output", "o", "in"},
                 "--output takes one table, not --extremes, --skew and --features: give "
                 "--output-dir DIR to write each as DIR/NAME.MODE.tsv"},
        TBadCase{{"--extremes", "--skew", "--figure", "--output-dir", "d", "in"},
                 "--figure cannot be given with several tables (--extremes and --skew)"},
        TBadCase{{"--extremes", "--features", "--window", "5", "--output-dir", "d", "in"},
                 "--window applies to --skew only"},
        TBadCase{{"--extremes", "--features", "--mismatches", "1", "--output-dir", "d", "in"},
                 "--mismatches applies to --find only"},
        TBadCase{{"--find", "ACG", "--format", "tsv", "in"},
                 "--format cannot be given with --find"},
        TBadCase{{"--find", "ACG", "in", "out", "more"}, "unexpected argument \"more\""}));

// Values are echoed on one line, whole up to 80 bytes; longer ones are cut there, or just before
// a UTF-8 character that the cut would split, and marked with "...".
TEST(ExportOptionsTest, EchoedValues) {
  const std::string Eighty(80, 'v');
  // The euro sign takes three bytes in UTF-8, and 80 is not a multiple of three, so a run of them
  // must meet the limit in the middle of a character.
  const std::string Euros = "\xe2\x82\xac";
  std::string ManyEuros;
  for (int I = 0; I < 40; ++I) {
    ManyEuros += Euros;
  }
  // The limit applies to the escaped text, without the dots. After 78 letters a line break becomes
  // two bytes and just fits at 80. After 79 it would reach 81, so the whole escape is dropped
  // rather than split. The two-byte letter after 79 is treated the same way.
  const std::pair<std::string, std::string> Cases[] = {
      {"", ""},
      {Eighty, Eighty},
      {Eighty + "w", Eighty + "..."},
      {std::string(130'000, 'v'), Eighty + "..."},
      // 26 euro signs are 78 bytes; the 27th would be cut after its second byte.
      {ManyEuros, ManyEuros.substr(0, 78) + "..."},
      {std::string(79, 'v') + "\xc3\xa9", std::string(79, 'v') + "..."},
      {std::string(80, 'v') + "\xc3\xa9", Eighty + "..."},
      // Control characters as escapes, counted at their escaped length.
      {"a\nb\rc\td\x1b\x7f", "a\\nb\\rc\\td\\x1b\\x7f"},
      {std::string(79, 'v') + "\n", std::string(79, 'v') + "..."},
      {std::string(78, 'v') + "\n", std::string(78, 'v') + "\\n"},
  };
  // A failure shows the size of the value, which tells the long cases apart without printing one
  // of 130,000 bytes again.
  for (const auto& [Value, Echo] : Cases) {
    EXPECT_EQ(EchoedValue(Value), Echo) << Value.size();
  }
}

} // namespace
