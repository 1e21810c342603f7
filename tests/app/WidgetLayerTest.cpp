#include "Fakes.h"
#include "app/ErrorReport.h"
#include "app/EventBoundary.h"
#include "app/PairedSpinner.h"
#include "app/ScreenPlacement.h"
#include "app/ScrollBarControl.h"
#include "app/TextField.h"

#include <QTest>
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

  TSpinnerRig(int Min, int Max, int Position, int Increment)
      : Spinner(new TPairedSpinner(&Parent, *Field, Min, Max, Position, Increment)) {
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
  const char* Typed;
  int Value;
  const char* FieldAfter;
};

class SpinnerRead : public testing::TestWithParam<TReadCase> {};

TEST_P(SpinnerRead, ParsesClampsAndRewritesTheField) {
  TSpinnerRig Rig(1, 32000, 4, 100);
  Rig.Field->setText(QString::fromUtf8(GetParam().Typed));
  EXPECT_EQ(Rig.Spinner->Position(), GetParam().Value);
  EXPECT_EQ(Rig.Field->text().toStdString(), GetParam().FieldAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SpinnerRead,
    testing::Values(TReadCase{"12a", 4, "12a"}, TReadCase{"", 4, ""}, TReadCase{"-5", 4, "-5"},
                    TReadCase{"3.5", 4, "3.5"}, TReadCase{"+7", 4, "+7"},
                    TReadCase{" 250 ", 250, "250"}, TReadCase{"0", 1, "1"},
                    TReadCase{"40000", 32000, "32,000"}, TReadCase{"1100", 1100, "1,100"},
                    TReadCase{"1,1,0,0", 1100, "1,100"}, TReadCase{"007", 7, "7"},
                    TReadCase{"99999999999999999999", 32000, "32,000"}));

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
  Rig.Spinner->OnChanging = [](bool& Allow) { Allow = false; };
  QTest::mouseClick(Rig.Spinner->DownButton(), Qt::LeftButton);
  EXPECT_EQ(Rig.Spinner->Position(), 31900);

  TSpinnerRig Low(0, 10000, 0, 1);
  QTest::mouseClick(Low.Spinner->DownButton(), Qt::LeftButton);
  EXPECT_EQ(Low.Field->text(), "0") << "no wrap at the bottom";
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
  TErrorReport Report(Box, [&](int Code) { Exits.push_back(Code); });
  TEventBoundary::SetReport([&](const std::exception& E) { Report.Show(E); });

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
