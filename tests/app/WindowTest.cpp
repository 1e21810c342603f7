#include "WindowFixture.h"
#include "app/ChartView.h"
#include "app/CheckBox.h"
#include "app/DetachedLauncher.h"
#include "app/HelpGuide.h"
#include "app/PaintBox.h"
#include "app/PairedSpinner.h"
#include "app/Panel.h"
#include "app/RadioButton.h"
#include "app/ScreenPlacement.h"
#include "app/ScrollBarControl.h"
#include "app/TextField.h"
#include "app/ToolBar.h"
#include "app/WalkLabel.h"
#include "intake/Extraction.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using TLog = std::vector<std::string>;

class WindowTest : public TWindowFixture {
protected:
  WindowTest() {
    // Every handler by its name; chart drawings are not logged here.
    Choice.TraceName = [](std::string_view AName, int) -> std::optional<std::string> {
      if (AName == "DrawRalvane" || AName == "DrawSelvane") {
        return std::nullopt;
      }
      return std::string(AName);
    };
    Choice.Active = true;
  }
};

TEST_F(WindowTest, StartsWithTheInitialSettings) {
  TSDIAppForm& F = *Form;
  EXPECT_EQ(F.windowTitle(), "Ralvane");
  EXPECT_EQ(F.PageControl->ActivePage(), F.TabSheetRalvane);
  EXPECT_EQ(F.PageControl->tabText(0), "Source");
  EXPECT_EQ(F.PageControl->tabText(1), "Ralvane");
  EXPECT_EQ(F.PageControl->tabText(2), "Selvane");
  EXPECT_TRUE(F.RadioButtonNatural->isChecked());
  EXPECT_FALSE(F.RadioButtonEqual->isChecked());
  for (const TCheckBox* Check : {F.CheckBox1, F.CheckBox2, F.CheckBox3}) {
    EXPECT_TRUE(Check->isChecked());
  }
  EXPECT_EQ(F.UpDownScale->Position(), 4);
  EXPECT_EQ(F.UpDownPosition->Position(), 1);
  EXPECT_EQ(F.UpDownStep->Position(), 1);
  EXPECT_EQ(F.UpDownLength->Position(), 0);
  EXPECT_EQ(F.UpDownPosition->Increment(), 100);
  EXPECT_EQ(F.EditZoom->text(), "1");
  // Showing the window showed the Ralvane page, which drew the empty frames' walks.
  EXPECT_EQ(F.LabelSeq2->text(), "");
  EXPECT_EQ(F.LabelSeq3->text(), "");
  for (const TScrollBarControl* Bar : {F.ScrollBarH, F.ScrollBarV, F.ScrollBarHM, F.ScrollBarVM}) {
    EXPECT_EQ(std::make_tuple(Bar->Min(), Bar->Max(), Bar->Position(), Bar->pageStep()),
              std::make_tuple(-100, 1000, 0, 100));
  }
  EXPECT_TRUE(F.Session().Store().WorkingLines().empty());
  EXPECT_TRUE(Strings().WholeSequence.empty() && Strings().Frames[0].empty());
  EXPECT_EQ(F.Session().PicRect(), TPicRect{});
  EXPECT_TRUE(F.MemoSource->toPlainText().isEmpty());
  EXPECT_FALSE(F.EditCut1->isEnabled());
  EXPECT_FALSE(F.EditCopy1->isEnabled());
  for (QWidget* Hidden :
       std::initializer_list<QWidget*>{F.EditZoom, F.UpDownZoom, F.Label5, F.LabelSeqMono}) {
    EXPECT_FALSE(Hidden->isVisible());
  }
}

