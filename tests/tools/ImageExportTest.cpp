// Images from the exporter, read back with Qt: its PNG charts, and the SVG charts as librsvg draws
// them. Built only when ralvane-export writes PNG (a build with Qt).

#include <QImage>

#include "tests/support/LargeData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path DataDir = fs::path(RALVANE_TEST_DATA_DIR) / "tools";

std::string ReadBytes(const fs::path& APath) {
  std::ifstream In(APath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), {});
}

bool IsWhite(QRgb APixel) {
  return (APixel & 0xFFFFFF) == 0xFFFFFF;
}

// The box of the pixels that are not white (with AUseAlpha: not transparent), or an empty
// rectangle when there are none.
QRect DrawnBox(const QImage& AImage, bool AUseAlpha = false) {
  QRect Box;
  for (int Y = 0; Y < AImage.height(); ++Y) {
    for (int X = 0; X < AImage.width(); ++X) {
      const QRgb Pixel = AImage.pixel(X, Y);
      if (AUseAlpha ? qAlpha(Pixel) != 0 : !IsWhite(Pixel)) {
        Box = Box.united(QRect(X, Y, 1, 1));
      }
    }
  }
  return Box;
}

// A folder of its own for each test, and the exporter run with the shell.
class ImageExportTest : public testing::Test {
protected:
  void SetUp() override {
    FDir =
        fs::temp_directory_path() / ("ralvane-image-test-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(FDir);
    fs::create_directories(FDir);
  }
  void TearDown() override { fs::remove_all(FDir); }

  // Runs the exporter with AArgs (single-quoted for the shell), standard output to the file
  // "stdout" and standard error to Err; returns the exit status.
  int Export(const std::vector<std::string>& AArgs) {
    std::string Command = RALVANE_EXPORT_EXE;
    for (const std::string& Arg : AArgs) {
      Command += " '" + Arg + "'";
    }
    Command += " > '" + (FDir / "stdout").string() + "' 2> '" + (FDir / "stderr").string() + "'";
    const int Status = std::system(Command.c_str());
    Err = ReadBytes(FDir / "stderr");
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
  }

  fs::path Sequence(const std::string& ALetters) {
    const fs::path Path = FDir / "sequence.fasta";
    std::ofstream(Path, std::ios::binary) << ">s\n" << ALetters << "\n";
    return Path;
  }

  fs::path FDir;
  std::string Err;
};

// TTTT walks 4 steps of 2 to the right: at scale 4 the walk and the +x axis run from 0 to 32 on
// y = 0. Fitted into 200 x 100 with a margin of 8, a unit is 184 / 32 = 5.75 pixels and x = 0
// lands on pixel column 8, y = 0 on row 50; pens are 2 pixels wide at that zoom, as on screen.
TEST_F(ImageExportTest, WholeWalkOfAHandCheckedSequence) {
  const fs::path Output = FDir / "walk.png";
  ASSERT_EQ(Export({"--chart", "selvane", "--size", "200x100", Sequence("TTTT").string(),
                    Output.string()}),
            0)
      << Err;
  EXPECT_EQ(Err, "");
  const QImage Image(QString::fromStdString(Output.string()));
  ASSERT_FALSE(Image.isNull());
  EXPECT_EQ(Image.size(), QSize(200, 100));
  const QRect Drawn = DrawnBox(Image);
  EXPECT_GE(Drawn.left(), 7);
  EXPECT_LE(Drawn.left(), 8);
  EXPECT_GE(Drawn.right(), 192);
  EXPECT_LE(Drawn.right(), 193);
  EXPECT_GE(Drawn.top(), 49);
  EXPECT_LE(Drawn.bottom(), 51);
  for (const int X : {8, 50, 100, 150, 192}) {
    EXPECT_FALSE(IsWhite(Image.pixel(X, 50))) << X;
  }
  // No legend on the whole-sequence chart: the corners are white.
  for (const QPoint Corner : {QPoint(4, 4), QPoint(195, 4), QPoint(4, 95), QPoint(195, 95)}) {
    EXPECT_TRUE(IsWhite(Image.pixel(Corner))) << Corner.x() << "," << Corner.y();
  }
}

// The three-frame chart of ACGT has its legend in the top left corner, where nothing is drawn:
// a box from (4, 4), 44 pixels wide, with a line for each shown frame 9 pixels below the top of
// its row (rows 14 pixels apart) from x = 19 to 42; here frames 1 and 3.
TEST_F(ImageExportTest, LegendOfTheShownFrames) {
  const fs::path Output = FDir / "frames.png";
  ASSERT_EQ(Export({"--frames", "13", Sequence("ACGT").string(), Output.string()}), 0) << Err;
  const QImage Image(QString::fromStdString(Output.string()));
  ASSERT_EQ(Image.size(), QSize(800, 800));
  const int Bottom = 4 + 5 + 14 + 9 + 5 - 1; // two rows
  for (const QPoint Border : {QPoint(4, 4), QPoint(47, 4), QPoint(4, Bottom), QPoint(47, Bottom),
                              QPoint(25, 4), QPoint(25, Bottom)}) {
    EXPECT_FALSE(IsWhite(Image.pixel(Border))) << Border.x() << "," << Border.y();
  }
  EXPECT_TRUE(IsWhite(Image.pixel(25, Bottom + 1)));
  EXPECT_TRUE(IsWhite(Image.pixel(48, 4)));
  for (const int Row : {13, 27}) {
    EXPECT_FALSE(IsWhite(Image.pixel(30, Row))) << Row;
    EXPECT_TRUE(IsWhite(Image.pixel(30, Row + 5))) << Row;
  }
  // The digits stand left of the lines.
  EXPECT_FALSE(DrawnBox(Image.copy(9, 9, 5, 9)).isEmpty());
  EXPECT_FALSE(DrawnBox(Image.copy(9, 23, 5, 9)).isEmpty());
  // The walks are drawn, in the middle of the image.
  EXPECT_FALSE(DrawnBox(Image.copy(300, 100, 200, 600)).isEmpty());
}

// Standard output gets the bytes of the file; a file that cannot be written is reported and an
// existing one is left as it was.
TEST_F(ImageExportTest, StandardOutputAndFailures) {
  const fs::path Input = fs::path(RALVANE_REAL_DATA_DIR) / "NC_005816.gb";
  const fs::path Output = FDir / "chart.png";
  std::ofstream(Output, std::ios::binary) << "old";
  ASSERT_EQ(Export({"--size=300x200", Input.string(), Output.string()}), 0) << Err;
  ASSERT_EQ(Export({"--format", "png", "--size=300x200", Input.string(), "-"}), 0) << Err;
  const std::string File = ReadBytes(Output);
  EXPECT_TRUE(File.starts_with("\x89PNG\r\n"));
  EXPECT_TRUE(File == ReadBytes(FDir / "stdout"));

  const fs::path Nowhere = FDir / "absent" / "chart.png";
  EXPECT_EQ(Export({Input.string(), Nowhere.string()}), 1);
  EXPECT_EQ(Err, "Unable to open file \"" + Nowhere.string() + "\": No such file or directory\n");
  EXPECT_EQ(Export({"--format=png", (FDir / "absent.fa").string(), Output.string()}), 1);
  EXPECT_TRUE(ReadBytes(Output) == File);
}

// The E. coli chromosome's three walks, fitted: the walks reach from the margin of 8 pixels on
// one side to that on the other in the direction that limits the zoom; the axes, which span the
// whole sequence's walk too, are cut at the picture's edges.
TEST_F(ImageExportTest, EColiWholeWalk) {
  const fs::path Packed = LargeDataFile(EColiGenomeFile);
  if (!fs::exists(Packed)) {
    GTEST_SKIP() << LargeDataAbsent(EColiGenomeFile);
  }
  const fs::path Output = FDir / "ecoli.png";
  ASSERT_EQ(Export({"--size", "400x300", Packed.string(), Output.string()}), 0) << Err;
  QImage Image(QString::fromStdString(Output.string()));
  ASSERT_EQ(Image.size(), QSize(400, 300));
  // The walks alone: the axes (the fullest row and column) and the legend's corners whitened.
  const auto Dark = [&Image](int AX, int AY) { return !IsWhite(Image.pixel(AX, AY)); };
  int AxisRow = 0;
  int AxisColumn = 0;
  int MostInRow = 0;
  int MostInColumn = 0;
  for (int Y = 0; Y < 300; ++Y) {
    int Count = 0;
    for (int X = 0; X < 400; ++X) {
      Count += Dark(X, Y) ? 1 : 0;
    }
    std::tie(AxisRow, MostInRow) =
        Count > MostInRow ? std::pair(Y, Count) : std::pair(AxisRow, MostInRow);
  }
  for (int X = 0; X < 400; ++X) {
    int Count = 0;
    for (int Y = 0; Y < 300; ++Y) {
      Count += Dark(X, Y) ? 1 : 0;
    }
    std::tie(AxisColumn, MostInColumn) =
        Count > MostInColumn ? std::pair(X, Count) : std::pair(AxisColumn, MostInColumn);
  }
  for (int I = 0; I < 400; ++I) {
    Image.setPixel(I, AxisRow, qRgb(255, 255, 255));
  }
  for (int I = 0; I < 300; ++I) {
    Image.setPixel(AxisColumn, I, qRgb(255, 255, 255));
  }
  const QRect Walks = DrawnBox(Image.copy(0, 60, 400, 240)).translated(0, 60);
  const bool WidthLimits = Walks.width() * 300 > Walks.height() * 400;
  if (WidthLimits) {
    EXPECT_LE(Walks.left(), 8 + 1);
    EXPECT_GE(Walks.right(), 400 - 8 - 2);
  } else {
    EXPECT_GE(Walks.bottom(), 300 - 8 - 2);
    EXPECT_LE(Walks.bottom(), 300 - 8);
  }
}

// The skew plot of E. coli as PNG: blue and vermilion series in both panels, the rest black,
// grey or white; the same bytes to standard output; the SVG drawn by librsvg is not blank.
TEST_F(ImageExportTest, EColiSkewPlot) {
  const fs::path Packed = LargeDataFile(EColiGenomeFile);
  if (!fs::exists(Packed)) {
    GTEST_SKIP() << LargeDataAbsent(EColiGenomeFile);
  }
  const fs::path Output = FDir / "skew.png";
  ASSERT_EQ(Export({"--skew", "--size", "900x600", Packed.string(), Output.string()}), 0) << Err;
  const QImage Image(QString::fromStdString(Output.string()));
  ASSERT_EQ(Image.size(), QSize(900, 600));
  int Blue[2] = {0, 0};
  int Vermilion[2] = {0, 0};
  for (int Y = 0; Y < Image.height(); ++Y) {
    for (int X = 0; X < Image.width(); ++X) {
      const QRgb Pixel = Image.pixel(X, Y) & 0xFFFFFF;
      const int Half = Y < Image.height() / 2 ? 0 : 1;
      Blue[Half] += Pixel == 0x0072B2 ? 1 : 0;
      Vermilion[Half] += Pixel == 0xD55E00 ? 1 : 0;
      const bool Grey = qRed(Pixel) == qGreen(Pixel) && qGreen(Pixel) == qBlue(Pixel);
      ASSERT_TRUE(Grey || Pixel == 0x0072B2 || Pixel == 0xD55E00) << X << "," << Y;
    }
  }
  for (const int Half : {0, 1}) {
    EXPECT_GT(Blue[Half], 500) << Half;
    EXPECT_GT(Vermilion[Half], 500) << Half;
  }
  ASSERT_EQ(Export({"--skew", "--format", "png", "--size=900x600", Packed.string()}), 0) << Err;
  EXPECT_TRUE(ReadBytes(FDir / "stdout") == ReadBytes(Output));

  const fs::path Svg = FDir / "skew.svg";
  ASSERT_EQ(Export({"--skew", Packed.string(), Svg.string()}), 0) << Err;
  EXPECT_NE(ReadBytes(Svg).find("stroke:#0072B2"), std::string::npos);
  if (std::system("command -v rsvg-convert >/dev/null") == 0) {
    const std::string Command =
        "rsvg-convert -w 500 -o '" + (FDir / "svg.png").string() + "' '" + Svg.string() + "'";
    ASSERT_EQ(std::system(Command.c_str()), 0);
    EXPECT_FALSE(
        DrawnBox(QImage(QString::fromStdString((FDir / "svg.png").string())), true).isEmpty());
  }
}

struct TSvgPicture {
  QImage Image;
  double MarginPixels = 0; // the widest pen, as drawn
};

// The SVG drawn by rsvg-convert AWidth pixels wide, with the widest pen in pixels.
TSvgPicture DrawSvg(const fs::path& ASvg, const fs::path& APng, int AWidth) {
  const std::string Command = "rsvg-convert -w " + std::to_string(AWidth) + " -o '" +
                              APng.string() + "' '" + ASvg.string() + "'";
  EXPECT_EQ(std::system(Command.c_str()), 0) << Command;
  TSvgPicture Picture;
  Picture.Image = QImage(QString::fromStdString(APng.string()));
  const std::string Text = ReadBytes(ASvg);
  double WidestPen = 0;
  for (std::size_t At = 0; (At = Text.find("stroke-width:", At)) != std::string::npos; ++At) {
    WidestPen = std::max(WidestPen, std::stod(Text.substr(At + 13)));
  }
  const std::size_t ViewBox = Text.find("viewBox=\"");
  std::istringstream Box(Text.substr(ViewBox + 9));
  double Left = 0, Top = 0, Width = 0;
  Box >> Left >> Top >> Width;
  Picture.MarginPixels = WidestPen * AWidth / Width;
  return Picture;
}

// Every chart the exporter writes is drawn by librsvg at its size: not blank, and reaching the
// four edges but for the margin of the widest pen.
TEST_F(ImageExportTest, SvgChartsShowWhole) {
  if (std::system("command -v rsvg-convert >/dev/null") != 0) {
    GTEST_SKIP() << "rsvg-convert is not installed (Debian package librsvg2-bin)";
  }
  for (const char* Golden : {"acgt.ralvane.svg", "acgt.selvane.svg", "NC_005816.svg",
                             "pBAD30.selvane.svg", "rna1.svg", "cor6_6.svg"}) {
    const TSvgPicture Picture = DrawSvg(DataDir / Golden, FDir / "drawn.png", 400);
    const QImage& Image = Picture.Image;
    ASSERT_FALSE(Image.isNull()) << Golden;
    EXPECT_EQ(Image.width(), 400) << Golden;
    const QRect Drawn = DrawnBox(Image, true);
    ASSERT_FALSE(Drawn.isEmpty()) << Golden << " is blank";
    const double Reach = Picture.MarginPixels + 2;
    EXPECT_LE(Drawn.left(), Reach) << Golden;
    EXPECT_LE(Drawn.top(), Reach) << Golden;
    EXPECT_GE(Drawn.right(), Image.width() - 1 - Reach) << Golden;
    EXPECT_GE(Drawn.bottom(), Image.height() - 1 - Reach) << Golden;
    if (Picture.MarginPixels >= 2) {
      // The strokes stay inside: the outermost pixel rows and columns are empty.
      EXPECT_GT(Drawn.left(), 0) << Golden;
      EXPECT_GT(Drawn.top(), 0) << Golden;
      EXPECT_LT(Drawn.right(), Image.width() - 1) << Golden;
      EXPECT_LT(Drawn.bottom(), Image.height() - 1) << Golden;
    }
  }
}

} // namespace

