#include "WindowFixture.h"
#include "app/ChartView.h"
#include "app/ImageExportDialog.h"
#include "app/PaintBox.h"
#include "app/PairedSpinner.h"
#include "app/QtWindowServices.h"
#include "app/RadioButton.h"
#include "app/ScrollBarControl.h"
#include "app/ScrollColumn.h"
#include "app/SourceView.h"
#include "app/TextField.h"
#include "app/ToolBar.h"
#include "app/WalkSummary.h"

#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>

namespace {

class WindowUsabilityTest : public TWindowFixture {};

// Typed past the spinner's limit, the field shows exactly the value used, not the limit with
// the rest of the typed digits beside it.
TEST_F(WindowUsabilityTest, TheFieldShowsTheValueUsedWhateverIsTyped) {
  TTextField& Field = *Form->EditPosition;
  Field.setFocus();
  Field.selectAll();
  QTest::keyClicks(&Field, QStringLiteral("3923500"));
  EXPECT_EQ(Form->UpDownPosition->Position(), 32000);
  EXPECT_EQ(Field.text(), TPairedSpinner::DisplayText(32000));
}

TEST_F(WindowUsabilityTest, EachGroupOfTheImageDialogHasAChoice) {
  TImageExportDialog Dialog(Form.get(), QSize(300, 200));
  EXPECT_TRUE(Dialog.View->isChecked());
  EXPECT_TRUE(Dialog.WindowSize->isChecked());
  Dialog.Whole->click();
  Dialog.Typed->click();
  EXPECT_FALSE(Dialog.View->isChecked());
  EXPECT_TRUE(Dialog.Whole->isChecked());
  EXPECT_FALSE(Dialog.WindowSize->isChecked());
  Dialog.Width->setValue(640);
  Dialog.Height->setValue(480);
  EXPECT_EQ(Dialog.Choice().WholeWalk, true);
  EXPECT_EQ(Dialog.Choice().Size, QSize(640, 480));
}

TEST(FileEnding, ATypedBareNameGetsTheChosenTypesEnding) {
  struct TCase {
    const char* Typed;
    const char* Filter;
    const char* Named;
  };
  const TCase Cases[] = {
      {"/d/chart", "PNG image (*.png)", "/d/chart.png"},
      {"/d/chart.png", "PNG image (*.png)", "/d/chart.png"},
      {"/d/chart.old", "PNG image (*.png)", "/d/chart.old"},
      {"/d/chart.", "PNG image (*.png)", "/d/chart."},
      {"/d.x/chart", "Tab-separated values (*.tsv)", "/d.x/chart.tsv"},
      {"/d/chart", "All Files (*)", "/d/chart"},
      {"/d/chart", "", "/d/chart"},
  };
  for (const TCase& Case : Cases) {
    EXPECT_EQ(NameWithEnding(Case.Typed, Case.Filter), Case.Named) << Case.Typed << Case.Filter;
  }
}

// The exports offer a name made from the open file's, in its folder.
TEST_F(WindowUsabilityTest, ExportsOfferANameMadeFromTheOpenFile) {
  const QString Path = Write("ecoli.gbk.gz.fa", ">r\nACGTACGTAC\n");
  Open(Path);
  ShowPage(Form->TabSheetRalvane);
  Dialogs->Chosen.reset();
  Form->FileExportImage1->trigger();
  ShowPage(Form->TabSheetSelvane);
  Form->FileExportData1->trigger();
  const QString Folder = QFileInfo(Path).absolutePath();
  EXPECT_EQ(Dialogs->Suggested, (std::vector<QString>{Folder + "/ecoli.gbk.gz_frames.png",
                                                      Folder + "/ecoli.gbk.gz_whole.tsv"}));
}

TEST_F(WindowUsabilityTest, WalkSummaryTakesItsTablesSizeAndCopiesIt) {
  std::string Sequence;
  for (int I = 0; I < 3000; ++I) {
    Sequence += "GATTACA";
  }
  Run(Sequence);
  ShowPage(Form->TabSheetRalvane);
  Form->ViewSummary1->trigger();
  const TWalkSummary& Summary = Form->Summary();
  ASSERT_NE(Summary.Dialog(), nullptr);
  QApplication::processEvents();
  const QPlainTextEdit& View = *Summary.View();
  const QFontMetrics Metrics(View.font());
  int Widest = 0;
  for (const QString& Line : View.toPlainText().split(u'\n')) {
    Widest = std::max(Widest, Metrics.horizontalAdvance(Line));
  }
  const QSize Screen = Form->screen()->availableGeometry().size();
  if (Widest + 60 < Screen.width() * 9 / 10) {
    EXPECT_GE(View.viewport()->width(), Widest) << "every column in sight";
  }
  QGuiApplication::clipboard()->clear();
  Summary.CopyButton()->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), Form->SummaryText());
  Summary.Dialog()->close();
}