TEST_F(WindowTest, PlacesEveryControlWhereTheLayoutSays) {
  TSDIAppForm& F = *Form;
  EXPECT_EQ(F.centralWidget()->width(), 584);
  EXPECT_EQ(F.centralWidget()->height() + F.StatusBar->height(), 527);
  EXPECT_EQ(F.StatusBar->height(), 23);
  // The window's frame, not only its inside, lies wholly on the screen.
  const QScreen* Screen = QGuiApplication::primaryScreen();
  EXPECT_TRUE(QTest::qWaitFor([&] {
    return F.frameGeometry().topLeft() ==
           PlaceOnScreen(QRect(QPoint(1021, 144), F.frameGeometry().size()),
                         Screen->availableGeometry());
  }));
  EXPECT_TRUE(Screen->availableGeometry().contains(F.frameGeometry()));

  struct TPlace {
    QWidget* Control;
    QRect Geometry;
  };
  const int PageWidth = F.TabSheetRalvane->width();
  const int PageHeight = F.TabSheetRalvane->height();
  const TPlace Places[] = {
      {F.Panel2, {0, 0, 105, 504}},
      {F.PageControl, {105, 0, 479, 504}},
      {F.ToolBar1, {0, 0, 105, 30}},
      {F.Run, {0, 30, 105, 25}},
      {F.ToolButton9, {5, 2, 23, 22}},
      {F.ToolButton1, {28, 2, 23, 22}},
      {F.ToolButton2, {51, 2, 23, 22}},
      {F.EditScale, {50, 64, 32, 24}},
      {F.UpDownScale, {82, 64, 15, 24}},
      {F.EditPosition, {8, 125, 74, 24}},
      {F.UpDownPosition, {82, 125, 15, 24}},
      {F.EditStep, {8, 176, 74, 24}},
      {F.UpDownStep, {82, 176, 15, 24}},
      {F.EditLength, {8, 229, 74, 24}},
      {F.UpDownLength, {82, 229, 15, 24}},
      {F.EditZoom, {56, 376, 32, 24}},
      {F.UpDownZoom, {88, 376, 15, 24}},
      {F.Panel1, {0, PageHeight - 74, PageWidth, 74}},
      {F.Panel3, {0, 0, 88, 74}},
      {F.Panel4, {88, 0, PageWidth - 88, 74}},
      {F.CheckBox1, {18, 3, 18, 17}},
      {F.CheckBox2, {17, 24, 18, 17}},
      {F.CheckBox3, {17, 45, 18, 17}},
      {F.PaintBox1, {39, 3, 40, 16}},
      {F.PaintBox3, {39, 46, 40, 16}},
      {F.PanelImage, {0, 0, PageWidth, PageHeight - 74}},
      {F.Panel5, {0, PageHeight - 74 - 16, PageWidth, 16}},
      {F.ScrollBarV, {PageWidth - 16, 0, 16, PageHeight - 74 - 16}},
      {F.PaintBox, {0, 0, PageWidth - 16, PageHeight - 74 - 16}},
      {F.ScrollBarH, {0, 0, PageWidth - 17, 16}},
      {F.Panel6, {PageWidth - 17, 0, 17, 16}},
      {F.Button00, {0, 0, 16, 16}},
  };
  for (const TPlace& Place : Places) {
    EXPECT_EQ(Place.Control->geometry(), Place.Geometry)
        << Place.Control->metaObject()->className();
  }
  const std::pair<QWidget*, QPoint> Corners[] = {{F.LabelScale, {8, 70}},
                                                 {F.LabelPosition, {8, 103}},
                                                 {F.LabelStep, {8, 155}},
                                                 {F.LabelLength, {8, 207}},
                                                 {F.Label4, {8, 272}},
                                                 {F.RadioButtonEqual, {8, 295}},
                                                 {F.RadioButtonNatural, {8, 320}},
                                                 {F.Label1, {3, 2}},
                                                 {F.Label3, {3, 46}},
                                                 {F.LabelSeq1, {4, 3}},
                                                 {F.LabelSeq3, {4, 47}}};
  for (const auto& [Control, Corner] : Corners) {
    EXPECT_EQ(Control->pos(), Corner) << Control->objectName().toStdString();
  }
}

