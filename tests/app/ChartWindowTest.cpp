// The charts in the window: painting at the scroll positions, zoom and pen widths, the nested
// redraws of the spinners, the scroll ranges, the "+" buttons, and File, Save.

#include "WindowFixture.h"
#include "app/ChartView.h"
#include "app/CheckBox.h"
#include "app/PaintBox.h"
#include "app/PairedSpinner.h"
#include "app/RadioButton.h"
#include "app/ScrollBarControl.h"
#include "app/TextField.h"
#include "app/WalkLabel.h"
#include "tools/ChartExport.h"
#include "vector/VectorialDocument.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using TLog = std::vector<std::string>;

// Grey 128 itself counts as light, so a faint antialiased fringe of a line is not taken for the
// line.
bool Dark(const QImage& AImage, int AX, int AY) {
  return qGray(AImage.pixel(AX, AY)) < 128;
}

// The dark columns of one row of Image within [From, To].
std::vector<int> DarkColumns(const QImage& AImage, int ARow, int AFrom, int ATo) {
  std::vector<int> Columns;
  // Both ends are included, and a start beyond the end gives an empty list.
  for (int X = AFrom; X <= ATo; ++X) {
    if (Dark(AImage, X, ARow)) {
      Columns.push_back(X);
    }
  }
  return Columns;
}

// The list is taken by value, so the caller's columns stay as they were and can be compared again
// later.
std::vector<int> Shifted(std::vector<int> AColumns, int ABy) {
  for (int& Column : AColumns) {
    Column += ABy;
  }
  return AColumns;
}

// A file that can't be opened reads as empty, the same as an empty file. Two missing files would
// therefore compare equal, so a test has to check separately that something was written.
QByteArray FileBytes(const QString& APath) {
  QFile File(APath);
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

class ChartWindowTest : public TWindowFixture {
protected:
  // The base fixture calls these two hooks while the window draws. Setting them here puts them in
  // place before SetUp runs.
  ChartWindowTest() {
    // The full redraws, and the chart drawings with their scale.
    Choice.TraceName = [](std::string_view AName, int AScale) -> std::optional<std::string> {
      if (AName == "StandartDrawRalvane") {
        return "full";
      }
      if (AName == "DrawRalvane" || AName == "DrawSelvane") {
        // Dropping the four letters of "Draw" makes DrawRalvane at scale 4 the entry "Ralvane 4".
        return std::string(AName.substr(4)) + " " + std::to_string(AScale);
      }
      return std::nullopt;
    };
    // The length of LabelSeq1's caption after each three-frame drawing.
    Choice.TraceLeave = [this](std::string_view AName) {
      // The length is read on leaving, when the drawing has already set the caption. With nested
      // redraws the inner drawing's entry therefore comes before the outer one's.
      if (AName == "DrawRalvane") {
        Frame1Letters.push_back(Form->LabelSeq1->text().size());
      }
    };
  }
  // A failed base setup ends this method before Trace is used. Clearing afterwards makes each test
  // start from an empty log, without entries from the window's own setup.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TWindowFixture::SetUp());
    ClearLog();
  }

  // The dialog's answer has to be in place before the trigger, because the command asks for the
  // name while it runs. The cast is unchecked, so ACommand must be a TCommand.
  void Save(QObject* ACommand, const QString& AName) {
    Dialogs->Chosen = Folder.filePath(AName);
    static_cast<TCommand*>(ACommand)->trigger();
  }

  std::vector<qsizetype> Frame1Letters;

  // Both records are cleared together, so that they cover the same stretch of a test.
  void ClearLog() {
    Trace->Clear();
    Frame1Letters.clear();
  }
};

// A walk that stays on the first screen for a while and drifts up and to the right.
std::string Drifting(int ACycles) {
  std::string Sequence;
  for (int I = 0; I < ACycles; ++I) {
    // Six letters a cycle: 200 cycles give 1,200 letters, and each of the three frames takes every
    // third one, 400 in all.
    Sequence += "ACGTTC";
  }
  return Sequence;
}

