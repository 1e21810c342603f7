// Figures drawn by ralvane-export (--figure) and read back as pixels: the PNG against golden
// images, the SVG as librsvg and Chromium draw it, the PDF as poppler draws it. Built only when
// ralvane-export writes PNG (a build with Qt).
//
// The golden images are in tests/data/golden/. After a deliberate change of the figure, write
// them again with
//   RALVANE_UPDATE_GOLDEN=1 build/test/tests/tools/ralvane_tools_tests
//   --gtest_filter='*FigureGolden*'
// and look at them before committing.

#include <QImage>

#include "tests/support/LargeData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path RealDir = RALVANE_REAL_DATA_DIR;
const fs::path GoldenDir = fs::path(RALVANE_TEST_DATA_DIR) / "golden";

std::string ReadBytes(const fs::path& APath) {
  std::ifstream In(APath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), {});
}

int Grey(QRgb APixel) {
  return qGray(APixel);
}

// The share of AImage's area that the box of its dark pixels (grey below 160) covers.
double DarkBoxShare(const QImage& AImage) {
  int Left = AImage.width();
  int Top = AImage.height();
  int Right = -1;
  int Bottom = -1;
  for (int Y = 0; Y < AImage.height(); ++Y) {
    for (int X = 0; X < AImage.width(); ++X) {
      if (Grey(AImage.pixel(X, Y)) < 160) {
        Left = std::min(Left, X);
        Right = std::max(Right, X);
        Top = std::min(Top, Y);
        Bottom = std::max(Bottom, Y);
      }
    }
  }
  if (Right < 0) {
    return 0;
  }
  return double(Right - Left + 1) * (Bottom - Top + 1) / (double(AImage.width()) * AImage.height());
}

// The pixels near AColour (each channel within 40).
int PixelsNear(const QImage& AImage, QRgb AColour) {
  int Count = 0;
  for (int Y = 0; Y < AImage.height(); ++Y) {
    for (int X = 0; X < AImage.width(); ++X) {
      const QRgb P = AImage.pixel(X, Y);
      Count += std::abs(qRed(P) - qRed(AColour)) <= 40 &&
               std::abs(qGreen(P) - qGreen(AColour)) <= 40 &&
               std::abs(qBlue(P) - qBlue(AColour)) <= 40;
    }
  }
  return Count;
}