TEST_F(WindowTest, CommandsCarryCaptionShortcutPictureHintsAndCategory) {
  struct TExpected {
    TCommand* Command;
    const char* Caption;
    QKeySequence Shortcut;
    int Picture;
    const char* Tip;
    const char* Status;
    const char* Category;
  };
  TSDIAppForm& F = *Form;
  const TExpected Commands[] = {
      {F.FileNew1, "&New", QKeySequence("Ctrl+N"), 6, "New", "Create a new file", "File"},
      {F.FileOpen1, "&Open", QKeySequence("Ctrl+O"), 7, "Open", "Open a file", "File"},
      {F.FileSave1, "&Save", QKeySequence("Ctrl+S"), 8, "Save", "Save current file", "File"},
      {F.FileSaveAs1, "Save &As...", QKeySequence(), -1, "Save As",
       "Save current file with different name", "File"},
      {F.FileExit1, "E&xit", QKeySequence(), -1, "Exit", "Exit application", "File"},
      {F.EditCut1, "Cu&t", QKeySequence("Ctrl+X"), 0, "Cut",
       "Cuts the selection and puts it on the Clipboard", "Edit"},
      {F.EditCopy1, "&Copy", QKeySequence("Ctrl+C"), 1, "Copy",
       "Copies the selection and puts it on the Clipboard", "Edit"},
      {F.EditPaste1, "&Paste", QKeySequence("Ctrl+V"), 2, "Paste", "Inserts Clipboard contents",
       "Edit"},
      {F.EditFind1, "&Find...", QKeySequence("Ctrl+F"), -1, "Find",
       "Finds a position, a gene, a locus tag, a product word or a motif", "Edit"},
      {F.EditFindNext1, "Find &Next", QKeySequence("F3"), -1, "Find Next",
       "Centres and marks the next item found", "Edit"},
      {F.EditFindPrevious1, "Find Pre&vious", QKeySequence("Shift+F3"), -1, "Find Previous",
       "Centres and marks the item found before", "Edit"},
      {F.HelpAbout1, "&About...", QKeySequence(), -1, "About",
       "Displays program information, version number, and copyright", "Help"},
      {F.FileExportImage1, "Export &Image...", QKeySequence(), -1, "Export Image",
       "Writes the chart page shown as a PNG image", "File"},
      {F.FileExportFigure1, "Export &Figure...", QKeySequence(), -1, "Export Figure",
       "Writes the chart page shown as a figure for a paper: SVG, PDF or PNG", "File"},
      {F.FileExportData1, "Export Walk &Data...", QKeySequence(), -1, "Export Walk Data",
       "Writes the points of the walks shown as a table", "File"},
      {F.HelpGuide1, "Ralvane &Help", QKeySequence("F1"), -1, "Ralvane Help",
       "Explains the chart and how to use Ralvane", "Help"},
      {F.ViewZoomIn1, "Zoom &In", QKeySequence(QKeySequence::ZoomIn), 9, "Zoom In",
       "Shows the chart larger, about the middle of the view", "View"},
      {F.ViewZoomOut1, "Zoom &Out", QKeySequence(QKeySequence::ZoomOut), 10, "Zoom Out",
       "Shows the chart smaller, about the middle of the view", "View"},
      {F.ViewActualSize1, "&Actual Size", QKeySequence("Ctrl+1"), 11, "Actual Size",
       "Shows the chart at one pixel per unit", "View"},
      {F.ViewWholeWalk1, "&Whole Walk", QKeySequence("Ctrl+0"), 12, "Whole Walk",
       "Fits everything on the chart into the view", "View"},
      {F.ViewExtremes1, "E&xtremes", QKeySequence("Ctrl+E"), -1, "Extremes",
       "Marks the lowest and highest points of each walk", "View"},
      {F.ViewSummary1, "Walk &Summary...", QKeySequence(), -1, "Walk Summary",
       "Lists the ends and extremes of the walks shown", "View"},
      {F.ViewFrameColours1, "Frame &Colours", QKeySequence(), -1, "Frame Colours",
       "Draws the three frames in colours of their own", "View"},
  };
  for (const TExpected& E : Commands) {
    SCOPED_TRACE(E.Caption);
    EXPECT_EQ(E.Command->text(), E.Caption);
    EXPECT_EQ(E.Command->shortcut(), E.Shortcut);
    EXPECT_EQ(E.Command->ImageIndex(), E.Picture);
    EXPECT_EQ(E.Command->icon().isNull(), E.Picture < 0);
    EXPECT_EQ(E.Command->toolTip(), E.Tip);
    EXPECT_EQ(E.Command->statusTip(), E.Status);
    EXPECT_EQ(E.Command->Category(), E.Category);
  }
  for (const int Index : {0, 1, 2, 6, 7, 8, 9, 10, 11, 12}) {
    EXPECT_EQ(F.ImageList1.Picture(Index).size(), QSize(16, 16));
  }
  EXPECT_TRUE(F.ImageList1.Picture(3).isNull());

  const auto Titles = F.MainMenu1->actions();
  ASSERT_EQ(Titles.size(), 4);
  EXPECT_EQ(Titles[0]->text(), "&File");
  EXPECT_EQ(Titles[1]->text(), "&Edit");
  EXPECT_EQ(Titles[2]->text(), "&View");
  EXPECT_EQ(Titles[3]->text(), "&Help");
  EXPECT_TRUE(F.ViewExtremes1->isCheckable());
  EXPECT_FALSE(F.ViewExtremes1->isChecked());
  EXPECT_TRUE(F.ViewFrameColours1->isCheckable());
  EXPECT_FALSE(F.ViewFrameColours1->isChecked());
  const auto File = F.File1->actions();
  ASSERT_EQ(File.size(), 9);
  EXPECT_EQ(File[0], F.FileNew1);
  EXPECT_EQ(File[3], F.FileSaveAs1);
  EXPECT_EQ(File[4], F.FileExportImage1);
  EXPECT_EQ(File[5], F.FileExportFigure1);
  EXPECT_EQ(File[6], F.FileExportData1);
  EXPECT_TRUE(File[7]->isSeparator());
  EXPECT_EQ(File[8], F.FileExit1);
  const auto Edit = F.Edit1->actions();
  ASSERT_EQ(Edit.size(), 7);
  EXPECT_EQ(Edit.mid(0, 3), (QList<QAction*>{F.EditCut1, F.EditCopy1, F.EditPaste1}));
  EXPECT_TRUE(Edit[3]->isSeparator());
  EXPECT_EQ(Edit.mid(4), (QList<QAction*>{F.EditFind1, F.EditFindNext1, F.EditFindPrevious1}));
  EXPECT_EQ(F.Help1->actions(), (QList<QAction*>{F.HelpGuide1, F.HelpAbout1}));
  EXPECT_EQ(F.ToolButton9->defaultAction(), F.FileNew1);
  EXPECT_EQ(F.ToolButton1->defaultAction(), F.FileOpen1);
  EXPECT_EQ(F.ToolButton2->defaultAction(), F.FileSave1);
}

TEST_F(WindowTest, SaveRunsOnceFromMenuShortcutAndToolButton) {
  Dialogs->Chosen.reset();
  QTest::keyClick(Form.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Trace->Log, TLog{"FileSave1Execute"});

  Trace->Clear();
  QTest::mouseClick(Form->ToolButton2, Qt::LeftButton);
  EXPECT_EQ(Trace->Log, TLog{"FileSave1Execute"});

  // The menu by its access keys: Alt+F opens File, S chooses Save, A chooses Save As.
  for (const Qt::Key Entry : {Qt::Key_S, Qt::Key_A}) {
    Trace->Clear();
    QTest::keyClick(Form.get(), Qt::Key_F, Qt::AltModifier);
    QWidget* Popup = QApplication::activePopupWidget();
    ASSERT_EQ(Popup, Form->File1);
    QTest::keyClick(Popup, Entry);
    EXPECT_EQ(Trace->Log, TLog{"FileSave1Execute"});
  }
}

