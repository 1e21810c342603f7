#include "Fakes.h"
#include "app/ErrorReport.h"
#include "app/EventBoundary.h"
#include "app/PaintBox.h"
#include "app/PairedSpinner.h"
#include "app/ScreenPlacement.h"
#include "app/ScrollBarControl.h"
#include "app/TextField.h"

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A field with its spinner, as the window pairs them: the field's change handler reads the
// spinner, the way a redraw reads its settings.
struct TSpinnerRig {
  QWidget Parent;
  TTextField* Field = new TTextField(&Parent);
  TPairedSpinner* Spinner;
  int Runs = 0;
  int Depth = 0;
  int MaxDepth = 0;
  std::vector<int> Seen;

  TSpinnerRig(int AMin, int AMax, int APosition, int AIncrement)
      : Spinner(new TPairedSpinner(&Parent, *Field, AMin, AMax, APosition, AIncrement)) {
    Field->OnChange = [this] {
      ++Runs;
      ++Depth;
      MaxDepth = std::max(MaxDepth, Depth);
      Seen.push_back(Spinner->Position());
      --Depth;
    };
  }
};

struct TReadCase {
  int Start;
  const char* Typed;
  int Value;
  const char* FieldAfter;
};

class SpinnerRead : public testing::TestWithParam<TReadCase> {};