// The share of pixels of two images of one size whose grey differs by more than AGrey, after
// both are shrunk by AShrink (smoothly): what two renderers' anti-aliasing leaves apart is lost,
// a line in another place is not.
double DifferingShare(const QImage& AOne, const QImage& AOther, int AShrink, int AGrey) {
  EXPECT_EQ(AOne.size(), AOther.size());
  const QSize Small = AOne.size() / AShrink;
  const QImage One = AOne.convertToFormat(QImage::Format_RGB32)
                         .scaled(Small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const QImage Other = AOther.convertToFormat(QImage::Format_RGB32)
                           .scaled(Small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  int Differing = 0;
  for (int Y = 0; Y < Small.height(); ++Y) {
    for (int X = 0; X < Small.width(); ++X) {
      Differing += std::abs(Grey(One.pixel(X, Y)) - Grey(Other.pixel(X, Y))) > AGrey;
    }
  }
  return double(Differing) / (double(Small.width()) * Small.height());
}

// The page of the SVG file ASvg in pixels, 4 a millimetre.
QSize PagePixels(const fs::path& ASvg) {
  const std::string Head = ReadBytes(ASvg).substr(0, 400);
  std::smatch Match;
  EXPECT_TRUE(
      std::regex_search(Head, Match, std::regex(R"re(width="([0-9.]+)mm" height="([0-9.]+)mm")re")))
      << Head;
  return Match.empty() ? QSize(1188, 840)
                       : QSize(static_cast<int>(std::lround(4 * std::stod(Match[1]))),
                               static_cast<int>(std::lround(4 * std::stod(Match[2]))));
}

class FigureImageTest : public testing::Test {
protected:
  void SetUp() override {
    FDir =
        fs::temp_directory_path() / ("ralvane-figure-test-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(FDir);
    fs::create_directories(FDir);
  }
  void TearDown() override { fs::remove_all(FDir); }

  // Runs AProgram with AArgs (single-quoted for the shell), its output thrown away; returns the
  // exit status.
  int Run(const std::string& AProgram, const std::vector<std::string>& AArgs) {
    std::string Command = AProgram;
    for (const std::string& Arg : AArgs) {
      Command += " '" + Arg + "'";
    }
    Command += " > '" + (FDir / "out").string() + "' 2>&1";
    const int Status = std::system(Command.c_str());
    Output = ReadBytes(FDir / "out");
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
  }

  int Export(const std::vector<std::string>& AArgs) { return Run(RALVANE_EXPORT_EXE, AArgs); }

  static bool Installed(const std::string& AProgram) {
    return std::system(("command -v " + AProgram + " > /dev/null 2>&1").c_str()) == 0;
  }

  // ASvg drawn by librsvg at AWidth x AHeight pixels, on white.
  QImage Rsvg(const fs::path& ASvg, int AWidth, int AHeight) {
    const fs::path Png = FDir / "rsvg.png";
    EXPECT_EQ(Run("rsvg-convert", {"-b", "white", "-w", std::to_string(AWidth), "-h",
                                   std::to_string(AHeight), ASvg.string(), "-o", Png.string()}),
              0)
        << Output;
    return QImage(QString::fromStdString(Png.string())).convertToFormat(QImage::Format_RGB32);
  }

  // ASvg shown by Chromium, headless, in a page of AWidth x AHeight CSS pixels that it fills.
  QImage Chromium(const fs::path& ASvg, int AWidth, int AHeight) {
    const fs::path Page = FDir / "page.html";
    std::ofstream(Page)
        << "<!DOCTYPE html><html><body style=\"margin:0;background:#fff\"><img src=\""
        << ASvg.filename().string() << "\" style=\"display:block;width:" << AWidth
        << "px;height:" << AHeight << "px\"></body></html>\n";
    const fs::path Png = FDir / "chromium.png";
    // As root Chromium runs only without its sandbox; the folder of its profile is the test's.
    EXPECT_EQ(Run("chromium",
                  {"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                   "--user-data-dir=" + (FDir / "profile").string(), "--screenshot=" + Png.string(),
                   "--window-size=" + std::to_string(AWidth) + "," + std::to_string(AHeight),
                   "file://" + Page.string()}),
              0)
        << Output;
    return QImage(QString::fromStdString(Png.string())).convertToFormat(QImage::Format_RGB32);
  }

  fs::path FDir;
  std::string Output;
};

// The frames' colours: blue, vermilion, orange.
constexpr QRgb FrameInks[] = {qRgb(0x00, 0x72, 0xB2), qRgb(0xD5, 0x5E, 0x00),
                              qRgb(0xE6, 0x9F, 0x00)};

// Checks that AImage shows a figure of three frames that fills the page, each frame showing in
// at least AInked pixels of its colour.
void ExpectFramesFillThePage(const QImage& AImage, const std::string& AWho, int AInked = 200) {
  ASSERT_FALSE(AImage.isNull()) << AWho;
  EXPECT_GT(DarkBoxShare(AImage), 0.6) << AWho;
  for (const QRgb Ink : FrameInks) {
    EXPECT_GT(PixelsNear(AImage, Ink), AInked) << AWho << " " << std::hex << Ink;
  }
}

struct TGoldenCase {
  const char* Name;
  std::vector<std::string> Options;
};

class FigureGoldenTest : public FigureImageTest, public testing::WithParamInterface<TGoldenCase> {};

// The PNG figure of a small real file, pixel by pixel against its golden image: at most 0.2 % of
// the pixels may differ, by at most 48 in any channel (the anti-aliasing of another Qt).
TEST_P(FigureGoldenTest, MatchesTheGoldenImage) {
  const TGoldenCase& C = GetParam();
  const fs::path Output = FDir / "figure.png";
  std::vector<std::string> Args = C.Options;
  Args.insert(Args.end(),
              {"--figure", "--size", "720x510", (RealDir / "pBAD30.gb").string(), Output.string()});
  ASSERT_EQ(Export(Args), 0) << Output;
  const QImage Image = QImage(QString::fromStdString(Output.string()));
  const fs::path Golden = GoldenDir / (std::string(C.Name) + ".png");
  if (std::getenv("RALVANE_UPDATE_GOLDEN") != nullptr) {
    fs::create_directories(GoldenDir);
    fs::copy_file(Output, Golden, fs::copy_options::overwrite_existing);
  }
  const QImage Expected(QString::fromStdString(Golden.string()));
  ASSERT_FALSE(Expected.isNull()) << Golden;
  ASSERT_EQ(Image.size(), Expected.size());
  int Differing = 0;
  int Largest = 0;
  for (int Y = 0; Y < Image.height(); ++Y) {
    for (int X = 0; X < Image.width(); ++X) {
      const QRgb A = Image.pixel(X, Y);
      const QRgb B = Expected.pixel(X, Y);
      const int Difference = std::max({std::abs(qRed(A) - qRed(B)), std::abs(qGreen(A) - qGreen(B)),
                                       std::abs(qBlue(A) - qBlue(B))});
      Differing += Difference > 0;
      Largest = std::max(Largest, Difference);
    }
  }
  EXPECT_LE(Differing, Image.width() * Image.height() / 500) << "largest difference " << Largest;
  EXPECT_LE(Largest, 48);
}

INSTANTIATE_TEST_SUITE_P(PBad30, FigureGoldenTest,
                         testing::Values(TGoldenCase{"pBAD30-frames", {}},
                                         TGoldenCase{"pBAD30-whole-extremes",
                                                     {"--chart", "selvane", "--magnitude", "equal",
                                                      "--extremes-marks"}},
                                         TGoldenCase{"pBAD30-skew", {"--skew", "--window", "100"}}),
                         [](const testing::TestParamInfo<TGoldenCase>& AInfo) {
                           std::string Name = AInfo.param.Name;
                           std::replace(Name.begin(), Name.end(), '-', '_');
                           return Name;
                         });

// The SVG figure as librsvg draws it fills the page with the three frames, and matches the PNG
// that the exporter paints of the same figure on a page of the same shape.
TEST_F(FigureImageTest, SvgInLibrsvgMatchesThePng) {
  const fs::path Svg = FDir / "figure.svg";
  const fs::path Png = FDir / "figure.png";
  const std::string Input = (RealDir / "pBAD30.gb").string();
  ASSERT_EQ(Export({"--figure", "--size", "297x210", Input, Svg.string()}), 0) << Output;
  // 4 pixels a millimetre of the A4 page.
  ASSERT_EQ(Export({"--figure", "--size", "1188x840", Input, Png.string()}), 0) << Output;
  const QImage Drawn = Rsvg(Svg, 1188, 840);
  ExpectFramesFillThePage(Drawn, "librsvg");
  const QImage Painted(QString::fromStdString(Png.string()));
  // The PNG's page is in pixels, so its pens and labels are those of a page of 1188 x 840
  // units: the same figure at another scale. Compare their layouts alone.
  EXPECT_LT(std::abs(DarkBoxShare(Painted) - DarkBoxShare(Drawn)), 0.05);
}

// The genome's figure, 4.6 million steps drawn to the page's detail: librsvg and Chromium draw
// the same page, and the walks fill it.
TEST_F(FigureImageTest, GenomeFigureInLibrsvgAndChromium) {
  if (!Installed("chromium")) {
    GTEST_SKIP() << "chromium is not installed (scripts/deps.sh test installs it)";
  }
  const std::string Genome = LargeDataFile(EColiGenomeFile);
  if (!fs::exists(Genome)) {
    GTEST_SKIP() << LargeDataAbsent(EColiGenomeFile);
  }
  const fs::path Svg = FDir / "ecoli.svg";
  ASSERT_EQ(Export({"--figure", Genome, Svg.string()}), 0) << Output;
  const QSize Page = PagePixels(Svg);
  const QImage ByRsvg = Rsvg(Svg, Page.width(), Page.height());
  const QImage ByChromium = Chromium(Svg, Page.width(), Page.height());
  // The three walks lie close together and cross each other all along: each shows less.
  ExpectFramesFillThePage(ByRsvg, "librsvg", 40);
  ExpectFramesFillThePage(ByChromium, "chromium", 40);
  EXPECT_LT(DifferingShare(ByRsvg, ByChromium, 4, 48), 0.01);
}

// A small figure in Chromium too, so that the browser is tried without the genome.
TEST_F(FigureImageTest, SvgInChromiumMatchesLibrsvg) {
  if (!Installed("chromium")) {
    GTEST_SKIP() << "chromium is not installed (scripts/deps.sh test installs it)";
  }
  const fs::path Svg = FDir / "figure.svg";
  ASSERT_EQ(Export({"--figure", (RealDir / "pBAD30.gb").string(), Svg.string()}), 0) << Output;
  const QSize Page = PagePixels(Svg);
  const QImage ByChromium = Chromium(Svg, Page.width(), Page.height());
  ExpectFramesFillThePage(ByChromium, "chromium");
  EXPECT_LT(DifferingShare(Rsvg(Svg, Page.width(), Page.height()), ByChromium, 4, 48), 0.01);
}

// The PDF figure: a PDF file of one page of vector graphics (no image in it), which poppler
// draws as librsvg draws the SVG of the same figure.
TEST_F(FigureImageTest, PdfIsVectorGraphicsOfTheSamePage) {
  const fs::path Pdf = FDir / "figure.pdf";
  const fs::path Svg = FDir / "figure.svg";
  const std::string Input = (RealDir / "pBAD30.gb").string();
  ASSERT_EQ(Export({"--figure", Input, Pdf.string()}), 0) << Output;
  ASSERT_EQ(Export({"--figure", Input, Svg.string()}), 0) << Output;
  const std::string Bytes = ReadBytes(Pdf);
  EXPECT_TRUE(Bytes.starts_with("%PDF-"));
  EXPECT_NE(Bytes.find("%%EOF"), std::string::npos);
  EXPECT_EQ(Bytes.find("/Subtype /Image"), std::string::npos);
  EXPECT_NE(Bytes.find("/MediaBox"), std::string::npos);
  if (!Installed("pdftoppm")) {
    GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed (scripts/deps.sh test installs it)";
  }
  // 101.6 dots an inch: 4 pixels a millimetre, as the SVG is drawn.
  ASSERT_EQ(Run("pdftoppm",
                {"-png", "-singlefile", "-r", "101.6", Pdf.string(), (FDir / "poppler").string()}),
            0)
      << Output;
  const QImage ByPoppler = QImage(QString::fromStdString((FDir / "poppler.png").string()))
                               .convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(ByPoppler.isNull());
  const QImage ByRsvg = Rsvg(Svg, ByPoppler.width(), ByPoppler.height());
  ExpectFramesFillThePage(ByPoppler, "poppler");
  EXPECT_LT(DifferingShare(ByRsvg, ByPoppler, 4, 48), 0.01);
}

// The title of E. coli's genome, 80 characters.
const std::string LongTitle =
    "Escherichia coli str. K-12 substr. MG1655, complete genome (NC_000913.3) - frames";

// The PDF figure holds its text as text in an embedded font: poppler reads the title's words,
// the legend and the axes' titles back, and lists the font as embedded.
TEST_F(FigureImageTest, PdfHoldsTheTextInAnEmbeddedFont) {
  if (!Installed("pdftotext") || !Installed("pdffonts")) {
    GTEST_SKIP() << "poppler-utils is not installed (scripts/deps.sh test installs it)";
  }
  const fs::path Pdf = FDir / "figure.pdf";
  ASSERT_EQ(
      Export({"--figure", "--title", LongTitle, (RealDir / "pBAD30.gb").string(), Pdf.string()}), 0)
      << Output;
  ASSERT_EQ(Run("pdftotext", {Pdf.string(), "-"}), 0) << Output;
  for (const char* Word : {"Escherichia", "MG1655,", "(NC_000913.3)", "frames", "frame 1",
                           "2T \u2212 A", "4C \u2212 3G"}) {
    EXPECT_NE(Output.find(Word), std::string::npos) << Word << " in " << Output;
  }
  ASSERT_EQ(Run("pdffonts", {Pdf.string()}), 0) << Output;
  EXPECT_NE(Output.find("DejaVuSans"), std::string::npos) << Output;
  EXPECT_NE(Output.find(" yes "), std::string::npos) << "embedded: " << Output;
}

// The dark pixels of AImage's rows from ATop to ABottom: how many, and the leftmost and
// rightmost columns holding one.
struct TInk {
  int Count = 0;
  int Left = -1;
  int Right = -1;
};

TInk InkOf(const QImage& AImage, int ATop, int ABottom) {
  TInk Ink;
  for (int Y = ATop; Y < ABottom; ++Y) {
    for (int X = 0; X < AImage.width(); ++X) {
      if (Grey(AImage.pixel(X, Y)) < 128) {
        ++Ink.Count;
        Ink.Left = Ink.Left < 0 ? X : std::min(Ink.Left, X);
        Ink.Right = std::max(Ink.Right, X);
      }
    }
  }
  return Ink;
}

// The PNG figure draws its title as text in the band above the frame, the long title whole
// within the page's margins: on one line of the image of 2400 x 1700 pixels --size gives, and on
// the image without --size, which takes the walks' shape within 2400 x 1700 either way up.
TEST_F(FigureImageTest, PngDrawsTheTitleWithinThePage) {
  const fs::path Png = FDir / "figure.png";
  for (const bool Fitted : {false, true}) {
    std::vector<std::string> Args{"--figure", "--title", LongTitle,
                                  (RealDir / "pBAD30.gb").string(), Png.string()};
    if (!Fitted) {
      Args.insert(Args.begin(), {"--size", "2400x1700"});
    }
    ASSERT_EQ(Export(Args), 0) << Output;
    const QImage Image =
        QImage(QString::fromStdString(Png.string())).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(Image.isNull());
    if (Fitted) {
      EXPECT_LE(std::max(Image.width(), Image.height()), 2400);
      EXPECT_LE(std::min(Image.width(), Image.height()), 1700);
    } else {
      ASSERT_EQ(Image.size(), QSize(2400, 1700));
    }
    // The title band: 4 text heights of 1700 / 55 pixels.
    const TInk Ink = InkOf(Image, 0, 4 * 1700 / 55);
    EXPECT_GT(Ink.Count, 5000) << Fitted;
    EXPECT_GT(Ink.Left, 1700 / 55) << Fitted;
    EXPECT_LT(Ink.Right, Image.width() - 1700 / 55) << Fitted;
    // Wide on one line: the title takes most of the page's width.
    EXPECT_TRUE(Fitted || Ink.Right - Ink.Left > 2400 / 2);
  }
}

// Where a font with the CJK ideographs is installed, they are drawn as glyphs of their own, not
// as one box each: two titles of the same characters in another order differ.
TEST_F(FigureImageTest, CjkTitleDrawnWhereAFontHasIt) {
  if (std::system("fc-list :lang=ja 2>/dev/null | grep -q .") != 0) {
    GTEST_SKIP() << "no font with Japanese ideographs installed: CJK drawing not checked";
  }
  std::vector<QImage> Images;
  for (const char* Title : {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x9C\xAC\xE6\x97\xA5"}) {
    const fs::path Png = FDir / "cjk.png";
    ASSERT_EQ(Export({"--figure", "--size", "1200x850", "--title", Title,
                      (RealDir / "pBAD30.gb").string(), Png.string()}),
              0)
        << Output;
    Images.push_back(QImage(QString::fromStdString(Png.string())).copy(0, 0, 1200, 60));
  }
  EXPECT_GT(InkOf(Images[0], 0, 60).Count, 100);
  EXPECT_NE(Images[0], Images[1]);
}

} // namespace
