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

// Forwards every call to a surface but hides its visible area, so the renderer draws every
// line instead of skipping runs that cannot show.
class TUncullableSurface : public TvDrawingSurface {
public:
  explicit TUncullableSurface(TvDrawingSurface& ATarget) : FTarget(ATarget) {}
  void SetPenColor(const TvColor& AColor) override { FTarget.SetPenColor(AColor); }
  void SetPenWidth(std::int32_t AWidth) override { FTarget.SetPenWidth(AWidth); }
  void SetPenStyle(TvPenStyle AStyle) override { FTarget.SetPenStyle(AStyle); }
  void SetBrushColor(const TvColor& AColor) override { FTarget.SetBrushColor(AColor); }
  void SetBrushStyle(TvBrushStyle AStyle) override { FTarget.SetBrushStyle(AStyle); }
  void MoveTo(std::int32_t AX, std::int32_t AY) override { FTarget.MoveTo(AX, AY); }
  void Line(std::int32_t AX1, std::int32_t AY1, std::int32_t AX2, std::int32_t AY2) override {
    FTarget.Line(AX1, AY1, AX2, AY2);
  }
  void Polygon(std::span<const TvSurfacePoint> APoints) override { FTarget.Polygon(APoints); }
  void EllipticalArc(std::int32_t ALeft, std::int32_t ATop, std::int32_t ARight,
                     std::int32_t ABottom, TvSurfacePoint AStart, TvSurfacePoint AEnd) override {
    FTarget.EllipticalArc(ALeft, ATop, ARight, ABottom, AStart, AEnd);
  }
  void PushClipRegion(const std::vector<std::vector<TvSurfacePoint>>& APolygons,
                      TvClipMode AMode) override {
    FTarget.PushClipRegion(APolygons, AMode);
  }
  void PopClipRegion() override { FTarget.PopClipRegion(); }

private:
  TvDrawingSurface& FTarget;
};

// Skipping runs of a long walk that cannot reach the image must not change a pixel or the
// final pen position, at any mapping, also after the path was moved.
TEST(QImageSurface, SkippingOffImageRunsChangesNothing) {
  TvVectorialDocument document;
  TvVectorialPage* page = document.AddPage();
  std::mt19937 random(11);
  std::uniform_int_distribution<int> letter(0, 3);
  for (int width = 1; width <= 3; ++width) {
    page->StartPath(0, 0);
    page->SetPenWidth(width);
    std::int64_t x = 0;
    std::int64_t y = 0;
    for (int i = 0; i < 60000; ++i) {
      switch (letter(random)) {
      case 0:
        x -= 1;
        break;
      case 1:
        x += 2;
        break;
      case 2:
        y += 4;
        break;
      default:
        y -= 3 + width % 2; // the walks drift apart and away
      }
      page->AddLineToPath(static_cast<double>(x), static_cast<double>(y));
    }
    page->EndPath();
  }
  struct TMapping {
    std::int32_t DestX, DestY;
    double MulX, MulY;
  };
  const TMapping mappings[] = {{0, 300, 1.0, -1.0},
                               {-2000, 2400, 1.0, -1.0},
                               {150, 150, 0.05, -0.05},
                               {100, -200, -2.0, 3.0},
                               {-8000, 300, 4.0, -4.0}};
  for (int pass = 0; pass < 2; ++pass) {
    for (const TMapping& m : mappings) {
      QImage skipping = WhiteImage(320, 300);
      QImage complete = WhiteImage(320, 300);
      TvSurfacePoint skippingEnd;
      TvSurfacePoint completeEnd;
      {
        TQImageSurface surface(skipping);
        DrawVectorialToCanvas(page, surface, m.DestX, m.DestY, m.MulX, m.MulY);
        skippingEnd = surface.PenPosition();
      }
      {
        TQImageSurface surface(complete);
        TUncullableSurface uncullable(surface);
        DrawVectorialToCanvas(page, uncullable, m.DestX, m.DestY, m.MulX, m.MulY);
        completeEnd = surface.PenPosition();
      }
      EXPECT_EQ(skipping, complete)
          << "pass " << pass << " mapping " << m.DestX << "," << m.DestY << " x" << m.MulX;
      EXPECT_EQ(skippingEnd, completeEnd);
      if (pass == 0) { // every view shows part of a walk
        EXPECT_GT(BlackPixels(complete), 0) << m.DestX << "," << m.DestY << " x" << m.MulX;
      }
    }
    // Moving the paths invalidates what the renderer knows of their extent.
    for (int i = 0; i < page->GetEntitiesCount(); ++i) {
      page->GetEntity(static_cast<std::uint32_t>(i))->Move(-150, 120);
    }
  }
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