// A file opened starts each chart page at 1:1, whatever the last file's zoom, the bars keeping
// their offsets; with Fit New Files it is fitted instead.
TEST_F(WindowUsabilityTest, ANewFileStartsAtActualSizeOrFitted) {
  const QString First = Write("first.fa", ">a\nACGTTTTTTTTTTTTTTT\n");
  const QString Second = Write("second.fa", ">b\nGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG\n");
  Open(First);
  ShowPage(Form->TabSheetRalvane);
  Form->ViewWholeWalk1->trigger();
  ASSERT_NE(Form->PanelImage->Zoom(), 1.0);
  Form->PanelImage->ScrollBarH->SetPosition(30);
  Form->PanelImage->ScrollBarV->SetPosition(-20);
  Open(Second);
  for (TChartView* View : {Form->PanelImage, Form->PanelImageM}) {
    EXPECT_EQ(View->Zoom(), 1.0);
  }
  EXPECT_EQ(Form->PanelImage->ScrollBarH->Position(), 30);
  EXPECT_EQ(Form->PanelImage->ScrollBarV->Position(), -20);
  EXPECT_FALSE(Form->ViewFitNewFiles1->isChecked());
  Form->ViewFitNewFiles1->trigger();
  Open(First);
  ShowPage(Form->TabSheetSelvane);
  for (TChartView* View : {Form->PanelImage, Form->PanelImageM}) {
    EXPECT_GT(View->Zoom(), 1.0) << "a short walk fitted into the box " << View->PaintBox->width()
                                 << "x" << View->PaintBox->height();
  }
}

TEST_F(WindowUsabilityTest, AMenusHintGoesWhenTheMenuCloses) {
  QStatusTipEvent Tip(QStringLiteral("File related commands"));
  QApplication::sendEvent(Form.get(), &Tip);
  ASSERT_EQ(Form->StatusHint->text(), "File related commands");
  Form->File1->popup(Form->mapToGlobal(QPoint(10, 10)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form->File1));
  Form->File1->hide();
  EXPECT_TRUE(Form->StatusHint->text().isEmpty());
}

TEST_F(WindowUsabilityTest, TheReadOutShowsLettersInUpperCase) {
  Run("tgacat");
  TChartView& View = *Form->PanelImage;
  const int H = View.PaintBox->height();
  EXPECT_EQ(Form->PointerReadout(View, QPointF(8, H - 16)), "Frame 1: 4 C (2, 4)");
}

} // namespace

namespace {

// After a record is chosen among several, the title and the status bar name it.
TEST_F(WindowUsabilityTest, TheTitleNamesTheRecordChosen) {
  const QString Path = Write("two.fa", ">first one\nACGT\n>second two\nGGCC\n");
  Dialogs->Record = std::optional<int>(1);
  Open(Path);
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("two.fa: second \u2014 Ralvane"));
  EXPECT_EQ(Form->StatusNote->text(), "Record second");
  Dialogs->Record = std::optional<int>(TFileDialogs::AllJoined);
  Open(Path);
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("two.fa \u2014 Ralvane"));
}

} // namespace

namespace {

// Export Walk Data takes the exporter's every-N choice: a table a fraction of the size.
TEST_F(WindowUsabilityTest, WalkDataFromTheWindowCanBeSparse) {
  std::string Sequence;
  for (int I = 0; I < 300; ++I) {
    Sequence += "GATTACA";
  }
  Run(Sequence);
  ShowPage(Form->TabSheetSelvane);
  const auto Rows = [this](std::optional<std::uint64_t> AEvery, const QString& AName) {
    Dialogs->Every = AEvery;
    Dialogs->Chosen = Folder.filePath(AName);
    Form->FileExportData1->trigger();
    QFile File(*Dialogs->Chosen);
    return File.open(QIODevice::ReadOnly) ? File.readAll().count('\n') : -1;
  };
  const auto All = Rows(1, QStringLiteral("all.tsv"));
  const auto Tenth = Rows(10, QStringLiteral("tenth.tsv"));
  EXPECT_GT(All, 2000);
  EXPECT_LT(Tenth, All / 5);
  EXPECT_GT(Tenth, 100);
  EXPECT_EQ(Rows(std::nullopt, QStringLiteral("cancelled.tsv")), -1) << "nothing written";
}

} // namespace