// F1 shows the guide in a window of its own, owned by the main window.
TEST_F(WindowTest, HelpShowsTheGuide) {
  QTest::keyClick(Form.get(), Qt::Key_F1);
  THelpGuide* const Guide = HelpGuideWindow();
  ASSERT_NE(Guide, nullptr);
  EXPECT_TRUE(Guide->isVisible());
  EXPECT_EQ(Guide->parentWidget(), Form.get());
  EXPECT_EQ(Trace->Log, TLog{"HelpGuide1Execute"});
}

TEST_F(WindowTest, SpinnerFieldsReadClampAndRewriteThroughTheirHandlers) {
  TSDIAppForm& F = *Form;
  F.EditScale->setText("12a");
  EXPECT_EQ(Trace->Log, TLog{"EditScaleChange"});
  EXPECT_EQ(F.UpDownScale->Position(), 4);
  EXPECT_EQ(F.EditScale->text(), "12a");

  Trace->Clear();
  F.EditScale->setText("250");
  EXPECT_EQ(Trace->Log, (TLog{"EditScaleChange", "EditScaleChange"})) << "the rewrite nests";
  EXPECT_EQ(F.EditScale->text(), "100");

  F.EditPosition->clear();
  QTest::keyClicks(F.EditPosition, "110");
  Trace->Clear();
  QTest::keyClick(F.EditPosition, Qt::Key_0);
  EXPECT_EQ(Trace->Log, (TLog{"StandartDrawRalvane", "StandartDrawRalvane"}));
  EXPECT_EQ(Trace->MaxDepth, 2) << "one nested full redraw";
  EXPECT_EQ(F.EditPosition->text(), "1,100");

  F.EditPosition->selectAll();
  Trace->Clear();
  QTest::keyClick(F.EditPosition, Qt::Key_5);
  EXPECT_EQ(Trace->Log, TLog{"StandartDrawRalvane"});
  EXPECT_EQ(Trace->MaxDepth, 1);

  F.EditPosition->SetText("31950");
  Trace->Clear();
  QTest::mouseClick(F.UpDownPosition->UpButton(), Qt::LeftButton);
  EXPECT_EQ(Trace->Log, (TLog{"UpDownScaleChanging", "StandartDrawRalvane"}));
  EXPECT_EQ(F.EditPosition->text(), "32,000");
  Trace->Clear();
  QTest::mouseClick(F.UpDownPosition->UpButton(), Qt::LeftButton);
  EXPECT_EQ(Trace->Log, TLog{"UpDownScaleChanging"});
  EXPECT_EQ(F.UpDownPosition->Position(), 32000);
  // The scale arrow set the Ralvane bars to the paint box's extent first.
  EXPECT_EQ(std::make_pair(F.ScrollBarH->Min(), F.ScrollBarH->Max()),
            std::make_pair(0, F.PaintBox->width()));

  F.EditStep->SetText("10");
  EXPECT_EQ(F.UpDownPosition->Increment(), 10);
  QTest::mouseClick(F.UpDownPosition->DownButton(), Qt::LeftButton);
  EXPECT_EQ(F.EditPosition->text(), "31,990");
}

TEST_F(WindowTest, EqualAndNaturalEachRunTheFullRedrawOnce) {
  QTest::mouseClick(Form->RadioButtonEqual, Qt::LeftButton);
  EXPECT_TRUE(Form->RadioButtonEqual->isChecked());
  EXPECT_FALSE(Form->RadioButtonNatural->isChecked());
  EXPECT_EQ(Trace->Log, TLog{"StandartDrawRalvane"});
  QTest::mouseClick(Form->RadioButtonNatural, Qt::LeftButton);
  EXPECT_EQ(Trace->Log, (TLog{"StandartDrawRalvane", "StandartDrawRalvane"}));
}

TEST_F(WindowTest, PageChangeShowsThePageThenRedraws) {
  QTabBar* Tabs = Form->PageControl->tabBar();
  QTest::mouseClick(Tabs, Qt::LeftButton, {}, Tabs->tabRect(2).center());
  ASSERT_EQ(Form->PageControl->ActivePage(), Form->TabSheetSelvane);
  Trace->Clear();
  QTest::mouseClick(Tabs, Qt::LeftButton, {}, Tabs->tabRect(1).center());
  EXPECT_EQ(Trace->Log, (TLog{"TabSheetRalvaneShow", "StandartDrawRalvane"}));
  Trace->Clear();
  QTest::mouseClick(Tabs, Qt::LeftButton, {}, Tabs->tabRect(0).center());
  EXPECT_EQ(Trace->Log, TLog{"StandartDrawRalvane"});
}

