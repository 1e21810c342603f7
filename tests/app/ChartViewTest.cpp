// The chart pages' view: zoom, Whole Walk and Actual Size, the pointer (wheel, drag, read-out),
// extremes, frame colours, and the scroll bars that follow the view.

#include "app/ChartView.h"
#include "WindowFixture.h"
#include "app/CheckBox.h"
#include "app/PaintBox.h"
#include "app/RadioButton.h"
#include "app/ScrollBarControl.h"
#include "app/TextField.h"
#include "app/WalkSummary.h"
#include "charts/WalkData.h"
#include "charts/WalkExtremes.h"
#include "vector/Entity.h"
#include "vector/VectorialDocument.h"
#include "vector/VectorialPage.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace {

class ChartViewTest : public TWindowFixture {
protected:
  // Every test ends without an error message.
  void TearDown() override {
    EXPECT_TRUE(Box.Texts.empty()) << Box.Texts.front().toStdString();
    TWindowFixture::TearDown();
  }

  void Wheel(TChartView& AView, QPointF AAt, int ADelta, Qt::KeyboardModifiers AModifiers) {
    QWheelEvent Event(AAt, AView.PaintBox->mapToGlobal(AAt), QPoint(), QPoint(0, ADelta),
                      Qt::NoButton, AModifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(AView.PaintBox, &Event);
  }
  void Mouse(TChartView& AView, QEvent::Type AType, QPointF AAt, Qt::MouseButtons AButtons) {
    QMouseEvent Event(AType, AAt, AView.PaintBox->mapToGlobal(AAt),
                      AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, AButtons,
                      Qt::NoModifier);
    QApplication::sendEvent(AView.PaintBox, &Event);
  }
  std::array<int, 6> Bars(const TChartView& AView) const {
    return {AView.ScrollBarH->Min(), AView.ScrollBarH->Max(), AView.ScrollBarH->Position(),
            AView.ScrollBarV->Min(), AView.ScrollBarV->Max(), AView.ScrollBarV->Position()};
  }
  QPointF Centre(const TChartView& AView) const {
    return QPointF(AView.PaintBox->width() / 2.0, AView.PaintBox->height() / 2.0);
  }
};

// The bounds of the first AWalks entities of a chart's page: its walks.
TPicRect WalkBounds(const TvVectorialDocument& AChart, std::int32_t AWalks) {
  const TvVectorialPage& Page = *AChart.GetCurrentPageAsVectorial();
  TPicRect Result;
  for (std::int32_t I = 0; I < AWalks; ++I) {
    double Left = 0, Bottom = 0, Right = 0, Top = 0;
    Page.GetEntity(static_cast<std::uint32_t>(I))->CalculateBoundingBox(Left, Bottom, Right, Top);
    Result = Enclosing(
        Result, TPicRect{std::llround(std::min(Left, Right)), std::llround(std::max(Left, Right)),
                         std::llround(std::min(Bottom, Top)), std::llround(std::max(Bottom, Top))});
  }
  return Result;
}

// Frames of "TGACAT": 1 is T, C (letters 1, 4); 2 is G, A; 3 is A, T.
const std::string Small = "TGACAT";

TEST_F(ChartViewTest, ViewCommandsZoomTheShownPageAboutItsMiddleAndAreOffOnTheSourcePage) {
  Run(Small);
  TChartView& View = *Form->PanelImage;
  EXPECT_EQ(Form->StatusZoom->text(), "1:1");
  const TViewTransform Before = View.Transform(1);
  const QPointF Middle = Centre(View);
  const double X = Before.PageX(Middle.x());
  const double Y = Before.PageY(Middle.y());

  Form->ViewZoomIn1->trigger();
  EXPECT_DOUBLE_EQ(View.Zoom(), std::sqrt(2.0));
  EXPECT_EQ(Form->StatusZoom->text(), "1.41:1");
  const TViewTransform After = View.Transform(1);
  EXPECT_LE(std::abs(After.PixelX(X) - Middle.x()), 0.5);
  EXPECT_LE(std::abs(After.PixelY(Y) - Middle.y()), 0.5);
  EXPECT_EQ(Form->PanelImageM->Zoom(), 1) << "each page keeps its own view";

  // The keyboard reaches the commands wherever the focus is.
  QTest::keyClick(Form.get(), Qt::Key_Minus, Qt::ControlModifier);
  QTest::keyClick(Form.get(), Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_NEAR(View.Zoom(), 1 / std::sqrt(2.0), 1e-12);
  EXPECT_EQ(Form->StatusZoom->text(), "1:1.41");
  QTest::keyClick(Form.get(), Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(View.Zoom(), 1);

  ShowPage(Form->TabSheetSource);
  for (TCommand* Command : {Form->ViewZoomIn1, Form->ViewZoomOut1, Form->ViewActualSize1,
                            Form->ViewWholeWalk1, Form->ViewExtremes1, Form->ViewSummary1}) {
    EXPECT_FALSE(Command->isEnabled()) << Command->text().toStdString();
  }
  EXPECT_TRUE(Form->StatusZoom->text().isEmpty());
  ShowPage(Form->TabSheetSelvane);
  EXPECT_TRUE(Form->ViewZoomIn1->isEnabled());
  Form->ViewZoomIn1->trigger();
  EXPECT_DOUBLE_EQ(Form->PanelImageM->Zoom(), std::sqrt(2.0));
  EXPECT_EQ(View.Zoom(), 1);
}

TEST_F(ChartViewTest, BarsFollowTheZoomAndActualSizeGivesBackThePlainRanges) {
  std::string Long(300, 'T');
  Long += std::string(900, 'G') + std::string(300, 'A');
  Run(Long);
  TChartView& View = *Form->PanelImage;
  const std::array<int, 6> Plain = Bars(View);
  for (int Step = 0; Step < 3; ++Step) {
    Form->ViewZoomIn1->trigger();
  }
  const double Zoom = View.Zoom();
  const std::array<int, 6> Zoomed = Bars(View);
  // Ranges in zoomed pixels: the plain ones times the zoom, widened to hold the position.
  EXPECT_LE(Zoomed[0], std::floor(Plain[0] * Zoom));
  EXPECT_GE(Zoomed[1], std::ceil(Plain[1] * Zoom) - 1);
  EXPECT_LE(Zoomed[3], std::floor(Plain[3] * Zoom));
  EXPECT_GE(Zoomed[4], std::ceil(Plain[4] * Zoom) - 1);
  for (int Step = 0; Step < 5; ++Step) {
    Form->ViewZoomOut1->trigger();
  }
  Form->ViewActualSize1->trigger();
  const std::array<int, 6> Back = Bars(View);
  EXPECT_EQ((std::array{Back[0], Back[1], Back[3], Back[4]}),
            (std::array{Plain[0], Plain[1], Plain[3], Plain[4]}));
  // Moving a bar is still the plain scroll: a full redraw at that position.
  View.ScrollBarH->SetPosition(50);
  EXPECT_EQ(View.Transform(1).XShift, 50);
}

TEST_F(ChartViewTest, CtrlWheelZoomsAboutThePointerAndPlainWheelScrolls) {
  Run(Small);
  TChartView& View = *Form->PanelImage;
  const QPointF At(100, 150);
  const TViewTransform Before = View.Transform(1);
  Wheel(View, At, 120, Qt::ControlModifier);
  const TViewTransform After = View.Transform(1);
  EXPECT_DOUBLE_EQ(After.Zoom, std::sqrt(2.0));
  EXPECT_LE(std::abs(After.PixelX(Before.PageX(At.x())) - At.x()), 0.5);
  EXPECT_LE(std::abs(After.PixelY(Before.PageY(At.y())) - At.y()), 0.5);
  EXPECT_EQ(After.XShift, View.ScrollBarH->Position());

  const std::array<int, 6> Zoomed = Bars(View);
  Wheel(View, At, -120, Qt::NoModifier); // towards the user: the view moves down the page
  EXPECT_EQ(View.ScrollBarV->Position(), Zoomed[5] + 40);
  EXPECT_EQ(View.ScrollBarH->Position(), Zoomed[2]);
  Wheel(View, At, -120, Qt::ShiftModifier);
  EXPECT_EQ(View.ScrollBarH->Position(), Zoomed[2] + 40);
}

TEST_F(ChartViewTest, DraggingPansThePictureWithThePointer) {
  Run(Small);
  TChartView& View = *Form->PanelImage;
  const std::array<int, 6> Start = Bars(View);
  Mouse(View, QEvent::MouseButtonPress, QPointF(50, 50), Qt::LeftButton);
  Mouse(View, QEvent::MouseMove, QPointF(80, 70), Qt::LeftButton);
  Mouse(View, QEvent::MouseMove, QPointF(90, 40), Qt::LeftButton);
  Mouse(View, QEvent::MouseButtonRelease, QPointF(90, 40), Qt::NoButton);
  // The picture follows the pointer: 40 pixels right, 10 up.
  EXPECT_EQ(View.ScrollBarH->Position(), Start[2] - 40);
  EXPECT_EQ(View.ScrollBarV->Position(), Start[5] + 10);
  Mouse(View, QEvent::MouseMove, QPointF(10, 10), Qt::NoButton);
  EXPECT_EQ(View.ScrollBarH->Position(), Start[2] - 40) << "no button, no pan";
  // The origin, painted at the bottom-left corner before, is 40 right and 10 up of it now.
  const QImage& Canvas = View.PaintBox->Canvas();
  EXPECT_LT(qGray(Canvas.pixel(40, Canvas.height() - 11)), 128);
}

// The walks fill the box, not the axes: on the three-frame page these span the whole
// sequence's walk too, three times as long as the frames'.
TEST_F(ChartViewTest, WholeWalkFitsTheWalksShownIntoTheBox) {
  std::string Long;
  for (int I = 0; I < 4000; ++I) {
    Long += I % 7 == 0 ? "A" : "CT";
  }
  Run(Long);
  for (TChartView* View : {Form->PanelImage, Form->PanelImageM}) {
    ShowPage(View == Form->PanelImage ? Form->TabSheetRalvane : Form->TabSheetSelvane);
    Form->ViewWholeWalk1->trigger();
    const TViewTransform T = View->Transform(1);
    const bool Frames = View == Form->PanelImage;
    const TPicRect Span =
        WalkBounds(*(Frames ? Form->VecRalvane() : Form->VecSelvane()), Frames ? 3 : 1);
    EXPECT_LT(T.Zoom, 1);
    const double Left = T.PixelX(static_cast<double>(Span.XMin));
    const double Right = T.PixelX(static_cast<double>(Span.XMax));
    const double Top = T.PixelY(static_cast<double>(Span.YMax));
    const double Bottom = T.PixelY(static_cast<double>(Span.YMin));
    EXPECT_GE(Left, 0);
    EXPECT_LE(Right, View->PaintBox->width());
    EXPECT_GE(Top, 0);
    EXPECT_LE(Bottom, View->PaintBox->height());
    EXPECT_TRUE(Right - Left > View->PaintBox->width() - 20 ||
                Bottom - Top > View->PaintBox->height() - 20);
    // The picture shows it: dark pixels near the top and the right of the walk's reach.
    const QImage& Canvas = View->PaintBox->Canvas();
    bool TopReached = false;
    for (int X = 0; X < Canvas.width(); ++X) {
      TopReached = TopReached || qGray(Canvas.pixel(X, static_cast<int>(Top) + 1)) < 128;
    }
    EXPECT_TRUE(TopReached);
  }
}

TEST_F(ChartViewTest, PointerReadOutNamesTheNearestWalkPoint) {
  Run(Small);
  TChartView& View = *Form->PanelImage;
  const int H = View.PaintBox->height();
  // Frame 1 walks T to (8, 0) then C to (8, 16) at scale 4: letter 4 of the sequence.
  EXPECT_EQ(Form->PointerReadout(View, QPointF(8, H - 16)), "Frame 1: 4 C (2, 4)");
  EXPECT_EQ(Form->PointerReadout(View, QPointF(10, H - 13)), "Frame 1: 4 C (2, 4)")
      << "within a few pixels";
  // Frame 2: G to (0, -12), A to (-4, -12): at zoom 1 and shift 0 the point is below the box,
  // so scroll it in first.
  View.ScrollBarH->SetPosition(-20);
  View.ScrollBarV->SetPosition(20);
  EXPECT_EQ(Form->PointerReadout(View, QPointF(16, H - 8)), "Frame 2: 5 A (-1, -3)");
  EXPECT_EQ(Form->PointerReadout(View, QPointF(200, 50)), "");
  EXPECT_EQ(Form->PointerReadout(View, QPointF(20, H - 20)), "Frame 1: start (0, 0)");

  ShowPage(Form->TabSheetSelvane);
  TChartView& Whole = *Form->PanelImageM;
  const int HM = Whole.PaintBox->height();
  // T (8, 0), G (8, -12), A (4, -12), C (4, 4): letter 4.
  EXPECT_EQ(Form->PointerReadout(Whole, QPointF(4, HM - 4)), "Whole: 4 C (1, 1)");
  // At a zoom of 1:2 the same point is half as far from the corner.
  Form->ViewZoomOut1->trigger();
  Form->ViewZoomOut1->trigger();
  Whole.ScrollBarH->SetPosition(0);
  Whole.ScrollBarV->SetPosition(0);
  EXPECT_EQ(Form->PointerReadout(Whole, QPointF(2, HM - 2)), "Whole: 4 C (1, 1)");

  // Moving the pointer writes the section of the status bar; leaving the box clears it.
  Mouse(Whole, QEvent::MouseMove, QPointF(2, HM - 2), Qt::NoButton);
  EXPECT_EQ(Form->StatusPointer->text(), "Whole: 4 C (1, 1)");
  QEvent Leave(QEvent::Leave);
  QApplication::sendEvent(Whole.PaintBox, &Leave);
  EXPECT_TRUE(Form->StatusPointer->text().isEmpty());
  EXPECT_FALSE(Form->StatusPointer->isVisible());
}

// Letters are shown at their positions, which count the N that no walk steps on.
TEST_F(ChartViewTest, ReadOutAndSummaryGivePositions) {
  Run("NNTG\nNNACAT");
  TChartView& View = *Form->PanelImage;
  // Frame 1 is T, C, the walked letters 1 and 4 at positions 3 and 8.
  EXPECT_EQ(Form->PointerReadout(View, QPointF(8, View.PaintBox->height() - 16)),
            "Frame 1: 8 C (2, 4)");
  Form->ViewSummary1->trigger();
  ASSERT_NE(Form->SummaryView(), nullptr);
  EXPECT_NE(Form->SummaryView()->toPlainText().toStdString().find(
                "\n1\t2\t2\t4\t0\t0\t2\t3\t0\t0\t4\t8\n"),
            std::string::npos)
      << Form->SummaryView()->toPlainText().toStdString();
}

TEST_F(ChartViewTest, ExtremesAreMarkedAndListedForTheWalksShown) {
  std::string Sequence;
  for (int I = 0; I < 300; ++I) {
    Sequence += I < 150 ? "CCT" : "GGA";
  }
  Run(Sequence);
  QTest::mouseClick(Form->RadioButtonEqual, Qt::LeftButton);
  const QImage Plain = Form->PaintBox->Canvas().copy();
  EXPECT_EQ(RedPixels(Plain), 0);
  Form->ViewExtremes1->trigger();
  EXPECT_TRUE(Form->ViewExtremes1->isChecked());
  EXPECT_GT(RedPixels(Form->PaintBox->Canvas()), 20);

  Form->ViewSummary1->trigger();
  ASSERT_NE(Form->SummaryView(), nullptr);
  const TSequences& Strings = *Form->Session().Store().Sequences();
  TChartSettings Start;
  Start.Magnitude = mgEqual;
  EXPECT_EQ(
      Form->SummaryView()->toPlainText().toStdString(),
      ExtremesTable(
          RalvaneExtremes({Strings.Frames[0], Strings.Frames[1], Strings.Frames[2]}, Start), {}));
  EXPECT_TRUE(Form->SummaryView()->textCursor().hasSelection()) << "ready to copy";

  ShowPage(Form->TabSheetSelvane);
  EXPECT_GT(RedPixels(Form->PaintBoxM->Canvas()), 20);
  Form->ViewSummary1->trigger();
  // The whole walk's extremes; plain text says nothing of a circle, so no origin or terminus.
  EXPECT_EQ(Form->SummaryView()->toPlainText().toStdString(),
            ExtremesTable(SelvaneExtremes(Strings.WholeSequence, Start), {}));
  // Where the count of G less C turns: the walk's highest point (449) and its lowest, the start.
  std::vector<TSkewRow> Table;
  const TSkewSummary Skew = FillSkewTable(TSkewCounts(Strings.WholeSequence), {1, 1}, Table);
  EXPECT_EQ(Skew.Turns->Origin.Position, 449u);
  EXPECT_EQ(Skew.Turns->Terminus.Position, 0u);
  EXPECT_EQ(Skew.Turns->Terminus.CumulativeGcSkew, 0.0);

  Form->ViewExtremes1->trigger();
  EXPECT_EQ(RedPixels(Form->PaintBoxM->Canvas()), 0);
}

TEST_F(ChartViewTest, FrameColoursPaintTheFramesButLeaveTheSavedFileAlone) {
  Run(std::string(200, 'T') + std::string(200, 'C'));
  Dialogs->Chosen = Folder.filePath("black.svg");
  Form->FileSave1->trigger();
  Form->ViewFrameColours1->trigger();
  Dialogs->Chosen = Folder.filePath("colours.svg");
  Form->FileSave1->trigger();
  QFile Black(Folder.filePath("black.svg"));
  QFile Colours(Folder.filePath("colours.svg"));
  ASSERT_TRUE(Black.open(QIODevice::ReadOnly) && Colours.open(QIODevice::ReadOnly));
  EXPECT_EQ(Black.readAll(), Colours.readAll());

  // Every frame walks T then C: the three walks run side by side, up and to the right.
  const QImage& Canvas = Form->PaintBox->Canvas();
  int Coloured = 0;
  for (int Y = 0; Y < Canvas.height(); ++Y) {
    for (int X = 0; X < Canvas.width(); ++X) {
      const QColor C = Canvas.pixelColor(X, Y);
      Coloured +=
          std::max({C.red(), C.green(), C.blue()}) - std::min({C.red(), C.green(), C.blue()}) > 100;
    }
  }
  EXPECT_GT(Coloured, 100);
  const QColor Swatch = Form->PaintBox2->Canvas().pixelColor(20, 7);
  EXPECT_EQ(Swatch, QColor(0xD5, 0x5E, 0x00));
  Form->ViewFrameColours1->trigger();
  EXPECT_EQ(Form->PaintBox2->Canvas().pixelColor(20, 7), QColor(Qt::black));
}

// A walk that climbs far above the first screen can be scrolled into view: the vertical bar's
// travel covers the drawing, not its mirror image below the origin.
TEST_F(ChartViewTest, TheVerticalBarReachesTheTopOfAClimbingWalk) {
  Run(std::string(300, 'T') + std::string(3000, 'C') + std::string(300, 'T'));
  TChartView& View = *Form->PanelImage;
  // Each frame climbs 1000 C of 16 units.
  EXPECT_LE(View.ScrollBarV->Min(), -16000);
  // The top of the walk (x from 800 to 1600 at y 16000) 30 pixels below the box's top edge.
  View.ScrollBarH->SetPosition(700);
  View.ScrollBarV->SetPosition(View.PaintBox->height() - 30 - 16000);
  const QImage& Canvas = View.PaintBox->Canvas();
  int Dark = 0;
  for (int X = 100; X < 300; ++X) {
    Dark += qGray(Canvas.pixel(X, 30)) < 128;
  }
  EXPECT_GT(Dark, 150);
}

TEST_F(ChartViewTest, ExportImageWritesThePixelsTheViewShows) {
  Run(std::string(200, 'T') + std::string(300, 'C') + "GGGAAATTT");
  Form->ViewZoomIn1->trigger();
  Form->ViewExtremes1->trigger();
  Dialogs->Chosen = Folder.filePath(QStringLiteral("view.png"));
  Form->FileExportImage1->trigger();
  const QImage View(Folder.filePath(QStringLiteral("view.png")));
  ASSERT_FALSE(View.isNull());
  EXPECT_EQ(View.convertToFormat(QImage::Format_RGB32), Form->PaintBox->Canvas());

  // The whole walk at a size typed in: every corner of the page inside the image.
  ShowPage(Form->TabSheetSelvane);
  Dialogs->Image = std::optional<TImageExportChoice>(TImageExportChoice{true, QSize(300, 200)});
  Dialogs->Chosen = Folder.filePath(QStringLiteral("whole.png"));
  Form->FileExportImage1->trigger();
  const QImage Whole(Folder.filePath(QStringLiteral("whole.png")));
  ASSERT_EQ(Whole.size(), QSize(300, 200));
  int Dark = 0;
  for (int Y = 0; Y < Whole.height(); ++Y) {
    for (int X = 0; X < Whole.width(); ++X) {
      Dark += qGray(Whole.pixel(X, Y)) < 128;
    }
  }
  EXPECT_GT(Dark, 150);
  EXPECT_EQ(qGray(Whole.pixel(2, 2)), 255) << "the margin stays white";

  // A cancelled dialog writes nothing.
  Dialogs->Image = std::optional<TImageExportChoice>();
  Dialogs->Chosen = Folder.filePath(QStringLiteral("none.png"));
  Form->FileExportImage1->trigger();
  EXPECT_FALSE(QFile::exists(Folder.filePath(QStringLiteral("none.png"))));
}

TEST_F(ChartViewTest, ExportWalkDataWritesThePointsOfTheWalksShown) {
  Run("ACGTTGCAACGTAAC");
  QTest::mouseClick(Form->CheckBox2, Qt::LeftButton);
  Form->EditPosition->SetText("2");
  Dialogs->Chosen = Folder.filePath(QStringLiteral("frames.tsv"));
  Form->FileExportData1->trigger();
  const TSequences& Strings = *Form->Session().Store().Sequences();
  TChartSettings Settings;
  Settings.FramesShown = {true, false, true};
  Settings.Position = 2;
  std::ostringstream Expected;
  WriteRalvaneWalkData(Expected, {Strings.Frames[0], Strings.Frames[1], Strings.Frames[2]},
                       Settings, 1, {});
  QFile Frames(Folder.filePath(QStringLiteral("frames.tsv")));
  ASSERT_TRUE(Frames.open(QIODevice::ReadOnly));
  const QByteArray Written = Frames.readAll();
  EXPECT_EQ(Written.toStdString(), Expected.str());
  EXPECT_TRUE(Written.startsWith("walk\tletter\tx\ty\n1\t0\t0\t0\n"));

  ShowPage(Form->TabSheetSelvane);
  Dialogs->Chosen = Folder.filePath(QStringLiteral("whole.tsv"));
  Form->FileExportData1->trigger();
  std::ostringstream WholeExpected;
  WriteSelvaneWalkData(WholeExpected, Strings.WholeSequence, Settings, 1, {});
  QFile Whole(Folder.filePath(QStringLiteral("whole.tsv")));
  ASSERT_TRUE(Whole.open(QIODevice::ReadOnly));
  EXPECT_EQ(Whole.readAll().toStdString(), WholeExpected.str());
}

} // namespace
