#include "app/SDIApp.h"

#include "app/About.h"
#include "app/Button.h"
#include "app/CheckBox.h"
#include "app/Command.h"
#include "app/EventBoundary.h"
#include "app/PageControl.h"
#include "app/PaintBox.h"
#include "app/PairedSpinner.h"
#include "app/Panel.h"
#include "app/RadioButton.h"
#include "app/ScreenPlacement.h"
#include "app/ScrollBarControl.h"
#include "app/TextField.h"
#include "app/ToolBar.h"
#include "app/WalkLabel.h"
#include "app/surface/QImageSurface.h"
#include "charts/ChartAssembly.h"
#include "intake/Nucleotides.h"
#include "intake/SourceText.h"
#include "vector/VectorialDocument.h"
#include "vector/VectorialPage.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace {

constexpr int ClientWidth = 584;
constexpr int ClientHeight = 527;
constexpr int StatusBarHeight = 23;
constexpr QPoint WindowPlace(1021, 144);

// Every descendant of Parent of class T. The control classes declare no meta-object of their
// own, so Qt's findChildren would also match their Qt base classes.
template <typename T> std::vector<T*> ChildrenOfType(const QObject& Parent) {
  std::vector<T*> Result;
  for (QObject* Child : Parent.findChildren<QObject*>()) {
    if (auto* Typed = dynamic_cast<T*>(Child)) {
      Result.push_back(Typed);
    }
  }
  return Result;
}

QFont SystemFont() {
  QFont Font(QStringLiteral("System"));
  Font.setStyleHint(QFont::System);
  Font.setPixelSize(13);
  return Font;
}

// "Courier" where the platform has it, otherwise its fixed-pitch stand-in.
QFont CourierFont() {
  QFont Font(QStringLiteral("Courier"));
  Font.setStyleHint(QFont::TypeWriter);
  Font.setFixedPitch(true);
  Font.setPixelSize(13);
  return Font;
}

QLabel* MakeLabel(QWidget* Parent, const QString& Caption, int Left, int Top) {
  auto* Label = new QLabel(Caption, Parent);
  Label->move(Left, Top);
  Label->adjustSize();
  return Label;
}

TTextField* MakeField(QWidget* Parent, const QString& Text, const QRect& Place) {
  auto* Field = new TTextField(Parent, Text);
  Field->setGeometry(Place);
  return Field;
}

TPairedSpinner* MakeSpinner(QWidget* Parent, TTextField& Field, const QRect& Place, int Min,
                            int Max, int Position, int Increment) {
  auto* Spinner = new TPairedSpinner(Parent, Field, Min, Max, Position, Increment);
  Spinner->setGeometry(Place);
  return Spinner;
}

// A panel that paints no background of its own.
TPanel* MakeImagePanel(QWidget* Parent) {
  auto* Panel = new TPanel(Parent);
  Panel->setAutoFillBackground(false);
  return Panel;
}

TPaintBox* MakePaintBox(QWidget* Parent, const QRect& Place) {
  auto* Box = new TPaintBox(Parent);
  Box->setGeometry(Place);
  return Box;
}

QLabel* MakeWalkLabel(QWidget* Parent, const QString& Caption, int Left, int Top) {
  auto* Label = new TWalkLabel(Caption, Parent);
  Label->move(Left, Top);
  Label->adjustSize();
  return Label;
}