struct TOpenCase {
  const char* File; // relative to the shared data folder, or "app/" for our own fixtures
  const char* Status;
  const char* SequenceStart;
  const char* MemoStart;
  bool LineAddedAtTheEndCounts; // false where the sequence ends before the text does
};

class FileOpen : public WindowTest, public testing::WithParamInterface<TOpenCase> {};

QString FixturePath(const std::string& AName) {
  return QString::fromStdString(AName.rfind("app/", 0) == 0
                                    ? std::string(RALVANE_TEST_DATA_DIR) + "/" + AName
                                    : std::string(RALVANE_REAL_DATA_DIR) + "/" + AName);
}

TEST_P(FileOpen, LoadsTheFileAndRunsTheIntakeChain) {
  const QString Path = FixturePath(GetParam().File);
  if (!QFile::exists(Path)) {
    GTEST_SKIP() << "missing " << Path.toStdString();
  }
  Form->ScrollBarH->SetPosition(25);
  Form->EditScale->SetText("7");
  Open(Path);
  ASSERT_TRUE(Box.Texts.empty()) << Box.Texts.front().toStdString();
  EXPECT_EQ(Dialogs->Filters.back(),
            "All Files (*.*) (*);;"
            "GenBank (.gbk, .gb, also .gz) (*.gbk *.gb *.gbk.gz *.gb.gz);;"
            "FASTA (.fasta, .fa, .fna, also .gz) (*.fasta *.fa *.fna *.fasta.gz *.fa.gz *.fna.gz);;"
            "Compressed (.gz) (*.gz)")
      << "Qt takes the last group of each entry: every file, also those without a dot";
  EXPECT_EQ(Form->StatusSize->text().toStdString(), GetParam().Status);
  EXPECT_TRUE(Strings().WholeSequence.starts_with(GetParam().SequenceStart))
      << Strings().WholeSequence.substr(0, 40);
  EXPECT_TRUE(Form->MemoSource->toPlainText().startsWith(QString::fromUtf8(GetParam().MemoStart)));
  EXPECT_EQ(Strings().Frames[0].size() + Strings().Frames[1].size() + Strings().Frames[2].size(),
            Strings().WholeSequence.size());
  EXPECT_EQ(Form->ScrollBarH->Position(), 25) << "opening keeps the view";
  EXPECT_EQ(Form->EditScale->text(), "7");
  EXPECT_EQ(Form->PageControl->ActivePage(), Form->TabSheetRalvane);

  // Editing the Source page and pressing Run extracts again from the edited text.
  const std::string Before = Strings().WholeSequence;
  QTextCursor End(Form->MemoSource->document());
  End.movePosition(QTextCursor::End);
  End.insertText("\nggg\n");
  QTest::mouseClick(Form->Run, Qt::LeftButton);
  EXPECT_EQ(Strings().WholeSequence == Before + "ggg", GetParam().LineAddedAtTheEndCounts);
  EXPECT_EQ(Strings().WholeSequence == Before, !GetParam().LineAddedAtTheEndCounts);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FileOpen,
    testing::Values(
        TOpenCase{"app/two_lines.txt", "Size: 4 = 2 + 1 + 1", "TTTT", "ACGT\nTTTT", true},
        TOpenCase{"app/invalid_utf8.fasta", "Size: 6 = 2 + 2 + 2", "ACGTTA", ">x caf\u00e9", true},
        TOpenCase{"NC_005816.gb", "Size: 9609 = 3203 + 3203 + 3203", "tgtaacgaacggtgcaat", "LOCUS",
                  false},
        TOpenCase{"NC_005816.cr.gb", "Size: 9609 = 3203 + 3203 + 3203", "tgtaacgaacggtgcaat",
                  "LOCUS", false},
        TOpenCase{"NC_005816.fna", "Size: 9609 = 3203 + 3203 + 3203", "TGTAACGAACGGTGCAAT", ">",
                  true},
        TOpenCase{"pBAD30.gb", "Size: 4923 = 1641 + 1641 + 1641", "gctagcggagtgtatactgg", "LOCUS",
                  false}));

