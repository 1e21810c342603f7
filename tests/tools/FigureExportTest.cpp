// ralvane-export --figure without Qt: its command line, its title, and the SVG page it writes,
// read back step by step.

#include "tools/ChartExport.h"
#include "tools/ExportOptions.h"

#include "charts/FigureSvg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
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
  bool FitsWalk; // the page no larger than Width x Height, taking the walk's shape
};

void PrintTo(const TFigureLineCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class FigureLineTest : public testing::TestWithParam<TFigureLineCase> {};

// The format follows OUTPUT's ending unless --format gives it, and the page is A4 in millimetres
// for svg and pdf, 2400 x 1700 pixels for png, fitted to the walk, unless --size gives it.
TEST_P(FigureLineTest, FormatAndPage) {
  const TFigureLineCase& C = GetParam();
  const TExportOptions Options = Parse(C.Args);
  EXPECT_TRUE(Options.Figure);
  EXPECT_EQ(Options.Format, C.Format);
  EXPECT_EQ(Options.ImageWidth, C.Width);
  EXPECT_EQ(Options.ImageHeight, C.Height);
  EXPECT_EQ(Options.FigureFitsWalk, C.FitsWalk);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, FigureLineTest,
    testing::Values(TFigureLineCase{"Svg", {"--figure", "x.fa", "x.svg"}, efSVG, 297, 210, true},
                    TFigureLineCase{
                        "AnyEnding", {"--figure", "x.fa", "x.out"}, efSVG, 297, 210, true},
                    TFigureLineCase{"NoOutput", {"--figure", "x.fa"}, efSVG, 297, 210, true},
                    TFigureLineCase{"Png", {"--figure", "x.fa", "x.PNG"}, efPNG, 2400, 1700, true},
                    TFigureLineCase{"Pdf", {"--figure", "x.fa", "x.pdf"}, efPDF, 297, 210, true},
                    TFigureLineCase{"FormatOverEnding",
                                    {"--figure", "--format", "pdf", "x.fa", "x.svg"},
                                    efPDF,
                                    297,
                                    210,
                                    true},
                    TFigureLineCase{"SizeInMillimetres",
                                    {"--figure", "--size", "210x297", "x.fa", "x.svg"},
                                    efSVG,
                                    210,
                                    297,
                                    false},
                    TFigureLineCase{"SkewPng",
                                    {"--skew", "--figure", "--window", "100", "x.fa", "x.png"},
                                    efPNG,
                                    2400,
                                    1700,
                                    true}),
    [](const testing::TestParamInfo<TFigureLineCase>& AInfo) { return AInfo.param.Name; });

TEST(FigureLine, RefusesWhatAFigureDoesNotTake) {
  const std::pair<std::vector<std::string_view>, std::string> Cases[] = {
      {{"--figure", "--extremes", "x.fa"}, "--figure cannot be given with --extremes"},
      {{"--figure", "--find", "ACG", "x.fa"}, "--figure cannot be given with --find"},
      {{"--figure", "--format", "tsv", "x.fa"},
       "--figure writes the svg, png and pdf formats only"},
      {{"--figure", "--every", "5", "x.fa", "x.svg"}, "--every cannot be given with --figure"},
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
// draws it from its start to its end in fewer lines than steps, on the page --size gives.
TEST(FigureSvg, DrawsTheWalkFromStartToEnd) {
  const std::string Input = (RealDir / "pBAD30.gb").string();
  const std::string Svg =
      FigureSvgOf({"--figure", "--size", "297x210", "--chart", "selvane", Input, "-"});
  EXPECT_NE(Svg.find(R"(width="297mm" height="210mm" viewBox="0 0 297 210")"), std::string::npos);
  EXPECT_NE(Svg.find("<title>pBAD30.gb (pBAD30)</title>"), std::string::npos);
  const std::vector<TSvgWalk> Walks = ReadWalks(Svg);
  ASSERT_EQ(Walks.size(), 1U);
  EXPECT_LT(Sum(Walks[0].StepsPerPath), 4923U);
  EXPECT_EQ(Walks[0].StartX, 0);
  EXPECT_EQ(Walks[0].StartY, 0);
  EXPECT_EQ(Walks[0].EndX, 1216);
  EXPECT_EQ(Walks[0].EndY, 1553);
  // A pen of a few tenths of a millimetre on the page, whatever the walk's size.
  EXPECT_GT(Walks[0].PenOnPage, 0.15);
  EXPECT_LT(Walks[0].PenOnPage, 0.6);
}

// A temporary file holding AText, removed with it.
class TTempFile {
public:
  TTempFile(const std::string& AName, const std::string& AText)
      : FPath(fs::temp_directory_path() /
              ("ralvane-figure-" + std::to_string(::getpid()) + "-" + AName)) {
    std::ofstream(FPath, std::ios::binary) << AText;
  }
  ~TTempFile() { fs::remove(FPath); }
  TTempFile(const TTempFile&) = delete;
  TTempFile& operator=(const TTempFile&) = delete;
  std::string Name() const { return FPath.string(); }

private:
  fs::path FPath;
};

std::string Repeated(const std::string& AText, int ATimes) {
  std::string Result;
  for (int I = 0; I < ATimes; ++I) {
    Result += AText;
  }
  return Result;
}

// A walk that runs 50 steps right and back 5,000 times, a step up after each run: every run shows
// at the page's detail, so the figure keeps a line at least for each, written in elements of
// FigureLinesPerPath lines, each starting where the one before ends (ReadWalks).
TEST(FigureSvg, LongWalkInShortPaths) {
  const TTempFile Input(
      "zigzag.fa",
      ">zigzag\n" + Repeated(std::string(50, 'T') + "C" + std::string(50, 'A') + "C", 2500));
  const std::vector<TSvgWalk> Walks = ReadWalks(
      FigureSvgOf({"--figure", "--chart", "selvane", "--magnitude", "equal", Input.Name(), "-"}));
  ASSERT_EQ(Walks.size(), 1U);
  const std::vector<std::size_t>& Lines = Walks[0].StepsPerPath;
  ASSERT_GE(Lines.size(), 3U);
  for (std::size_t I = 0; I + 1 < Lines.size(); ++I) {
    EXPECT_EQ(Lines[I], FigureLinesPerPath) << I;
  }
  EXPECT_LE(Lines.back(), FigureLinesPerPath);
  EXPECT_GE(Sum(Lines), 5000U);
  EXPECT_EQ(std::make_pair(Walks[0].EndX, Walks[0].EndY), std::make_pair(0.0, 5000.0));
}

// The three frames, thickest first, each in its colour, drawn from their starts to their ends;
// the scale changes the page's drawing, not the steps.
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
      EXPECT_GT(Sum(Walks[I].StepsPerPath), 0U);
      EXPECT_LT(Sum(Walks[I].StepsPerPath), 1641U);
      EXPECT_EQ(std::make_pair(Walks[I].StartX, Walks[I].StartY), std::make_pair(0.0, 0.0));
      EXPECT_EQ(std::make_pair(Walks[I].EndX, Walks[I].EndY), Ends.at(Walks[I].Colour)) << Scale;
    }
    EXPECT_GT(Walks[0].PenOnPage, Walks[2].PenOnPage);
  }
}

