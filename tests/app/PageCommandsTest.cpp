// The View commands over the page interface, the pointer's click-or-drag rule on every kind of
// page, and the marks the pages share: each without a window.

#include "app/ChartView.h"
#include "app/Command.h"
#include "app/ImageList.h"
#include "app/PageControl.h"
#include "app/PageMarks.h"
#include "app/PaintBox.h"
#include "app/SkewPage.h"
#include "app/ViewCommands.h"
#include "app/WalkSummary.h"
#include "app/WindowPages.h"
#include "charts/Figure.h"
#include "session/SequenceStore.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A page that remembers what was asked of it.
class TFakePage : public TWindowPage {
public:
  // The page holds a reference to its sheet and never owns it, so the sheet must outlive the page;
  // the fixture sees to that by declaring Tabs before Pages.
  TFakePage(TTabSheet& ASheet, QString ATitle, bool AWalks)
      : FSheet(ASheet), FTitle(std::move(ATitle)), FWalks(AWalks) {}

  double ZoomNow = 1;
  int WholeWalks = 0;
  int Repaints = 0;

  TTabSheet& Sheet() const override { return FSheet; }
  QString Title() const override { return FTitle; }
  QString FileSuffix() const override { return QStringLiteral("_fake"); }
  double Zoom() const override { return ZoomNow; }
  // Counting a repaint here lets a test prove that a zoom command reached no page at all:
  // ActualSize comes through here too, so one counter covers both.
  void ZoomAboutMiddle(double AZoom) override {
    ZoomNow = AZoom;
    ++Repaints;
  }
  void ActualSize() override { ZoomAboutMiddle(1); }
  // The zoom of 0.25 is a value no other command in these tests produces; the label must then read
  // "1:4", which shows that it was refreshed after the fit.
  void WholeWalk() override {
    ++WholeWalks;
    ZoomNow = 0.25;
  }
  QString Readout(QPointF) const override { return {}; }
  std::optional<std::uint64_t> PositionAt(QPointF) const override { return std::nullopt; }
  bool ShowsWalks() const override { return FWalks; }
  void Repaint() override { ++Repaints; }
  void MarksChanged(TMarkChange) override {}
  bool HasPicture() override { return true; }
  QSize BoxSize() const override { return {100, 100}; }
  QImage Image(const TImageExportChoice&) override { return {}; }
  std::function<TFigure()> FigureMaker(const TFigureStyle&, const std::string&) override {
    return [] { return TFigure{}; };
  }
  void WriteData(const std::string&, TFileDialogs&) override {}
  QString SummaryText() override { return FTitle + QStringLiteral(" rows"); }

private:
  TTabSheet& FSheet;
  QString FTitle;
  bool FWalks;
};

class PageCommandsTest : public testing::Test {
protected:
  // Three sheets are made but only the last two get a page, so Sheets[0] plays the Source page,
  // where the commands have nothing to act on. OnPage is filled before TViewCommands is built,
  // because the commands are handed over in its constructor.
  PageCommandsTest() {
    for (const char* Name : {"Source", "Walks", "Plot"}) {
      Sheets.push_back(&Tabs.NewSheet(QString::fromUtf8(Name)));
    }
    Walks = &Pages.Add(std::make_unique<TFakePage>(*Sheets[1], QStringLiteral("Walks"), true));
    Plot = &Pages.Add(std::make_unique<TFakePage>(*Sheets[2], QStringLiteral("Plot"), false));
    for (int I = 0; I < 2; ++I) {
      OnPage.push_back(new TCommand(&Parent, QStringLiteral("c"), {}, Images, -1, {}, {}));
    }
    Made = std::make_unique<TViewCommands>(Pages, ZoomShown, OnPage, Summary);
  }

  // The order of the members matters. Parent comes first and is destroyed last, after the widgets
  // that name it as parent, and Pages is built from Tabs, which must exist by then.
  QWidget Parent;
  TImageList Images;
  TPageControl Tabs{&Parent};
  std::vector<TTabSheet*> Sheets;
  TWindowPages Pages{Tabs};
  TFakePage* Walks = nullptr;
  TFakePage* Plot = nullptr;
  QLabel ZoomShown;
  std::vector<TCommand*> OnPage;
  TWalkSummary Summary{Parent};
  // Held by pointer because it can be made only in the constructor's body, once the sheets, the
  // pages and the commands are there.
  std::unique_ptr<TViewCommands> Made;
  TViewCommands& Commands() { return *Made; }
};