// A large text, or one of many lines, reaches the Source page only when the page is shown, and
// every behaviour of the page stays: what it shows, an edit, and Run extracting from the edited
// text.
TEST_F(WindowTest, LargeSourceReachesTheMemoWhenItsPageIsShown) {
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  std::string Large = ">large\n";
  while (Large.size() < (std::size_t{3} << 20)) {
    Large += "ACGTTGCA\n";
  }
  const std::string ManyLines = ">lines\n" + std::string(100'000, '\n') + "ACGT\n";
  for (const std::string& Text : {Large, ManyLines}) {
    const QString Path = Folder.filePath("source.fasta");
    {
      QFile File(Path);
      ASSERT_TRUE(File.open(QIODevice::WriteOnly));
      File.write(Text.data(), static_cast<qint64>(Text.size()));
    }
    Form->PageControl->setCurrentWidget(Form->TabSheetRalvane);
    Form->MemoSource->setPlainText("ACGT\nTTTT");
    Open(Path);
    ASSERT_TRUE(Box.Texts.empty());
    const std::string Letters = Strings().WholeSequence;
    EXPECT_EQ(Letters, ExtractSequence(std::string_view(Text)).WholeSequence);
    EXPECT_TRUE(Form->MemoSource->toPlainText().isEmpty()) << "not the old text either";

    Form->PageControl->setCurrentWidget(Form->TabSheetSource);
    QApplication::processEvents();
    EXPECT_TRUE(Form->MemoSource->toPlainText().toStdString() == Text) << "the file's text";
    EXPECT_TRUE(Strings().WholeSequence == Letters) << "showing the page changes no letters";

    QTextCursor End(Form->MemoSource->document());
    End.movePosition(QTextCursor::End);
    End.insertText("\nggg");
    QTest::mouseClick(Form->Run, Qt::LeftButton);
    EXPECT_TRUE(Strings().WholeSequence == Letters + "ggg");
  }
}

// A line without blanks costs the memo time growing with the square of its length: a long one
// wraps anywhere, and one of chromosome length reaches the page in pieces, read-only, while the
// letters are the file's. The next file is shown and edited as usual again.
TEST_F(WindowTest, LongLinesReachTheMemoWithoutHoldingItUp) {
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  std::string OneLine = ">one line\n";
  for (int I = 0; I < 400'000; ++I) {
    OneLine += "ACGTTGCA";
  }
  const std::string Long = ">long\n" + std::string(10'000, 'C') + "\nTT\n";
  const std::string Usual = ">usual\nACGT ACGT\n";
  Form->PageControl->setCurrentWidget(Form->TabSheetSource);
  for (const std::string* Each :
       std::initializer_list<const std::string*>{&OneLine, &Long, &Usual}) {
    const std::string& Text = *Each;
    const QString Path = Folder.filePath("source.fasta");
    {
      QFile File(Path);
      ASSERT_TRUE(File.open(QIODevice::WriteOnly));
      File.write(Text.data(), static_cast<qint64>(Text.size()));
    }
    Open(Path);
    ASSERT_TRUE(Box.Texts.empty());
    QPlainTextEdit& Memo = *Form->MemoSource;
    Memo.moveCursor(QTextCursor::End);
    QApplication::processEvents();
    EXPECT_TRUE(Strings().WholeSequence == ExtractSequence(std::string_view(Text)).WholeSequence);
    const bool InPieces = Each == &OneLine;
    EXPECT_EQ(Memo.isReadOnly(), InPieces);
    EXPECT_EQ(Memo.toolTip().contains(QStringLiteral("shown in pieces")), InPieces);
    EXPECT_EQ(Memo.wordWrapMode(), Each == &Usual ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                  : QTextOption::WrapAnywhere);
    QString Shown = Memo.toPlainText();
    if (InPieces) {
      EXPECT_EQ(Memo.blockCount(), 2 + 3'200'000 / 65'536);
      for (QTextBlock Block = Memo.document()->begin(); Block.isValid(); Block = Block.next()) {
        EXPECT_LE(Block.length() - 1, 65'536);
      }
      Shown.remove(u'\n').insert(9, u'\n');
      // The pieces may be copied from, not cut or pasted into.
      Memo.setFocus();
      QApplication::clipboard()->setText(QStringLiteral("ACGT"));
      Memo.selectAll();
      EXPECT_TRUE(Form->EditCopy1->isEnabled());
      EXPECT_FALSE(Form->EditCut1->isEnabled());
      EXPECT_FALSE(Form->EditPaste1->isEnabled());
    }
    EXPECT_TRUE(Shown.toStdString() == Text);
  }
}

TEST_F(WindowTest, FileOpenCancelledOrUnreadableChangesNothing) {
  Form->MemoSource->setPlainText("ACGT\nTTTT");
  QTest::mouseClick(Form->Run, Qt::LeftButton);
  Trace->Clear();

  Dialogs->Chosen.reset();
  Form->FileOpen1->trigger();
  EXPECT_EQ(Trace->Log, TLog{"FileOpen1Execute"});
  EXPECT_TRUE(Box.Texts.empty());

  const QString Missing = QDir::tempPath() + "/ralvane no such file.gb";
  Open(Missing);
  ASSERT_EQ(Box.Texts.size(), 1u);
  EXPECT_EQ(Box.Texts[0], "Unable to open file \"" + Missing + "\"." + ErrorReportTail);
  EXPECT_EQ(Form->MemoSource->toPlainText(), "ACGT\nTTTT");
  EXPECT_EQ(Strings().WholeSequence, "TTTT");
  EXPECT_TRUE(Exits.empty());

  Open(QDir::tempPath()); // a folder cannot be read as a file either
  EXPECT_EQ(Box.Texts.size(), 2u);
}

TEST_F(WindowTest, FileNewStartsThisExecutableAndReportsFailure) {
  const std::string Self = QCoreApplication::applicationFilePath().toStdString();
  QTest::keyClick(Form.get(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(Launcher->Started, std::vector<std::string>{Self});
  // The new copy opens offset from this one, not on top of it, wholly on the screen.
  const QPoint Place = CascadePlace(Form->pos(), 1, QPoint(32, 32), Form->frameGeometry().size(),
                                    Form->screen()->availableGeometry());
  EXPECT_EQ(Launcher->Arguments.back(),
            std::vector<std::string>{"--place=" + std::to_string(Place.x()) + "," +
                                     std::to_string(Place.y())});
  EXPECT_TRUE(Box.Texts.empty());

  Launcher->Result = 2;
  Form->FileNew1->trigger();
  ASSERT_EQ(Box.Texts.size(), 1u);
  EXPECT_EQ(Box.Texts[0],
            QString::fromStdString("Failed to execute " + Self + " : 2.") + ErrorReportTail);
  EXPECT_TRUE(Exits.empty()) << "OK goes on";
  EXPECT_TRUE(Form->isVisible());

  Box.Answer = false;
  Form->FileNew1->trigger();
  EXPECT_EQ(Exits, std::vector<int>{1}) << "Cancel ends the program";
}

TEST(DetachedLauncher, StartsAProgramWhosePathHasBlanksAndReportsTheSystemError) {
  QTemporaryDir Folder(QDir::tempPath() + "/ralvane launch XXXXXX");
  ASSERT_TRUE(Folder.isValid());
  const QString Script = Folder.filePath("new copy.sh");
  const QString Marker = Folder.filePath("started");
  {
    QFile File(Script);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(("#!/bin/sh\n[ $# -eq 0 ] && touch '" + Marker + "'\n").toUtf8());
  }
  QFile::setPermissions(Script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  TDetachedLauncher Launcher;
  EXPECT_EQ(Launcher.StartDetached(Script.toStdString()), 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(Marker); }, 5000));
  EXPECT_EQ(Launcher.StartDetached(Folder.filePath("missing").toStdString()), ENOENT);
}

TEST_F(WindowTest, EditCommandsFollowTheFocusedSelectionAndTheClipboard) {
  TSDIAppForm& F = *Form;
  QGuiApplication::clipboard()->clear();
  QTest::mouseClick(F.PageControl->tabBar(), Qt::LeftButton, {},
                    F.PageControl->tabBar()->tabRect(0).center());
  F.MemoSource->setPlainText("ACGT");
  F.MemoSource->setFocus();
  QTest::qWait(0);
  EXPECT_FALSE(F.EditCopy1->isEnabled());
  EXPECT_FALSE(F.EditCut1->isEnabled());
  EXPECT_FALSE(F.EditPaste1->isEnabled());

  F.MemoSource->selectAll();
  EXPECT_TRUE(F.EditCopy1->isEnabled());
  EXPECT_TRUE(F.EditCut1->isEnabled());
  F.EditCopy1->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "ACGT");
  EXPECT_TRUE(F.EditPaste1->isEnabled());

  F.EditScale->setFocus();
  QTest::qWait(0);
  EXPECT_FALSE(F.EditCopy1->isEnabled()) << "the scale field has no selection";
  F.EditScale->selectAll();
  EXPECT_TRUE(F.EditCopy1->isEnabled());
  QGuiApplication::clipboard()->setText("9");
  F.EditPaste1->trigger();
  EXPECT_EQ(F.EditScale->text(), "9");
}

TEST_F(WindowTest, EditCommandsReachedThroughTheMenuBarActOnTheControlTheUserWasIn) {
  TSDIAppForm& F = *Form;
  QTest::mouseClick(F.PageControl->tabBar(), Qt::LeftButton, {},
                    F.PageControl->tabBar()->tabRect(0).center());
  F.MemoSource->setPlainText("ACGT");
  F.MemoSource->setFocus();
  F.MemoSource->selectAll();
  QGuiApplication::clipboard()->clear();

  QTest::keyClick(&F, Qt::Key_E, Qt::AltModifier);
  ASSERT_EQ(QApplication::focusWidget(), F.MainMenu1) << "the keyboard opens the menu bar";
  EXPECT_TRUE(F.Edit1->isVisible());
  EXPECT_TRUE(F.EditCopy1->isEnabled());
  EXPECT_TRUE(F.EditCut1->isEnabled());
  QTest::keyClick(F.Edit1, Qt::Key_C); // the entry's mnemonic
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "ACGT");
  EXPECT_FALSE(F.Edit1->isVisible());

  // The same for a field, with Paste: its change handler runs.
  F.EditScale->setFocus();
  F.EditScale->selectAll();
  QGuiApplication::clipboard()->setText("9");
  Trace->Clear();
  QTest::keyClick(&F, Qt::Key_E, Qt::AltModifier);
  EXPECT_TRUE(F.EditCut1->isEnabled()) << "the field keeps its selection";
  QTest::keyClick(F.Edit1, Qt::Key_P);
  EXPECT_EQ(F.EditScale->text(), "9");
  EXPECT_EQ(Trace->Log, TLog{"EditScaleChange"});

  // Focus on any other control leaves the edit commands without a target.
  F.Run->setFocus();
  QTest::qWait(0);
  EXPECT_FALSE(F.EditCopy1->isEnabled());
  F.EditCopy1->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "9");
}

TEST_F(WindowTest, ExitClosesTheWindowWithoutAsking) {
  Form->FileExit1->trigger();
  EXPECT_FALSE(Form->isVisible());
  EXPECT_TRUE(Box.Texts.empty());
}

TEST_F(WindowTest, StatusBarFollowsTheLongHintBesideTheSizeReport) {
  QTest::mouseClick(Form->Run, Qt::LeftButton);
  EXPECT_EQ(Form->StatusSize->text(), "Size: 0 = 0 + 0 + 0");
  QTest::mouseMove(Form->ToolButton2);
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return Form->StatusHint->text() == "Save current file"; }, 2000));
  EXPECT_EQ(Form->StatusSize->text(), "Size: 0 = 0 + 0 + 0") << "the hint does not hide it";
  EXPECT_TRUE(Form->StatusSize->isVisible());
  QTest::mouseMove(Form->Button00);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Form->StatusHint->text() == "To the Begining"; }, 2000));
  EXPECT_EQ(Form->StatusSize->text(), "Size: 0 = 0 + 0 + 0");
  QTest::mouseMove(Form->PaintBox);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Form->StatusHint->text().isEmpty(); }, 2000));
}

