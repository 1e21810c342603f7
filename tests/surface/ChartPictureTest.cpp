#include "app/surface/ChartPicture.h"

#include "app/surface/ChartImage.h"
#include "app/surface/QtColour.h"
#include "charts/ChartAssembly.h"
#include "charts/WalkLocator.h"
#include "vector/VectorialTypes.h"

#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPolygon>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numeric>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

// The three-frame chart of a random sequence of ALetters letters, at scale 4.
TWalkChart RandomChart(std::size_t ALetters, std::array<bool, 3> AShown = {true, true, true}) {
  static std::array<std::string, 3> Frames;
  std::mt19937 Random(11);
  for (std::string& Frame : Frames) {
    Frame.clear();
  }
  for (std::size_t I = 0; I < ALetters; ++I) {
    Frames[I % 3].push_back("ACGT"[Random() % 4]);
  }
  TChartSettings Settings;
  Settings.FramesShown = AShown;
  return DrawMetaRalvane({Frames[0], Frames[1], Frames[2]}, Settings, 4, 4, TPicRect{});
}

bool IsWhite(QRgb APixel) {
  return (APixel & 0xFFFFFF) == 0xFFFFFF;
}

QRect DrawnBox(const QImage& AImage) {
  QRect Box;
  for (int Y = 0; Y < AImage.height(); ++Y) {
    for (int X = 0; X < AImage.width(); ++X) {
      if (!IsWhite(AImage.pixel(X, Y))) {
        Box = Box.united(QRect(X, Y, 1, 1));
      }
    }
  }
  return Box;
}

std::int32_t Clamped(std::int64_t AValue) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      AValue, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The page rendered onto a white canvas of ASize with the offsets and multiplier that AView
// stands for, by RenderChartPage's own placement (x * AMul + ADestX, ADestY - y * AMul), the
// offsets saturating at 32 bits.
QImage PageRenderedAt(const TWalkChart& AChart, const TViewTransform& AView, QSize ASize,
                      const std::vector<std::optional<TvColor>>& APens) {
  QImage Canvas(ASize, QImage::Format_RGB32);
  Canvas.fill(Qt::white);
  RenderChartPage(Canvas, *AChart.Document().GetCurrentPageAsVectorial(), APens,
                  Clamped(-AView.XShift), Clamped(ASize.height() - AView.YShift),
                  AView.PixelsPerUnit());
  return Canvas;
}

// Whether every point of each walk of AChart that AView puts 2 pixels or more inside AImage is
// painted there, to within a pixel; AChecked counts those points.
testing::AssertionResult WalksWhereTheViewPutsThem(const QImage& AImage, const TWalkChart& AChart,
                                                   const TViewTransform& AView, int& AChecked) {
  const TWalkLocator Locator(AChart);
  const QRect Inside = AImage.rect().adjusted(2, 2, -2, -2);
  AChecked = 0;
  for (std::size_t Walk = 0; Walk < AChart.Walks().size(); ++Walk) {
    std::vector<std::int64_t> Indices(Locator.WalkedCount(Walk) + 1);
    std::iota(Indices.begin(), Indices.end(), 0);
    for (const TPagePoint& At : Locator.PointsAt(Walk, Indices)) {
      const QPoint Pixel(static_cast<int>(std::lround(AView.PixelX(At.X))),
                         static_cast<int>(std::lround(AView.PixelY(At.Y))));
      if (!Inside.contains(Pixel)) {
        continue;
      }
      ++AChecked;
      bool Painted = false;
      for (int DY = -1; DY <= 1; ++DY) {
        for (int DX = -1; DX <= 1; ++DX) {
          Painted = Painted || !IsWhite(AImage.pixel(Pixel.x() + DX, Pixel.y() + DY));
        }
      }
      if (!Painted) {
        return testing::AssertionFailure()
               << "walk " << Walk << " not painted at " << Pixel.x() << ", " << Pixel.y();
      }
    }
  }
  return testing::AssertionSuccess();
}