// A window larger than the screen (a large scale factor) shrinks to it, status bar in sight; a
// window system that frames the window after showing it, moving it past the screen's edge,
// gets it moved back.
TEST_F(WindowUsabilityTest, TheWindowFitsOnTheScreenWhateverItsSize) {
  const QRect Available = Form->screen()->availableGeometry();
  Form->move(Available.right() - 100, Available.top() + 10);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Available.contains(Form->frameGeometry()); }));
  Form->resize(Available.size() + QSize(300, 400));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Available.contains(Form->frameGeometry()); }));
  const QRect Bar(Form->StatusBar->mapTo(Form.get(), QPoint(0, 0)), Form->StatusBar->size());
  EXPECT_TRUE(Form->rect().contains(Bar)) << "the status bar is cut off";
}

// At a low window the settings column scrolls down to Magnitude and the view's tool bar, and
// its scroll bar covers no control; at the start-up size it does not scroll.
TEST_F(WindowUsabilityTest, TheSettingsColumnScrollsWhenTheWindowIsLow) {
  TScrollColumn& Column = *Form->SettingsColumn;
  EXPECT_FALSE(Column.verticalScrollBar()->isVisible());
  EXPECT_EQ(Column.width(), 105);
  Form->resize(Form->width(), 260);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Column.verticalScrollBar()->isVisible(); }));
  EXPECT_EQ(Column.width(), 105 + Column.verticalScrollBar()->width());
  EXPECT_EQ(Column.viewport()->width(), 105);
  Column.ensureWidgetVisible(Form->ToolBarView);
  const QRect Seen = Column.viewport()->rect();
  for (QWidget* Control : {static_cast<QWidget*>(Form->RadioButtonNatural),
                           static_cast<QWidget*>(Form->ToolBarView)}) {
    const QRect At(Control->mapTo(Column.viewport(), QPoint(0, 0)), Control->size());
    EXPECT_TRUE(Seen.contains(At)) << Control->objectName().toStdString();
  }
  Form->resize(Form->width(), 548);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Column.width() == 105; }));
}

// A text of very many lines shows on the Source page in the read-only view, which lays out only
// the lines in sight (lines end at LF, CR LF or a lone CR); the next small file is shown in the
// memo and can be edited again.
TEST_F(WindowUsabilityTest, ATextOfVeryManyLinesShowsInTheSourceView) {
  QByteArray Many = ">many\r\n";
  for (int I = 0; I < 600'000; ++I) {
    Many += I % 3 == 2 ? "ACGT\r" : "ACGT\n";
  }
  Many += "TTTT";
  EXPECT_TRUE(ShowsInSourceView(Many.toStdString()));
  EXPECT_FALSE(ShowsInSourceView(std::string(500'000, '\n')));
  EXPECT_TRUE(ShowsInSourceView(std::string(500'001, '\r')));

  Form->PageControl->setCurrentWidget(Form->TabSheetSource);
  Open(Write(QStringLiteral("many.fasta"), Many));
  QApplication::processEvents();
  TSourceView& View = *Form->SourceView;
  ASSERT_TRUE(View.isVisible());
  EXPECT_FALSE(Form->MemoSource->isVisible());
  EXPECT_TRUE(Form->MemoSource->toPlainText().isEmpty());
  EXPECT_EQ(View.LineCount(), 600'002u);
  EXPECT_EQ(View.Line(0), ">many");
  EXPECT_EQ(View.Line(600'001), "TTTT");
  EXPECT_EQ(View.Line(130), "ACGT");
  EXPECT_EQ(Strings().WholeSequence.size(), 2'400'004u);
  View.verticalScrollBar()->setValue(500'000);
  EXPECT_EQ(View.FirstLineShown(), 500'000u);
  // Ink in the first row's box, wherever the font puts its strokes.
  const QImage FirstRow = View.viewport()->grab().toImage().copy(0, 0, 40, 14);
  EXPECT_GT(CountPixels(FirstRow, [](const QColor& APixel) { return APixel.lightness() < 200; }),
            10)
      << "the text is drawn";

  Open(Write(QStringLiteral("small.fasta"), ">small\nACGT\n"));
  QApplication::processEvents();
  EXPECT_FALSE(View.isVisible());
  EXPECT_EQ(View.LineCount(), 0u);
  ASSERT_TRUE(Form->MemoSource->isVisible());
  EXPECT_FALSE(Form->MemoSource->isReadOnly());
  EXPECT_EQ(Form->MemoSource->toPlainText(), ">small\nACGT\n");
}