// One zoom step multiplies by the square root of 2: two steps in take Plot from 1 to 2, and one
// step out brings it to about 1.414. The comparisons allow for rounding, while the page not shown
// must still hold exactly 1.
TEST_F(PageCommandsTest, TheCommandsActOnThePageShownWhateverItsKind) {
  Tabs.SetActivePage(Sheets[2]);
  Commands().ZoomIn();
  Commands().ZoomIn();
  EXPECT_NEAR(Plot->ZoomNow, 2.0, 1e-12);
  EXPECT_EQ(Walks->ZoomNow, 1.0) << "the page not shown keeps its view";
  EXPECT_EQ(ZoomShown.text(), QStringLiteral("2:1"));
  Commands().ZoomOut();
  EXPECT_NEAR(Plot->ZoomNow, std::sqrt(2.0), 1e-12);
  Commands().ActualSize();
  EXPECT_EQ(Plot->ZoomNow, 1.0);

  Tabs.SetActivePage(Sheets[1]);
  Commands().WholeWalk();
  EXPECT_EQ(Walks->WholeWalks, 1);
  EXPECT_EQ(ZoomShown.text(), QStringLiteral("1:4"));
  Commands().Summary();
  EXPECT_EQ(Summary.Dialog()->windowTitle(), QStringLiteral("Walk Summary: Walks"));
  EXPECT_EQ(Summary.View()->toPlainText(), QStringLiteral("Walks rows"));
}

TEST_F(PageCommandsTest, OnTheSourcePageTheCommandsAreOffAndDoNothing) {
  Tabs.SetActivePage(Sheets[0]);
  Commands().Update();
  for (const TCommand* Command : OnPage) {
    EXPECT_FALSE(Command->isEnabled());
  }
  EXPECT_TRUE(ZoomShown.text().isEmpty());
  // The call itself must be harmless too, not merely switched off in the menu: both repaint
  // counters stay at 0 when no page is behind the sheet shown.
  Commands().ZoomIn();
  EXPECT_EQ(Walks->Repaints + Plot->Repaints, 0);
  Tabs.SetActivePage(Sheets[2]);
  Commands().Update();
  for (const TCommand* Command : OnPage) {
    EXPECT_TRUE(Command->isEnabled());
  }
}

// The request is made while Plot is shown and must wait for Walks. The second FitIfPending checks
// that a fit done clears the request, since a fit repeated at each change of page would throw away
// the reader's own zoom.
TEST_F(PageCommandsTest, ANewFileIsFittedOnEveryPageOfWalksAsItIsShown) {
  Tabs.SetActivePage(Sheets[2]);
  Commands().FitEveryPage();
  EXPECT_EQ(Plot->WholeWalks, 0) << "a page without walks is not fitted";
  Tabs.SetActivePage(Sheets[1]);
  Commands().FitIfPending();
  Commands().FitIfPending();
  EXPECT_EQ(Walks->WholeWalks, 1) << "once, when it is first shown";
}

// Presses, moves and releases the left button over ABox through APoints, the first the press and
// the last the release.
void Gesture(TPaintBox& ABox, const std::vector<QPointF>& APoints) {
  // A move carries no button of its own but the buttons held, and a release names its button while
  // none is held any more. The events imitate Qt in this, because a handler may look at either
  // value.
  const auto Send = [&](QEvent::Type AType, QPointF AAt, Qt::MouseButtons AButtons) {
    QMouseEvent Event(AType, AAt, ABox.mapToGlobal(AAt),
                      AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, AButtons,
                      Qt::NoModifier);
    QApplication::sendEvent(&ABox, &Event);
  };
  Send(QEvent::MouseButtonPress, APoints.front(), Qt::LeftButton);
  // Runs over the inner points only, so a gesture of two points is a press and a release without a
  // move, and one of three points has a single move at index 1.
  for (std::size_t I = 1; I + 1 < APoints.size(); ++I) {
    Send(QEvent::MouseMove, APoints[I], Qt::LeftButton);
  }
  Send(QEvent::MouseButtonRelease, APoints.back(), Qt::NoButton);
}