// The image of a view, at every kind of view, is the page rendered at the offsets the view
// stands for, with every walk point where the view's transform puts it. (That the window's
// chart views paint the same pixels, overlays included, the window's tests check:
// tests/app/WindowPictureTest.cpp.)
TEST(ChartPicture, PaintsThePageWhereEveryKindOfViewPutsIt) {
  const TWalkChart Chart = RandomChart(30000);
  const QSize Size(459, 385);
  const TViewTransform Whole = WholeWalkView(Chart, Size);
  TViewTransform ActualSize;
  ActualSize.Height = Size.height();
  TViewTransform FarAway = ActualSize;
  FarAway.XShift = -5'000'000'000;
  FarAway.YShift = 7'000'000'000;
  TViewTransform HalfPage = Whole;
  HalfPage.PageScale = 0.5;
  const std::vector<std::optional<TvColor>> Blue{TvColor{0, 0x7272, 0xB2B2, 0xFFFF}, std::nullopt,
                                                 TvColor{0xE6E6, 0x9F9F, 0, 0xFFFF}};
  // A point half way along the first walk, where the whole walk shows it.
  const TPagePoint Halfway = TWalkLocator(Chart).PointsAt(0, {5000})[0];
  const struct {
    const char* Name;
    TViewTransform View;
    std::vector<std::optional<TvColor>> Pens;
    bool WalksShow;
  } Cases[] = {
      {"whole walk", Whole, {}, true},
      {"whole walk in frame colours", Whole, Blue, true},
      {"zoomed in about a point", Whole.ZoomedAbout(Whole.Zoom * 16, 200, 150), {}, false},
      {"zoomed in about a walk point",
       Whole.ZoomedAbout(Whole.Zoom * 16, Whole.PixelX(Halfway.X), Whole.PixelY(Halfway.Y)),
       {},
       true},
      {"actual size", ActualSize, {}, true},
      {"shifted beyond 32 bits", FarAway, {}, false},
      {"a page scale of its own", HalfPage, {}, true},
  };
  for (const auto& C : Cases) {
    const QImage Image = ChartViewImage(Chart, C.View, Size, C.Pens);
    EXPECT_EQ(Image.format(), QImage::Format_RGB32) << C.Name;
    EXPECT_TRUE(Image == PageRenderedAt(Chart, C.View, Size, C.Pens)) << C.Name;
    int Checked = 0;
    EXPECT_TRUE(WalksWhereTheViewPutsThem(Image, Chart, C.View, Checked)) << C.Name;
    if (C.WalksShow) {
      EXPECT_GT(Checked, 0) << C.Name;
    }
  }
  EXPECT_TRUE(DrawnBox(ChartViewImage(Chart, FarAway, Size)).isEmpty());
  EXPECT_FALSE(DrawnBox(ChartViewImage(Chart, Whole, Size)).isEmpty());
  EXPECT_TRUE(ChartViewImage(Chart, Whole, QSize(0, 10)).isNull());
}

