/*
 * Creates the window's commands, menus, status bar, settings column and pages, and keeps pointers
 * to them in members that the form reads. CreateControls sets the order: commands come first
 * because menus and tool bars are built from them, and the column and pages follow inside one
 * client panel. Panels align the large parts, while small controls sit at fixed pixel positions.
 * Apart from two resize callbacks, events are left for the form to connect; SilenceControls later
 * clears the callbacks again. ShowInSection and LegendALine show status text and legend swatches.
 */
#include "app/SDIAppControls.h"

#include "app/Button.h"
#include "app/ChartView.h"
#include "app/CheckBox.h"
#include "app/Command.h"
#include "app/PageControl.h"
#include "app/PaintBox.h"
#include "app/PairedSpinner.h"
#include "app/Panel.h"
#include "app/RadioButton.h"
#include "app/ScrollBarControl.h"
#include "app/ScrollColumn.h"
#include "app/SkewPage.h"
#include "app/SourceView.h"
#include "app/TextField.h"
#include "app/ToolBar.h"
#include "app/WalkLabel.h"
#include "app/surface/QImageSurface.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

#include <algorithm>
#include <array>

namespace {

// Every descendant of AParent of class T. The control classes declare no meta-object of their
// own, so Qt's findChildren would also match their Qt base classes.
template <typename T> std::vector<T*> ChildrenOfType(const QObject& AParent) {
  std::vector<T*> Result;
  for (QObject* Child : AParent.findChildren<QObject*>()) {
    // The cast goes by C++ type, so objects of classes derived from T are found as well. Others
    // give null and are skipped, and AParent itself is not looked at.
    if (auto* Typed = dynamic_cast<T*>(Child)) {
      Result.push_back(Typed);
    }
  }
  return Result;
}

constexpr int StatusBarHeight = 23;

// The style hint and fixed pitch steer Qt to another typewriter face where Courier is missing, so
// that letters keep lining up in columns.
QFont CourierFont() {
  QFont Font(QStringLiteral("Courier"));
  Font.setStyleHint(QFont::TypeWriter);
  Font.setFixedPitch(true);
  Font.setPixelSize(13);
  return Font;
}

// No layout manages these labels, so adjustSize is what gives them the size of their text. The
// label belongs to AParent.
QLabel* MakeLabel(QWidget* AParent, const QString& ACaption, int ALeft, int ATop) {
  auto* Label = new QLabel(ACaption, AParent);
  Label->move(ALeft, ATop);
  Label->adjustSize();
  return Label;
}

TTextField* MakeField(QWidget* AParent, const QString& AText, const QRect& APlace) {
  auto* Field = new TTextField(AParent, AText);
  Field->setGeometry(APlace);
  return Field;
}

// Takes the lowest and highest value, the start value and the increment, in that order: 1, 100, 4,
// 1 gives a range of 1 to 100 that starts at 4 and moves by 1. The callers give the field a text
// equal to the start value, and both must be changed together.
TPairedSpinner* MakeSpinner(QWidget* AParent, TTextField& AField, const QRect& APlace, int AMin,
                            int AMax, int APosition, int AIncrement) {
  auto* Spinner = new TPairedSpinner(AParent, AField, AMin, AMax, APosition, AIncrement);
  Spinner->setGeometry(APlace);
  return Spinner;
}

TPaintBox* MakePaintBox(QWidget* AParent, const QRect& APlace) {
  auto* Box = new TPaintBox(AParent);
  Box->setGeometry(APlace);
  return Box;
}

TWalkLabel* MakeWalkLabel(QWidget* AParent, const QString& ACaption, int ALeft, int ATop) {
  auto* Label = new TWalkLabel(ACaption, AParent);
  Label->move(ALeft, ATop);
  Label->adjustSize();
  return Label;
}

} // namespace

