#include "app/surface/QImageSurface.h"
#include "vector/VectorialDocument.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <random>

namespace {

QImage WhiteImage(int AWidth, int AHeight) {
  QImage Image(AWidth, AHeight, QImage::Format_RGB32);
  Image.fill(Qt::white);
  return Image;
}

bool IsBlack(const QImage& AImage, int AX, int AY) {
  return AImage.pixel(AX, AY) == qRgb(0, 0, 0);
}

int BlackPixels(const QImage& AImage) {
  int Count = 0;
  for (int Y = 0; Y < AImage.height(); ++Y) {
    for (int X = 0; X < AImage.width(); ++X) {
      Count += IsBlack(AImage, X, Y) ? 1 : 0;
    }
  }
  return Count;
}

TEST(QImageSurface, DrawsAliasedLinesWhereTheyAreAsked) {
  QImage Image = WhiteImage(20, 20);
  {
    TQImageSurface Surface(Image);
    Surface.SetPenColor(colBlack);
    Surface.Line(2, 5, 12, 5);
    Surface.SetPenColor({0xFFFF, 0, 0, 0}); // alpha is ignored: red is drawn opaque
    Surface.Line(3, 8, 3, 15);
    EXPECT_EQ(Surface.PenPosition(), (TvSurfacePoint{3, 15}));
  }
  for (int X = 2; X <= 12; ++X) {
    EXPECT_TRUE(IsBlack(Image, X, 5)) << X;
  }
  EXPECT_EQ(Image.pixel(3, 10), qRgb(255, 0, 0));
  EXPECT_EQ(Image.pixel(5, 10), qRgb(255, 255, 255)) << "no antialiasing halo";
  EXPECT_EQ(BlackPixels(Image), 11);
}

// Culling, batching and clipping of far coordinates must not change a single pixel compared
// with drawing every line on its own.
TEST(QImageSurface, SameImageAsDrawingEveryLineAlone) {
  std::mt19937 Random(7);
  std::uniform_int_distribution<int> Step(-40, 40);
  for (const int Width : {1, 2, 3, 5}) {
    for (const Qt::PenStyle Style : {Qt::SolidLine, Qt::DashLine}) {
      QImage Fast = WhiteImage(120, 90);
      QImage Reference = WhiteImage(120, 90);
      QPainter Painter(&Reference);
      Painter.setPen(QPen(Qt::black, Width, Style, Qt::SquareCap, Qt::MiterJoin));
      {
        TQImageSurface Surface(Fast);
        Surface.SetPenWidth(Width);
        Surface.SetPenStyle(Style == Qt::DashLine ? psDash : psSolid);
        int X = 60;
        int Y = 45;
        for (int I = 0; I < 20000; ++I) {
          const int Nx = X + Step(Random);
          const int Ny = Y + Step(Random);
          Surface.Line(X, Y, Nx, Ny);
          Painter.drawLine(X, Y, Nx, Ny);
          X = Nx;
          Y = Ny;
          if (std::abs(X) > 400 || std::abs(Y) > 400) {
            X = 60;
            Y = 45;
          }
        }
      }
      Painter.end();
      EXPECT_EQ(Fast, Reference) << "width " << Width << " style " << Style;
    }
  }
}

TEST(QImageSurface, ExtremeCoordinatesAreClippedNotMisdrawn) {
  QImage Image = WhiteImage(30, 30);
  {
    TQImageSurface Surface(Image);
    constexpr std::int32_t Big = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Small = std::numeric_limits<std::int32_t>::min();
    Surface.Line(Small, 10, Big, 10);
    Surface.Line(20, Small, 20, Big);
    Surface.Line(Small, Small, Small, Big); // wholly outside
  }
  for (int I = 0; I < 30; ++I) {
    EXPECT_TRUE(IsBlack(Image, I, 10)) << I;
    EXPECT_TRUE(IsBlack(Image, 20, I)) << I;
  }
  EXPECT_EQ(BlackPixels(Image), 59);
}

TEST(QImageSurface, PolygonsAreFilledWithTheBrush) {
  QImage Image = WhiteImage(20, 20);
  {
    TQImageSurface Surface(Image);
    Surface.SetBrushColor(colBlue);
    Surface.SetBrushStyle(bsSolid);
    Surface.SetPenStyle(psClear);
    const TvSurfacePoint Square[] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}};
    Surface.Polygon(Square);
  }
  EXPECT_EQ(Image.pixel(7, 7), qRgb(0, 0, 255));
  EXPECT_EQ(Image.pixel(15, 15), qRgb(255, 255, 255));
}