struct TScrollCase {
  const char* Name;
  bool Selvane;
  bool Vertical;
  // GoogleTest finds this friend by argument-dependent lookup and prints the case's name in place
  // of its raw bytes.
  friend void PrintTo(const TScrollCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class ScrollMovesThePicture : public ChartWindowTest,
                              public testing::WithParamInterface<TScrollCase> {};

// After a move by 50, the pixel at (x, y) must be the one that was at (x + 50, y) for a horizontal
// bar, or at (x, y + 50) for a vertical one.
TEST_P(ScrollMovesThePicture, ByThePositionInPixels) {
  const TScrollCase& Case = GetParam();
  if (Case.Selvane) {
    ShowPage(Form->TabSheetSelvane);
  }
  Run(Drifting(200));
  TPaintBox& Box = Case.Selvane ? *Form->PaintBoxM : *Form->PaintBox;
  // A deep copy keeps the picture from before the move, since the redraw paints over the canvas
  // itself.
  const QImage Before = Box.Canvas().copy();
  TScrollBarControl* Bar = Case.Selvane ? (Case.Vertical ? Form->ScrollBarVM : Form->ScrollBarHM)
                                        : (Case.Vertical ? Form->ScrollBarV : Form->ScrollBarH);
  ClearLog();
  Bar->setValue(50); // as the user drags it
  // Moving one bar makes a single full redraw, and that redraw draws both charts, whichever page
  // is shown.
  EXPECT_EQ(Trace->Log, (TLog{"full", "Ralvane 4", "Selvane 4"}));
  const QImage& After = Box.Canvas();
  ASSERT_EQ(After.size(), Before.size());
  const int DX = Case.Vertical ? 0 : 50;
  const int DY = Case.Vertical ? 50 : 0;
  int DarkPixels = 0;
  // The loops stop short by the shift, which keeps the reads of Before inside the image. The strip
  // that scrolled into view has no counterpart there and is not compared.
  for (int Y = 0; Y + DY < After.height(); ++Y) {
    for (int X = 0; X + DX < After.width(); ++X) {
      // A fatal check stops at the first differing pixel, where a non-fatal one could report
      // thousands.
      ASSERT_EQ(After.pixel(X, Y), Before.pixel(X + DX, Y + DY)) << X << ", " << Y;
      DarkPixels += Dark(After, X, Y);
    }
  }
  // Two blank canvases would pass the comparison above, so the compared part must also hold enough
  // ink.
  EXPECT_GT(DarkPixels, 1000) << "the compared part holds the walk";
}

INSTANTIATE_TEST_SUITE_P(Bars, ScrollMovesThePicture,
                         testing::Values(TScrollCase{"RalvaneLeft", false, false},
                                         TScrollCase{"RalvaneUp", false, true},
                                         TScrollCase{"SelvaneLeft", true, false},
                                         TScrollCase{"SelvaneUp", true, true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(ChartWindowTest, SelvaneAtZoomOneHasTheRalvanePixelScaleAndPenWidthTwo) {
  // Frame 2 alone is "TC": a step right and one up, drawn with width 2 like the whole walk.
  QTest::mouseClick(Form->CheckBox1, Qt::LeftButton);
  QTest::mouseClick(Form->CheckBox3, Qt::LeftButton);
  Run("TTTCCC");
  const QImage& Ralvane = Form->PaintBox->Canvas();
  ShowPage(Form->TabSheetSelvane);
  const QImage& Selvane = Form->PaintBoxM->Canvas();
  // Page y 12 lies on both walks' vertical runs: x 8 (frame 2) and x 24 (whole sequence).
  const std::vector<int> FrameColumns = DarkColumns(Ralvane, Ralvane.height() - 12, 4, 10);
  // The row crosses one vertical line, so its two dark columns are the pen's width.
  EXPECT_EQ(FrameColumns.size(), 2u);
  // The whole walk's run is at x 24 and the frame's at x 8, so both the searched columns and the
  // expected result move by 16. Equal lists mean equal scale, pen width and antialiasing.
  EXPECT_EQ(DarkColumns(Selvane, Selvane.height() - 12, 20, 26), Shifted(FrameColumns, 16));

  // The hidden zoom field scales the whole-sequence chart only, at the next full redraw.
  Form->EditZoom->SetText("2");
  QTest::mouseClick(Form->Run, Qt::LeftButton);
  // At zoom 2 the vertical run moves from x 24 to x 48, and page y 12 becomes 24. Image rows count
  // from the top, so page y is subtracted from the height.
  EXPECT_FALSE(DarkColumns(Selvane, Selvane.height() - 24, 44, 52).empty());
  // The old place is empty because the enlarged walk passes below it along y 0 and turns up at x
  // 48.
  EXPECT_TRUE(DarkColumns(Selvane, Selvane.height() - 12, 20, 26).empty());
  EXPECT_EQ(DarkColumns(Form->PaintBox->Canvas(), Ralvane.height() - 12, 4, 10), FrameColumns);
}

TEST_F(ChartWindowTest, ScaleArrowDrawsAtTheOldThenTheNewScaleAndResetsOnlyTheRalvaneBars) {
  Run("TTTCCC");
  // Both horizontal bars start from the same negative position, so that the arrow's effect on one
  // and not on the other shows.
  Form->ScrollBarH->SetPosition(-50);
  Form->ScrollBarHM->SetPosition(-50);
  // Drops whatever the walk and the two bar moves logged.
  ClearLog();
  QTest::mouseClick(Form->UpDownScale->UpButton(), Qt::LeftButton);
  // Moving ScrollBarH into [0, width] is one full redraw, nested in the arrow's handler.
  EXPECT_EQ(Trace->Log, (TLog{"full", "Ralvane 4", "Selvane 4", "Ralvane 4", "Ralvane 5"}));
  EXPECT_EQ(Form->EditScale->text(), "5");
  // The range no longer reaches below 0, so the position -50 is pulled up to 0. That change is
  // what sets off the nested redraw.
  EXPECT_EQ(std::make_tuple(Form->ScrollBarH->Min(), Form->ScrollBarH->Max(),
                            Form->ScrollBarH->Position()),
            std::make_tuple(0, Form->PaintBox->width(), 0));
  // The walks widen the vertical bar again: up to where the bottom edge shows their top.
  EXPECT_EQ(std::make_tuple(Form->ScrollBarV->Min(), Form->ScrollBarV->Max()),
            std::make_tuple(-Form->Session().PicRect().YMax - 10, Form->PaintBox->height()));
  // The other page's bar keeps both its range and its position.
  EXPECT_EQ(std::make_tuple(Form->ScrollBarHM->Min(), Form->ScrollBarHM->Position()),
            std::make_tuple(-100, -50));
}

TEST_F(ChartWindowTest, PositionBeyondItsMaximumIsClampedByANestedRedrawThatWalksFromThere) {
  Run(Drifting(20'000)); // frame 1 has 40,000 letters
  ClearLog();
  Form->EditPosition->setText("40000");
  // The first two entries belong to the outer redraw and the next three to the nested one. The
  // last "Selvane 4" is the outer redraw going on after the nested one has finished.
  EXPECT_EQ(Trace->Log, (TLog{"full", "Ralvane 4", "full", "Ralvane 4", "Selvane 4", "Selvane 4"}));
  EXPECT_EQ(Trace->MaxDepth, 2);
  EXPECT_EQ(Form->EditPosition->text(), "32,000");
  // From position 32,000 to 40,000 inclusive there are 8,001 letters. Both drawings leave that
  // caption, so the outer one also ends with the clamped position and not with 40,000.
  EXPECT_EQ(Frame1Letters, (std::vector<qsizetype>{8001, 8001}));
  // Positions count from 1 and string offsets from 0, hence 31,999.
  EXPECT_EQ(Form->LabelSeq1->text().toStdString(), Strings().Frames[0].substr(31'999));
  EXPECT_EQ(Form->LabelSeqMono->text().toStdString(), Strings().WholeSequence.substr(31'999));
}

// The position starts at 1, and the arrows' own increment of 100 applies although the step field
// shows 1: 1 + 100 = 101.
TEST_F(ChartWindowTest, PositionArrowsMoveByOneHundredUntilTheStepChanges) {
  QTest::mouseClick(Form->UpDownPosition->UpButton(), Qt::LeftButton);
  EXPECT_EQ(Form->EditPosition->text(), "101") << "while the step field shows 1";
  // The step's changing handler sees the old step, its field's handler the new one.
  QTest::mouseClick(Form->UpDownStep->UpButton(), Qt::LeftButton);
  EXPECT_EQ(Form->EditStep->text(), "2");
  EXPECT_EQ(Form->UpDownPosition->Increment(), 2);
  // 101 - 2 = 99, where the earlier increment of 100 would have led back to 1.
  QTest::mouseClick(Form->UpDownPosition->DownButton(), Qt::LeftButton);
  EXPECT_EQ(Form->EditPosition->text(), "99");
}

TEST_F(ChartWindowTest, FramesUncheckedLeaveTheirLegendAndLabelAndTheChartShowsOnlyAxes) {
  Run("TTTCCC");
  for (int Width = 1; Width <= 3; ++Width) {
    // The loop number picks the legend box and is also the pen width expected in it.
    const QImage& Legend = (Width == 1   ? Form->PaintBox1
                            : Width == 2 ? Form->PaintBox2
                                         : Form->PaintBox3)
                               ->Canvas();
    int DarkRows = 0;
    for (int Y = 0; Y < Legend.height(); ++Y) {
      // A row counts when all 40 columns are dark, so the sum is the thickness of a line running
      // across the whole swatch.
      DarkRows += DarkColumns(Legend, Y, 0, 39).size() == 40u;
    }
    EXPECT_EQ(DarkRows, Width) << "a swatch of pen width " << Width;
    EXPECT_TRUE(Dark(Legend, 0, 7) && Dark(Legend, 39, 7));
  }
  const QImage& Chart = Form->PaintBox->Canvas();
  // All three frames of TTTCCC read "TC" and lie on one another, so this pixel stays dark until
  // the last of them is unchecked. The check is fatal because the later test for a light pixel
  // would prove nothing if it had never been dark.
  ASSERT_TRUE(Dark(Chart, 8, Chart.height() - 12)) << "the frames' vertical run";

  // Each click redraws the canvas that Chart refers to, so the checks below see the new picture
  // without fetching it again.
  for (TCheckBox* Check : {Form->CheckBox1, Form->CheckBox2, Form->CheckBox3}) {
    QTest::mouseClick(Check, Qt::LeftButton);
  }
  ASSERT_NE(Form->VecRalvane(), nullptr);
  EXPECT_EQ(Form->VecRalvane()->GetCurrentPageAsVectorial()->GetEntitiesCount(), 5) << "axes";
  EXPECT_FALSE(Dark(Chart, 8, Chart.height() - 12));
  EXPECT_TRUE(Dark(Chart, 0, Chart.height() - 40)) << "the Y axis, up to the whole walk's 48";
  // The caption of an unchecked frame keeps the letters of its last walk.
  EXPECT_EQ(Form->LabelSeq2->text(), "TC");
  EXPECT_TRUE(Dark(Form->PaintBox2->Canvas(), 20, 7)) << "nothing erases a swatch";
}

TEST_F(ChartWindowTest, EachChartWidensItsOwnBarsAfterEachWalk) {
  // Each frame runs to x 1,600, the whole walk to 4,800 along y 32.
  Run("CC" + std::string(600, 'T'));
  // At scale 4 a T moves 8 to the right. The 602 letters give each frame 200 T's, so it reaches x
  // 1,600, and the bar's maximum is that plus a margin of 10.
  EXPECT_EQ(std::make_pair(Form->ScrollBarH->Min(), Form->ScrollBarH->Max()),
            std::make_pair(-100, 1610));
  // The whole walk has all 600 T's: 600 * 8 = 4,800, plus the same margin.
  EXPECT_EQ(std::make_pair(Form->ScrollBarHM->Min(), Form->ScrollBarHM->Max()),
            std::make_pair(-100, 4810));
  // Two C's rise only 2 * 16 = 32, far inside the vertical range, so those maxima stay at 1,000.
  EXPECT_EQ(std::make_pair(Form->ScrollBarV->Max(), Form->ScrollBarVM->Max()),
            std::make_pair(1000, 1000));
  // The session keeps one set of bounds for both charts. The frames are walked before the whole
  // sequence, which is why the Ralvane bar has not seen 4,800 yet.
  EXPECT_EQ(Form->Session().PicRect(), (TPicRect{0, 4800, 0, 32}));

  // The next walks start from the shared bounds, so the Ralvane bars reach them too.
  QTest::mouseClick(Form->Run, Qt::LeftButton);
  EXPECT_EQ(Form->ScrollBarH->Max(), 4810);

  // The far end of the whole walk can be scrolled into view.
  ShowPage(Form->TabSheetSelvane);
  // This position can be reached because the maximum has grown to 4,810. It puts page x 4,500 at
  // the left edge of the canvas.
  Form->ScrollBarHM->setValue(4500);
  EXPECT_EQ(Form->ScrollBarHM->Position(), 4500);
  const QImage& Selvane = Form->PaintBoxM->Canvas();
  EXPECT_TRUE(Dark(Selvane, 150, Selvane.height() - 32)) << "page x 4,650";
}

struct TButtonCase {
  const char* Name;
  bool Selvane;
  friend void PrintTo(const TButtonCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class ToTheBeginning : public ChartWindowTest, public testing::WithParamInterface<TButtonCase> {};

TEST_P(ToTheBeginning, ResetsTheBarsOfItsOwnPageOnly) {
  TSDIAppForm& F = *Form;
  // Four different positions, none of them 0, so that a reset or swapped bar can't go unnoticed.
  F.ScrollBarH->SetPosition(50);
  F.ScrollBarV->SetPosition(40);
  F.ScrollBarHM->SetPosition(30);
  F.ScrollBarVM->SetPosition(20);
  if (GetParam().Selvane) {
    ShowPage(F.TabSheetSelvane);
  }
  ClearLog();
  QTest::mouseClick(GetParam().Selvane ? F.Button00M : F.Button00, Qt::LeftButton);
  // The button sets two bars to 0, and each change of position makes its own full redraw.
  EXPECT_EQ(std::count(Trace->Log.begin(), Trace->Log.end(), "full"), 2);
  // The order is the Ralvane page's horizontal and vertical bar, then the Selvane page's.
  const std::array<int, 4> Expected =
      GetParam().Selvane ? std::array{50, 40, 0, 0} : std::array{0, 0, 30, 20};
  EXPECT_EQ((std::array{F.ScrollBarH->Position(), F.ScrollBarV->Position(),
                        F.ScrollBarHM->Position(), F.ScrollBarVM->Position()}),
            Expected);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ToTheBeginning,
                         testing::Values(TButtonCase{"Ralvane", false},
                                         TButtonCase{"Selvane", true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(ChartWindowTest, SaveWritesTheNameAsChosenAndSaveAsTheSameBytes) {
  Run(Drifting(10));
  // The name has no extension, which lets the test see whether the window adds one.
  Save(Form->FileSave1, "chart");
  EXPECT_EQ(Dialogs->Filters.back(), "SVG (*.svg);;All Files (*.*) (*)");
  EXPECT_EQ(Dialogs->Folders.back(), QString()) << "no file opened: the platform's folder";
  // Error messages are collected here, so an empty list means that the save reported none.
  EXPECT_TRUE(Box.Texts.empty());
  const QByteArray Saved = FileBytes(Folder.filePath("chart"));
  EXPECT_TRUE(Saved.startsWith("<?xml")) << Saved.left(40).toStdString();
  EXPECT_FALSE(QFile::exists(Folder.filePath("chart.svg"))) << "no extension is added";

  Save(Form->FileSaveAs1, "again.svg");
  // One filter is recorded for each dialog shown, so two entries mean that the second command
  // asked again.
  EXPECT_EQ(Dialogs->Filters.size(), 2u) << "each asks for a name";
  EXPECT_EQ(FileBytes(Folder.filePath("again.svg")), Saved);

  Save(Form->FileSave1, "chart"); // replaced by the same content
  EXPECT_EQ(FileBytes(Folder.filePath("chart")), Saved);
}

TEST_F(ChartWindowTest, CancelledSaveStillBuildsTheChart) {
  Run("TTTCCC");
  Form->FormCreate(Form.get()); // zeroes the bounds; every frame stays checked
  // Wiping the swatch makes a dark pixel below proof that the save drew it anew.
  Form->PaintBox3->Canvas().fill(Qt::white);
  ClearLog();
  // No chosen name stands for a cancelled dialog.
  Dialogs->Chosen.reset();
  Form->FileSave1->trigger();
  // Each frame is "TC", one step of 8 right and one of 16 up. The whole sequence would have
  // widened the bounds to 24 and 48, so saving walks the frames alone.
  EXPECT_EQ(Form->Session().PicRect(), (TPicRect{0, 8, 0, 16})) << "the frames' walks widened it";
  EXPECT_TRUE(Dark(Form->PaintBox3->Canvas(), 20, 7)) << "the swatch is drawn";
  // The chart is built without passing through the traced drawing methods.
  EXPECT_TRUE(Trace->Log.empty()) << "nothing is painted";
  EXPECT_TRUE(QDir(Folder.path()).isEmpty());
}

TEST_F(ChartWindowTest, SaveErrorGoesToTheErrorReport) {
  // The parent folder doesn't exist, so the file can't be created.
  const QString Missing = Folder.filePath("no such folder/chart.svg");
  Dialogs->Chosen = Missing;
  Form->FileSave1->trigger();
  // A fatal check, because the next line reads the first message.
  ASSERT_EQ(Box.Texts.size(), 1u);
  EXPECT_EQ(Box.Texts[0], "Unable to open file \"" + Missing + "\"." + ErrorReportTail);
}

struct TExportCase {
  const char* Name;
  int Scale;
  int Position;
  int Length;
  bool Natural;
  // Element 0 belongs to CheckBox1, element 1 to CheckBox2 and element 2 to CheckBox3.
  std::array<bool, 3> Frames;
  // A file opened before the one saved, or null.
  const char* OpenedBefore = nullptr;
  friend void PrintTo(const TExportCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class SaveAsTheExporter : public ChartWindowTest,
                          public testing::WithParamInterface<TExportCase> {};

// A fresh window with these settings, File, Open, File, Save: the bytes ralvane-export writes,
// whatever file the window showed before.
TEST_P(SaveAsTheExporter, WritesTheSameFile) {
  const TExportCase& Case = GetParam();
  const QString Input = RALVANE_REAL_DATA_DIR "/NC_005816.gb";
  TSDIAppForm& F = *Form;
  F.EditScale->SetText(QString::number(Case.Scale));
  F.EditPosition->SetText(QString::number(Case.Position));
  F.EditLength->SetText(QString::number(Case.Length));
  // The natural setting is the window's initial one, so a click is needed just for the equal one.
  if (!Case.Natural) {
    QTest::mouseClick(F.RadioButtonEqual, Qt::LeftButton);
  }
  for (int Frame = 0; Frame < 3; ++Frame) {
    // The boxes start checked, so a click takes a frame away. This has to happen once for each
    // hidden frame, as a second click would bring it back.
    if (!Case.Frames[Frame]) {
      QTest::mouseClick(std::array{F.CheckBox1, F.CheckBox2, F.CheckBox3}[Frame], Qt::LeftButton);
    }
  }
  std::array<int, 4> FreshBars{};
  if (Case.OpenedBefore != nullptr) {
    Dialogs->Chosen = QString::fromUtf8(Case.OpenedBefore);
    F.FileOpen1->trigger();
    // The ranges left by the earlier file are kept for comparison after the next one is opened.
    FreshBars = {F.ScrollBarH->Min(), F.ScrollBarH->Max(), F.ScrollBarV->Min(),
                 F.ScrollBarV->Max()};
  }
  Dialogs->Chosen = Input;
  F.FileOpen1->trigger();
  Save(F.FileSave1, "window.svg");
  EXPECT_EQ(Dialogs->Folders.back(), QFileInfo(Input).absolutePath()) << "the input's folder";
  if (Case.OpenedBefore != nullptr) {
    // Differing ranges show that the second file did not merely inherit those of the first.
    EXPECT_NE(FreshBars, (std::array{F.ScrollBarH->Min(), F.ScrollBarH->Max(), F.ScrollBarV->Min(),
                                     F.ScrollBarV->Max()}))
        << "the ranges of the file before are gone";
  }
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  ASSERT_TRUE(Box.Texts.empty()) << Box.Texts.front().toStdString();

  TExportOptions Options;
  // The same settings go straight to the exporter, without the window, to give the file to compare
  // with.
  Options.Scale = Case.Scale;
  Options.Settings.Position = Case.Position;
  Options.Settings.Length = Case.Length;
  Options.Settings.Magnitude = Case.Natural ? mgNatural : mgEqual;
  Options.Settings.FramesShown = Case.Frames;
  // The exporter gets a view into these bytes, so they need a variable that outlives the call.
  const QByteArray Source = FileBytes(Input);
  BuildExportDocument(std::string_view(Source.constData(), static_cast<std::size_t>(Source.size())),
                      Options)
      ->WriteToFile(Folder.filePath("exporter.svg").toStdString(), vfSVG);
  const QByteArray Saved = FileBytes(Folder.filePath("window.svg"));
  // Without this check, two unreadable files would pass as equal.
  EXPECT_FALSE(Saved.isEmpty());
  // A plain comparison inside EXPECT_TRUE keeps a failure from printing both files in full.
  EXPECT_TRUE(Saved == FileBytes(Folder.filePath("exporter.svg")));
}

// AfterALargerWalk repeats the settings of StartUp and differs only in the file opened first, so
// any trace that file leaves in the output would show. Changed alters every setting at once.
INSTANTIATE_TEST_SUITE_P(
    Settings, SaveAsTheExporter,
    testing::Values(TExportCase{"StartUp", 4, 1, 0, true, {true, true, true}},
                    TExportCase{"Changed", 3, 700, 500, false, {true, false, true}},
                    TExportCase{"NoFrames", 1, 1, 0, true, {false, false, false}},
                    TExportCase{"AfterALargerWalk",
                                4,
                                1,
                                0,
                                true,
                                {true, true, true},
                                RALVANE_REAL_DATA_DIR "/NC_000932.gb"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The walk label lays out only what fits; what it shows is a plain label's picture.
TEST(WalkLabel, PaintsWhatAPlainLabelOfTheSameTextPaints) {
  const QString Letters = QString::fromStdString(Drifting(2000));
  QWidget Parent;
  TWalkLabel Walk(QStringLiteral("seq1"), &Parent);
  QLabel Plain(QStringLiteral("seq1"), &Parent);
  // The cast gives both list elements one type, which the loop's initializer list needs.
  for (QLabel* Label : {static_cast<QLabel*>(&Walk), &Plain}) {
    // The size is fitted to the four letters of "seq1" before the 12,000-letter text is set, so
    // most of the text lies beyond the label's edge.
    Label->adjustSize();
    Label->setText(Letters);
  }
  // The full text must still be readable, although just a part of it is laid out.
  EXPECT_EQ(Walk.text(), Letters);
  const QImage Picture = Walk.grab().toImage();
  EXPECT_EQ(Picture, Plain.grab().toImage());
  // The second comparison checks that a change of width brings in the letters that now fit.
  Walk.resize(300, Walk.height());
  Plain.resize(300, Plain.height());
  EXPECT_EQ(Walk.grab().toImage(), Plain.grab().toImage());
}

// Each caption is the letters walked, whether it grows or shrinks, and a copy of an earlier
// caption keeps its letters (the label reuses its caption's memory).
TEST(WalkLabel, ShowsTheLettersWalkedAndLeavesCopiesAlone) {
  const std::string Letters = Drifting(5000);
  QWidget Parent;
  TWalkLabel Walk(QStringLiteral("seq1"), &Parent);
  const auto Expected = [&](std::size_t AOffset, std::size_t ACount) {
    return QString::fromStdString(Letters.substr(AOffset, ACount));
  };
  Walk.ShowWalked(Letters, 1, {0, 5000});
  EXPECT_EQ(Walk.text(), Expected(0, 5000));
  // QString copies share their memory until one is changed. If the label wrote into its old buffer
  // while this copy held it, the copy would change too.
  const QString Held = Walk.text();
  // The windows go from long to short, to long again, to a single letter and to none. For example,
  // offset 10 with count 3 gives "TCA".
  for (const TWalkWindow Window :
       {TWalkWindow{10, 3}, TWalkWindow{100, 4000}, TWalkWindow{4999, 1}, TWalkWindow{0, 0}}) {
    Walk.ShowWalked(Letters, 1, Window);
    EXPECT_EQ(Walk.text(), Expected(Window.Offset, Window.Count)) << Window.Offset;
  }
  // Checked last, after four more captions have been written.
  EXPECT_EQ(Held, Expected(0, 5000));
}

} // namespace