// Must run once, before anything else touches the members. The calls follow their needs:
// CreateMenu and the tool bars take the commands, and the scroll column takes the Panel2 that
// CreateSettingsColumn makes.
void TSDIAppControls::CreateControls(QMainWindow& AWindow) {
  CreateCommands(AWindow);
  CreateMenu(AWindow);

  auto* Client = new TPanel(&AWindow);
  AWindow.setCentralWidget(Client);
  CreateStatusBar(AWindow);

  CreateSettingsColumn(Client);
  // Its controls reach down to the view's tool bar; a lower window scrolls the column.
  constexpr int ColumnWidth = 105;
  // The view's tool bar starts at 345 and is 26 high, so it ends at 371 and 5 pixels remain below
  // it. A control added further down needs a larger height here.
  constexpr int ColumnHeight = 376;
  SettingsColumn = new TScrollColumn(Client, Panel2, ColumnWidth, ColumnHeight);
  // The column was aligned at a fixed width, so a change in the width it wants has to be passed
  // back to the client panel.
  SettingsColumn->OnWidthChange = [Client, this] {
    Client->Resize(SettingsColumn, SettingsColumn->WantedWidth());
  };
  PageControl = new TPageControl(Client);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  // The column is aligned to the left first and PageControl takes the rest: of a client 584 wide,
  // 479 pixels remain.
  Client->Align(SettingsColumn, alLeft, ColumnWidth);
  Client->Align(PageControl, alClient);
  // The pages add themselves to PageControl, so the order of these calls is the order of the tabs:
  // Source, Ralvane, Selvane, Skew.
  CreateSourcePage();
  CreateRalvanePage();
  CreateSelvanePage();
  CreateSkewPage();
  // The form connects PageControl's OnChange later, so choosing the page here draws nothing. The
  // first drawing comes with the window's first show event.
  PageControl->SetActivePage(TabSheetRalvane);

  // This pair is hidden but live: ConnectEvents attaches handlers to both the field and the
  // spinner.
  EditZoom = MakeField(Client, QStringLiteral("1"), QRect(56, 376, 32, 24));
  UpDownZoom = MakeSpinner(Client, *EditZoom, QRect(88, 376, 15, 24), 1, 10, 1, 1);
  EditZoom->hide();
  UpDownZoom->hide();
}

void TSDIAppControls::CreateStatusBar(QMainWindow& AWindow) {
  StatusBar = AWindow.statusBar();
  StatusBar->setFixedHeight(StatusBarHeight);
  // Adds a label to the left part of the bar, in the order of the calls. A stretch of 0 gives it
  // only the room it needs; sections with 1 share what is left over.
  const auto Section = [this](int AStretch) {
    auto* Label = new QLabel(StatusBar);
    Label->setTextInteractionFlags(Qt::NoTextInteraction);
    Label->setMinimumWidth(0);
    StatusBar->addWidget(Label, AStretch);
    return Label;
  };
  StatusSize = Section(0);
  StatusSize->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred); // never cut
  StatusHint = Section(1);
  StatusPointer = Section(1);
  // The hint and the read-out take what room the size report leaves.
  StatusHint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // With the Ignored policy a long text does not widen the window: the label's own wish for width
  // is disregarded and the text is cut.
  StatusPointer->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // This explanation stands only until the pointer first moves over a chart; from then on the tool
  // tip holds the latest reading.
  StatusPointer->setToolTip(QStringLiteral(
      "The walk point nearest the pointer: walk, letter number and letter, point in steps"));
  // The hint and the read-out take room only while they have something to say.
  StatusHint->hide();
  StatusPointer->hide();
  // Comes after the pointer section and, with no stretch, takes the width of its own text.
  StatusNote = Section(0);
  StatusNote->hide();
  StatusWork = new QLabel(StatusBar);
  StatusProgress = new QProgressBar(StatusBar);
  StatusProgress->setFixedWidth(120);
  // The parts must fit the bar's fixed height of 23: 17 pixels for the progress bar here and 19
  // for the button below.
  StatusProgress->setMaximumHeight(StatusBarHeight - 6);
  StatusCancel = new QPushButton(QStringLiteral("Cancel"), StatusBar);
  // A hidden button's shortcut is not active in Qt. Escape therefore stops work only while this
  // button shows, and otherwise reaches the window, where it clears the marked letter.
  StatusCancel->setShortcut(QKeySequence(Qt::Key_Escape));
  StatusCancel->setToolTip(QStringLiteral("Stops the work (Esc)"));
  StatusCancel->setMaximumHeight(StatusBarHeight - 4);
  // Permanent widgets stand at the right of the bar, in the order they are added. All three start
  // hidden and are handed to TProgressWait by the form's constructor.
  for (QWidget* Part : std::initializer_list<QWidget*>{StatusWork, StatusProgress, StatusCancel}) {
    StatusBar->addPermanentWidget(Part);
    Part->hide();
  }
  // Added last, so the zoom stands at the right end, after the work parts.
  StatusZoom = new QLabel(StatusBar);
  StatusBar->addPermanentWidget(StatusZoom);
}