TEST(QImageSurface, RenderedWalkLandsOnTheMappedPixels) {
  TvVectorialDocument Document;
  TvVectorialPage* Page = Document.AddPage();
  Page->StartPath(0, 0);
  Page->AddLineToPath(10, 0);
  Page->AddLineToPath(10, 20);
  Page->EndPath();
  QImage Image = WhiteImage(40, 40);
  {
    TQImageSurface Surface(Image);
    // Origin at the bottom-left corner, y upwards, view shifted 5 pixels right.
    DrawVectorialToCanvas(Page, Surface, -5 + 10, 39, 1.0, -1.0);
  }
  EXPECT_TRUE(IsBlack(Image, 5, 39));
  EXPECT_TRUE(IsBlack(Image, 15, 39));
  EXPECT_TRUE(IsBlack(Image, 15, 19));
  EXPECT_FALSE(IsBlack(Image, 16, 19));
  EXPECT_EQ(BlackPixels(Image), 31);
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
  TvVectorialDocument Document;
  TvVectorialPage* Page = Document.AddPage();
  std::mt19937 Random(11);
  std::uniform_int_distribution<int> Letter(0, 3);
  for (int Width = 1; Width <= 3; ++Width) {
    Page->StartPath(0, 0);
    Page->SetPenWidth(Width);
    std::int64_t X = 0;
    std::int64_t Y = 0;
    for (int I = 0; I < 60000; ++I) {
      switch (Letter(Random)) {
      case 0:
        X -= 1;
        break;
      case 1:
        X += 2;
        break;
      case 2:
        Y += 4;
        break;
      default:
        Y -= 3 + Width % 2; // the walks drift apart and away
      }
      Page->AddLineToPath(static_cast<double>(X), static_cast<double>(Y));
    }
    Page->EndPath();
  }
  struct TMapping {
    std::int32_t DestX, DestY;
    double MulX, MulY;
  };
  const TMapping Mappings[] = {{0, 300, 1.0, -1.0},
                               {-2000, 2400, 1.0, -1.0},
                               {150, 150, 0.05, -0.05},
                               {100, -200, -2.0, 3.0},
                               {-8000, 300, 4.0, -4.0}};
  for (int Pass = 0; Pass < 2; ++Pass) {
    for (const TMapping& M : Mappings) {
      QImage Skipping = WhiteImage(320, 300);
      QImage Complete = WhiteImage(320, 300);
      TvSurfacePoint SkippingEnd;
      TvSurfacePoint CompleteEnd;
      {
        TQImageSurface Surface(Skipping);
        DrawVectorialToCanvas(Page, Surface, M.DestX, M.DestY, M.MulX, M.MulY);
        SkippingEnd = Surface.PenPosition();
      }
      {
        TQImageSurface Surface(Complete);
        TUncullableSurface Uncullable(Surface);
        DrawVectorialToCanvas(Page, Uncullable, M.DestX, M.DestY, M.MulX, M.MulY);
        CompleteEnd = Surface.PenPosition();
      }
      EXPECT_EQ(Skipping, Complete)
          << "pass " << Pass << " mapping " << M.DestX << "," << M.DestY << " x" << M.MulX;
      EXPECT_EQ(SkippingEnd, CompleteEnd);
      if (Pass == 0) { // every view shows part of a walk
        EXPECT_GT(BlackPixels(Complete), 0) << M.DestX << "," << M.DestY << " x" << M.MulX;
      }
    }
    // Moving the paths invalidates what the renderer knows of their extent.
    for (int I = 0; I < Page->GetEntitiesCount(); ++I) {
      Page->GetEntity(static_cast<std::uint32_t>(I))->Move(-150, 120);
    }
  }
}

} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QGuiApplication Application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
