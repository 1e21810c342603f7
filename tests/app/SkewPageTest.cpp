// The "Skew" page: its Window and Step, its view, the marks that link it to the walks, its
// exports and the origin and terminus in Walk Summary.

#include "app/SkewPage.h"
#include "WindowFixture.h"
#include "app/Button.h"
#include "app/ChartView.h"
#include "app/PaintBox.h"
#include "app/PairedSpinner.h"
#include "app/RadioButton.h"
#include "app/TextField.h"
#include "app/WalkSummary.h"
#include "charts/FeatureOverlay.h"
#include "charts/LetterMarks.h"
#include "charts/SkewTable.h"
#include "tests/support/LargeData.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QSpinBox>
#include <QWheelEvent>

#include <cmath>
#include <initializer_list>
#include <sstream>
#include <string>

namespace {

class SkewPageTest : public TWindowFixture {
protected:
  void TearDown() override {
    EXPECT_TRUE(Box.Texts.empty()) << Box.Texts.front().toStdString();
    TWindowFixture::TearDown();
  }

  // A sequence of 3,000 letters whose G excess turns at 1,200 and back at 2,400: the cumulative
  // GC skew is lowest at 1,200 and highest at 2,400... as a chromosome's origin and terminus.
  static std::string TurningSequence() {
    std::string Sequence;
    for (int I = 0; I < 3000; ++I) {
      const bool GRich = I < 1200 || I >= 2400;
      Sequence += (I % 4 == 0) ? (GRich ? 'C' : 'G') : "AT"[I % 2];
    }
    return Sequence;
  }
  TSkewPage& Page() { return *Form->SkewPage; }
  void ShowSkew() { ShowPage(Form->TabSheetSkew); }

