// ralvane-export --figure without Qt: its command line, its title, and the SVG page it writes,
// read back step by step.

#include "tools/ChartExport.h"
#include "tools/ExportOptions.h"

#include "charts/FigureSvg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path RealDir = RALVANE_REAL_DATA_DIR;

TExportOptions Parse(std::vector<std::string_view> AArgs) {
  return ParseExportOptions(AArgs);
}

struct TFigureLineCase {
  const char* Name;
  std::vector<std::string_view> Args;
  TExportFormat Format;
  std::int32_t Width;
  std::int32_t Height;
};

void PrintTo(const TFigureLineCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class FigureLineTest : public testing::TestWithParam<TFigureLineCase> {};

// The format follows OUTPUT's ending unless --format gives it, and the page is A4 in millimetres
// for svg and pdf, 2400 x 1700 pixels for png, unless --size gives it.
TEST_P(FigureLineTest, FormatAndPage) {
  const TFigureLineCase& C = GetParam();
  const TExportOptions Options = Parse(C.Args);
  EXPECT_TRUE(Options.Figure);
  EXPECT_EQ(Options.Format, C.Format);
  EXPECT_EQ(Options.ImageWidth, C.Width);
  EXPECT_EQ(Options.ImageHeight, C.Height);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, FigureLineTest,
    testing::Values(
        TFigureLineCase{"Svg", {"--figure", "x.fa", "x.svg"}, efSVG, 297, 210},
        TFigureLineCase{"AnyEnding", {"--figure", "x.fa", "x.out"}, efSVG, 297, 210},
        TFigureLineCase{"NoOutput", {"--figure", "x.fa"}, efSVG, 297, 210},
        TFigureLineCase{"Png", {"--figure", "x.fa", "x.PNG"}, efPNG, 2400, 1700},
        TFigureLineCase{"Pdf", {"--figure", "x.fa", "x.pdf"}, efPDF, 297, 210},
        TFigureLineCase{
            "FormatOverEnding", {"--figure", "--format", "pdf", "x.fa", "x.svg"}, efPDF, 297, 210},
        TFigureLineCase{"SizeInMillimetres",
                        {"--figure", "--size", "210x297", "x.fa", "x.svg"},
                        efSVG,
                        210,
                        297},
        TFigureLineCase{"SkewPng",
                        {"--skew", "--figure", "--window", "100", "x.fa", "x.png"},
                        efPNG,
                        2400,
                        1700}),
    [](const testing::TestParamInfo<TFigureLineCase>& AInfo) { return AInfo.param.Name; });

TEST(FigureLine, RefusesWhatAFigureDoesNotTake) {
  const std::pair<std::vector<std::string_view>, std::string> Cases[] = {
      {{"--figure", "--extremes", "x.fa"}, "--figure cannot be given with --extremes"},
      {{"--figure", "--find", "ACG", "x.fa"}, "--figure cannot be given with --find"},
      {{"--figure", "--format", "tsv", "x.fa"},
       "--figure writes the svg, png and pdf formats only"},
      {{"--figure", "--every", "5", "x.fa", "x.svg"}, "--every cannot be given with --figure"},
      {{"--figure", "--show-features", "CDS", "x.fa", "x.svg"},
       "--show-features cannot be given with --figure"},
      {{"--title", "T", "x.fa", "x.svg"}, "--title applies to --figure only"},
      {{"--extremes-marks", "x.fa", "x.svg"}, "--extremes-marks applies to --figure only"},
      {{"--format", "pdf", "x.fa", "x.svg"}, "--format pdf applies to --figure only"},
      {{"--figure=1", "x.fa"}, "--figure takes no value"},
      {{"--figure", "--window", "5", "x.fa"}, "--window applies to --skew only"}};
  for (const auto& [args, message] : Cases) {
    try {
      Parse(args);
      ADD_FAILURE() << message;
    } catch (const TUsageError& Error) {
      EXPECT_EQ(std::string(Error.what()), message);
    }
  }
}

TEST(FigureTitle, NamesTheFileAndTheRecordShown) {
  TExportOptions Options;
  Options.Input = "/data/run 1/genome.gb.gz";
  const auto Record = [](std::string AName) {
    TSourceRecord Made;
    Made.Name = std::move(AName);
    return Made;
  };
  const std::vector<TSourceRecord> Two{Record("NC_1"), Record("NC_2")};
  EXPECT_EQ(FigureTitle(Options, Two, std::nullopt, false), "genome.gb.gz (NC_1)");
  EXPECT_EQ(FigureTitle(Options, Two, 1, false), "genome.gb.gz (NC_2)");
  EXPECT_EQ(FigureTitle(Options, Two, std::nullopt, true), "genome.gb.gz (2 records joined)");
  EXPECT_EQ(FigureTitle(Options, {}, std::nullopt, false), "genome.gb.gz");
  Options.Input = "-";
  EXPECT_EQ(FigureTitle(Options, {Record("")}, std::nullopt, false), "standard input");
}

// A walk group of the figure's SVG: its colour, and its path elements' steps.
struct TSvgWalk {
  std::string Colour;
  std::vector<std::size_t> StepsPerPath;
  double EndX = 0; // the sum of every step, from the first element's start
  double EndY = 0;
  double StartX = 0;
  double StartY = 0;
  double PenOnPage = 0; // the stroke width times the group's scale
};

// Reads the walk groups of a figure's SVG: each <g transform="matrix(k 0 0 -k x y)"> with its
// stroke, holding nothing but paths "M x y" followed by h, v and l steps; each path must start
// where the one before ended. Read by hand: a regular expression over a walk's long paths
// recurses too deep for the sanitizers' stacks.
std::vector<TSvgWalk> ReadWalks(const std::string& ASvg) {
  std::vector<TSvgWalk> Walks;
  const std::regex Tag(
      R"re(<g transform="matrix\(([^ ]+) [^"]*" stroke="([^"]+)" stroke-width="([^"]+)">\n)re");
  const std::string PathStart = "<path d=\"M";
  const std::string PathEnd = "\"/>\n";
  for (std::size_t At = ASvg.find("<g transform="); At != std::string::npos;
       At = ASvg.find("<g transform=", At + 1)) {
    const std::size_t TagEnd = ASvg.find('\n', At);
    std::smatch Match;
    const std::string TagText = ASvg.substr(At, TagEnd - At + 1);
    if (!std::regex_match(TagText, Match, Tag)) {
      continue;
    }
    TSvgWalk Walk;
    Walk.Colour = Match[2];
    Walk.PenOnPage = std::stod(Match[3]) * std::stod(Match[1]);
    bool First = true;
    bool OnlyPaths = true;
    std::size_t Line = TagEnd + 1;
    for (; ASvg.compare(Line, 4, "</g>") != 0; Line = ASvg.find(PathEnd, Line) + PathEnd.size()) {
      if (ASvg.compare(Line, PathStart.size(), PathStart) != 0) {
        OnlyPaths = false;
        break;
      }
      const char* Text = ASvg.c_str() + Line + PathStart.size();
      char* Next = nullptr;
      const double X = std::strtod(Text, &Next);
      const double Y = std::strtod(Next, &Next);
      if (First) {
        Walk.StartX = Walk.EndX = X;
        Walk.StartY = Walk.EndY = Y;
        First = false;
      }
      EXPECT_EQ(X, Walk.EndX);
      EXPECT_EQ(Y, Walk.EndY);
      std::size_t Count = 0;
      while (*Next == 'h' || *Next == 'v' || *Next == 'l') {
        const char Kind = *Next;
        const double A = std::strtod(Next + 1, &Next);
        const double B = Kind == 'l' ? std::strtod(Next, &Next) : 0;
        Walk.EndX += Kind == 'v' ? 0 : A;
        Walk.EndY += Kind == 'h' ? 0 : Kind == 'v' ? A : B;
        ++Count;
      }
      EXPECT_EQ(*Next, '"');
      Walk.StepsPerPath.push_back(Count);
    }
    if (OnlyPaths) {
      Walks.push_back(Walk);
    }
  }
  return Walks;
}

std::string FigureSvgOf(std::vector<std::string_view> AArgs) {
  std::ostringstream Out;
  std::ostringstream Err;
  EXPECT_EQ(RunChartExport(AArgs, Out, Err), 0) << Err.str();
  return Out.str();
}

std::size_t Sum(const std::vector<std::size_t>& ACounts) {
  std::size_t Total = 0;
  for (const std::size_t Count : ACounts) {
    Total += Count;
  }
  return Total;
}

// pBAD30's whole walk, 4,923 steps, ends at (1216, 1553) (ralvane-export --extremes): the figure
// keeps every step, in elements of at most 2,000 steps that join up, on an A4 page.
TEST(FigureSvg, KeepsEveryStepInShortPaths) {
  const std::string Input = (RealDir / "pBAD30.gb").string();
  const std::string Svg = FigureSvgOf({"--figure", "--chart", "selvane", Input, "-"});
  EXPECT_NE(Svg.find(R"(width="297mm" height="210mm" viewBox="0 0 297 210")"), std::string::npos);
  EXPECT_NE(Svg.find("<title>pBAD30.gb (pBAD30)</title>"), std::string::npos);
  const std::vector<TSvgWalk> Walks = ReadWalks(Svg);
  ASSERT_EQ(Walks.size(), 1U);
  EXPECT_EQ(Walks[0].StepsPerPath, (std::vector<std::size_t>{2000, 2000, 923}));
  EXPECT_EQ(Walks[0].StartX, 0);
  EXPECT_EQ(Walks[0].StartY, 0);
  EXPECT_EQ(Walks[0].EndX, 1216);
  EXPECT_EQ(Walks[0].EndY, 1553);
  // A pen of a few tenths of a millimetre on the page, whatever the walk's size.
  EXPECT_GT(Walks[0].PenOnPage, 0.15);
  EXPECT_LT(Walks[0].PenOnPage, 0.6);
}

// The three frames, thickest first, each in its colour, every step kept; the scale changes the
// page's drawing, not the steps.
TEST(FigureSvg, FramesInTheirColours) {
  const std::string Input = (RealDir / "pBAD30.gb").string();
  for (const std::string_view Scale : {"1", "4", "37"}) {
    const std::vector<TSvgWalk> Walks =
        ReadWalks(FigureSvgOf({"--figure", "--scale", Scale, Input, "-"}));
    ASSERT_EQ(Walks.size(), 3U);
    const std::map<std::string, std::pair<double, double>> Ends{
        {"#e69f00", {440, 515}}, {"#d55e00", {320, 589}}, {"#0072b2", {456, 449}}};
    const char* Order[] = {"#e69f00", "#d55e00", "#0072b2"};
    for (std::size_t I = 0; I < 3; ++I) {
      EXPECT_EQ(Walks[I].Colour, Order[I]) << Scale;
      EXPECT_EQ(Sum(Walks[I].StepsPerPath), 1641U);
      EXPECT_EQ(std::make_pair(Walks[I].EndX, Walks[I].EndY), Ends.at(Walks[I].Colour)) << Scale;
    }
    EXPECT_GT(Walks[0].PenOnPage, Walks[2].PenOnPage);
  }
}

// Whether AText is well-formed XML, as xmllint reads it; nullopt without xmllint.
std::optional<bool> WellFormed(const std::string& AText) {
  if (std::system("command -v xmllint > /dev/null 2>&1") != 0) {
    return std::nullopt;
  }
  const fs::path File =
      fs::temp_directory_path() / ("ralvane-figure-xml-" + std::to_string(::getpid()) + ".svg");
  std::ofstream(File, std::ios::binary) << AText;
  const int Status = std::system(("xmllint --noout '" + File.string() + "' 2>/dev/null").c_str());
  fs::remove(File);
  return Status == 0;
}

struct TTitleCase {
  const char* Name;
  std::string Given;
  std::string Written; // in <title> and in the title's <text>
};

// The title given is text in the figures' font, whole, escaped, and made valid: every byte
// that is not part of valid UTF-8 and every character XML refuses becomes U+FFFD, so the SVG is
// well-formed XML whatever the title, on the chart's figure and the skew plot's.
TEST(FigureSvg, TitleAsValidEscapedText) {
  const std::string R = "\xEF\xBF\xBD"; // U+FFFD
  const TTitleCase Cases[] = {
      {"Escaped", "a < b & \"q\" \xC3\xA9\xE6\x97\xA5\xE6\x9C\xAC",
       "a &lt; b &amp; &quot;q&quot; \xC3\xA9\xE6\x97\xA5\xE6\x9C\xAC"},
      {"NotUtf8", "\xFF\xFE", R + R},
      {"Surrogate", "a\xED\xA0\x80", "a" + R + R + R},
      {"NonCharacter", "b\xEF\xBF\xBE", "b" + R},
      {"Long", "Escherichia coli str. K-12 substr. MG1655, complete genome (NC_000913.3) - frames",
       "Escherichia coli str. K-12 substr. MG1655, complete genome (NC_000913.3) - frames"},
  };
  const std::string Input = (RealDir / "pBAD30.gb").string();
  for (const TTitleCase& C : Cases) {
    for (const bool Skew : {false, true}) {
      std::vector<std::string_view> Args{"--figure", "--title", C.Given, Input, "-"};
      if (Skew) {
        Args.insert(Args.begin(), "--skew");
      }
      const std::string Svg = FigureSvgOf(Args);
      EXPECT_NE(Svg.find("<title>" + C.Written + "</title>"), std::string::npos) << C.Name;
      EXPECT_NE(Svg.find("\">" + C.Written + "</text>"), std::string::npos) << C.Name;
      EXPECT_NE(Svg.find(R"(<g font-family="DejaVu Sans, sans-serif")"), std::string::npos);
      EXPECT_NE(WellFormed(Svg), std::optional<bool>(false)) << C.Name << " " << Skew;
    }
  }
  if (!WellFormed("<a/>")) {
    GTEST_SKIP() << "xmllint (libxml2-utils) is not installed: well-formedness not checked";
  }
}

// The default title names the file as the desktop shows a name that is not UTF-8.
TEST(FigureSvg, FileNameNotUtf8AsTitle) {
  const fs::path Dir =
      fs::temp_directory_path() / ("ralvane-figure-name-" + std::to_string(::getpid()));
  fs::create_directories(Dir);
  const fs::path Input = Dir / "M\xFCtze.gb";
  fs::copy_file(RealDir / "pBAD30.gb", Input, fs::copy_options::overwrite_existing);
  const std::string Svg = FigureSvgOf({"--figure", Input.string(), "-"});
  fs::remove_all(Dir);
  EXPECT_NE(Svg.find("<title>M\xEF\xBF\xBDtze.gb (pBAD30)</title>"), std::string::npos);
  EXPECT_NE(Svg.find(">M\xEF\xBF\xBDtze.gb (pBAD30)</text>"), std::string::npos);
  EXPECT_NE(WellFormed(Svg), std::optional<bool>(false));
}

// The skew plot as a figure: the plot's paths under the title, no walk.
TEST(FigureSvg, SkewPlotUnderTheTitle) {
  const std::string Input = (RealDir / "pBAD30.gb").string();
  const std::string Svg =
      FigureSvgOf({"--skew", "--figure", "--window", "200", "--title", "skew", Input, "-"});
  EXPECT_TRUE(ReadWalks(Svg).empty());
  EXPECT_NE(Svg.find("stroke=\"#0072b2\""), std::string::npos); // the GC skew
  EXPECT_NE(Svg.find("stroke-dasharray"), std::string::npos);   // the origin and terminus
}

// --show-features marks the features in rows along the plot's positions, filled in their strand's
// colour, as the Skew page shows them; without it the plot has no such rows.
TEST(FigureSvg, SkewPlotMarksTheFeaturesChosen) {
  const std::string Input = (RealDir / "pBAD30.gb").string();
  const std::vector<std::string_view> Plain{"--skew", "--figure", "--window", "200", Input, "-"};
  std::vector<std::string_view> Marked = Plain;
  Marked.insert(Marked.begin(), {"--show-features", "CDS"});
  const auto Filled = [](const std::string& ASvg, const char* AColour) {
    return ASvg.find(std::string("fill=\"") + AColour + '"') != std::string::npos;
  };
  const std::string Without = FigureSvgOf(Plain);
  const std::string With = FigureSvgOf(Marked);
  EXPECT_FALSE(Filled(Without, "#009e73") || Filled(Without, "#cc79a7"));
  EXPECT_TRUE(Filled(With, "#009e73")) << "plus-strand CDS";
  EXPECT_TRUE(Filled(With, "#cc79a7")) << "minus-strand CDS";
}

} // namespace