// Sets a flag for the life of the scope and restores it after, also when nested.
class TFlagScope {
public:
  explicit TFlagScope(bool& Flag) : FFlag(Flag), FSaved(std::exchange(Flag, true)) {}
  ~TFlagScope() { FFlag = FSaved; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

private:
  bool& FFlag;
  bool FSaved;
};

// Bounds are 64-bit; scroll bars and surface offsets hold 32 bits and saturate.
int Saturated(std::int64_t Value) {
  return static_cast<int>(std::clamp<std::int64_t>(Value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

TPicRect Union(const TPicRect& A, const TPicRect& B) {
  return TPicRect{std::min(A.XMin, B.XMin), std::max(A.XMax, B.XMax), std::min(A.YMin, B.YMin),
                  std::max(A.YMax, B.YMax)};
}

// Widens the bars' ranges to cover Bounds, with a margin of 10 where a range grows. Ranges
// only grow, so no position moves and no change handler runs.
void WidenScrollRanges(TScrollBarControl& BarH, TScrollBarControl& BarV, const TPicRect& Bounds) {
  if (BarH.Max() < Bounds.XMax) {
    BarH.SetMax(Saturated(Bounds.XMax + 10));
  }
  if (BarH.Min() > Bounds.XMin) {
    BarH.SetMin(Saturated(Bounds.XMin - 10));
  }
  if (BarV.Max() < Bounds.YMax) {
    BarV.SetMax(Saturated(Bounds.YMax + 10));
  }
  if (BarV.Min() > Bounds.YMin) {
    BarV.SetMin(Saturated(Bounds.YMin - 10));
  }
}

// The legend swatch of a frame: a black line of the frame's pen width straight across the
// legend box, 7 pixels from its top. Nothing erases it.
void LegendALine(TPaintBox& LegPicture, int PenWidth) {
  {
    TQImageSurface Surface(LegPicture.Canvas());
    Surface.SetPenWidth(PenWidth);
    Surface.Line(0, 7, 40, 7);
  }
  LegPicture.ShowCanvas();
}

// Paints the current page of Chart onto Box's image: page point (x, y) lands on pixel
// (DestX + MulX * x, DestY + MulY * y).
void PaintChart(TPaintBox& Box, const TvVectorialDocument& Chart, std::int64_t DestX,
                std::int64_t DestY, double MulX, double MulY) {
  if (Box.Canvas().isNull()) {
    return; // a box of no size shows nothing
  }
  {
    TQImageSurface Surface(Box.Canvas());
    DrawVectorialToCanvas(Chart.GetCurrentPageAsVectorial(), Surface, Saturated(DestX),
                          Saturated(DestY), MulX, MulY);
  }
  Box.ShowCanvas();
}

} // namespace

TSDIAppForm::TSDIAppForm(TWindowServices Services, QWidget* Parent)
    : QMainWindow(Parent), FServices(std::move(Services)) {
  setWindowTitle(QStringLiteral("Ralvane"));
  setFont(SystemFont());
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);

  CreateCommands();
  CreateMenu();

  auto* Client = new TPanel(this);
  setCentralWidget(Client);
  StatusBar = statusBar();
  StatusBar->setFixedHeight(StatusBarHeight);

  CreateSettingsColumn(Client);
  PageControl = new TPageControl(Client);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  Client->Align(Panel2, alLeft, 105);
  Client->Align(PageControl, alClient);
  CreateSourcePage();
  CreateRalvanePage();
  CreateSelvanePage();
  PageControl->SetActivePage(TabSheetRalvane);

  EditZoom = MakeField(Client, QStringLiteral("1"), QRect(56, 376, 32, 24));
  UpDownZoom = MakeSpinner(Client, *EditZoom, QRect(88, 376, 15, 24), 1, 10, 1, 1);
  EditZoom->hide();
  UpDownZoom->hide();

  ConnectEvents();

  // The client area (everything below the menu bar) is 584 x 527; the window's top-left is
  // placed at (1021, 144), moved only as far as needed to lie on the visible screen.
  resize(ClientWidth, MainMenu1->sizeHint().height() + ClientHeight);
  const QScreen* Screen = QGuiApplication::primaryScreen();
  move(Screen ? PlaceOnScreen(QRect(WindowPlace, size()), Screen->availableGeometry())
              : WindowPlace);

  FormCreate(this);
}

TSDIAppForm::~TSDIAppForm() {
  // The children die after this class's part of the window: focus and clipboard signals they
  // or the application send on the way must no longer reach our handlers.
  for (const QMetaObject::Connection& Watch : FWatches) {
    disconnect(Watch);
  }
  // Deleting the pages and controls makes Qt emit signals of its own (a tab control changes
  // its current page as pages go); none of them may run a handler of the half-gone window.
  for (TPanel* Panel : ChildrenOfType<TPanel>(*this)) {
    Panel->OnResize = nullptr;
  }
  for (TTabSheet* Page : ChildrenOfType<TTabSheet>(*this)) {
    Page->OnShow = nullptr;
  }
  PageControl->OnChange = nullptr;
  for (TTextField* Field : ChildrenOfType<TTextField>(*this)) {
    Field->OnChange = nullptr;
    Field->OnArrowKey = nullptr;
  }
  for (TPairedSpinner* Spinner : ChildrenOfType<TPairedSpinner>(*this)) {
    Spinner->OnChanging = nullptr;
  }
  for (TScrollBarControl* Bar : ChildrenOfType<TScrollBarControl>(*this)) {
    Bar->OnChange = nullptr;
  }
  for (TButton* Button : ChildrenOfType<TButton>(*this)) {
    Button->OnClick = nullptr;
  }
  for (TCheckBox* Check : ChildrenOfType<TCheckBox>(*this)) {
    Check->OnClick = nullptr;
  }
  for (TRadioButton* Radio : ChildrenOfType<TRadioButton>(*this)) {
    Radio->OnChange = nullptr;
  }
  for (TCommand* Command : ChildrenOfType<TCommand>(*this)) {
    Command->OnExecute = nullptr;
  }
}

void TSDIAppForm::CreateCommands() {
  const auto Make = [this](const char* Caption, const QKeySequence& Shortcut, int Image,
                           const char* Hint, const char* Category) {
    auto* Command = new TCommand(this, QString::fromUtf8(Caption), Shortcut, ImageList1, Image,
                                 QString::fromUtf8(Hint), QString::fromUtf8(Category));
    addAction(Command); // shortcuts work wherever the focus is in the window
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
  FileExit1 = Make("E&xit", QKeySequence(), -1, "Exit|Exit application", "File");
  EditCut1 = Make("Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X), TImageList::iiCut,
                  "Cut|Cuts the selection and puts it on the Clipboard", "Edit");
  EditCopy1 = Make("&Copy", QKeySequence(Qt::CTRL | Qt::Key_C), TImageList::iiCopy,
                   "Copy|Copies the selection and puts it on the Clipboard", "Edit");
  EditPaste1 = Make("&Paste", QKeySequence(Qt::CTRL | Qt::Key_V), TImageList::iiPaste,
                    "Paste|Inserts Clipboard contents", "Edit");
  HelpAbout1 = Make("&About...", QKeySequence(), -1,
                    "About|Displays program information, version number, and copyright", "Help");
  EditCut1->setEnabled(false);
  EditCopy1->setEnabled(false);
}

void TSDIAppForm::CreateMenu() {
  // Menu entries show their command's caption, shortcut, picture and long hint; a click
  // executes the command once. FileSaveItem and FileSaveAsItem name the same handler as
  // their commands, so that handler runs once per click.
  MainMenu1 = menuBar();
  const auto Menu = [this](const char* Caption, const char* Hint) {
    QMenu* Result = MainMenu1->addMenu(QString::fromUtf8(Caption));
    Result->menuAction()->setStatusTip(QString::fromUtf8(Hint));
    Result->setToolTipsVisible(false);
    return Result;
  };
  File1 = Menu("&File", "File related commands");
  File1->addAction(FileNew1);
  File1->addAction(FileOpen1);
  File1->addAction(FileSave1);
  File1->addAction(FileSaveAs1);
  File1->addSeparator();
  File1->addAction(FileExit1);
  Edit1 = Menu("&Edit", "Edit commands");
  Edit1->addAction(EditCut1);
  Edit1->addAction(EditCopy1);
  Edit1->addAction(EditPaste1);
  Help1 = Menu("&Help", "Help topics");
  Help1->addAction(HelpAbout1);
}

void TSDIAppForm::CreateSettingsColumn(QWidget* Client) {
  Panel2 = new TPanel(Client);
  Panel2->setObjectName(QStringLiteral("Panel2"));

  ToolBar1 = new TToolBar(Panel2);
  ToolButton9 = ToolBar1->AddButton(FileNew1, 5);
  ToolButton1 = ToolBar1->AddButton(FileOpen1, 28);
  ToolButton2 = ToolBar1->AddButton(FileSave1, 51);
  Run = new TButton(Panel2, QStringLiteral("Run"));
  Panel2->Align(ToolBar1, alTop, 30);
  Panel2->Align(Run, alTop, 25);

  LabelScale = MakeLabel(Panel2, QStringLiteral("Scale"), 8, 70);
  EditScale = MakeField(Panel2, QStringLiteral("4"), QRect(50, 64, 32, 24));
  UpDownScale = MakeSpinner(Panel2, *EditScale, QRect(82, 64, 15, 24), 1, 100, 4, 1);
  LabelPosition = MakeLabel(Panel2, QStringLiteral("Position"), 8, 103);
  EditPosition = MakeField(Panel2, QStringLiteral("1"), QRect(8, 125, 74, 24));
  UpDownPosition = MakeSpinner(Panel2, *EditPosition, QRect(82, 125, 15, 24), 1, 32000, 1, 100);
  LabelStep = MakeLabel(Panel2, QStringLiteral("Step"), 8, 155);
  EditStep = MakeField(Panel2, QStringLiteral("1"), QRect(8, 176, 74, 24));
  UpDownStep = MakeSpinner(Panel2, *EditStep, QRect(82, 176, 15, 24), 1, 10000, 1, 1);
  LabelLength = MakeLabel(Panel2, QStringLiteral("Length"), 8, 207);
  EditLength = MakeField(Panel2, QStringLiteral("0"), QRect(8, 229, 74, 24));
  UpDownLength = MakeSpinner(Panel2, *EditLength, QRect(82, 229, 15, 24), 0, 10000, 0, 1);
  Label4 = MakeLabel(Panel2, QStringLiteral("Magnitude"), 8, 272);
  RadioButtonEqual = new TRadioButton(Panel2, QStringLiteral("Equal"));
  RadioButtonEqual->move(8, 295);
  RadioButtonEqual->adjustSize();
  RadioButtonNatural = new TRadioButton(Panel2, QStringLiteral("Natural"));
  RadioButtonNatural->move(8, 320);
  RadioButtonNatural->adjustSize();
  RadioButtonNatural->setChecked(true);
  Label5 = MakeLabel(Panel2, QStringLiteral("Zoom"), 8, 376);
  Label5->hide();
  LabelSeqMono = MakeWalkLabel(Panel2, QStringLiteral("seqMono"), 8, 424);
  LabelSeqMono->hide();
}

void TSDIAppForm::CreateSourcePage() {
  TabSheetSource = new TTabSheet(PageControl);
  MemoSource = new QPlainTextEdit(TabSheetSource);
  MemoSource->setFont(CourierFont());
  MemoSource->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  MemoSource->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoSource->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  TabSheetSource->Align(MemoSource, alClient);
  FWatches.push_back(connect(MemoSource->document(), &QTextDocument::contentsChanged, this,
                             [this] { ++FSourceEdits; }));
  PageControl->AddPage(TabSheetSource, QStringLiteral("Source"));
}

void TSDIAppForm::CreateRalvanePage() {
  TabSheetRalvane = new TTabSheet(PageControl);

  Panel1 = new TPanel(TabSheetRalvane);
  Panel3 = new TPanel(Panel1);
  Label1 = MakeLabel(Panel3, QStringLiteral("1"), 3, 2);
  Label2 = MakeLabel(Panel3, QStringLiteral("2"), 3, 24);
  Label3 = MakeLabel(Panel3, QStringLiteral("3"), 3, 46);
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
  LabelSeq1 = MakeWalkLabel(Panel4, QStringLiteral("seq1"), 4, 3);
  LabelSeq2 = MakeWalkLabel(Panel4, QStringLiteral("seq2"), 4, 25);
  LabelSeq3 = MakeWalkLabel(Panel4, QStringLiteral("seq2"), 4, 47);
  Panel1->Align(Panel3, alLeft, 88);
  Panel1->Align(Panel4, alClient);
  // A walk label reaches to the panel's right edge, as a label sized to its letters would
  // show them cut there.
  Panel4->OnResize = [this] {
    for (QLabel* Label : {LabelSeq1, LabelSeq2, LabelSeq3}) {
      Label->resize(std::max(0, Panel4->width() - Label->x()), Label->height());
    }
  };

  PanelImage = MakeImagePanel(TabSheetRalvane);
  PaintBox = new TPaintBox(PanelImage);
  ScrollBarV = new TScrollBarControl(Qt::Vertical, PanelImage);
  Panel5 = new TPanel(PanelImage);
  ScrollBarH = new TScrollBarControl(Qt::Horizontal, Panel5);
  Panel6 = new TPanel(Panel5);
  Button00 = new TButton(Panel6, QStringLiteral("+"));
  Button00->setGeometry(0, 0, 16, 16);
  Button00->setToolTip(QStringLiteral("To the Begining"));
  Button00->setStatusTip(QStringLiteral("To the Begining"));
  Panel5->Align(Panel6, alRight, 17);
  Panel5->Align(ScrollBarH, alClient);
  PanelImage->Align(Panel5, alBottom, 16);
  PanelImage->Align(ScrollBarV, alRight, 16);
  PanelImage->Align(PaintBox, alClient);

  TabSheetRalvane->Align(Panel1, alBottom, 74);
  TabSheetRalvane->Align(PanelImage, alClient);
  PageControl->AddPage(TabSheetRalvane, QStringLiteral("Ralvane"));
}

void TSDIAppForm::CreateSelvanePage() {
  TabSheetSelvane = new TTabSheet(PageControl);
  PanelImageM = MakeImagePanel(TabSheetSelvane);
  PaintBoxM = new TPaintBox(PanelImageM);
  ScrollBarVM = new TScrollBarControl(Qt::Vertical, PanelImageM);
  Panel7 = new TPanel(PanelImageM);
  ScrollBarHM = new TScrollBarControl(Qt::Horizontal, Panel7);
  Panel8 = new TPanel(Panel7);
  Button00M = new TButton(Panel8, QStringLiteral("+"));
  Button00M->setGeometry(0, 0, 16, 16);
  Button00M->setToolTip(QStringLiteral("To the Begining"));
  Button00M->setStatusTip(QStringLiteral("To the Begining"));
  Panel7->Align(Panel8, alRight, 17);
  Panel7->Align(ScrollBarHM, alClient);
  PanelImageM->Align(Panel7, alBottom, 16);
  PanelImageM->Align(ScrollBarVM, alRight, 16);
  PanelImageM->Align(PaintBoxM, alClient);
  TabSheetSelvane->Align(PanelImageM, alClient);
  PageControl->AddPage(TabSheetSelvane, QStringLiteral("Selvane"));
}

void TSDIAppForm::ConnectEvents() {
  const auto Full = [this](QObject* Sender) {
    return [this, Sender] { StandartDrawRalvane(Sender); };
  };
  PageControl->OnChange = Full(PageControl);
  TabSheetRalvane->OnShow = [this] { TabSheetRalvaneShow(TabSheetRalvane); };
  Run->OnClick = Full(Run);
  for (TCheckBox* Check : {CheckBox1, CheckBox2, CheckBox3}) {
    Check->OnClick = Full(Check);
  }
  PanelImage->OnResize = Full(PanelImage);
  PanelImageM->OnResize = Full(PanelImageM);
  for (TScrollBarControl* Bar : {ScrollBarH, ScrollBarV, ScrollBarHM, ScrollBarVM}) {
    Bar->OnChange = Full(Bar);
  }
  EditPosition->OnChange = Full(EditPosition);
  EditLength->OnChange = Full(EditLength);
  RadioButtonNatural->OnChange = Full(RadioButtonNatural);
  Button00->OnClick = [this] { Button00Click(Button00); };
  Button00M->OnClick = [this] { Button00Click(Button00M); };
  EditScale->OnChange = [this] { EditScaleChange(EditScale); };
  EditZoom->OnChange = [this] { EditScaleChange(EditZoom); };
  EditStep->OnChange = [this] { EditStepChange(EditStep); };
  for (TPairedSpinner* Spinner : {UpDownScale, UpDownPosition, UpDownLength, UpDownZoom}) {
    Spinner->OnChanging = [this, Spinner](bool& AllowChange) {
      UpDownScaleChanging(Spinner, AllowChange);
    };
  }
  UpDownStep->OnChanging = [this](bool& AllowChange) {
    UpDownStepChanging(UpDownStep, AllowChange);
  };

  FileNew1->OnExecute = [this] { FileNew1Execute(FileNew1); };
  FileOpen1->OnExecute = [this] { FileOpen1Execute(FileOpen1); };
  FileSave1->OnExecute = [this] { FileSave1Execute(FileSave1); };
  FileSaveAs1->OnExecute = [this] { FileSave1Execute(FileSaveAs1); };
  FileExit1->OnExecute = [this] { FileExit1Execute(FileExit1); };
  HelpAbout1->OnExecute = [this] { HelpAbout1Execute(HelpAbout1); };

  // The standard edit commands act on the text control the user was last in (see
  // FollowFocus). The fields report their change after the edit, as a plain call.
  EditCut1->OnExecute = [this] {
    if (auto* Field = dynamic_cast<TTextField*>(FEditTarget)) {
      Field->Cut();
    } else if (auto* Memo = qobject_cast<QPlainTextEdit*>(FEditTarget)) {
      Memo->cut();
    }
  };
  EditCopy1->OnExecute = [this] {
    if (auto* Line = qobject_cast<QLineEdit*>(FEditTarget)) {
      Line->copy();
    } else if (auto* Memo = qobject_cast<QPlainTextEdit*>(FEditTarget)) {
      Memo->copy();
    }
  };
  EditPaste1->OnExecute = [this] {
    if (auto* Field = dynamic_cast<TTextField*>(FEditTarget)) {
      Field->Paste();
    } else if (auto* Memo = qobject_cast<QPlainTextEdit*>(FEditTarget)) {
      Memo->paste();
    }
  };
  const auto Update = [this] { TEventBoundary::Run([this] { UpdateEditCommands(); }); };
  FWatches.push_back(
      connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* Now) {
        TEventBoundary::Run([this, Now] {
          FollowFocus(Now);
          UpdateEditCommands();
        });
      }));
  if (QClipboard* Clipboard = QGuiApplication::clipboard()) {
    FWatches.push_back(connect(Clipboard, &QClipboard::dataChanged, this, Update));
  }
  FWatches.push_back(connect(MemoSource, &QPlainTextEdit::selectionChanged, this, Update));
  for (TTextField* Field : {EditScale, EditPosition, EditStep, EditLength}) {
    FWatches.push_back(connect(Field, &QLineEdit::selectionChanged, this, Update));
  }
  FollowFocus(QApplication::focusWidget());
  UpdateEditCommands();
}

void TSDIAppForm::FollowFocus(QWidget* Now) {
  // Opening a menu from the keyboard takes the focus to the menu bar; the commands chosen
  // there are meant for the control the user was in.
  if (qobject_cast<QMenuBar*>(Now) || qobject_cast<QMenu*>(Now)) {
    return;
  }
  FEditTarget = nullptr;
  for (QWidget* Control :
       std::initializer_list<QWidget*>{MemoSource, EditScale, EditPosition, EditStep, EditLength}) {
    if (Now == Control) {
      FEditTarget = Control;
    }
  }
}

void TSDIAppForm::UpdateEditCommands() {
  bool HasSelection = false;
  if (auto* Line = qobject_cast<QLineEdit*>(FEditTarget)) {
    HasSelection = Line->hasSelectedText();
  } else if (auto* Memo = qobject_cast<QPlainTextEdit*>(FEditTarget)) {
    HasSelection = Memo->textCursor().hasSelection();
  }
  EditCut1->setEnabled(HasSelection);
  EditCopy1->setEnabled(HasSelection);
  const QClipboard* Clipboard = QGuiApplication::clipboard();
  const QMimeData* Data = Clipboard ? Clipboard->mimeData() : nullptr;
  EditPaste1->setEnabled(Data && Data->hasText());
}

void TSDIAppForm::showEvent(QShowEvent* Event) {
  QMainWindow::showEvent(Event);
  // The current page is shown with the window the first time.
  if (!FShown) {
    FShown = true;
    if (TTabSheet* Page = PageControl->ActivePage(); Page && Page->OnShow) {
      TEventBoundary::Run(Page->OnShow);
    }
  }
}

QString TSDIAppForm::QtFilter(const QString& Filter) {
  const QStringList Parts = Filter.split(u'|');
  QStringList Entries;
  for (qsizetype I = 0; I + 1 < Parts.size(); I += 2) {
    QString Patterns = Parts[I + 1];
    Patterns.replace(u';', u' ');
    Patterns = Patterns.simplified();
    // "*.*" means every file, but to Qt on Linux it means names with a dot.
    if (Patterns == QStringLiteral("*.*")) {
      Patterns = QStringLiteral("*");
    }
    const QString Description = Parts[I];
    // Qt takes the patterns from the last parenthesised group of each entry.
    const QString Suffix = u'(' + Patterns + u')';
    Entries << (Description.endsWith(Suffix) ? Description : Description + u' ' + Suffix);
  }
  return Entries.join(QStringLiteral(";;"));
}

// --- Handlers

void TSDIAppForm::FormCreate(QObject*) {
  CheckBox1->SetChecked(true);
  CheckBox2->SetChecked(true);
  CheckBox3->SetChecked(true);
  PicRect = TPicRect{};
}

void TSDIAppForm::FileExit1Execute(QObject*) {
  close();
}

void TSDIAppForm::FileNew1Execute(QObject*) {
  const std::string Program =
      QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
  if (const int Error = FServices.Launcher->StartDetached(Program); Error != 0) {
    throw TLaunchError(Program, Error);
  }
}

void TSDIAppForm::FileOpen1Execute(QObject*) {
  const std::optional<QString> Chosen =
      FServices.Dialogs->OpenFileName(QtFilter(QString::fromUtf8(OpenDialogFilter)));
  if (!Chosen) {
    return;
  }
  std::string Bytes = ReadSourceFile(QFile::encodeName(*Chosen).toStdString());

  // The bytes become the memo's text in one step; the extraction keeps the bytes themselves,
  // so every ASCII byte reaches the working lines unchanged whatever the decoding shows.
  // The working lines go stale with the text they view: should taking the bytes into the memo
  // fail, the next redraw extracts again rather than reuse the strings of the old text.
  Memo1.clear();
  FLinesStale = true;
  FSourceText = std::move(Bytes);
  MemoSource->setPlainText(
      QString::fromUtf8(FSourceText.data(), static_cast<qsizetype>(FSourceText.size())));
  FExtractedEdits = FSourceEdits;
  File2Seq();
  Seq2Trio();
  Seq2Mono();

  // Settings are read in this order; each read may rewrite its field and nest a handler.
  const int XShift = ScrollBarH->Position();
  const int YShift = ScrollBarV->Position();
  const int XScale = UpDownScale->Position();
  const int YScale = UpDownScale->Position();
  {
    const TFlagScope Follows(FSelvaneFollows);
    DrawRalvane(XShift, YShift, XScale, YScale);
  }
  const int XShiftM = ScrollBarHM->Position();
  const int YShiftM = ScrollBarVM->Position();
  const int XScaleM = UpDownScale->Position();
  const int YScaleM = UpDownScale->Position();
  DrawSelvane(XShiftM, YShiftM, XScaleM, YScaleM);
}

void TSDIAppForm::FileSave1Execute(QObject*) {
  // The chart is built (with every effect of a build) before the dialog opens, from the
  // strings of the latest extraction.
  const int Scale = UpDownScale->Position();
  DrawMetaRalvane(Scale, Scale);

  // The dialog runs an event loop, in which a redraw may build the chart again: the command
  // holds on to the document it built until it is written, then hands it back unless a newer
  // build took its place.
  struct TBorrowed {
    TChartBuild& Home;
    TChartBuild Build;
    ~TBorrowed() {
      if (!Home.Document) {
        Home = std::move(Build);
      }
    }
  } Borrowed{FRalvaneBuild, std::move(FRalvaneBuild)};
  FRalvaneBuild.Document.reset();

  // The platform dialog asks before it lets an existing file be chosen; the name is used as
  // chosen, no extension added.
  const std::optional<QString> Chosen =
      FServices.Dialogs->SaveFileName(QtFilter(QString::fromUtf8(SaveDialogFilter)));
  if (!Chosen) {
    return;
  }
  Borrowed.Build.Document->WriteToFile(QFile::encodeName(*Chosen).toStdString(), vfSVG);
}

void TSDIAppForm::HelpAbout1Execute(QObject*) {
  if (FAboutBox) {
    const TEventBoundary::TModalScope Modal;
    FAboutBox->exec();
  }
}

void TSDIAppForm::StandartDrawRalvane(QObject*) {
  File2Seq();
  Seq2Trio();
  Seq2Mono();
  const int XShift = ScrollBarH->Position();
  const int YShift = ScrollBarV->Position();
  const int Scale = UpDownScale->Position();
  {
    const TFlagScope Follows(FSelvaneFollows);
    DrawRalvane(XShift, YShift, Scale, Scale);
  }
  const int XShiftM = ScrollBarHM->Position();
  const int YShiftM = ScrollBarVM->Position();
  const int ScaleM = UpDownScale->Position();
  DrawSelvane(XShiftM, YShiftM, ScaleM, ScaleM);
}

void TSDIAppForm::TabSheetRalvaneShow(QObject*) {
  DrawRalvaneAtBars();
}

void TSDIAppForm::EditScaleChange(QObject*) {
  DrawRalvaneAtBars();
}

void TSDIAppForm::DrawRalvaneAtBars() {
  const int XShift = ScrollBarH->Position();
  const int YShift = ScrollBarV->Position();
  const int Scale = UpDownScale->Position();
  DrawRalvane(XShift, YShift, Scale, Scale);
}

void TSDIAppForm::EditStepChange(QObject*) {
  UpDownPosition->SetIncrement(UpDownStep->Position());
}

void TSDIAppForm::UpDownScaleChanging(QObject*, bool&) {
  // Each range change pulls the bar's position into range, which may run a full redraw.
  ScrollBarH->SetMax(PaintBox->width());
  ScrollBarV->SetMax(PaintBox->height());
  ScrollBarH->SetMin(0);
  ScrollBarV->SetMin(0);
  DrawRalvaneAtBars();
}

void TSDIAppForm::UpDownStepChanging(QObject*, bool&) {
  UpDownPosition->SetIncrement(UpDownStep->Position());
}

void TSDIAppForm::Button00Click(QObject* Sender) {
  // Each "+" returns its own page's view to the origin.
  const bool Selvane = Sender == Button00M;
  (Selvane ? ScrollBarHM : ScrollBarH)->SetPosition(0);
  (Selvane ? ScrollBarVM : ScrollBarV)->SetPosition(0);
}

// --- The intake chain

void TSDIAppForm::File2Seq() {
  // Reading 12 MB back out of the memo is too slow for every scroll step: the text is read
  // only after an edit, and the working lines are rebuilt only when the text changed.
  if (FSourceEdits != FExtractedEdits) {
    Memo1.clear();
    const QByteArray Text = MemoSource->toPlainText().toUtf8();
    FSourceText.assign(Text.constData(), static_cast<std::size_t>(Text.size()));
    FExtractedEdits = FSourceEdits;
    FLinesStale = true;
  }
  if (FLinesStale) {
    Memo1 = ::File2Seq(SplitSourceLines(FSourceText));
    FLinesStale = false;
    FTrioStale = true;
    FMonoStale = true;
  }
}

void TSDIAppForm::Seq2Trio() {
  if (FTrioStale) {
    TFrameStrings Frames = ::Seq2Trio(Memo1);
    FSizeReport = SizeReport(Frames);
    RalvaneSeq1 = std::move(Frames[0]);
    RalvaneSeq2 = std::move(Frames[1]);
    RalvaneSeq3 = std::move(Frames[2]);
    ++FTrioGeneration;
    FTrioStale = false;
  }
  StatusBar->showMessage(QString::fromStdString(FSizeReport));
}

void TSDIAppForm::Seq2Mono() {
  if (FMonoStale) {
    FSelvaneAhead = {}; // the worker may still be reading the string
    SelvaneSeq = ::Seq2Mono(Memo1);
    ++FMonoGeneration;
    FMonoStale = false;
  }
}

// --- Chart drawing

void TSDIAppForm::DrawRalvane(int XShift, int YShift, int XScale, int YScale) {
  PaintBox->Refresh();
  DrawMetaRalvane(XScale, YScale);
  PaintChart(*PaintBox, *VecRalvane, -static_cast<std::int64_t>(XShift),
             static_cast<std::int64_t>(PaintBox->height()) - YShift, 1.0, -1.0);
}

void TSDIAppForm::DrawSelvane(int XShift, int YShift, int XScale, int YScale) {
  PaintBoxM->Refresh();
  DrawMetaSelvane(XScale, YScale);
  // Reading the zoom may rewrite its field, which redraws only the three-frame chart.
  const double Zoom = UpDownZoom->Position();
  PaintChart(*PaintBoxM, *VecSelvane, -static_cast<std::int64_t>(XShift),
             static_cast<std::int64_t>(PaintBoxM->height()) - YShift, Zoom, -Zoom);
}

bool TSDIAppForm::TChartKey::operator==(const TChartKey& Other) const {
  return Strings == Other.Strings && XScale == Other.XScale && YScale == Other.YScale &&
         Settings.Position == Other.Settings.Position && Settings.Length == Other.Settings.Length &&
         Settings.Magnitude == Other.Settings.Magnitude &&
         Settings.FramesShown == Other.Settings.FramesShown;
}

bool TSDIAppForm::HoldsWalksOf(const TChartBuild& Build, const TChartKey& Key) {
  return Build.Document && Build.Key == Key;
}

void TSDIAppForm::UpdateAxes(TChartBuild& Build, const TPicRect& Start) {
  // Traced again from Start, the same walks would leave these bounds; the axes drawn after
  // them span the bounds, so only they can differ.
  const TPicRect Bounds = Union(Start, Build.Bounds);
  if (Bounds == Build.Bounds) {
    return;
  }
  TvVectorialPage& Page = *Build.Document->GetCurrentPageAsVectorial();
  const int AxisCount = Build.Key.Settings.Magnitude == mgNatural ? 5 : 4;
  for (int Axis = 0; Axis < AxisCount; ++Axis) {
    Page.DeleteEntity(static_cast<std::uint32_t>(Page.GetEntitiesCount() - 1));
  }
  DrawAxes(Page, 0, 0, Bounds, Build.Key.Settings.Magnitude);
  Build.Bounds = Bounds;
}

TvVectorialDocument& TSDIAppForm::DrawMetaRalvane(int XScale, int YScale) {
  const std::array<const TCheckBox*, 3> Checks{CheckBox1, CheckBox2, CheckBox3};
  const std::array<TPaintBox*, 3> Legends{PaintBox1, PaintBox2, PaintBox3};
  TChartKey Key{FTrioGeneration, XScale, YScale, {}};
  for (std::size_t Frame = 0; Frame < Checks.size(); ++Frame) {
    Key.Settings.FramesShown[Frame] = Checks[Frame]->isChecked();
  }
  // The walks read Position and Length, so they are read only when some frame is walked;
  // either read may rewrite its field and run a full redraw inside this one.
  if (std::ranges::find(Key.Settings.FramesShown, true) != Key.Settings.FramesShown.end()) {
    Key.Settings.Position = UpDownPosition->Position();
    Key.Settings.Length = UpDownLength->Position();
  }
  Key.Settings.Magnitude = RadioButtonNatural->isChecked() ? mgNatural : mgEqual;

  for (std::size_t Frame = 0; Frame < Legends.size(); ++Frame) {
    if (Key.Settings.FramesShown[Frame]) {
      LegendALine(*Legends[Frame], static_cast<int>(Frame) + 1);
    }
  }
  const std::array<std::string_view, 3> Frames{RalvaneSeq1, RalvaneSeq2, RalvaneSeq3};
  const TPicRect Start = PicRect;
  if (HoldsWalksOf(FRalvaneBuild, Key)) {
    UpdateAxes(FRalvaneBuild, Start);
  } else {
    if (FSelvaneFollows && Key.Settings.FramesShown != std::array{false, false, false}) {
      // The whole-sequence chart that follows reads the settings just read.
      TChartKey SelvaneKey{FMonoGeneration, XScale, YScale, {}};
      SelvaneKey.Settings.Position = Key.Settings.Position;
      SelvaneKey.Settings.Length = Key.Settings.Length;
      SelvaneKey.Settings.Magnitude = Key.Settings.Magnitude;
      TraceSelvaneAhead(SelvaneKey);
    }
    // A genome chart takes hundreds of megabytes: the old one goes before the new one comes.
    VecRalvane = nullptr;
    FRalvaneBuild = TChartBuild{};
    TRalvaneChart Chart = ::DrawMetaRalvane(Frames, Key.Settings, XScale, YScale, PicRect);
    FRalvaneBuild = TChartBuild{Key, std::move(Chart.Document), Chart.Branches, PicRect};
  }
  ApplyWalks(FRalvaneBuild, Start, Frames, {LabelSeq1, LabelSeq2, LabelSeq3}, *ScrollBarH,
             *ScrollBarV);
  VecRalvane = FRalvaneBuild.Document.get();
  return *VecRalvane;
}

TvVectorialDocument& TSDIAppForm::DrawMetaSelvane(int XScale, int YScale) {
  TChartKey Key{FMonoGeneration, XScale, YScale, {}};
  Key.Settings.Position = UpDownPosition->Position();
  Key.Settings.Length = UpDownLength->Position();
  Key.Settings.Magnitude = RadioButtonNatural->isChecked() ? mgNatural : mgEqual;

  const std::array<std::string_view, 3> Strings{SelvaneSeq, {}, {}};
  const TPicRect Start = PicRect;
  if (std::optional<TChartBuild> Ahead = TakeSelvaneAhead();
      Ahead && Ahead->Key == Key && !HoldsWalksOf(FSelvaneBuild, Key)) {
    FSelvaneBuild = std::move(*Ahead);
  }
  if (HoldsWalksOf(FSelvaneBuild, Key)) {
    UpdateAxes(FSelvaneBuild, Start);
  } else {
    VecSelvane = nullptr;
    FSelvaneBuild = TChartBuild{};
    TSelvaneChart Chart = ::DrawMetaSelvane(SelvaneSeq, Key.Settings, XScale, YScale, PicRect);
    FSelvaneBuild = TChartBuild{Key, std::move(Chart.Document), {Chart.Branch}, PicRect};
  }
  // The whole-sequence walk widens the bars of its own chart.
  ApplyWalks(FSelvaneBuild, Start, Strings, {LabelSeqMono, nullptr, nullptr}, *ScrollBarHM,
             *ScrollBarVM);
  VecSelvane = FSelvaneBuild.Document.get();
  return *VecSelvane;
}

void TSDIAppForm::TraceSelvaneAhead(const TChartKey& Key) {
  if (FSelvaneAhead.valid() || HoldsWalksOf(FSelvaneBuild, Key)) {
    return;
  }
  VecSelvane = nullptr;
  std::unique_ptr<TvVectorialDocument> Old = std::move(FSelvaneBuild.Document);
  FSelvaneBuild = TChartBuild{};
  FSelvaneAhead = std::async(std::launch::async, [Old = std::move(Old), Key, Bounds = PicRect,
                                                  Whole = std::string_view(SelvaneSeq)]() mutable {
    Old.reset();
    TPicRect Traced = Bounds;
    TSelvaneChart Chart = ::DrawMetaSelvane(Whole, Key.Settings, Key.XScale, Key.YScale, Traced);
    return TChartBuild{Key, std::move(Chart.Document), {Chart.Branch}, Traced};
  });
}

std::optional<TSDIAppForm::TChartBuild> TSDIAppForm::TakeSelvaneAhead() {
  if (!FSelvaneAhead.valid()) {
    return std::nullopt;
  }
  std::future<TChartBuild> Ahead = std::move(FSelvaneAhead);
  return Ahead.get();
}

void TSDIAppForm::ApplyWalks(const TChartBuild& Build, const TPicRect& Start,
                             const std::array<std::string_view, 3>& Strings,
                             const std::array<QLabel*, 3>& Labels, TScrollBarControl& BarH,
                             TScrollBarControl& BarV) {
  // A fresh build started from Start, so its bounds after each walk are already these; a
  // reused one is replayed as if traced again from the present bounds.
  for (std::size_t Walk = 0; Walk < Build.Branches.size(); ++Walk) {
    if (const std::optional<TBranchResult>& Branch = Build.Branches[Walk]) {
      ShowWalkedLetters(*Labels[Walk], Strings[Walk], Build.Key.Strings, Branch->Walked);
      WidenScrollRanges(BarH, BarV, Union(Start, Branch->PicRectAfter));
    }
  }
  PicRect = Union(Start, Build.Bounds);
}

void TSDIAppForm::ShowWalkedLetters(QLabel& Label, std::string_view St, std::uint64_t Strings,
                                    const TWalkWindow& Walked) {
  // A genome frame's caption holds a million and more letters: it is set again only when it
  // changes.
  auto Shows = std::ranges::find(FLabelShows, &Label, &TLabelShows::Label);
  if (Shows == FLabelShows.end()) {
    Shows = std::ranges::find(FLabelShows, nullptr, &TLabelShows::Label);
  }
  if (Shows->Label == &Label && Shows->Strings == Strings && Shows->Data == St.data() &&
      Shows->Walked == Walked) {
    return;
  }
  const std::string_view Letters = Walked.Letters(St);
  Label.setText(QString::fromLatin1(Letters.data(), static_cast<qsizetype>(Letters.size())));
  *Shows = TLabelShows{&Label, Strings, St.data(), Walked};
}