  static void Send(QWidget* ATo, QEvent::Type AType, QPointF AAt, Qt::MouseButtons AButtons) {
    QMouseEvent Event(AType, AAt, ATo->mapToGlobal(AAt),
                      AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, AButtons,
                      Qt::NoModifier);
    QApplication::sendEvent(ATo, &Event);
  }
  static void Click(QWidget* ATo, QPointF AAt) {
    Send(ATo, QEvent::MouseButtonPress, AAt, Qt::LeftButton);
    Send(ATo, QEvent::MouseButtonRelease, AAt, Qt::NoButton);
  }
  // The pixel x of the plot at APosition, half way up its upper panel.
  QPointF PlotPixel(double APosition) {
    const double Left = PlotFrame().Left;
    const double Width = PlotFrame().Width;
    return QPointF(Left + (APosition - Page().First()) / (Page().Last() - Page().First()) * Width,
                   Page().PaintBox->height() / 3.0);
  }
  TSkewPlotFrame PlotFrame() {
    return SkewPlot(Page().Table(), Page().Counts().Positions(),
                    ImageSkewPlotLayout(Page().PaintBox->width(), Page().PaintBox->height()),
                    {Page().First(), Page().Last(), true})
        .Frame;
  }
  // A pixel of AView over a letter of its walk, found by the read-out.
  QPointF OverWalk(const TChartView& AView) {
    for (int Y = 0; Y < AView.PaintBox->height(); Y += 3) {
      for (int X = 0; X < AView.PaintBox->width(); X += 3) {
        const QString Readout = Form->PointerReadout(AView, QPointF(X, Y));
        if (Readout.startsWith("Whole: ") && Readout.at(7).isDigit()) {
          return QPointF(X, Y);
        }
      }
    }
    ADD_FAILURE() << "no pixel over the walk";
    return {};
  }
  static int PixelsOf(const QImage& AImage, const TvColor& AColour) {
    const QColor Colour(AColour.Red >> 8, AColour.Green >> 8, AColour.Blue >> 8);
    return CountPixels(AImage, [&](const QColor& APixel) { return APixel == Colour; });
  }
};

TEST_F(SkewPageTest, TheFourthPageFollowsSelvaneAndTheStartStaysAsItWas) {
  EXPECT_EQ(Form->PageControl->count(), 4);
  EXPECT_EQ(Form->PageControl->tabText(3), "Skew");
  EXPECT_EQ(Form->PageControl->ActivePage(), Form->TabSheetRalvane);
  // The walk settings change nothing on the Skew page: greyed there, back on the walk pages.
  EXPECT_TRUE(Form->EditScale->isEnabled());
  ShowSkew();
  for (const QWidget* Setting : std::initializer_list<const QWidget*>{
           Form->EditScale, Form->EditPosition, Form->UpDownStep, Form->EditLength,
           Form->RadioButtonEqual, Form->LabelPosition}) {
    EXPECT_FALSE(Setting->isEnabled()) << Setting->objectName().toStdString();
  }
  EXPECT_TRUE(Form->Run->isEnabled());
  ShowPage(Form->TabSheetSelvane);
  EXPECT_TRUE(Form->EditPosition->isEnabled());
  EXPECT_TRUE(Form->RadioButtonEqual->isEnabled());
}

TEST_F(SkewPageTest, WindowAndStepDefaultAndRecomputeThePlot) {
  Run(TurningSequence());
  ShowSkew();
  // n = 3,000: W = ceil(n / 20) = 150 (a short sequence gets 20 windows), S = W.
  EXPECT_EQ(Page().SpinWindow->value(), 150);
  EXPECT_EQ(Page().SpinStep->value(), 150);
  EXPECT_EQ(Page().Table().size(), 20u);
  // The window names no two controls alike: the left panel's "Step" is the walks', the page's
  // own the "Window step".
  int Steps = 0;
  for (const QLabel* Label : Form->findChildren<QLabel*>()) {
    Steps += Label->text().remove(u'&') == QStringLiteral("Step");
  }
  EXPECT_EQ(Steps, 1);
  const QImage Before = Page().PaintBox->Canvas().copy();
  EXPECT_GT(PixelsOf(Before, GcSkewColour), 100);

  Page().SpinWindow->setValue(200);
  Page().SpinStep->setValue(50);
  const TSkewCounts Counts(Strings().WholeSequence);
  const std::vector<TSkewRow> Expected = SkewTable(Counts, {200, 50});
  ASSERT_EQ(Page().Table().size(), Expected.size());
  EXPECT_EQ(Page().Table().back().End, Expected.back().End);
  EXPECT_EQ(Page().Table().back().CumulativeGcSkew, Expected.back().CumulativeGcSkew);
  EXPECT_NE(Page().PaintBox->Canvas(), Before);

  // Another page and back, the sequence unchanged: Window and Step stay.
  ShowPage(Form->TabSheetSelvane);
  ShowSkew();
  EXPECT_EQ(Page().Windows(), (TSkewWindows{200, 50}));
  // A new sequence takes the defaults again.
  Run(TurningSequence() + TurningSequence());
  ShowSkew();
  EXPECT_EQ(Page().Windows(), (TSkewWindows{300, 300}));
}

// Circular follows the file (a GenBank record's LOCUS line; FASTA and text say nothing, and are
// taken as linear) and can be changed: on a circle the windows run on across the end and the
// origin and terminus are marked and listed; on a linear sequence neither.
TEST_F(SkewPageTest, CircularFollowsTheFileAndMarksTheTurnsOnlyThen) {
  const std::string Data = RALVANE_REAL_DATA_DIR;
  const auto SummaryText = [this] {
    Form->ViewSummary1->trigger();
    return Form->SummaryView()->toPlainText().toStdString();
  };
  Open(QString::fromStdString(Data + "/NC_005816.gb"));
  ShowSkew();
  EXPECT_TRUE(Page().Circular());
  EXPECT_TRUE(Page().CheckCircular->isChecked());
  // 9,609 positions: 20 windows of 481, the last running on 11 positions into the start.
  EXPECT_EQ(Page().Windows(), (TSkewWindows{481, 481, true}));
  ASSERT_EQ(Page().Table().size(), 20u);
  EXPECT_EQ(Page().Table().back().WrappedEnd(9609), 11u);
  EXPECT_NE(SummaryText().find("\norigin\t"), std::string::npos);

  Open(QString::fromStdString(Data + "/NC_005816.fna"));
  ShowSkew();
  EXPECT_FALSE(Page().Circular());
  EXPECT_EQ(Page().Table().back().End, 9609u);
  EXPECT_FALSE(Page().ShownSummary().Turns);
  EXPECT_TRUE(Page().Turns()) << "computed all the same";
  EXPECT_EQ(SummaryText().find("origin"), std::string::npos);
  const QImage Linear = Page().PaintBox->Canvas().copy();
  Page().CheckCircular->setChecked(true);
  EXPECT_TRUE(Page().Windows().Wrap);
  EXPECT_TRUE(Page().ShownSummary().Turns);
  EXPECT_NE(Page().PaintBox->Canvas(), Linear) << "the turns marked";
  EXPECT_NE(SummaryText().find("\norigin\t"), std::string::npos);
}

TEST_F(SkewPageTest, ZoomPanAndWholeWalkMoveAlongThePositions) {
  Run(TurningSequence());
  ShowSkew();
  EXPECT_EQ(Page().Zoom(), 1.0);
  EXPECT_EQ(Form->StatusZoom->text(), "1:1");
  Form->ViewZoomIn1->trigger();
  EXPECT_NEAR(Page().Zoom(), std::sqrt(2.0), 1e-9);
  EXPECT_NEAR((Page().First() + Page().Last()) / 2, 1500, 1e-6) << "about the middle";

  // The wheel moves to the right, a drag back to the left; Ctrl + wheel zooms.
  const double First = Page().First();
  const QPointF Middle(Page().PaintBox->width() / 2.0, Page().PaintBox->height() / 2.0);
  QWheelEvent Wheel(Middle, Page().PaintBox->mapToGlobal(Middle), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Page().PaintBox, &Wheel);
  EXPECT_GT(Page().First(), First);
  const double Scrolled = Page().First();
  Send(Page().PaintBox, QEvent::MouseButtonPress, Middle, Qt::LeftButton);
  Send(Page().PaintBox, QEvent::MouseMove, Middle + QPointF(60, 0), Qt::LeftButton);
  Send(Page().PaintBox, QEvent::MouseButtonRelease, Middle + QPointF(60, 0), Qt::NoButton);
  EXPECT_LT(Page().First(), Scrolled);
  EXPECT_FALSE(Form->MarkedLetter()) << "a drag is no click";

  // Down to a single window, not further; Whole Walk and Actual Size show everything.
  for (int I = 0; I < 40; ++I) {
    Form->ViewZoomIn1->trigger();
  }
  EXPECT_NEAR(Page().Last() - Page().First(), 150.0, 1e-9);
  Form->ViewWholeWalk1->trigger();
  EXPECT_EQ(Page().First(), 0.0);
  EXPECT_EQ(Page().Last(), 3000.0);
  Form->ViewZoomIn1->trigger();
  Form->ViewActualSize1->trigger();
  EXPECT_EQ(Page().Zoom(), 1.0);
  EXPECT_TRUE(Form->ViewWholeWalk1->isEnabled());
}

TEST_F(SkewPageTest, ThePointerAndAClickLinkThePlotAndTheWalks) {
  Run(TurningSequence());
  for (TTabSheet* Sheet : {Form->TabSheetRalvane, Form->TabSheetSelvane}) {
    ShowPage(Sheet);
    Form->ViewWholeWalk1->trigger();
  }
  ShowSkew();
  // Over the plot: the read-out names the window, and the letter is the one pointed at.
  Send(Page().PaintBox, QEvent::MouseMove, PlotPixel(1500), Qt::NoButton);
  ASSERT_TRUE(Form->PointedLetter());
  EXPECT_NEAR(static_cast<double>(*Form->PointedLetter()), 1500, 5);
  EXPECT_TRUE(Form->StatusPointer->text().startsWith("Skew: 1,5"))
      << Form->StatusPointer->text().toStdString();
  EXPECT_TRUE(Form->StatusPointer->text().contains("cumulative GC"));
  // ... and it is marked on the walks.
  ShowPage(Form->TabSheetSelvane);
  EXPECT_GT(PixelsOf(Form->PaintBoxM->Canvas(), PointedLetterColour), 10);

  // Over a walk: its letter is marked on the plot, dashed.
  TChartView& Whole = *Form->PanelImageM;
  ShowSkew();
  EXPECT_EQ(PixelsOf(Page().PaintBox->Canvas(), PointedLetterColour), 0);
  ShowPage(Form->TabSheetSelvane);
  const QPointF End = OverWalk(Whole);
  Send(Whole.PaintBox, QEvent::MouseMove, End, Qt::NoButton);
  ASSERT_TRUE(Form->PointedLetter());
  ShowSkew();
  EXPECT_GT(PixelsOf(Page().PaintBox->Canvas(), PointedLetterColour), 10);

  // A click on the plot sets the marked letter, shown on every page; Esc clears it.
  Click(Page().PaintBox, PlotPixel(1000));
  ASSERT_TRUE(Form->MarkedLetter());
  const std::uint64_t Marked = *Form->MarkedLetter();
  EXPECT_NEAR(static_cast<double>(Marked), 1000, 5);
  EXPECT_GT(PixelsOf(Page().PaintBox->Canvas(), MarkedLetterColour), 20);
  for (TTabSheet* Sheet : {Form->TabSheetRalvane, Form->TabSheetSelvane}) {
    ShowPage(Sheet);
    const QImage& Canvas =
        (Sheet == Form->TabSheetRalvane ? Form->PaintBox : Form->PaintBoxM)->Canvas();
    EXPECT_GT(PixelsOf(Canvas, MarkedLetterColour), 10) << Sheet->objectName().toStdString();
  }
  QTest::keyClick(Form.get(), Qt::Key_Escape);
  EXPECT_FALSE(Form->MarkedLetter());
  EXPECT_EQ(PixelsOf(Form->PaintBoxM->Canvas(), MarkedLetterColour), 0);

  // A click on a walk sets it too.
  ShowPage(Form->TabSheetSelvane);
  Click(Whole.PaintBox, End);
  ASSERT_TRUE(Form->MarkedLetter());
  EXPECT_EQ(*Form->MarkedLetter(), *Form->PointedLetter());
  ShowSkew();
  EXPECT_GT(PixelsOf(Page().PaintBox->Canvas(), MarkedLetterColour), 20);
  // Another sequence forgets it.
  Run("ACGT" + TurningSequence());
  EXPECT_FALSE(Form->MarkedLetter());
  EXPECT_FALSE(Form->PointedLetter());
  EXPECT_EQ(PixelsOf(Page().PaintBox->Canvas(), MarkedLetterColour), 0);
}

TEST_F(SkewPageTest, ExportsWriteThePageAndItsTable) {
  Run(TurningSequence());
  ShowSkew();
  Page().SpinWindow->setValue(100);
  Page().SpinStep->setValue(30);
  Dialogs->Chosen = Folder.filePath("skew.tsv");
  Form->FileExportData1->trigger();
  QFile Written(*Dialogs->Chosen);
  ASSERT_TRUE(Written.open(QIODevice::ReadOnly));
  std::ostringstream Expected;
  WriteSkewTable(Expected, TSkewCounts(Strings().WholeSequence), {100, 30});
  EXPECT_EQ(Written.readAll().toStdString(), Expected.str());
  EXPECT_TRUE(Dialogs->Suggested.back().endsWith("_skew.tsv"));

  Dialogs->Chosen = Folder.filePath("skew.png");
  Dialogs->Image = TImageExportChoice{false, QSize(500, 300)};
  Form->FileExportImage1->trigger();
  const QImage Image(*Dialogs->Chosen);
  ASSERT_EQ(Image.size(), QSize(500, 300));
  EXPECT_EQ(Image.convertToFormat(QImage::Format_RGB32), Page().Image(QSize(500, 300), false));
  EXPECT_GT(PixelsOf(Image, AtSkewColour), 50);
}

TEST_F(SkewPageTest, WalkSummaryListsTheOriginAndTerminus) {
  Run(TurningSequence());
  ShowSkew();
  Page().CheckCircular->setChecked(true); // plain text says nothing of its shape
  Page().SpinWindow->setValue(3);
  Page().SpinStep->setValue(3);
  // G less C falls to its lowest after the C of letter 1,197 and climbs back to 0 (first there
  // at the start) by 2,397: the turns are those letters whatever the window.
  std::vector<TSkewRow> Table;
  const std::optional<TSkewTurns> Turns =
      FillSkewTable(TSkewCounts(Strings().WholeSequence), {3, 3}, Table).Turns;
  ASSERT_TRUE(Turns);
  EXPECT_EQ(Turns->Origin.Position, 1197u);
  EXPECT_EQ(Turns->Terminus.Position, 0u);
  const std::string Rows = SkewTurnsRows(Turns, {3, 3});
  EXPECT_NE(Rows.find("\norigin\t" + std::to_string(Turns->Origin.Position) + "\t3\t3\t"),
            std::string::npos);
  ShowPage(Form->TabSheetSelvane);
  Form->ViewSummary1->trigger();
  const std::string Summary = Form->SummaryView()->toPlainText().toStdString();
  EXPECT_TRUE(Summary.ends_with(Rows)) << Summary;
  EXPECT_NE(Summary.find("\nwhole\t"), std::string::npos) << "beside the extremes";
  ShowSkew();
  Page().SpinWindow->setValue(30);
  Page().SpinStep->setValue(3);
  Form->ViewSummary1->trigger();
  EXPECT_EQ(Form->SummaryView()->toPlainText().toStdString(),
            SkewTurnsRows(Page().Summary().Turns, {30, 3}));
  EXPECT_EQ(Page().Summary().Turns->Origin.Position, 1197u);
}

TEST_F(SkewPageTest, EColiOriginLiesNearTheAnnotatedOne) {
  const QString Packed = QString::fromStdString(LargeDataFile(EColiGenomeFile));
  if (!QFile::exists(Packed)) {
    GTEST_SKIP() << LargeDataAbsent(EColiGenomeFile);
  }
  Open(Packed);
  ShowSkew();
  EXPECT_EQ(Page().Windows(), (TSkewWindows{4640, 4640, true}));
  const std::optional<TSkewTurns> Turns = Page().Turns();
  ASSERT_TRUE(Turns);
  EXPECT_GE(Turns->Origin.Position, 3'923'767u - 5'000u);
  EXPECT_LE(Turns->Origin.Position, 3'923'998u + 5'000u);
}

} // namespace

namespace {

// The features drawn along the walks and the motif hits found show along the foot of the
// cumulative panel, in their colours, and go with View, Features.
TEST_F(SkewPageTest, FeaturesAndMotifHitsShowAlongThePositions) {
  Open(QString::fromStdString(std::string(RALVANE_REAL_DATA_DIR) + "/pBAD30.gb"));
  const auto Coloured = [this](const TvColor& AColour) {
    const QColor Wanted(AColour.Red >> 8, AColour.Green >> 8, AColour.Blue >> 8);
    return CountPixels(Page().PaintBox->Canvas(),
                       [&](const QColor& APixel) { return APixel == Wanted; });
  };
  ShowSkew();
  EXPECT_EQ(Coloured(FeaturePlusColour) + Coloured(FeatureMinusColour), 0);
  Form->ViewFeatures1->trigger();
  ShowPage(Form->TabSheetRalvane);
  ShowSkew();
  EXPECT_GT(Coloured(FeaturePlusColour), 20);
  EXPECT_GT(Coloured(FeatureMinusColour), 20);
  Form->ViewFeatures1->trigger();
  ShowPage(Form->TabSheetRalvane);
  ShowSkew();
  EXPECT_EQ(Coloured(FeaturePlusColour) + Coloured(FeatureMinusColour), 0);
}

} // namespace
