// The chart pages paint the exporter's pictures: after View, Whole Walk a page's canvas holds,
// pixel for pixel, the picture made without a window of the chart ralvane-export draws, with the
// marks worked out from that chart alone (extremes and joins), and the PNG file it writes.

#include "WindowFixture.h"
#include "app/ChartView.h"
#include "app/PaintBox.h"
#include "app/surface/ChartPicture.h"
#include "charts/BranchDraw.h"
#include "charts/ChartAssembly.h"
#include "charts/ChartOverlay.h"
#include "charts/WalkExtremes.h"
#include "charts/WalkLocator.h"
#include "intake/Extraction.h"
#include "intake/LetterPositions.h"
#include "intake/Nucleotides.h"
#include "tools/ChartExport.h"
#include "tools/ExportOptions.h"
#include "tools/PngExport.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using WindowPictureTest = TWindowFixture;

// ALetters letters in an order of their own: walks that wander.
std::string Wandering(std::size_t ALetters, std::uint32_t ASeed) {
  std::string Letters;
  std::uint32_t State = ASeed;
  for (std::size_t I = 0; I < ALetters; ++I) {
    State = State * 1664525u + 1013904223u;
    Letters += "ACGT"[State >> 30];
  }
  return Letters;
}

// The letters of the file APath and their positions, as ralvane-export takes them.
struct TFileLetters {
  std::string Whole;
  TLetterPositions Positions;
};

TFileLetters LettersOf(const QString& APath) {
  QFile File(APath);
  EXPECT_TRUE(File.open(QIODevice::ReadOnly));
  const QByteArray Text = File.readAll();
  TFileLetters Letters;
  Letters.Whole = SourceToWholeSequence(
      std::string_view(Text.constData(), static_cast<std::size_t>(Text.size())),
      &Letters.Positions);
  return Letters;
}

// The chart ralvane-export draws of AWhole with the start-up settings (tools/ChartExport.cpp):
// the whole-sequence chart or the three frames', its axes spanning the other chart's walks too.
TWalkChart ExporterChart(const std::string& AWhole, bool AWholeSequence) {
  const TFrameStrings Frames = DealFrames(AWhole);
  const TChartSettings Settings;
  TPicRect Bounds;
  if (AWholeSequence) {
    for (const std::string& Frame : Frames) {
      TraceBounds(Frame, Settings, 0, 0, 4, 4, Bounds);
    }
    return DrawMetaSelvane(AWhole, Settings, 4, 4, Bounds);
  }
  TraceBounds(AWhole, Settings, 0, 0, 4, 4, Bounds);
  return DrawMetaRalvane({Frames[0], Frames[1], Frames[2]}, Settings, 4, 4, Bounds);
}

// The marks over AChart (the whole-sequence chart when AWholeSequence, else the three frames')
// with View, Extremes on: a cross on every walk where a record beginning at one of the positions
// AJoinStarts begins, and a ring at every extreme of every walk.
std::vector<TOverlayMark> MarksOf(const TWalkChart& AChart, bool AWholeSequence,
                                  const TFileLetters& ALetters,
                                  const std::vector<std::uint64_t>& AJoinStarts) {
  const TWalkLocator Locator(AChart);
  std::vector<TOverlayMark> Marks = JoinMarks(Locator, AJoinStarts, ALetters.Positions);
  const TFrameStrings Frames = DealFrames(ALetters.Whole);
  const std::vector<TWalkExtremes> Rows =
      AWholeSequence ? SelvaneExtremes(ALetters.Whole, TChartSettings{})
                     : RalvaneExtremes({Frames[0], Frames[1], Frames[2]}, TChartSettings{});
  const std::vector<TOverlayMark> Rings = ExtremeMarks(Locator, Rows, ALetters.Positions);
  Marks.insert(Marks.end(), Rings.begin(), Rings.end());
  return Marks;
}

// The picture the exporter's painter makes, in an image of ASize at View, Whole Walk, of AChart
// with the marks of View, Extremes (MarksOf) and the pens AEntityPens.
QImage ExporterImage(const TWalkChart& AChart, bool AWholeSequence, const TFileLetters& ALetters,
                     const std::vector<std::uint64_t>& AJoinStarts, QSize ASize,
                     const std::vector<std::optional<TvColor>>& AEntityPens = {}) {
  const TChartPicture Picture{
      &AChart, 1.0, AEntityPens, {{}, MarksOf(AChart, AWholeSequence, ALetters, AJoinStarts)}};
  return PictureImage(Picture, WholeWalkView(AChart, ASize), ASize);
}

