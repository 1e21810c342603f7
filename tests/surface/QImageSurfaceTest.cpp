#include "app/surface/QImageSurface.h"
#include "vector/Path.h"
#include "vector/VectorialDocument.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

QImage WhiteImage(int AWidth, int AHeight) {
  QImage Image(AWidth, AHeight, QImage::Format_RGB32);
  Image.fill(Qt::white);
  return Image;
}

int PaintedPixels(const QImage& AImage) {
  int Count = 0;
  for (int Y = 0; Y < AImage.height(); ++Y) {
    for (int X = 0; X < AImage.width(); ++X) {
      Count += AImage.pixel(X, Y) != qRgb(255, 255, 255) ? 1 : 0;
    }
  }
  return Count;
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

// Forwards every call to a surface and counts the lines. It tells the visible area when
// AShowArea, and answers AMerge when asked whether lines within a pixel may be merged.
class TForwardingSurface : public TvDrawingSurface {
public:
  TForwardingSurface(TQImageSurface& ATarget, bool AShowArea, bool AMerge)
      : FTarget(ATarget), FShowArea(AShowArea), FMerge(AMerge) {}
  std::int64_t Lines = 0;

  void SetPenColor(const TvColor& AColor) override { FTarget.SetPenColor(AColor); }
  void SetPenWidth(std::int32_t AWidth) override { FTarget.SetPenWidth(AWidth); }
  void SetPenStyle(TvPenStyle AStyle) override { FTarget.SetPenStyle(AStyle); }
  void SetBrushColor(const TvColor& AColor) override { FTarget.SetBrushColor(AColor); }
  void SetBrushStyle(TvBrushStyle AStyle) override { FTarget.SetBrushStyle(AStyle); }
  void MoveTo(std::int32_t AX, std::int32_t AY) override { FTarget.MoveTo(AX, AY); }
  void Line(std::int32_t AX1, std::int32_t AY1, std::int32_t AX2, std::int32_t AY2) override {
    ++Lines;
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
  bool GetVisibleArea(TvSurfaceArea& AArea) const override {
    return FShowArea && FTarget.GetVisibleArea(AArea);
  }
  bool MayMergeLinesWithinPixel() const override {
    return FMerge && FTarget.MayMergeLinesWithinPixel();
  }

private:
  TQImageSurface& FTarget;
  bool FShowArea;
  bool FMerge;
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
        TForwardingSurface Uncullable(Surface, false, false);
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

// A walk as the charts build it, with its own points kept for the reference painter.
struct TTestWalk {
  std::int32_t PenWidth;
  TvColor Color;
  std::vector<TvWholePoint> Points; // the start point first
};

// Walks of random letters: steps of AStep units that drift apart; with AStill, every other
// stretch of 3000 letters moves up and down only, so that runs of it stay within one column.
TTestWalk MakeWalk(std::uint32_t ASeed, std::int32_t APenWidth, TvColor AColor, int ASteps,
                   std::int64_t AStep, bool AStill) {
  std::mt19937 Random(ASeed);
  std::uniform_int_distribution<int> Letter(0, 3);
  TTestWalk Walk{APenWidth, AColor, {{-7 * AStep, 5 * AStep}}};
  std::int64_t X = Walk.Points[0].X;
  std::int64_t Y = Walk.Points[0].Y;
  for (int I = 0; I < ASteps; ++I) {
    const int Kind = Letter(Random);
    if (AStill && (I / 3000) % 2 == 1) {
      Y += Kind < 2 ? AStep : -AStep;
    } else {
      X += Kind == 0 ? -AStep : Kind == 1 ? 2 * AStep : 0;
      Y += Kind == 2 ? 3 * AStep : Kind == 3 ? -2 * AStep : 0;
    }
    Walk.Points.push_back({X, Y});
  }
  return Walk;
}

// Draws every segment of the walks with the surface's own line routine, mapping the points
// here, the pen width chosen as the renderer chooses it: no run is left out or merged.
void PaintEverySegment(const std::vector<TTestWalk>& AWalks, QImage& AImage, std::int32_t ADestX,
                       std::int32_t ADestY, double AMulX, double AMulY) {
  TQImageSurface Surface(AImage);
  const auto Pixel = [](double AValue) {
    return static_cast<std::int32_t>(std::nearbyint(AValue));
  };
  for (const TTestWalk& Walk : AWalks) {
    std::int32_t Width = std::max(Pixel(Walk.PenWidth * AMulX), 1);
    Width = std::min(Width, Walk.PenWidth <= 2 ? 2 : 5);
    Surface.SetPenWidth(Width);
    Surface.SetPenColor(Walk.Color);
    std::int32_t X = Pixel(static_cast<double>(Walk.Points[0].X) * AMulX + ADestX);
    std::int32_t Y = Pixel(static_cast<double>(Walk.Points[0].Y) * AMulY + ADestY);
    for (std::size_t I = 1; I < Walk.Points.size(); ++I) {
      const std::int32_t Nx = Pixel(static_cast<double>(Walk.Points[I].X) * AMulX + ADestX);
      const std::int32_t Ny = Pixel(static_cast<double>(Walk.Points[I].Y) * AMulY + ADestY);
      Surface.Line(X, Y, Nx, Ny);
      X = Nx;
      Y = Ny;
    }
  }
}

// Runs of a walk (and groups of runs) that land on one pixel are drawn as one zero-length line
// there. The image must be exactly the one of drawing every segment, at every scale from 1 to
// a chromosome shrunk to fit, flipped or not, wide pens and walks partly outside included; for
// compact paths and for chains.
TEST(QImageSurface, MergingLinesWithinAPixelChangesNothing) {
  const std::vector<TTestWalk> Walks = {
      MakeWalk(21, 1, colBlack, 70000, 1, false),
      MakeWalk(22, 2, {0xFFFF, 0, 0, 0xFFFF}, 40000, 37, true),
      MakeWalk(23, 3, colBlue, 40000, 500, true),
  };
  TvVectorialDocument Document;
  TvVectorialPage* Page = Document.AddPage();
  for (const TTestWalk& Walk : Walks) {
    Page->StartPath(static_cast<double>(Walk.Points[0].X), static_cast<double>(Walk.Points[0].Y));
    Page->SetPenWidth(Walk.PenWidth);
    for (std::size_t I = 1; I < Walk.Points.size(); ++I) {
      Page->AddLineToPath(static_cast<double>(Walk.Points[I].X),
                          static_cast<double>(Walk.Points[I].Y));
    }
    TPath* Path = Page->EndPath();
    ASSERT_TRUE(Path->IsCompact());
    Path->Pen.Color = Walk.Color;
  }
  struct TMapping {
    std::int32_t DestX, DestY;
    double MulX, MulY;
    bool Merges; // most runs land on one pixel
  };
  const TMapping Mappings[] = {
      {150, 150, 1.0, -1.0, false},
      {-40, 260, 1.0, 1.0, false},
      {150, 150, 1.0 / 3, -1.0 / 3, false},
      {150, 150, 1.0 / 100, -1.0 / 100, true},
      {-60, 280, 1.0 / 100, -1.0 / 100, true},
      {160, 140, 1.0 / 1000, -1.0 / 1000, true},
      {160, 140, -1.0 / 1000, 1.0 / 1000, true},
      {160, 150, 1.0 / 17000, -1.0 / 17000, true},
      {300, 20, 1.0 / 17000, 1.0 / 17000, true},
      {100, 40, 3.0, -1.0 / 5000, false}, // pens 2 and 3 wide; the still stretches merge
      {150, 100, 2.0, -1.0 / 17000, false},
  };
  for (int Pass = 0; Pass < 2; ++Pass) {
    for (const TMapping& M : Mappings) {
      const std::string Where = std::string(Pass == 0 ? "compact" : "chain") + " mapping " +
                                std::to_string(M.DestX) + "," + std::to_string(M.DestY) + " x" +
                                std::to_string(M.MulX) + " y" + std::to_string(M.MulY);
      QImage Merged = WhiteImage(320, 300);
      QImage Unmerged = WhiteImage(320, 300);
      QImage EverySegment = WhiteImage(320, 300);
      TvSurfacePoint MergedEnd;
      TvSurfacePoint UnmergedEnd;
      std::int64_t MergedLines = 0;
      std::int64_t UnmergedLines = 0;
      {
        TQImageSurface Surface(Merged);
        TForwardingSurface Counting(Surface, true, true);
        DrawVectorialToCanvas(Page, Counting, M.DestX, M.DestY, M.MulX, M.MulY);
        MergedEnd = Surface.PenPosition();
        MergedLines = Counting.Lines;
      }
      {
        TQImageSurface Surface(Unmerged);
        TForwardingSurface Plain(Surface, true, false);
        DrawVectorialToCanvas(Page, Plain, M.DestX, M.DestY, M.MulX, M.MulY);
        UnmergedEnd = Surface.PenPosition();
        UnmergedLines = Plain.Lines;
      }
      PaintEverySegment(Walks, EverySegment, M.DestX, M.DestY, M.MulX, M.MulY);
      EXPECT_GT(PaintedPixels(EverySegment), 0) << Where;
      EXPECT_TRUE(Merged == EverySegment) << Where;
      EXPECT_TRUE(Unmerged == EverySegment) << Where;
      EXPECT_EQ(MergedEnd, UnmergedEnd) << Where;
      if (M.Merges) {
        EXPECT_LT(MergedLines * 10, UnmergedLines) << Where << ": lines were not merged";
      }
    }
    for (int I = 0; I < Page->GetEntitiesCount(); ++I) {
      dynamic_cast<TPath&>(*Page->GetEntity(static_cast<std::uint32_t>(I))).ConvertToChain();
    }
  }
}

// A dashed pen keeps every line.
TEST(QImageSurface, MergesLinesOnlyWithASolidPen) {
  QImage Image = WhiteImage(10, 10);
  TQImageSurface Surface(Image);
  EXPECT_TRUE(Surface.MayMergeLinesWithinPixel());
  Surface.SetPenStyle(psDash);
  EXPECT_FALSE(Surface.MayMergeLinesWithinPixel());
  Surface.SetPenStyle(psSolid);
  EXPECT_TRUE(Surface.MayMergeLinesWithinPixel());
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