TEST_P(SpinnerRead, ParsesClampsAndRewritesTheFieldOnlyForANewValue) {
  TSpinnerRig Rig(1, 32000, GetParam().Start, 100);
  Rig.Field->setText(QString::fromUtf8(GetParam().Typed));
  EXPECT_EQ(Rig.Spinner->Position(), GetParam().Value);
  EXPECT_EQ(Rig.Field->text().toStdString(), GetParam().FieldAfter);
  // The typing is one change; a rewrite is a second, nested in it.
  EXPECT_EQ(Rig.Runs, std::string(GetParam().Typed) == GetParam().FieldAfter ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SpinnerRead,
    testing::Values(TReadCase{4, "12a", 4, "12a"}, TReadCase{4, "", 4, ""},
                    TReadCase{4, "-5", 4, "-5"}, TReadCase{4, "3.5", 4, "3.5"},
                    TReadCase{4, "+7", 4, "+7"}, TReadCase{4, " 250 ", 250, "250"},
                    TReadCase{4, "0", 1, "1"}, TReadCase{4, "40000", 32000, "32,000"},
                    TReadCase{4, "1100", 1100, "1,100"}, TReadCase{4, "1,1,0,0", 1100, "1,100"},
                    TReadCase{4, "007", 7, "7"},
                    TReadCase{4, "99999999999999999999", 32000, "32,000"},
                    // The value held already: the field stays as typed.
                    TReadCase{4, "04", 4, "04"}, TReadCase{4, " 4", 4, " 4"},
                    TReadCase{1100, "1100", 1100, "1100"},
                    // Beyond the limits the field shows the value used, even when it is the
                    // value held: a limit never stands beside digits typed past it.
                    TReadCase{32000, "40000", 32000, "32,000"}, TReadCase{1, "0", 1, "1"},
                    TReadCase{32000, "32,00000", 32000, "32,000"}));

TEST(SpinnerField, TypedNumbersRewriteTheFieldWithOneNestedChange) {
  TSpinnerRig Rig(1, 32000, 1, 100);
  Rig.Field->clear();
  Rig.Runs = 0;
  QTest::keyClicks(Rig.Field, "1100"); // "1", "11", "110" need no rewrite; "1100" does
  EXPECT_EQ(Rig.Field->text(), "1,100");
  EXPECT_EQ(Rig.Runs, 5);
  EXPECT_EQ(Rig.MaxDepth, 2);
  EXPECT_EQ(Rig.Seen.back(), 1100);

  TSpinnerRig Small(1, 100, 4, 1);
  Small.Field->setText("250");
  EXPECT_EQ(Small.Runs, 2) << "the rewrite to 100 is a second, nested change";
  EXPECT_EQ(Small.Field->text(), "100");
  Small.Field->SetText("100");
  EXPECT_EQ(Small.Runs, 2) << "writing the same text is no change";
}

TEST(SpinnerArrow, ClampsAtTheEndsAndFiresChangingWithTheOldValue) {
  TSpinnerRig Rig(1, 32000, 31950, 100);
  std::vector<std::pair<int, QString>> Changing;
  Rig.Spinner->OnChanging = [&](bool&) {
    Changing.emplace_back(Rig.Spinner->Position(), Rig.Field->text());
  };
  QTest::mouseClick(Rig.Spinner->UpButton(), Qt::LeftButton);
  EXPECT_EQ(Rig.Spinner->Position(), 32000);
  EXPECT_EQ(Rig.Field->text(), "32,000");
  QTest::mouseClick(Rig.Spinner->UpButton(), Qt::LeftButton);
  EXPECT_EQ(Rig.Spinner->Position(), 32000);
  ASSERT_EQ(Changing.size(), 2u);
  EXPECT_EQ(Changing[0], std::make_pair(31950, QStringLiteral("31,950")));
  EXPECT_EQ(Changing[1], std::make_pair(32000, QStringLiteral("32,000")));
  EXPECT_EQ(Rig.Runs, 1) << "the second click changes no text";

  QTest::keyClick(Rig.Field, Qt::Key_Down);
  EXPECT_EQ(Rig.Field->text(), "31,900");
  Rig.Spinner->OnChanging = [](bool& ALlow) { ALlow = false; };
  QTest::mouseClick(Rig.Spinner->DownButton(), Qt::LeftButton);
  EXPECT_EQ(Rig.Spinner->Position(), 31900);

  TSpinnerRig Low(0, 10000, 0, 1);
  QTest::mouseClick(Low.Spinner->DownButton(), Qt::LeftButton);
  EXPECT_EQ(Low.Field->text(), "0") << "no wrap at the bottom";
}

TEST(SpinnerArrow, ChangingSeesTheFieldAsTypedAndAnArrowAtTheEndLeavesIt) {
  TSpinnerRig Rig(1, 100, 99, 1);
  std::vector<std::pair<int, QString>> Changing;
  Rig.Spinner->OnChanging = [&](bool&) {
    Changing.emplace_back(Rig.Spinner->Position(), Rig.Field->text());
  };
  Rig.Field->setText("099");
  QTest::mouseClick(Rig.Spinner->UpButton(), Qt::LeftButton);
  EXPECT_EQ(Rig.Field->text(), "100");
  Rig.Field->setText("0100");
  Rig.Runs = 0;
  QTest::mouseClick(Rig.Spinner->UpButton(), Qt::LeftButton);
  EXPECT_EQ(Rig.Field->text(), "0100") << "the value stays at the end, and so does the text";
  EXPECT_EQ(Rig.Runs, 0);
  EXPECT_EQ(Changing, (std::vector<std::pair<int, QString>>{{99, "099"}, {100, "0100"}}));
}

TEST(SpinnerArrow, KeysOfTheNumericKeypadMoveTheValueToo) {
  TSpinnerRig Rig(1, 100, 50, 10);
  QTest::keyClick(Rig.Field, Qt::Key_Up, Qt::KeypadModifier);
  EXPECT_EQ(Rig.Field->text(), "60");
  QTest::keyClick(Rig.Field, Qt::Key_Down, Qt::KeypadModifier);
  QTest::keyClick(Rig.Field, Qt::Key_Down, Qt::KeypadModifier);
  EXPECT_EQ(Rig.Field->text(), "40");
  QTest::keyClick(Rig.Field, Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(Rig.Field->text(), "40") << "other modifiers leave the key to the field";
}

// Cut and Paste report their change after Qt's text-changed signal is over, so an error in
// the handler never unwinds through Qt; it reaches the running handler's event as a plain
// call would.
TEST(TextField, CutAndPasteRunTheChangeHandlerAfterTheSignal) {
  struct TEditCase {
    const char* Name;
    void (TTextField::*Edit)();
    const char* Clipboard;
    const char* TextAfter;
  };
  for (const TEditCase& Case : {TEditCase{"cut", &TTextField::Cut, "ab", ""},
                                TEditCase{"paste", &TTextField::Paste, "xyz", "xyz"}}) {
    SCOPED_TRACE(Case.Name);
    std::vector<std::string> Reports;
    TEventBoundary::SetReport([&](const std::exception& AE) { Reports.push_back(AE.what()); });
    QWidget Parent;
    auto* Field = new TTextField(&Parent, "ab");
    std::vector<std::string> Trace;
    Field->OnChange = [&] {
      Trace.push_back("handler");
      throw std::runtime_error("Broken");
    };
    QObject::connect(Field, &QLineEdit::textChanged, [&] { Trace.push_back("signal"); });
    QGuiApplication::clipboard()->setText("xyz");
    Field->selectAll();
    TEventBoundary::Run([&] {
      (Field->*Case.Edit)();
      Trace.push_back("after the edit");
    });
    EXPECT_EQ(Trace, (std::vector<std::string>{"signal", "handler"}));
    EXPECT_EQ(Reports, std::vector<std::string>{"Broken"});
    EXPECT_EQ(Field->text().toStdString(), Case.TextAfter);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), Case.Clipboard);

    Trace.clear();
    Field->deselect();
    QGuiApplication::clipboard()->clear();
    (Field->*Case.Edit)();
    EXPECT_TRUE(Trace.empty()) << "no change, no handler";
    TEventBoundary::SetReport(nullptr);
  }
}