// A stretch along a walk is painted as the polyline of the pixels of all its points, however
// much of it lies outside the picture: the parts too far out to show are passed over, and each
// part that comes back into the picture is joined to where the walk left it.
TEST(ChartPicture, StretchesPaintTheirWholePolylineAtEveryView) {
  const TWalkChart Chart = RandomChart(30000);
  const TWalkLocator Locator(Chart);
  const QSize Size(459, 385);
  const std::vector<TOverlayStretch> Stretches{
      {0, 100, 9000, "", TvColor{0, 0x9E9E, 0x7373, 0xFFFF}, 3},
      {1, 2000, 2600, "", TvColor{0xCCCC, 0x7979, 0xA7A7, 0xFFFF}, 1},
      {2, 1, 9999, "", TvColor{0xD5D5, 0x5E5E, 0, 0xFFFF}, 2}};
  // The stretches painted as single polylines over AImage.
  const auto PaintedByHand = [&](QImage AImage, const TViewTransform& AView) {
    QPainter Painter(&AImage);
    for (const TOverlayStretch& Stretch : Stretches) {
      std::vector<std::int64_t> Indices(static_cast<std::size_t>(Stretch.Last - Stretch.First + 1));
      std::iota(Indices.begin(), Indices.end(), Stretch.First);
      QPolygon Pixels;
      for (const TPagePoint& At : Locator.PointsAt(Stretch.Walk, Indices)) {
        const QPoint Pixel(static_cast<int>(std::lround(AView.PixelX(At.X))),
                           static_cast<int>(std::lround(AView.PixelY(At.Y))));
        if (Pixels.isEmpty() || Pixels.back() != Pixel) {
          Pixels.append(Pixel);
        }
      }
      Painter.setPen(QPen(QtColour(Stretch.Colour), Stretch.Width, Qt::SolidLine, Qt::SquareCap,
                          Qt::BevelJoin));
      Painter.drawPolyline(Pixels);
    }
    return AImage;
  };
  // Zoomed in, with a point of a stretch put just outside each edge of the picture in turn, or
  // in its middle: the stretches leave the picture and come back into it, and pass close by it.
  struct TCase {
    std::string Name;
    TViewTransform View;
  };
  std::vector<TCase> Cases;
  TViewTransform ActualSize;
  ActualSize.Height = Size.height();
  Cases.push_back({"actual size", ActualSize});
  const TViewTransform Whole = WholeWalkView(Chart, Size);
  for (const double Zoom : {8.0, 64.0, 512.0}) {
    for (const std::int64_t Index : {1500, 4000, 6500}) {
      const TPagePoint At = Locator.PointsAt(Index % 3, {Index})[0];
      for (const QPoint Pixel : {QPoint(-1, 190), QPoint(460, 190), QPoint(230, -2),
                                 QPoint(230, 386), QPoint(230, 190)}) {
        TViewTransform View = Whole;
        View.Zoom = Whole.Zoom * Zoom;
        View.XShift = std::llround(View.PixelsPerUnit() * At.X) - Pixel.x();
        View.YShift = std::llround(Size.height() - View.PixelsPerUnit() * At.Y) - Pixel.y();
        Cases.push_back({"zoom x" + std::to_string(Zoom) + " about point " + std::to_string(Index) +
                             " at " + std::to_string(Pixel.x()) + ", " + std::to_string(Pixel.y()),
                         View});
      }
    }
  }
  // Where a run of the render index ends at the right edge of its box just left of the picture
  // and the walk's next step goes right, into the picture: that step is drawn though the run
  // before it is passed over.
  std::size_t EdgeCases = 0;
  const std::int64_t Run = TPath::RenderChunkSize;
  for (const TOverlayStretch& Stretch : Stretches) {
    for (std::int64_t End = Run; End + 1 <= Stretch.Last; End += Run) {
      if (End - Run - 1 < Stretch.First) {
        continue;
      }
      std::vector<std::int64_t> Indices(static_cast<std::size_t>(Run + 2));
      std::iota(Indices.begin(), Indices.end(), End - Run - 1);
      const std::vector<TPagePoint> Points = Locator.PointsAt(Stretch.Walk, Indices);
      const TPagePoint Last = Points[Points.size() - 2];
      const TPagePoint Next = Points.back();
      const bool Rightmost = std::all_of(Points.begin(), Points.end() - 1,
                                         [&](const TPagePoint& A) { return A.X <= Last.X; });
      if (Rightmost && Next.X > Last.X) {
        TViewTransform View = ActualSize;
        View.Zoom = 8; // 32 pixels a step at scale 4
        View.XShift = std::llround(View.PixelsPerUnit() * Last.X) + 12;
        View.YShift = std::llround(Size.height() - View.PixelsPerUnit() * Last.Y) - 190;
        Cases.push_back({"the step after point " + std::to_string(End - 1) + " of walk " +
                             std::to_string(Stretch.Walk) + " entering the picture",
                         View});
        ++EdgeCases;
      }
    }
  }
  ASSERT_GT(EdgeCases, 0u);
  TChartPicture Picture;
  Picture.Chart = &Chart;
  Picture.Overlays.Stretches = Stretches;
  int Shown = 0; // views where a stretch shows
  for (const TCase& C : Cases) {
    const QImage Image = PictureImage(Picture, C.View, Size);
    const QImage Walks = ChartViewImage(Chart, C.View, Size);
    EXPECT_TRUE(Image == PaintedByHand(Walks, C.View)) << C.Name;
    Shown += Image == Walks ? 0 : 1;
  }
  EXPECT_GT(Shown, static_cast<int>(Cases.size()) / 2);
}