// Whether AShown holds the pixels of AExpected; else how many differ and where the first does.
testing::AssertionResult SamePixels(const QImage& AShown, const QImage& AExpected) {
  if (AShown.size() != AExpected.size()) {
    return testing::AssertionFailure() << "sizes differ";
  }
  int Different = 0;
  QPoint First;
  for (int Y = 0; Y < AShown.height(); ++Y) {
    for (int X = 0; X < AShown.width(); ++X) {
      if ((AShown.pixel(X, Y) & 0xFFFFFF) != (AExpected.pixel(X, Y) & 0xFFFFFF) &&
          Different++ == 0) {
        First = QPoint(X, Y);
      }
    }
  }
  if (Different == 0) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure()
         << Different << " pixels differ, the first at (" << First.x() << ", " << First.y() << ")";
}

// Whether a pixel of the box AAround (offsets from the pixel AView paints the page point AAt at)
// is one AOf takes.
bool PaintedAround(const QImage& AImage, const TViewTransform& AView, const TPagePoint& AAt,
                   const QRect& AAround, const std::function<bool(const QColor&)>& AOf) {
  const QPoint At(static_cast<int>(std::lround(AView.PixelX(AAt.X))),
                  static_cast<int>(std::lround(AView.PixelY(AAt.Y))));
  const QRect Box = AAround.translated(At).intersected(AImage.rect());
  for (int Y = Box.top(); Y <= Box.bottom(); ++Y) {
    for (int X = Box.left(); X <= Box.right(); ++X) {
      if (AOf(AImage.pixelColor(X, Y))) {
        return true;
      }
    }
  }
  return false;
}

// Two records joined, a then b after two N, whose letters come in threes, so that the three
// frames walk alike: right, up, far left, down below the start and right again, each corner an
// extreme away from the others, b beginning half way up. Each page's canvas at View, Whole Walk
// is the picture of the exporter's chart with the crosses where b begins and, with View,
// Extremes, the rings at the extremes, all worked out from that chart; in View, Frame Colours the
// three-frame chart's walks take the frames' pens, the whole-sequence chart's stays black.
TEST_F(WindowPictureTest, EachPageShowsTheExportersPictureWithItsMarks) {
  const std::string First = std::string(120, 'T') + std::string(30, 'C');
  const std::string Second =
      std::string(30, 'C') + std::string(480, 'A') + std::string(162, 'G') + std::string(120, 'T');
  const QString Path =
      Write(QStringLiteral("joined.fa"),
            QByteArray::fromStdString(">a\n" + First + "\n>b two\nNN" + Second + "\n"));
  Open(Path);
  ASSERT_TRUE(Box.Texts.empty()) << Box.Texts.front().toStdString();
  ASSERT_EQ(Dialogs->Offers.size(), 1u);
  const TFileLetters Letters = LettersOf(Path);
  ASSERT_EQ(Letters.Whole, Strings().WholeSequence);
  // Record b begins at its first N.
  const std::vector<std::uint64_t> JoinStarts{First.size() + 1};
  Form->ViewExtremes1->trigger();

  const auto Reddish = [](const QColor& AColour) {
    return AColour.red() > 150 && AColour.green() < 90 && AColour.blue() < 90;
  };
  const auto DarkGrey = [](const QColor& AColour) { return AColour == QColor(0x44, 0x44, 0x44); };
  const auto Drawn = [](const QColor& AColour) { return AColour != QColor(Qt::white); };
  // Showing a page is a full redraw, after which the three-frame chart's axes span the whole
  // walk too, as those of the exporter's chart do.
  for (const bool WholeSequence : {true, false}) {
    SCOPED_TRACE(WholeSequence ? "whole sequence" : "three frames");
    ShowPage(WholeSequence ? Form->TabSheetSelvane : Form->TabSheetRalvane);
    Form->ViewWholeWalk1->trigger();
    TPaintBox& PaintBox = WholeSequence ? *Form->PaintBoxM : *Form->PaintBox;
    const QImage& Canvas = PaintBox.Canvas();
    ASSERT_EQ(Canvas.size(), PaintBox.size());

    const TWalkChart Chart = ExporterChart(Letters.Whole, WholeSequence);
    EXPECT_TRUE(SamePixels(
        Canvas, ExporterImage(Chart, WholeSequence, Letters, JoinStarts, Canvas.size())));

    // The marks are there, each where the view puts its point: a ring of radius 4.5 (its left
    // and lower side, its label being to the upper right), a cross of arms from 3 to 9 pixels out
    // (its upper arms); and so is every walk's end.
    const std::vector<TOverlayMark> Marks = MarksOf(Chart, WholeSequence, Letters, JoinStarts);
    const TViewTransform View = WholeWalkView(Chart, Canvas.size());
    const std::size_t Walks = WholeSequence ? 1 : 3;
    const auto Crosses = std::count_if(Marks.begin(), Marks.end(),
                                       [](const auto& AMark) { return AMark.Shape == osCross; });
    EXPECT_EQ(Crosses, static_cast<std::ptrdiff_t>(Walks));
    EXPECT_EQ(Marks.size() - static_cast<std::size_t>(Crosses), 4 * Walks);
    for (const TOverlayMark& Mark : Marks) {
      SCOPED_TRACE(Mark.Label + " at " + std::to_string(Mark.At.X) + ", " +
                   std::to_string(Mark.At.Y));
      if (Mark.Shape == osCross) {
        EXPECT_TRUE(PaintedAround(Canvas, View, Mark.At, QRect(-8, -8, 4, 4), DarkGrey));
        EXPECT_TRUE(PaintedAround(Canvas, View, Mark.At, QRect(5, -8, 4, 4), DarkGrey));
      } else {
        EXPECT_TRUE(PaintedAround(Canvas, View, Mark.At, QRect(-6, -1, 3, 3), Reddish));
        EXPECT_TRUE(PaintedAround(Canvas, View, Mark.At, QRect(-1, 3, 3, 3), Reddish));
      }
    }
    const TWalkLocator Locator(Chart);
    for (std::size_t Walk = 0; Walk < Walks; ++Walk) {
      const auto End = static_cast<std::int64_t>(Locator.WalkedCount(Walk));
      EXPECT_TRUE(
          PaintedAround(Canvas, View, Locator.PointsAt(Walk, {End})[0], QRect(-1, -1, 3, 3), Drawn))
          << Walk;
    }
  }

  // Frame colours repaint the three-frame page at the view it shows, walk k (entity k) in frame
  // k + 1's pen; the whole-sequence chart stays black.
  Form->ViewFrameColours1->trigger();
  const QImage& Canvas = Form->PaintBox->Canvas();
  EXPECT_TRUE(SamePixels(
      Canvas, ExporterImage(ExporterChart(Letters.Whole, false), false, Letters, JoinStarts,
                            Canvas.size(), {FrameColours[0], FrameColours[1], FrameColours[2]})));
  ShowPage(Form->TabSheetSelvane);
  const QImage& WholeCanvas = Form->PaintBoxM->Canvas();
  EXPECT_TRUE(SamePixels(WholeCanvas, ExporterImage(ExporterChart(Letters.Whole, true), true,
                                                    Letters, JoinStarts, WholeCanvas.size())));
}