TEST(ScrollBarControl, KeepsThePositionInRangeAndReportsOnlyRealMoves) {
  TScrollBarControl Bar(Qt::Horizontal, nullptr);
  std::vector<int> Changes;
  Bar.OnChange = [&] { Changes.push_back(Bar.Position()); };

  Bar.SetPosition(50);
  Bar.SetPosition(50);
  Bar.SetMin(60);
  Bar.SetMax(2000);
  Bar.SetMax(55 + 5);
  Bar.SetMin(0);
  EXPECT_EQ(Changes, (std::vector<int>{50, 60}));
  EXPECT_EQ(Bar.value(), 60);

  try {
    Bar.SetMax(-1);
    FAIL() << "a maximum below the minimum must be refused";
  } catch (const std::runtime_error& Error) {
    EXPECT_STREQ(Error.what(), "ScrollBar property out of range");
  }
  EXPECT_THROW(Bar.SetMin(61), TScrollBarRangeError);
  EXPECT_EQ(Bar.Max(), 60);
  EXPECT_EQ(Bar.Min(), 0);

  Bar.setValue(10); // as the user drags it
  EXPECT_EQ(Changes.back(), 10);
  EXPECT_EQ(Bar.Position(), 10);
}

TEST(EventBoundary, CatchesOnceAtTheOutermostEventAndKeepsWhatWasDone) {
  TFakeMessageBox Box;
  std::vector<int> Exits;
  TErrorReport Report(Box, [&](int ACode) { Exits.push_back(ACode); });
  TEventBoundary::SetReport([&](const std::exception& AE) { Report.Show(AE); });

  // The user moves a bar; its handler moves a second bar, whose handler fails.
  TScrollBarControl Outer(Qt::Horizontal, nullptr);
  TScrollBarControl Inner(Qt::Horizontal, nullptr);
  std::vector<std::string> Trace;
  Inner.OnChange = [&] {
    Trace.push_back("inner");
    throw std::runtime_error("Broken");
  };
  Outer.OnChange = [&] {
    Trace.push_back("outer");
    Inner.SetPosition(Inner.Position() + 7);
    Trace.push_back("outer after inner");
  };
  Outer.setValue(5);
  EXPECT_EQ(Trace, (std::vector<std::string>{"outer", "inner"}));
  EXPECT_EQ(Inner.Position(), 7) << "what the failed handler changed stays";
  ASSERT_EQ(Box.Texts.size(), 1u);
  EXPECT_TRUE(Exits.empty());
  EXPECT_EQ(TEventBoundary::Depth(), 0);

  Box.Answer = false;
  Outer.setValue(6);
  EXPECT_EQ(Exits, std::vector<int>{1}) << "Cancel ends the program";
  TEventBoundary::SetReport(nullptr);
}

TEST(EventBoundary, ReportsWhatIsNoStdExceptionAsAnUnknownError) {
  std::vector<std::string> Reports;
  TEventBoundary::SetReport([&](const std::exception& AE) { Reports.push_back(AE.what()); });
  TEventBoundary::Run([] { throw 42; });
  EXPECT_EQ(Reports, std::vector<std::string>{"Unknown error"});
  EXPECT_EQ(TEventBoundary::Depth(), 0);
  TEventBoundary::SetReport(nullptr);
}