TEST_F(WindowTest, TitleNamesTheOpenFileAndTheFileMenuListsTheRecentOnes) {
  EXPECT_EQ(Form->windowTitle(), "Ralvane");
  const QStringList Names{"cor6_6.gb", "NC_005816.gb", "rna1.seq"};
  for (const QString& Name : Names) {
    Open(QStringLiteral(RALVANE_REAL_DATA_DIR "/") + Name);
  }
  Open(QStringLiteral(RALVANE_REAL_DATA_DIR "/cor6_6.gb"));
  ASSERT_TRUE(Box.Texts.empty()) << Box.Texts.front().toStdString();
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("cor6_6.gb \u2014 Ralvane"));
  // Newest first, each file once, kept in the memory for the next run.
  const std::vector<QString> Expected{QStringLiteral(RALVANE_REAL_DATA_DIR "/cor6_6.gb"),
                                      QStringLiteral(RALVANE_REAL_DATA_DIR "/rna1.seq"),
                                      QStringLiteral(RALVANE_REAL_DATA_DIR "/NC_005816.gb")};
  EXPECT_EQ(Form->RecentFiles(), Expected);
  EXPECT_EQ(Memory->Files, Expected);
  const QList<QAction*> File = Form->File1->actions();
  ASSERT_EQ(File.size(), 9 + 4);
  EXPECT_TRUE(File[7]->isSeparator());
  EXPECT_EQ(File[8]->text(), "&1 cor6_6.gb");
  EXPECT_EQ(File[10]->text(), "&3 NC_005816.gb");
  EXPECT_TRUE(File[11]->isSeparator());
  EXPECT_EQ(File[12], Form->FileExit1);

  // Choosing an entry opens that file again.
  File[10]->trigger();
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("NC_005816.gb \u2014 Ralvane"));
  EXPECT_EQ(Form->RecentFiles().front(), Expected[2]);

  // No more than eight are kept.
  for (int I = 0; I < 10; ++I) {
    Form->OpenFile(QStringLiteral(RALVANE_REAL_DATA_DIR "/../real/") + Names[I % 3]);
  }
  EXPECT_LE(Form->RecentFiles().size(), TSDIAppForm::RecentFileCount);
}