void TSDIAppControls::CreateCommands(QMainWindow& AWindow) {
  // Makes one command from its caption, shortcut, picture, hint and category. The hint holds a
  // short and a long text divided by a bar, as in "New|Create a new file". Commands that name no
  // picture pass -1 as the image.
  const auto Make = [this, &AWindow](const char* ACaption, const QKeySequence& AShortcut,
                                     int AImage, const char* AHint, const char* ACategory) {
    auto* Command = new TCommand(&AWindow, QString::fromUtf8(ACaption), AShortcut, ImageList1,
                                 AImage, QString::fromUtf8(AHint), QString::fromUtf8(ACategory));
    AWindow.addAction(Command); // shortcuts work wherever the focus is in the window
    return Command;
  };
  FileNew1 = Make("&New", QKeySequence(Qt::CTRL | Qt::Key_N), TImageList::iiNew,
                  "New|Create a new file", "File");
  FileOpen1 = Make("&Open", QKeySequence(Qt::CTRL | Qt::Key_O), TImageList::iiOpen,
                   "Open|Open a file", "File");
  FileSave1 = Make("&Save", QKeySequence(Qt::CTRL | Qt::Key_S), TImageList::iiSave,
                   "Save|Save current file", "File");
  FileSaveAs1 = Make("Save &As...", QKeySequence(), -1,
                     "Save As|Save current file with different name", "File");
  FileExportImage1 = Make("Export &Image...", QKeySequence(), -1,
                          "Export Image|Writes the chart page shown as a PNG image", "File");
  FileExportFigure1 = Make("Export &Figure...", QKeySequence(), -1,
                           "Export Figure|Writes the chart page shown as a figure for a paper: "
                           "SVG, PDF or PNG",
                           "File");
  FileExportData1 =
      Make("Export Walk &Data...", QKeySequence(), -1,
           "Export Walk Data|Writes the points of the walks shown as a table", "File");
  FileExit1 = Make("E&xit", QKeySequence(), -1, "Exit|Exit application", "File");
  EditCut1 = Make("Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X), TImageList::iiCut,
                  "Cut|Cuts the selection and puts it on the Clipboard", "Edit");
  EditCopy1 = Make("&Copy", QKeySequence(Qt::CTRL | Qt::Key_C), TImageList::iiCopy,
                   "Copy|Copies the selection and puts it on the Clipboard", "Edit");
  EditPaste1 = Make("&Paste", QKeySequence(Qt::CTRL | Qt::Key_V), TImageList::iiPaste,
                    "Paste|Inserts Clipboard contents", "Edit");
  EditFind1 = Make("&Find...", QKeySequence(Qt::CTRL | Qt::Key_F), -1,
                   "Find|Finds a position, a gene, a locus tag, a product word or a motif", "Edit");
  EditFindNext1 = Make("Find &Next", QKeySequence(Qt::Key_F3), -1,
                       "Find Next|Centres and marks the next item found", "Edit");
  EditFindPrevious1 = Make("Find Pre&vious", QKeySequence(Qt::SHIFT | Qt::Key_F3), -1,
                           "Find Previous|Centres and marks the item found before", "Edit");
  HelpGuide1 = Make("Ralvane &Help", QKeySequence(Qt::Key_F1), -1,
                    "Ralvane Help|Explains the chart and how to use Ralvane", "Help");
  HelpAbout1 = Make("&About...", QKeySequence(), -1,
                    "About|Displays program information, version number, and copyright", "Help");
  // The setShortcuts call below replaces the key given here, which is why it has to list ZoomIn a
  // second time.
  ViewZoomIn1 = Make("Zoom &In", QKeySequence(QKeySequence::ZoomIn), TImageList::iiZoomIn,
                     "Zoom In|Shows the chart larger, about the middle of the view", "View");
  // Ctrl+= too: on most keyboards "+" needs Shift.
  ViewZoomIn1->setShortcuts(
      {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  ViewZoomOut1 = Make("Zoom &Out", QKeySequence(QKeySequence::ZoomOut), TImageList::iiZoomOut,
                      "Zoom Out|Shows the chart smaller, about the middle of the view", "View");
  ViewActualSize1 =
      Make("&Actual Size", QKeySequence(Qt::CTRL | Qt::Key_1), TImageList::iiActualSize,
           "Actual Size|Shows the chart at one pixel per unit", "View");
  ViewWholeWalk1 = Make("&Whole Walk", QKeySequence(Qt::CTRL | Qt::Key_0), TImageList::iiWholeWalk,
                        "Whole Walk|Fits everything on the chart into the view", "View");
  ViewExtremes1 = Make("E&xtremes", QKeySequence(Qt::CTRL | Qt::Key_E), -1,
                       "Extremes|Marks the lowest and highest points of each walk", "View");
  // Checkable, because ViewExtremes1Execute reads the setting back with isChecked. It starts
  // unchecked, as do the other checkable commands here.
  ViewExtremes1->setCheckable(true);
  ViewSummary1 = Make("Walk &Summary...", QKeySequence(), -1,
                      "Walk Summary|Lists the ends and extremes of the walks shown", "View");
  ViewFrameColours1 = Make("Frame &Colours", QKeySequence(), -1,
                           "Frame Colours|Draws the three frames in colours of their own", "View");
  ViewFrameColours1->setCheckable(true);
  ViewFeatures1 = Make("&Features", QKeySequence(), -1,
                       "Features|Draws the file's CDS, rRNA and tRNA features along the walks, "
                       "by strand",
                       "View");
  ViewFeatures1->setCheckable(true);
  ViewFeatureTypes1 = Make("Feature &Types...", QKeySequence(), -1,
                           "Feature Types|Chooses the feature types View, Features draws", "View");
  ViewFitNewFiles1 =
      Make("Fit &New Files", QKeySequence(), -1,
           "Fit New Files|Shows each file opened as Whole Walk does, not at 1:1", "View");
  ViewFitNewFiles1->setCheckable(true);
  // Nothing is selected at the start, so Cut and Copy begin disabled, while Paste is left enabled.
  // All three are later handed to TEditCommands.
  EditCut1->setEnabled(false);
  EditCopy1->setEnabled(false);
}

void TSDIAppControls::CreateMenu(QMainWindow& AWindow) {
  // Menu entries show their command's caption, shortcut, picture and long hint; a click
  // executes the command once. FileSaveItem and FileSaveAsItem name the same handler as
  // their commands, so that handler runs once per click.
  MainMenu1 = AWindow.menuBar();
  // Makes a top-level menu and returns it for its entries to be added. Menus stand in the bar in
  // the order they are made.
  const auto Menu = [this](const char* ACaption, const char* AHint) {
    QMenu* Result = MainMenu1->addMenu(QString::fromUtf8(ACaption));
    // Qt sends this text as a status tip event when the pointer is on the menu's title, and the
    // form's event() shows it in StatusHint.
    Result->menuAction()->setStatusTip(QString::fromUtf8(AHint));
    Result->setToolTipsVisible(false);
    return Result;
  };
  File1 = Menu("&File", "File related commands");
  // The menu holds the same TCommand object as the tool bar, so disabling or checking the command
  // shows in both.
  File1->addAction(FileNew1);
  File1->addAction(FileOpen1);
  File1->addAction(FileSave1);
  File1->addAction(FileSaveAs1);
  File1->addAction(FileExportImage1);
  File1->addAction(FileExportFigure1);
  File1->addAction(FileExportData1);
  File1->addSeparator();
  File1->addAction(FileExit1);
  Edit1 = Menu("&Edit", "Edit commands");
  Edit1->addAction(EditCut1);
  Edit1->addAction(EditCopy1);
  Edit1->addAction(EditPaste1);
  Edit1->addSeparator();
  Edit1->addAction(EditFind1);
  Edit1->addAction(EditFindNext1);
  Edit1->addAction(EditFindPrevious1);
  View1 = Menu("&View", "Chart view commands");
  View1->addAction(ViewZoomIn1);
  View1->addAction(ViewZoomOut1);
  View1->addAction(ViewActualSize1);
  View1->addAction(ViewWholeWalk1);
  View1->addAction(ViewFitNewFiles1);
  View1->addSeparator();
  View1->addAction(ViewExtremes1);
  View1->addAction(ViewSummary1);
  View1->addSeparator();
  View1->addAction(ViewFrameColours1);
  View1->addAction(ViewFeatures1);
  View1->addAction(ViewFeatureTypes1);
  Help1 = Menu("&Help", "Help topics");
  Help1->addAction(HelpGuide1);
  Help1->addAction(HelpAbout1);
}

// Fills Panel2 from top to bottom with fixed places. Each field is made just before its spinner,
// because the spinner is built on a reference to the field.
void TSDIAppControls::CreateSettingsColumn(QWidget* AClient) {
  Panel2 = new TPanel(AClient);
  Panel2->setObjectName(QStringLiteral("Panel2"));

  ToolBar1 = new TToolBar(Panel2);
  // The buttons stand 23 pixels apart, at 5, 28 and 51. The view's tool bar below goes on to 74
  // with its fourth button.
  ToolButton9 = ToolBar1->AddButton(FileNew1, 5);
  ToolButton1 = ToolBar1->AddButton(FileOpen1, 28);
  ToolButton2 = ToolBar1->AddButton(FileSave1, 51);
  Run = new TButton(Panel2, QStringLiteral("Run"));
  // The tool bar and the Run button take 30 + 25 = 55 pixels from the top, so the first row of
  // settings, at 64, clears them by 9.
  Panel2->Align(ToolBar1, alTop, 30);
  Panel2->Align(Run, alTop, 25);

  LabelScale = MakeLabel(Panel2, QStringLiteral("Scale"), 8, 70);
  EditScale = MakeField(Panel2, QStringLiteral("4"), QRect(50, 64, 32, 24));
  // The spinner starts where its field ends: 50 + 32 = 82. The wider fields below start at 8 and
  // are 74 wide, so they also end at 82, and the spinners form one column up to 97.
  UpDownScale = MakeSpinner(Panel2, *EditScale, QRect(82, 64, 15, 24), 1, 100, 4, 1);
  LabelPosition = MakeLabel(Panel2, QStringLiteral("Position"), 8, 103);
  EditPosition = MakeField(Panel2, QStringLiteral("1"), QRect(8, 125, 74, 24));
  // The increment of 100 holds only until Step changes; EditStepChange and UpDownStepChanging then
  // replace it with the value of Step.
  UpDownPosition = MakeSpinner(Panel2, *EditPosition, QRect(82, 125, 15, 24), 1, 32000, 1, 100);
  LabelStep = MakeLabel(Panel2, QStringLiteral("Step"), 8, 155);
  EditStep = MakeField(Panel2, QStringLiteral("1"), QRect(8, 176, 74, 24));
  UpDownStep = MakeSpinner(Panel2, *EditStep, QRect(82, 176, 15, 24), 1, 10000, 1, 1);
  LabelLength = MakeLabel(Panel2, QStringLiteral("Length"), 8, 207);
  EditLength = MakeField(Panel2, QStringLiteral("0"), QRect(8, 229, 74, 24));
  UpDownLength = MakeSpinner(Panel2, *EditLength, QRect(82, 229, 15, 24), 0, 10000, 0, 1);
  Label4 = MakeLabel(Panel2, QStringLiteral("Magnitude"), 8, 272);
  // Both radio buttons are children of Panel2, and Qt lets only one checkable sibling of this kind
  // stay checked. A further pair in this panel would join the same group unless it had one of its
  // own.
  RadioButtonEqual = new TRadioButton(Panel2, QStringLiteral("Equal"));
  RadioButtonEqual->move(8, 295);
  RadioButtonEqual->adjustSize();
  RadioButtonNatural = new TRadioButton(Panel2, QStringLiteral("Natural"));
  RadioButtonNatural->move(8, 320);
  RadioButtonNatural->adjustSize();
  // Checked before ConnectEvents has set OnChange, so the choice is made without a redraw.
  RadioButtonNatural->setChecked(true);
  Label5 = MakeLabel(Panel2, QStringLiteral("Zoom"), 8, 376);
  // Hidden together with the EditZoom pair, which CreateControls places at the same height of 376.
  Label5->hide();
  ToolBarView = new TToolBar(Panel2);
  ToolBarView->setGeometry(0, 345, 105, 26);
  ToolBarView->AddButton(ViewZoomIn1, 5);
  ToolBarView->AddButton(ViewZoomOut1, 28);
  ToolBarView->AddButton(ViewActualSize1, 51);
  ToolBarView->AddButton(ViewWholeWalk1, 74);
  LabelSeqMono = MakeWalkLabel(Panel2, QStringLiteral("seqMono"), 8, 424);
  // Stays hidden; its place at 424 lies below the 376 pixels of the scroll column.
  LabelSeqMono->hide();
}

// MemoSource and SourceView both fill the page, so only one may be visible at a time. The editor
// starts visible and the read-only view hidden; the form hands both to TSourceTextState.
void TSDIAppControls::CreateSourcePage() {
  TabSheetSource = new TTabSheet(PageControl);
  MemoSource = new QPlainTextEdit(TabSheetSource);
  MemoSource->setFont(CourierFont());
  MemoSource->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // With the bar always there, the width for text does not change as the text grows, so the lines
  // are not wrapped anew when it would have appeared.
  MemoSource->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoSource->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  TabSheetSource->Align(MemoSource, alClient);
  SourceView = new TSourceView(TabSheetSource);
  SourceView->setObjectName(QStringLiteral("SourceView"));
  SourceView->setFont(CourierFont());
  // The L in %L1 groups the digits by the locale: 10000 is written 10,000 in an English one.
  SourceView->setToolTip(QStringLiteral("A text of more than %L1 lines is shown read-only")
                             .arg(static_cast<qulonglong>(SourceViewLines)));
  SourceView->hide();
  TabSheetSource->Align(SourceView, alClient);
  PageControl->AddPage(TabSheetSource, QStringLiteral("Source"));
}

// Lays out the chart page with a legend strip along the bottom: Panel3 holds the numbers, check
// boxes and swatches of the three frames, and Panel4 their walked letters.
void TSDIAppControls::CreateRalvanePage() {
  TabSheetRalvane = new TTabSheet(PageControl);

  Panel1 = new TPanel(TabSheetRalvane);
  Panel3 = new TPanel(Panel1);
  Label1 = MakeLabel(Panel3, QStringLiteral("1"), 3, 2);
  Label2 = MakeLabel(Panel3, QStringLiteral("2"), 3, 24);
  Label3 = MakeLabel(Panel3, QStringLiteral("3"), 3, 46);
  // Each box is 18 wide, so the second one runs from 17 to 35 and stays clear of its swatch at 39.
  const std::array<QPoint, 3> CheckPlaces{QPoint(18, 3), QPoint(17, 24), QPoint(17, 45)};
  std::array<TCheckBox*, 3> Checks{};
  for (std::size_t I = 0; I < Checks.size(); ++I) {
    Checks[I] = new TCheckBox(Panel3);
    Checks[I]->setGeometry(QRect(CheckPlaces[I], QSize(18, 17)));
    Checks[I]->setChecked(true);
  }
  CheckBox1 = Checks[0];
  CheckBox2 = Checks[1];
  CheckBox3 = Checks[2];
  PaintBox1 = MakePaintBox(Panel3, QRect(39, 3, 40, 16));
  PaintBox2 = MakePaintBox(Panel3, QRect(39, 24, 40, 16));
  PaintBox3 = MakePaintBox(Panel3, QRect(39, 46, 40, 16));
  Panel4 = new TPanel(Panel1);
  // Each letters label stands one pixel below the number label of its row: 3, 25 and 47 against 2,
  // 24 and 46.
  LabelSeq1 = MakeWalkLabel(Panel4, QStringLiteral("seq1"), 4, 3);
  LabelSeq2 = MakeWalkLabel(Panel4, QStringLiteral("seq2"), 4, 25);
  LabelSeq3 = MakeWalkLabel(Panel4, QStringLiteral("seq2"), 4, 47);
  // The swatches end at 39 + 40 = 79, which leaves 9 pixels before the letters begin. Panel4 takes
  // the rest of the strip.
  Panel1->Align(Panel3, alLeft, 88);
  Panel1->Align(Panel4, alClient);
  // A walk label reaches to the panel's right edge, as a label sized to its letters would
  // show them cut there.
  Panel4->OnResize = [this] {
    for (QLabel* Label : {LabelSeq1, LabelSeq2, LabelSeq3}) {
      // The labels start at 4, so a panel 200 wide gives them 196. A panel narrower than 4 would
      // give a negative width, which is raised to 0.
      Label->resize(std::max(0, Panel4->width() - Label->x()), Label->height());
    }
  };

  PanelImage = new TChartView(TabSheetRalvane);
  // The chart view makes its own box, bars and button. These members are second names for them, so
  // they are valid only as long as the view is.
  PaintBox = PanelImage->PaintBox;
  ScrollBarV = PanelImage->ScrollBarV;
  Panel5 = PanelImage->BarPanel;
  ScrollBarH = PanelImage->ScrollBarH;
  Panel6 = PanelImage->ButtonPanel;
  Button00 = PanelImage->Button00;

  // The strip takes its 74 pixels at the bottom first, and the chart view gets what remains.
  TabSheetRalvane->Align(Panel1, alBottom, 74);
  TabSheetRalvane->Align(PanelImage, alClient);
  PageControl->AddPage(TabSheetRalvane, QStringLiteral("Ralvane"));
}

// Built like the Ralvane page but without the legend strip, so the chart view fills the whole
// page. The members ending in M, with Panel7 and Panel8, name this second view's parts.
void TSDIAppControls::CreateSelvanePage() {
  TabSheetSelvane = new TTabSheet(PageControl);
  PanelImageM = new TChartView(TabSheetSelvane);
  PaintBoxM = PanelImageM->PaintBox;
  ScrollBarVM = PanelImageM->ScrollBarV;
  Panel7 = PanelImageM->BarPanel;
  ScrollBarHM = PanelImageM->ScrollBarH;
  Panel8 = PanelImageM->ButtonPanel;
  Button00M = PanelImageM->Button00;
  TabSheetSelvane->Align(PanelImageM, alClient);
  PageControl->AddPage(TabSheetSelvane, QStringLiteral("Selvane"));
}

void TSDIAppControls::CreateSkewPage() {
  TabSheetSkew = new TTabSheet(PageControl);
  SkewPage = new TSkewPage(TabSheetSkew);
  TabSheetSkew->Align(SkewPage, alClient);
  PageControl->AddPage(TabSheetSkew, QStringLiteral("Skew"));
}

// An empty text hides the section and so gives its room to the others. Callers clear a section by
// passing an empty string.
void ShowInSection(QLabel& ASection, const QString& AText) {
  ASection.setText(AText);
  ASection.setVisible(!AText.isEmpty());
}

// Has to run while the controls still exist, which the form ensures by calling it from its
// destructor. Controls are found by type and not by member, so those nested inside chart views or
// kept in no member are reached too. A control type that gains a callback needs its own loop here.
void TSDIAppControls::SilenceControls(QObject& AWindow) {
  // Deleting the pages and controls makes Qt emit signals of its own (a tab control changes
  // its current page as pages go); none of them may run a handler of the half-gone window.
  for (TPanel* Panel : ChildrenOfType<TPanel>(AWindow)) {
    Panel->OnResize = nullptr;
  }
  for (TTabSheet* Page : ChildrenOfType<TTabSheet>(AWindow)) {
    Page->OnShow = nullptr;
  }
  // There is one page control, so the member is used directly and must not be null here.
  PageControl->OnChange = nullptr;
  for (TTextField* Field : ChildrenOfType<TTextField>(AWindow)) {
    Field->OnChange = nullptr;
    Field->OnArrowKey = nullptr;
  }
  for (TPairedSpinner* Spinner : ChildrenOfType<TPairedSpinner>(AWindow)) {
    Spinner->OnChanging = nullptr;
  }
  for (TScrollBarControl* Bar : ChildrenOfType<TScrollBarControl>(AWindow)) {
    Bar->OnChange = nullptr;
  }
  for (TButton* Button : ChildrenOfType<TButton>(AWindow)) {
    Button->OnClick = nullptr;
  }
  for (TCheckBox* Check : ChildrenOfType<TCheckBox>(AWindow)) {
    Check->OnClick = nullptr;
  }
  for (TRadioButton* Radio : ChildrenOfType<TRadioButton>(AWindow)) {
    Radio->OnChange = nullptr;
  }
  for (TCommand* Command : ChildrenOfType<TCommand>(AWindow)) {
    Command->OnExecute = nullptr;
  }
}

void LegendALine(TPaintBox& ALegPicture, int APenWidth, const TvColor& AColour) {
  {
    // The surface lives in a block of its own so that it is destroyed, and its painting ended,
    // before ShowCanvas puts the canvas on the screen.
    TQImageSurface Surface(ALegPicture.Canvas());
    Surface.SetPenColor(AColour);
    Surface.SetPenWidth(APenWidth);
    // The swatches are 40 by 16, so the line crosses the full width close to the middle of the
    // height.
    Surface.Line(0, 7, 40, 7);
  }
  ALegPicture.ShowCanvas();
}
