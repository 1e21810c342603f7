#include "app/surface/QImageSurface.h"
#include "vector/VectorialDocument.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <random>

namespace {

QImage WhiteImage(int AWidth, int AHeight) {
  QImage image(AWidth, AHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

bool IsBlack(const QImage& AImage, int AX, int AY) {
  return AImage.pixel(AX, AY) == qRgb(0, 0, 0);
}

int BlackPixels(const QImage& AImage) {
  int count = 0;
  for (int y = 0; y < AImage.height(); ++y) {
    for (int x = 0; x < AImage.width(); ++x) {
      count += IsBlack(AImage, x, y) ? 1 : 0;
    }
  }
  return count;
}

TEST(QImageSurface, DrawsAliasedLinesWhereTheyAreAsked) {
  QImage image = WhiteImage(20, 20);
  {
    TQImageSurface surface(image);
    surface.SetPenColor(colBlack);
    surface.Line(2, 5, 12, 5);
    surface.SetPenColor({0xFFFF, 0, 0, 0}); // alpha is ignored: red is drawn opaque
    surface.Line(3, 8, 3, 15);
    EXPECT_EQ(surface.PenPosition(), (TvSurfacePoint{3, 15}));
  }
  for (int x = 2; x <= 12; ++x) {
    EXPECT_TRUE(IsBlack(image, x, 5)) << x;
  }
  EXPECT_EQ(image.pixel(3, 10), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(5, 10), qRgb(255, 255, 255)) << "no antialiasing halo";
  EXPECT_EQ(BlackPixels(image), 11);
}

// Culling, batching and clipping of far coordinates must not change a single pixel compared
// with drawing every line on its own.
TEST(QImageSurface, SameImageAsDrawingEveryLineAlone) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> step(-40, 40);
  for (const int width : {1, 2, 3, 5}) {
    for (const Qt::PenStyle style : {Qt::SolidLine, Qt::DashLine}) {
      QImage fast = WhiteImage(120, 90);
      QImage reference = WhiteImage(120, 90);
      QPainter painter(&reference);
      painter.setPen(QPen(Qt::black, width, style, Qt::SquareCap, Qt::MiterJoin));
      {
        TQImageSurface surface(fast);
        surface.SetPenWidth(width);
        surface.SetPenStyle(style == Qt::DashLine ? psDash : psSolid);
        int x = 60;
        int y = 45;
        for (int i = 0; i < 20000; ++i) {
          const int nx = x + step(random);
          const int ny = y + step(random);
          surface.Line(x, y, nx, ny);
          painter.drawLine(x, y, nx, ny);
          x = nx;
          y = ny;
          if (std::abs(x) > 400 || std::abs(y) > 400) {
            x = 60;
            y = 45;
          }
        }
      }
      painter.end();
      EXPECT_EQ(fast, reference) << "width " << width << " style " << style;
    }
  }
}

TEST(QImageSurface, ExtremeCoordinatesAreClippedNotMisdrawn) {
  QImage image = WhiteImage(30, 30);
  {
    TQImageSurface surface(image);
    constexpr std::int32_t big = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t small = std::numeric_limits<std::int32_t>::min();
    surface.Line(small, 10, big, 10);
    surface.Line(20, small, 20, big);
    surface.Line(small, small, small, big); // wholly outside
  }
  for (int i = 0; i < 30; ++i) {
    EXPECT_TRUE(IsBlack(image, i, 10)) << i;
    EXPECT_TRUE(IsBlack(image, 20, i)) << i;
  }
  EXPECT_EQ(BlackPixels(image), 59);
}

TEST(QImageSurface, PolygonsAreFilledWithTheBrush) {
  QImage image = WhiteImage(20, 20);
  {
    TQImageSurface surface(image);
    surface.SetBrushColor(colBlue);
    surface.SetBrushStyle(bsSolid);
    surface.SetPenStyle(psClear);
    const TvSurfacePoint square[] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}};
    surface.Polygon(square);
  }
  EXPECT_EQ(image.pixel(7, 7), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(15, 15), qRgb(255, 255, 255));
}

TEST(QImageSurface, RenderedWalkLandsOnTheMappedPixels) {
  TvVectorialDocument document;
  TvVectorialPage* page = document.AddPage();
  page->StartPath(0, 0);
  page->AddLineToPath(10, 0);
  page->AddLineToPath(10, 20);
  page->EndPath();
  QImage image = WhiteImage(40, 40);
  {
    TQImageSurface surface(image);
    // Origin at the bottom-left corner, y upwards, view shifted 5 pixels right.
    DrawVectorialToCanvas(page, surface, -5 + 10, 39, 1.0, -1.0);
  }
  EXPECT_TRUE(IsBlack(image, 5, 39));
  EXPECT_TRUE(IsBlack(image, 15, 39));
  EXPECT_TRUE(IsBlack(image, 15, 19));
  EXPECT_FALSE(IsBlack(image, 16, 19));
  EXPECT_EQ(BlackPixels(image), 31);
}

} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QGuiApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