TEST(EventBoundary, ErrorsInAModalLoopAreReportedThereAndTheHandlerGoesOn) {
  std::vector<std::pair<std::string, int>> Reports;
  TEventBoundary::SetReport(
      [&](const std::exception& AE) { Reports.emplace_back(AE.what(), TEventBoundary::Depth()); });
  TScrollBarControl Bar(Qt::Horizontal, nullptr);
  Bar.OnChange = [] { throw std::runtime_error("In the dialog"); };
  int DepthAfterDialog = -1;
  TEventBoundary::Run([&] {
    {
      const TEventBoundary::TModalScope Modal;
      QEventLoop Loop; // the dialog's loop: the user moves the bar, then closes the dialog
      QTimer::singleShot(0, &Loop, [&] {
        Bar.setValue(3);
        Loop.quit();
      });
      Loop.exec();
    }
    DepthAfterDialog = TEventBoundary::Depth();
    throw std::runtime_error("After the dialog");
  });
  EXPECT_EQ(Reports, (std::vector<std::pair<std::string, int>>{{"In the dialog", 1},
                                                               {"After the dialog", 1}}));
  EXPECT_EQ(DepthAfterDialog, 1);
  EXPECT_EQ(TEventBoundary::Depth(), 0);
  TEventBoundary::SetReport(nullptr);
}

TEST(ErrorReport, AppendsAFullStopAndTheTwoSentencesWithCrLf) {
  const QString Tail = "\r\n\r\nPress OK to ignore and risk data corruption.\r\n"
                       "Press Cancel to kill the program.";
  EXPECT_EQ(TErrorReport::Text("Unable to open file \"x\""), "Unable to open file \"x\"." + Tail);
  EXPECT_EQ(TErrorReport::Text("Done."), "Done." + Tail);
  EXPECT_EQ(TErrorReport::Text(""), Tail);
}

TEST(ScreenPlacement, MovesOnlyAsFarAsNeeded) {
  const QRect Screen(0, 0, 1280, 1024);
  EXPECT_EQ(PlaceOnScreen(QRect(1021, 144, 584, 550), QRect(0, 0, 1920, 1080)), QPoint(1021, 144));
  EXPECT_EQ(PlaceOnScreen(QRect(1021, 144, 584, 550), Screen), QPoint(696, 144));
  EXPECT_EQ(PlaceOnScreen(QRect(1021, 144, 584, 550), QRect(0, 0, 800, 600)), QPoint(216, 50));
  EXPECT_EQ(PlaceOnScreen(QRect(-50, -10, 584, 550), Screen), QPoint(0, 0));
  EXPECT_EQ(PlaceOnScreen(QRect(1021, 144, 584, 550), QRect(0, 0, 400, 300)), QPoint(0, 0));
}

} // namespace

namespace {

std::vector<QString> GQtWarnings;

void KeepQtWarning(QtMsgType AType, const QMessageLogContext&, const QString& AMessage) {
  if (AType != QtDebugMsg && AType != QtInfoMsg) {
    GQtWarnings.push_back(AMessage);
  }
}

} // namespace

// A window made very small leaves a paint box no height: its canvas is then empty, and neither
// keeping what was drawn nor drawing asks Qt to paint on nothing.
TEST(PaintBox, ShrunkToNothingKeepsItsCanvasWithoutWarnings) {
  QWidget Owner;
  auto* const Box = new TPaintBox(&Owner);
  Box->resize(50, 40);
  Box->Canvas().fill(Qt::black);
  GQtWarnings.clear();
  const QtMessageHandler Previous = qInstallMessageHandler(KeepQtWarning);
  for (const QSize Size : {QSize(50, 0), QSize(0, 0), QSize(0, 30), QSize(60, 30)}) {
    Box->resize(Size);
    EXPECT_EQ(Box->Canvas().size(), Size.isEmpty() ? QSize(0, 0) : Size);
    Box->ClearCanvas();
    Box->Refresh();
  }
  qInstallMessageHandler(Previous);
  EXPECT_TRUE(GQtWarnings.empty()) << GQtWarnings.front().toStdString();
}