namespace {

// The pixels of AImage in exactly the colour ARgb.
int PixelsOf(const QImage& AImage, QRgb ARgb) {
  int Count = 0;
  for (int Y = 0; Y < AImage.height(); ++Y) {
    for (int X = 0; X < AImage.width(); ++X) {
      Count += (AImage.pixel(X, Y) & 0xFFFFFF) == (ARgb & 0xFFFFFF);
    }
  }
  return Count;
}

const fs::path Plasmid = fs::path(RALVANE_REAL_DATA_DIR) / "NC_005816.gb";

} // namespace

// --show-features draws the plasmid's CDS of both strands over the walks of either chart, in the
// strand colours the window uses; without it there are none.
TEST_F(ImageExportTest, ShownFeaturesInThePng) {
  for (const std::string Chart : {"ralvane", "selvane"}) {
    const fs::path Plain = FDir / "plain.png";
    const fs::path Shown = FDir / "shown.png";
    ASSERT_EQ(Export({"--chart", Chart, Plasmid.string(), Plain.string()}), 0) << Err;
    ASSERT_EQ(
        Export({"--chart", Chart, "--show-features", "CDS", Plasmid.string(), Shown.string()}), 0)
        << Err;
    EXPECT_EQ(Err, "");
    const QImage Without(QString::fromStdString(Plain.string()));
    const QImage With(QString::fromStdString(Shown.string()));
    ASSERT_FALSE(With.isNull());
    EXPECT_EQ(PixelsOf(Without, qRgb(0x00, 0x9E, 0x73)), 0) << Chart;
    EXPECT_EQ(PixelsOf(Without, qRgb(0xCC, 0x79, 0xA7)), 0) << Chart;
    EXPECT_GT(PixelsOf(With, qRgb(0x00, 0x9E, 0x73)), 100) << Chart;
    EXPECT_GT(PixelsOf(With, qRgb(0xCC, 0x79, 0xA7)), 20) << Chart;
  }
}