// Whole Walk fits the walks and axes between margins of 8 pixels: they reach the margin on the
// two sides of the tighter direction, pens (here 1 pixel wide) included.
TEST(ChartPicture, WholeWalkFillsTheImageButForTheMargin) {
  const TWalkChart Chart = RandomChart(30000);
  for (const QSize Size : {QSize(300, 900), QSize(900, 300), QSize(500, 500)}) {
    const QImage Image = WholeWalkImage(Chart, Size, false);
    ASSERT_EQ(Image.size(), Size);
    const QRect Drawn = DrawnBox(Image);
    const bool WidthLimits = Drawn.width() > Drawn.height() * Size.width() / Size.height();
    const QString Name = QString("%1x%2").arg(Size.width()).arg(Size.height());
    EXPECT_GE(Drawn.left(), WholeWalkMarginPixels - 1) << Name.toStdString();
    EXPECT_GE(Drawn.top(), WholeWalkMarginPixels - 1) << Name.toStdString();
    EXPECT_LE(Drawn.right(), Size.width() - WholeWalkMarginPixels) << Name.toStdString();
    EXPECT_LE(Drawn.bottom(), Size.height() - WholeWalkMarginPixels) << Name.toStdString();
    if (WidthLimits) {
      EXPECT_LE(Drawn.left(), WholeWalkMarginPixels + 1) << Name.toStdString();
      EXPECT_GE(Drawn.right(), Size.width() - WholeWalkMarginPixels - 2) << Name.toStdString();
    } else {
      EXPECT_LE(Drawn.top(), WholeWalkMarginPixels + 1) << Name.toStdString();
      EXPECT_GE(Drawn.bottom(), Size.height() - WholeWalkMarginPixels - 2) << Name.toStdString();
    }
  }
}

// The legend goes to the corner that hides the least of the picture, draws a row for each frame
// the chart walks, in the colours given, and nothing where it has no room or no frame.
// Each label sits beside its own ring, or is tied to it by a leader line; a ring outside the
// picture lends its label to nothing inside it; labels hide neither each other nor other rings.
TEST(ChartPicture, RingLabelsStayWithTheirRings) {
  QFont Font;
  Font.setPixelSize(11);
  const QFontMetrics Metrics(Font);
  TViewTransform View;
  View.Height = 200;
  const auto Ring = [](double AX, double AY, const char* ALabel) {
    return TOverlayMark{TPagePoint{AX, AY}, ALabel, osRing, colBlack};
  };
  // Pixel y = 200 - page y at this view.
  const std::vector<TOverlayMark> Marks{
      Ring(100, 100, "3,923,620"), Ring(-5000, 100, "3,869,718"), Ring(108, 104, "1,550,000"),
      Ring(104, 96, "2,000,000"), Ring(100, 100, "3,923,620"), Ring(195, 195, "corner"),
      Ring(100, 100, "same place"), Ring(300, 50, "beyond the right edge"),
      // Near the first but not on it, or of another kind: labels of their own, in their colours.
      Ring(102, 101, "3,918,411"),
      TOverlayMark{TPagePoint{100, 100}, "gidA", osRing, ExtremeMarkColour}};
  const std::vector<TRingLabel> Labels = PlaceRingLabels(Marks, View, QSize(200, 200), Metrics);
  ASSERT_EQ(Labels.size(), 6u);
  EXPECT_EQ(Labels[0].Text, "3,923,620, same place");
  EXPECT_EQ(Labels[4].Text, "3,918,411");
  EXPECT_EQ(Labels[5].Text, "gidA");
  EXPECT_EQ(Labels[5].Ink, QColor(0xC8, 0, 0));
  for (const TRingLabel& Label : Labels) {
    EXPECT_TRUE(QRectF(0, 0, 200, 200).contains(Label.Box)) << Label.Text.toStdString();
    const QPointF Near(std::clamp(Label.Ring.x(), Label.Box.left(), Label.Box.right()),
                       std::clamp(Label.Ring.y(), Label.Box.top(), Label.Box.bottom()));
    const double Distance = std::hypot(Near.x() - Label.Ring.x(), Near.y() - Label.Ring.y());
    EXPECT_TRUE(Label.Leader || Distance < 2 * RingRadius + 4) << Label.Text.toStdString();
    for (const TRingLabel& Other : Labels) {
      if (&Other != &Label) {
        EXPECT_FALSE(Other.Box.intersects(Label.Box)) << Label.Text.toStdString();
        EXPECT_FALSE(Label.Box.contains(Other.Ring)) << Label.Text.toStdString();
      }
    }
  }
}