TEST_F(WindowTest, AFileThatCannotBeOpenedLeavesTitleAndRecentFilesAlone) {
  Open(QStringLiteral(RALVANE_REAL_DATA_DIR "/cor6_6.gb"));
  Open(QStringLiteral(RALVANE_TEST_DATA_DIR "/missing.gb"));
  ASSERT_EQ(Box.Texts.size(), 1u);
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("cor6_6.gb \u2014 Ralvane"));
  EXPECT_EQ(Form->RecentFiles().size(), 1u);
}

TEST_F(WindowTest, AFileDroppedOntoTheWindowIsOpened) {
  QMimeData Data;
  Data.setUrls({QUrl::fromLocalFile(QStringLiteral(RALVANE_REAL_DATA_DIR "/rna1.seq"))});
  const QPoint At = Form->PaintBox->mapTo(Form.get(), QPoint(10, 10));
  QDragEnterEvent Enter(At, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Form.get(), &Enter);
  EXPECT_TRUE(Enter.isAccepted());
  QDropEvent Drop(At, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Form.get(), &Drop);
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("rna1.seq \u2014 Ralvane"));
  EXPECT_FALSE(Strings().WholeSequence.empty());
}

TEST_F(WindowTest, SizeAndPlaceAreRememberedAsTheWindowCloses) {
  Form->resize(700, 600);
  Form->close();
  ASSERT_FALSE(Memory->Saved.isEmpty());
  // The next run starts where this one ended.
  auto MemoryOwned = std::make_unique<TFakeMemory>();
  MemoryOwned->Saved = Memory->Saved;
  TSDIAppForm Next(TWindowServices{std::make_unique<TFakeDialogs>(),
                                   std::make_unique<TFakeLauncher>(), nullptr,
                                   std::move(MemoryOwned)});
  EXPECT_EQ(Next.size(), QSize(700, 600));
}

} // namespace