// The SVG gets the stretches as paths after the chart's; a type the file lacks adds nothing, so
// the chart's bytes are those written without the option.
TEST_F(ImageExportTest, ShownFeaturesInTheSvg) {
  const fs::path Plain = FDir / "plain.svg";
  const fs::path None = FDir / "none.svg";
  const fs::path Shown = FDir / "shown.svg";
  ASSERT_EQ(Export({Plasmid.string(), Plain.string()}), 0) << Err;
  ASSERT_EQ(Export({"--show-features", "ncRNA", Plasmid.string(), None.string()}), 0) << Err;
  ASSERT_EQ(Export({"--show-features", "CDS,tRNA", Plasmid.string(), Shown.string()}), 0) << Err;
  const std::string Without = ReadBytes(Plain);
  EXPECT_EQ(ReadBytes(None), Without);
  const std::string With = ReadBytes(Shown);
  // The chart's paths come first, unchanged (the view box widens for the stretches' pens), then
  // the stretches in the strand colours.
  const std::size_t Open = Without.find("<g id=\"layer1\">");
  const std::size_t Close = Without.rfind("  </g>");
  ASSERT_NE(Open, std::string::npos);
  ASSERT_NE(Close, std::string::npos);
  const std::string Paths = Without.substr(Open, Close - Open);
  const std::size_t Chart = With.find(Paths);
  ASSERT_NE(Chart, std::string::npos);
  const std::string Stretches = With.substr(Chart + Paths.size());
  EXPECT_NE(Stretches.find("stroke:#009E73"), std::string::npos);
  EXPECT_NE(Stretches.find("stroke:#CC79A7"), std::string::npos);
  EXPECT_EQ(Without.find("stroke:#009E73"), std::string::npos);
}