// A <text> of a figure's SVG: its anchor point, whether it runs upwards, and its words.
struct TSvgText {
  double X = 0;
  double Y = 0;
  double Size = 0;
  std::string Anchor; // start, middle or end
  bool Up = false;
  std::string Text;
};

std::vector<TSvgText> ReadTexts(const std::string& ASvg) {
  const std::regex Element(
      R"re(<text x="([^"]+)" y="([^"]+)" font-size="([^"]+)"( text-anchor="([a-z]+)")?( transform="rotate)?[^>]*>([^<]*)</text>)re");
  std::vector<TSvgText> Texts;
  // The texts follow the walks' long paths, which the expression is kept off.
  const std::string Tail = ASvg.substr(std::min(ASvg.find("<g font-family"), ASvg.size()));
  for (auto It = std::sregex_iterator(Tail.begin(), Tail.end(), Element);
       It != std::sregex_iterator(); ++It) {
    const std::smatch& Match = *It;
    Texts.push_back(TSvgText{std::stod(Match[1]), std::stod(Match[2]), std::stod(Match[3]),
                             Match[5].matched ? Match[5].str() : "start", Match[6].matched,
                             Match[7]});
  }
  return Texts;
}

// The page of a figure's SVG, in millimetres.
std::pair<double, double> PageOf(const std::string& ASvg) {
  std::smatch Match;
  EXPECT_TRUE(
      std::regex_search(ASvg, Match, std::regex(R"re(width="([^"]+)mm" height="([^"]+)mm")re")));
  return Match.empty() ? std::make_pair(0.0, 0.0)
                       : std::make_pair(std::stod(Match[1]), std::stod(Match[2]));
}

// The number a tick label reads as (the minus sign U+2212, commas between thousands), or nullopt.
std::optional<double> TickValue(std::string AText) {
  const std::string Minus = "\u2212";
  const bool Negative = AText.starts_with(Minus);
  if (Negative) {
    AText.erase(0, Minus.size());
  }
  std::erase(AText, ',');
  if (AText.empty() || AText.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return (Negative ? -1 : 1) * std::stod(AText);
}

// The labelled ticks of one axis: their values and where they stand along it.
struct TAxisLabels {
  std::vector<double> Values;
  std::vector<double> Places;
};

// Checks that AAxis has at least three ticks at whole multiples of one round step (1, 2 or 5
// times a power of ten), placed AScale apart a unit (page units, signed), and returns the scale.
double ExpectRoundTicks(const TAxisLabels& AAxis, const std::string& AWho) {
  EXPECT_GE(AAxis.Values.size(), 3U) << AWho;
  if (AAxis.Values.size() < 2) {
    return 0;
  }
  const double Step = AAxis.Values[1] - AAxis.Values[0];
  const double Power = std::pow(10.0, std::floor(std::log10(std::abs(Step))));
  const double Mantissa = std::abs(Step) / Power;
  EXPECT_TRUE(Mantissa == 1 || Mantissa == 2 || Mantissa == 5) << AWho << " step " << Step;
  // From the first tick to the last: places are written to a thousandth.
  const double Scale =
      (AAxis.Places.back() - AAxis.Places.front()) / (AAxis.Values.back() - AAxis.Values.front());
  for (std::size_t I = 0; I < AAxis.Values.size(); ++I) {
    EXPECT_EQ(std::fmod(AAxis.Values[I], Step), 0) << AWho << " " << AAxis.Values[I];
    EXPECT_NEAR(AAxis.Values[I] - AAxis.Values[0], Step * static_cast<double>(I), 1e-9) << AWho;
    EXPECT_NEAR(AAxis.Places[I] - AAxis.Places[0], Scale * (AAxis.Values[I] - AAxis.Values[0]),
                2e-3)
        << AWho;
  }
  return Scale;
}

struct TAxesCase {
  const char* Name;
  std::string Sequence; // a file of it, or pBAD30 when empty
  std::vector<std::string_view> Options;
  const char* XName;
  const char* YName;
  char Page; // 'w' wider than high, 't' taller than wide, 'g' the page --size gives (297x210)
};

void PrintTo(const TAxesCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class FigureAxesTest : public testing::TestWithParam<TAxesCase> {};

// The axes are named by what they count (T - A and C - G with equal steps, the steps' lengths as
// factors with the natural ones), each with at least three labelled ticks at round numbers, one
// step as long across as up; a figure without --size takes the walk's shape on a page no larger
// than A4, turned as the walk stands; every text lies on the page. A walk along one axis, which
// once left the other with one tick, gets room on both sides.
TEST_P(FigureAxesTest, NamedAndTickedAndFitted) {
  const TAxesCase& C = GetParam();
  const std::unique_ptr<TTempFile> File =
      C.Sequence.empty()
          ? nullptr
          : std::make_unique<TTempFile>(std::string(C.Name) + ".fa", ">walk\n" + C.Sequence + "\n");
  const std::string Input = File ? File->Name() : (RealDir / "pBAD30.gb").string();
  std::vector<std::string_view> Args{"--figure"};
  Args.insert(Args.end(), C.Options.begin(), C.Options.end());
  Args.insert(Args.end(), {Input, "-"});
  const std::string Svg = FigureSvgOf(Args);
  const auto [Width, Height] = PageOf(Svg);
  switch (C.Page) {
  case 'g':
    EXPECT_EQ(std::make_pair(Width, Height), std::make_pair(297.0, 210.0));
    break;
  case 'w':
    EXPECT_LE(Width, 297);
    EXPECT_LT(Height, Width);
    break;
  default:
    EXPECT_LE(Height, 297);
    EXPECT_LT(Width, Height);
  }
  const std::vector<TSvgText> Texts = ReadTexts(Svg);
  TAxisLabels XTicks;
  TAxisLabels YTicks;
  std::optional<TSvgText> XName;
  std::optional<TSvgText> YName;
  for (const TSvgText& Text : Texts) {
    EXPECT_TRUE(Text.X >= 0 && Text.X <= Width && Text.Y >= 0 && Text.Y <= Height) << Text.Text;
    const std::optional<double> Value = TickValue(Text.Text);
    if (Value && Text.Anchor == "middle") {
      XTicks.Values.push_back(*Value);
      XTicks.Places.push_back(Text.X);
    } else if (Value && Text.Anchor == "end") {
      YTicks.Values.push_back(*Value);
      YTicks.Places.push_back(Text.Y);
    } else if (Text.Text == C.XName && !Text.Up) {
      XName = Text;
    } else if (Text.Text == C.YName && Text.Up) {
      YName = Text;
    }
  }
  ASSERT_TRUE(XName) << C.XName;
  ASSERT_TRUE(YName) << C.YName;
  const double XScale = ExpectRoundTicks(XTicks, "x");
  const double YScale = ExpectRoundTicks(YTicks, "y");
  ASSERT_GE(XTicks.Values.size(), 2U);
  EXPECT_NEAR(XScale, -YScale, 1e-3 * std::abs(XScale));
  // The x axis's labels keep apart: each is narrower than the room between two (its characters
  // no wider than DejaVu Sans's digits).
  for (const TSvgText& Text : Texts) {
    if (TickValue(Text.Text) && Text.Anchor == "middle") {
      const auto Characters = std::count_if(Text.Text.begin(), Text.Text.end(),
                                            [](char AByte) { return (AByte & 0xC0) != 0x80; });
      EXPECT_LT(0.64 * Text.Size * static_cast<double>(Characters),
                XScale * (XTicks.Values[1] - XTicks.Values[0]))
          << Text.Text;
    }
  }
  EXPECT_GT(XName->Y, *std::max_element(YTicks.Places.begin(), YTicks.Places.end()));
}

const std::string Tall = std::string(3000, 'C') + Repeated("TA", 20);
const std::string Wide = std::string(3000, 'T') + std::string(30, 'C');

INSTANTIATE_TEST_SUITE_P(
    Shapes, FigureAxesTest,
    testing::Values(TAxesCase{"WholeEqual",
                              "",
                              {"--chart", "selvane", "--magnitude", "equal"},
                              "T \u2212 A",
                              "C \u2212 G",
                              't'},
                    TAxesCase{"FramesNatural", "", {}, "2T \u2212 A", "4C \u2212 3G", 't'},
                    TAxesCase{"TallStrip",
                              Tall,
                              {"--chart", "selvane", "--magnitude", "equal"},
                              "T \u2212 A",
                              "C \u2212 G",
                              't'},
                    TAxesCase{"TallStripOnAGivenPage",
                              Tall,
                              {"--size", "297x210", "--chart", "selvane", "--magnitude", "equal"},
                              "T \u2212 A",
                              "C \u2212 G",
                              'g'},
                    TAxesCase{
                        "Wide", Wide, {"--chart", "selvane"}, "2T \u2212 A", "4C \u2212 3G", 'w'},
                    TAxesCase{"FewSteps",
                              "ACGT",
                              {"--chart", "selvane", "--magnitude", "equal"},
                              "T \u2212 A",
                              "C \u2212 G",
                              'w'}),
    [](const testing::TestParamInfo<TAxesCase>& AInfo) { return AInfo.param.Name; });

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
// well-formed XML whatever the title, on the chart's figure and the skew plot's (on A4 in
// landscape, where E. coli's title takes one line).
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
      std::vector<std::string_view> Args{"--figure", "--size", "297x210", "--title",
                                         C.Given,    Input,    "-"};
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

// --show-features marks the features in their strand's colour as the pages show them: filled rows
// along the skew plot's positions, lines along a walk figure's walks; without it, none.
TEST(FigureSvg, FiguresMarkTheFeaturesChosen) {
  const std::string Input = (RealDir / "pBAD30.gb").string();
  const std::pair<std::vector<std::string_view>, const char*> Cases[] = {
      {{"--skew", "--figure", "--window", "200", Input, "-"}, "fill"},
      {{"--figure", "--chart", "selvane", Input, "-"}, "stroke"}};
  for (const auto& [plain, attribute] : Cases) {
    std::vector<std::string_view> Marked = plain;
    Marked.insert(Marked.begin(), {"--show-features", "CDS"});
    const std::string Attribute = attribute;
    const auto Painted = [&Attribute](const std::string& ASvg, const char* AColour) {
      return ASvg.find(Attribute + "=\"" + AColour + '"') != std::string::npos;
    };
    const std::string Without = FigureSvgOf(plain);
    const std::string With = FigureSvgOf(Marked);
    EXPECT_FALSE(Painted(Without, "#009e73") || Painted(Without, "#cc79a7")) << plain[0];
    EXPECT_TRUE(Painted(With, "#009e73")) << plain[0] << ": plus-strand CDS";
    EXPECT_TRUE(Painted(With, "#cc79a7")) << plain[0] << ": minus-strand CDS";
  }
}

} // namespace