TEST(PointerGestureTest, APressThatMovedAwayIsNeverAClickOnAnyPage) {
  struct TCase {
    std::vector<QPointF> Points;
    bool Click;
  };
  // The rule looks at the whole path, not at the distance between press and release. In the last
  // case the pointer is 3 pixels off at (53, 50) and 4 off at (54, 50); that one point makes it a
  // drag, although the release is back on the press.
  const std::vector<TCase> Cases{
      {{{50, 50}, {50, 50}}, true},
      {{{50, 50}, {51, 52}, {52, 51}}, true},           // within the reach all along
      {{{50, 50}, {80, 70}, {50, 50}}, false},          // panned away and back
      {{{50, 50}, {53, 50}, {54, 50}, {50, 50}}, false} // just beyond the reach on the way
  };
  QWidget Window;
  Window.resize(400, 300);
  auto* View = new TChartView(&Window);
  auto* Plot = new TSkewPage(&Window);
  View->setGeometry(0, 0, 200, 200);
  Plot->setGeometry(200, 0, 200, 200);
  // Shared by both pages' handlers and set back before each gesture, so a click left from an
  // earlier case cannot count for the next.
  int Clicks = 0;
  View->OnClick = [&](QPointF) { ++Clicks; };
  Plot->OnClick = [&](QPointF) { ++Clicks; };
  for (TPaintBox* Box : {View->PaintBox, Plot->PaintBox}) {
    for (const TCase& Case : Cases) {
      Clicks = 0;
      Gesture(*Box, Case.Points);
      EXPECT_EQ(Clicks, Case.Click ? 1 : 0) << "after " << Case.Points.size() << " points";
    }
  }
}

TEST(PageMarksTest, ChangesReachEveryFollowerAndLettersBelongToTheirSequence) {
  TSequenceStore Store;
  Store.TakeSourceText(">a\nACGTACGT\n");
  Store.MakeSequences();
  TPageMarks Marks(Store);
  std::vector<TMarkChange> Heard;
  Marks.Follow([&](TMarkChange AChange) { Heard.push_back(AChange); });
  Marks.SetMarkedLetter(5);
  // The flag says that the letter was pointed at on a walk. The change is announced in both cases,
  // but ChartMarks leaves such a letter out; with false, as for letter 4 below, it is passed on.
  Marks.PointAt(3, true);
  Marks.ShowExtremes(true);
  Marks.ShowFrameColours(true);
  EXPECT_EQ(Heard, (std::vector<TMarkChange>{TMarkChange::Letter, TMarkChange::Pointed,
                                             TMarkChange::Overlays, TMarkChange::FrameColours}));
  TChartMarks Chart = Marks.ChartMarks();
  EXPECT_EQ(Chart.MarkedLetter, 5u);
  EXPECT_FALSE(Chart.PointedLetter) << "a letter pointed at on a walk is not shown on the walks";
  EXPECT_TRUE(Chart.Extremes);
  Marks.PointAt(4, false);
  EXPECT_EQ(Marks.ChartMarks().PointedLetter, 4u);

  // The marks give back this very address, so the overlay has to live as long as they may be asked
  // for it.
  TFoundOverlay Found;
  Found.Letter = 2;
  Marks.SetFound(&Found);
  EXPECT_EQ(Marks.ChartMarks().Found, &Found);
  // Another sequence: its letters are not the ones marked.
  Store.TakeSourceText(">b\nGGGG\n");
  Store.MakeSequences();
  EXPECT_FALSE(Marks.MarkedLetter());
  EXPECT_FALSE(Marks.PointedLetter());
  EXPECT_EQ(Marks.ChartMarks().Found, nullptr);
  Marks.Silence();
  Marks.SetMarkedLetter(1);
  // Four changes were checked above, and PointAt(4) and SetFound made it six. The new sequence
  // adds none of its own, and the last SetMarkedLetter comes after Silence.
  EXPECT_EQ(Heard.size(), 6u) << "no one hears once the marks are silenced";
}

} // namespace