TEST(ChartPicture, FrameLegend) {
  const TWalkChart Chart = RandomChart(300, {false, true, true});
  QImage Image(200, 150, QImage::Format_RGB32);
  Image.fill(Qt::white);
  // Drawing in both top corners and the bottom right one: the bottom left stays free.
  for (const QRect Block : {QRect(0, 0, 60, 60), QRect(140, 0, 60, 60), QRect(150, 120, 50, 30)}) {
    for (int Y = Block.top(); Y <= Block.bottom(); ++Y) {
      for (int X = Block.left(); X <= Block.right(); ++X) {
        Image.setPixel(X, Y, qRgb(0, 0, 0));
      }
    }
  }
  const QImage Before = Image;
  const TvColor Second{0xD5D5, 0x5E5E, 0, 0xFFFF};
  const TvColor Third{0, 0x7272, 0xB2B2, 0xFFFF};
  DrawFrameLegend(Image, Chart, {colBlack, Second, Third});
  // Two rows: 5 + 14 + 9 + 5 pixels high, 44 wide, 4 pixels in from the bottom left corner.
  const QRect Box(4, 150 - 4 - 33, 44, 33);
  EXPECT_FALSE(DrawnBox(Image.copy(Box.adjusted(1, 1, -1, -1))).isEmpty());
  for (int Y = 0; Y < Image.height(); ++Y) {
    for (int X = 0; X < Image.width(); ++X) {
      if (!Box.contains(X, Y)) {
        ASSERT_EQ(Image.pixel(X, Y), Before.pixel(X, Y)) << X << "," << Y;
      }
    }
  }
  EXPECT_EQ(Image.pixel(Box.topLeft()), qRgb(0, 0, 0));
  EXPECT_EQ(Image.pixel(Box.bottomRight()), qRgb(0, 0, 0));
  // The rows' lines, frame 2 in its pen width of 2 and frame 3 in 3, each in its colour.
  EXPECT_EQ(Image.pixel(30, Box.top() + 9), qRgb(0xD5, 0x5E, 0));
  EXPECT_EQ(Image.pixel(30, Box.top() + 23), qRgb(0, 0x72, 0xB2));
  EXPECT_EQ(Image.pixel(30, Box.top() + 24), qRgb(0, 0x72, 0xB2));
  EXPECT_TRUE(IsWhite(Image.pixel(30, Box.top() + 16)));

  // No frame walked, or an image too small for the box: nothing is drawn.
  QImage Small(40, 200, QImage::Format_RGB32);
  Small.fill(Qt::white);
  DrawFrameLegend(Small, Chart);
  EXPECT_TRUE(DrawnBox(Small).isEmpty());
  QImage Large(400, 400, QImage::Format_RGB32);
  Large.fill(Qt::white);
  DrawFrameLegend(Large, RandomChart(300, {false, false, false}));
  EXPECT_TRUE(DrawnBox(Large).isEmpty());
  // Among free corners the top left is taken.
  DrawFrameLegend(Large, Chart);
  EXPECT_EQ(DrawnBox(Large), QRect(4, 4, 44, 33));
}

class PngFileTest : public testing::Test {
protected:
  void SetUp() override {
    FDir = fs::temp_directory_path() / ("ralvane-png-" + std::to_string(::getpid()));
    fs::remove_all(FDir);
    fs::create_directories(FDir);
  }
  void TearDown() override { fs::remove_all(FDir); }

  fs::path FDir;
};

// The file holds the image, and a failure leaves an existing file alone.
TEST_F(PngFileTest, WritesTheImageOrNothing) {
  const QImage Image = WholeWalkImage(RandomChart(3000), QSize(120, 80), true);
  const fs::path Target = FDir / "chart.png";
  std::ofstream(Target) << "old";
  WriteImagePng(Image, Target.string());
  const QImage Read(QString::fromStdString(Target.string()));
  EXPECT_TRUE(Read.convertToFormat(QImage::Format_RGB32) == Image);
  EXPECT_TRUE(PngBytes(Image).startsWith("\x89PNG\r\n"));

  try {
    WriteImagePng(QImage(), Target.string());
    FAIL() << "a null image was written";
  } catch (const std::runtime_error& Error) {
    EXPECT_STREQ(Error.what(), "Unable to make a PNG image");
  }
  try {
    WriteImagePng(Image, FDir.string());
    FAIL() << "a folder was written";
  } catch (const std::runtime_error& Error) {
    EXPECT_EQ(Error.what(), "Unable to open file \"" + FDir.string() + "\"");
  }
  EXPECT_TRUE(QImage(QString::fromStdString(Target.string())) == Read);
  EXPECT_EQ(std::distance(fs::directory_iterator(FDir), {}), 1);
}

} // namespace