// Nothing over the walks: each page's canvas at View, Whole Walk is the PNG file ralvane-export
// writes of that chart at the canvas's size, the three-frame chart's once its legend is drawn
// over the canvas as the exporter draws it.
TEST_F(WindowPictureTest, EachPageAtWholeWalkIsThePngTheExporterWrites) {
  const QString Path = Write(QStringLiteral("one.fa"),
                             QByteArray::fromStdString(">one\n" + Wandering(1500, 3) + "\n"));
  Open(Path);
  ASSERT_TRUE(Box.Texts.empty()) << Box.Texts.front().toStdString();
  for (const TChartKind Kind : {ckSelvane, ckRalvane}) {
    SCOPED_TRACE(Kind == ckSelvane ? "whole sequence" : "three frames");
    ShowPage(Kind == ckSelvane ? Form->TabSheetSelvane : Form->TabSheetRalvane);
    Form->ViewWholeWalk1->trigger();
    QImage Shown = (Kind == ckSelvane ? Form->PaintBoxM : Form->PaintBox)->Canvas().copy();

    TExportOptions Options;
    Options.Chart = Kind;
    Options.Format = efPNG;
    Options.Input = Path.toStdString();
    Options.Output = Folder.filePath(QStringLiteral("chart.png")).toStdString();
    Options.ImageWidth = Shown.width();
    Options.ImageHeight = Shown.height();
    std::ostringstream Out;
    std::ostringstream Err;
    ExportChart(Options, Out, Err, ExportChartPng);
    EXPECT_EQ(Err.str(), "");
    const QImage Png =
        QImage(QString::fromStdString(Options.Output)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(Png.isNull());
    if (Kind == ckRalvane) {
      DrawFrameLegend(Shown, ExporterChart(Strings().WholeSequence, false));
    }
    EXPECT_TRUE(SamePixels(Shown, Png));
  }
}

} // namespace
