#include "app/SDIApp.h"

#include "app/About.h"
#include "app/Button.h"
#include "app/ChartView.h"
#include "app/CheckBox.h"
#include "app/Command.h"
#include "app/EditCommands.h"
#include "app/EventBoundary.h"
#include "app/PageControl.h"
#include "app/PaintBox.h"
#include "app/PairedSpinner.h"
#include "app/Panel.h"
#include "app/RadioButton.h"
#include "app/ScreenPlacement.h"
#include "app/ScrollBarControl.h"
#include "app/TextField.h"
#include "app/WalkLabel.h"
#include "app/surface/QImageSurface.h"
#include "vector/VectorialDocument.h"

#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTextDocument>

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

namespace {

constexpr int ClientWidth = 584;
constexpr int ClientHeight = 527;
constexpr QPoint WindowPlace(1021, 144);
// A source text larger than this, or of more line breaks, reaches the memo only when the Source
// page is shown: the memo lays out a block per line, which for a genome file costs the better
// part of a second of every open, and for a text of a million short lines seconds.
constexpr std::size_t MemoAtOnceBytes = std::size_t{1} << 20;
constexpr std::ptrdiff_t MemoAtOnceBreaks = 16384;

// Whether the memo may take AText at once without holding up an open.
bool MemoTakesAtOnce(std::string_view AText) {
  return AText.size() <= MemoAtOnceBytes &&
         std::count_if(AText.begin(), AText.end(), [](char AByte) {
           return AByte == '\n' || AByte == '\r';
         }) <= MemoAtOnceBreaks;
}

// Every descendant of AParent of class T. The control classes declare no meta-object of their
// own, so Qt's findChildren would also match their Qt base classes.
template <typename T> std::vector<T*> ChildrenOfType(const QObject& AParent) {
  std::vector<T*> Result;
  for (QObject* Child : AParent.findChildren<QObject*>()) {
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

// The legend swatch of a frame: a black line of the frame's pen width straight across the
// legend box, 7 pixels from its top. Nothing erases it.
void LegendALine(TPaintBox& ALegPicture, int APenWidth) {
  {
    TQImageSurface Surface(ALegPicture.Canvas());
    Surface.SetPenWidth(APenWidth);
    Surface.Line(0, 7, 40, 7);
  }
  ALegPicture.ShowCanvas();
}

// Tells the window's trace, when there is one, of a handler for the life of the scope.
class TTraceScope {
public:
  TTraceScope(THandlerTrace* ATrace, std::string_view AName, int AScale = 0)
      : FTrace(ATrace), FName(AName) {
    if (FTrace) {
      FTrace->Enter(FName, AScale);
    }
  }
  ~TTraceScope() {
    if (FTrace) {
      FTrace->Leave(FName);
    }
  }
  TTraceScope(const TTraceScope&) = delete;
  TTraceScope& operator=(const TTraceScope&) = delete;

private:
  THandlerTrace* FTrace;
  std::string_view FName;
};

} // namespace

TSDIAppForm::TSDIAppForm(TWindowServices AServices, QWidget* AParent)
    : QMainWindow(AParent), FServices(std::move(AServices)) {
  setWindowTitle(QStringLiteral("Ralvane"));
  setFont(SystemFont());
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);

  CreateControls(*this);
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
  SilenceEvents();
}

void TSDIAppForm::ConnectEvents() {
  const auto Full = [this](QObject* ASender) {
    return [this, ASender] { StandartDrawRalvane(ASender); };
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
    Spinner->OnChanging = [this, Spinner](bool& AAllowChange) {
      UpDownScaleChanging(Spinner, AAllowChange);
    };
  }
  UpDownStep->OnChanging = [this](bool& AAllowChange) {
    UpDownStepChanging(UpDownStep, AAllowChange);
  };

  FileNew1->OnExecute = [this] { FileNew1Execute(FileNew1); };
  FileOpen1->OnExecute = [this] { FileOpen1Execute(FileOpen1); };
  FileSave1->OnExecute = [this] { FileSave1Execute(FileSave1); };
  FileSaveAs1->OnExecute = [this] { FileSave1Execute(FileSaveAs1); };
  FileExit1->OnExecute = [this] { FileExit1Execute(FileExit1); };
  HelpAbout1->OnExecute = [this] { HelpAbout1Execute(HelpAbout1); };

  FEditCommands = std::make_unique<TEditCommands>(
      *EditCut1, *EditCopy1, *EditPaste1,
      std::vector<QWidget*>{MemoSource, EditScale, EditPosition, EditStep, EditLength}, *this);
  EditCut1->OnExecute = [this] { FEditCommands->Cut(); };
  EditCopy1->OnExecute = [this] { FEditCommands->Copy(); };
  EditPaste1->OnExecute = [this] { FEditCommands->Paste(); };

  // Every change of the source text counts, so the text is read back only after one. A change
  // also settles what the memo shows: a text still waiting for the page is then not put in.
  FSourceWatch = connect(MemoSource->document(), &QTextDocument::contentsChanged, this, [this] {
    FSession.Store().NoteSourceEdit();
    FMemoPending = false;
  });
  TabSheetSource->OnShow = [this] {
    if (FMemoPending) {
      ShowSourceInMemo();
    }
  };
}

void TSDIAppForm::SilenceEvents() {
  // The children die after this class's part of the window: focus and clipboard signals they
  // or the application send on the way must no longer reach our handlers.
  FEditCommands.reset();
  disconnect(FSourceWatch);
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

QString TSDIAppForm::QtFilter(const QString& AFilter) {
  const QStringList Parts = AFilter.split(u'|');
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
  const TTraceScope Trace(FServices.Trace.get(), "FormCreate");
  CheckBox1->SetChecked(true);
  CheckBox2->SetChecked(true);
  CheckBox3->SetChecked(true);
  FSession.ZeroPicRect();
}

void TSDIAppForm::FileExit1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "FileExit1Execute");
  close();
}

void TSDIAppForm::FileNew1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "FileNew1Execute");
  const std::string Program =
      QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
  if (const int Error = FServices.Launcher->StartDetached(Program); Error != 0) {
    throw TLaunchError(Program, Error);
  }
}

void TSDIAppForm::FileOpen1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "FileOpen1Execute");
  const std::optional<QString> Chosen =
      FServices.Dialogs->OpenFileName(QtFilter(QString::fromUtf8(OpenDialogFilter)));
  if (!Chosen) {
    return;
  }
  // The bytes become the memo's text in one step; the extraction keeps the bytes themselves,
  // so every ASCII byte reaches the working lines unchanged whatever the decoding shows.
  // Should taking the bytes into the memo fail, the next redraw extracts the taken text again.
  TSequenceStore& Store = FSession.Store();
  Store.TakeSourceText(ReadSourceFile(QFile::encodeName(*Chosen).toStdString()));
  if (MemoTakesAtOnce(Store.SourceText()) || PageControl->ActivePage() == TabSheetSource) {
    ShowSourceInMemo();
  } else {
    // The memo shows nothing of the old text; the new one waits for its page, and meanwhile
    // the store's copy is the source text.
    MemoSource->clear();
    Store.AcceptSourceEdits();
    FMemoPending = true;
  }
  ExtractSequences();
  DrawBothCharts();
}

void TSDIAppForm::FileSave1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "FileSave1Execute");
  // The chart is built (with every effect of a build) before the dialog opens, from the
  // strings of the latest extraction. The dialog runs an event loop, in which a redraw may
  // build the chart again; the command holds on to the chart it built, which stays as it is
  // until written.
  const int Scale = UpDownScale->Position();
  const TDrawnChart Chart = BuildRalvane(Scale, Scale, false);

  // The platform dialog asks before it lets an existing file be chosen; the name is used as
  // chosen, no extension added.
  const std::optional<QString> Chosen =
      FServices.Dialogs->SaveFileName(QtFilter(QString::fromUtf8(SaveDialogFilter)));
  if (!Chosen) {
    return;
  }
  Chart.Chart->Document().WriteToFile(QFile::encodeName(*Chosen).toStdString(), vfSVG);
}

void TSDIAppForm::HelpAbout1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "HelpAbout1Execute");
  if (FAboutBox) {
    const TEventBoundary::TModalScope Modal;
    FAboutBox->exec();
  }
}

void TSDIAppForm::StandartDrawRalvane(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "StandartDrawRalvane");
  ExtractSequences();
  DrawBothCharts();
}

void TSDIAppForm::TabSheetRalvaneShow(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "TabSheetRalvaneShow");
  DrawRalvaneAtBars();
}

void TSDIAppForm::EditScaleChange(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "EditScaleChange");
  DrawRalvaneAtBars();
}

void TSDIAppForm::EditStepChange(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "EditStepChange");
  UpDownPosition->SetIncrement(UpDownStep->Position());
}

void TSDIAppForm::UpDownScaleChanging(QObject*, bool&) {
  const TTraceScope Trace(FServices.Trace.get(), "UpDownScaleChanging");
  // Each range change pulls the bar's position into range, which may run a full redraw.
  ScrollBarH->SetMax(PaintBox->width());
  ScrollBarV->SetMax(PaintBox->height());
  ScrollBarH->SetMin(0);
  ScrollBarV->SetMin(0);
  DrawRalvaneAtBars();
}

void TSDIAppForm::UpDownStepChanging(QObject*, bool&) {
  const TTraceScope Trace(FServices.Trace.get(), "UpDownStepChanging");
  UpDownPosition->SetIncrement(UpDownStep->Position());
}

void TSDIAppForm::Button00Click(QObject* Sender) {
  const TTraceScope Trace(FServices.Trace.get(), "Button00Click");
  // Each "+" returns its own page's view to the origin.
  (Sender == Button00M ? PanelImageM : PanelImage)->ToTheBeginning();
}

// --- Intake and drawing

void TSDIAppForm::ShowSourceInMemo() {
  const std::string& Text = FSession.Store().SourceText();
  MemoSource->setPlainText(QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size())));
  FSession.Store().AcceptSourceEdits();
  FMemoPending = false;
}

void TSDIAppForm::ExtractSequences() {
  // Reading 12 MB back out of the memo is too slow for every scroll step: the text is read
  // only after an edit; the store makes the strings again only from a new text.
  TSequenceStore& Store = FSession.Store();
  if (Store.SourceEditedSinceTaken()) {
    const QByteArray Text = MemoSource->toPlainText().toUtf8();
    Store.TakeSourceText(std::string(Text.constData(), static_cast<std::size_t>(Text.size())));
    Store.AcceptSourceEdits();
  }
  Store.MakeSequences();
  StatusBar->showMessage(QString::fromStdString(Store.Sequences()->SizeReport));
}

void TSDIAppForm::DrawBothCharts() {
  // Settings are read in this order; each read may rewrite its field and nest a handler.
  DrawRalvaneAtBars(true);
  const int XShiftM = ScrollBarHM->Position();
  const int YShiftM = ScrollBarVM->Position();
  const int ScaleM = UpDownScale->Position();
  DrawSelvane(XShiftM, YShiftM, ScaleM, ScaleM);
}

void TSDIAppForm::DrawRalvaneAtBars(bool ATraceSelvaneAhead) {
  const int XShift = ScrollBarH->Position();
  const int YShift = ScrollBarV->Position();
  const int Scale = UpDownScale->Position();
  DrawRalvane(XShift, YShift, Scale, Scale, ATraceSelvaneAhead);
}

void TSDIAppForm::DrawRalvane(int XShift, int YShift, int XScale, int YScale,
                              bool ATraceSelvaneAhead) {
  const TTraceScope Trace(FServices.Trace.get(), "DrawRalvane", XScale);
  PanelImage->Clear();
  const TDrawnChart Chart = BuildRalvane(XScale, YScale, ATraceSelvaneAhead);
  PanelImage->Paint(Chart.Chart->Document(), XShift, YShift, 1.0, -1.0);
}

void TSDIAppForm::DrawSelvane(int XShift, int YShift, int XScale, int YScale) {
  const TTraceScope Trace(FServices.Trace.get(), "DrawSelvane", XScale);
  PanelImageM->Clear();
  const TDrawnChart Chart = BuildSelvane(XScale, YScale);
  // Reading the zoom may rewrite its field, which redraws only the three-frame chart.
  const double Zoom = UpDownZoom->Position();
  PanelImageM->Paint(Chart.Chart->Document(), XShift, YShift, Zoom, -Zoom);
}

TChartSettings TSDIAppForm::ReadWalkSettings(bool AThreeFrames) const {
  TChartSettings Settings;
  bool Walks = true;
  if (AThreeFrames) {
    Settings.FramesShown = {CheckBox1->isChecked(), CheckBox2->isChecked(), CheckBox3->isChecked()};
    Walks = std::ranges::find(Settings.FramesShown, true) != Settings.FramesShown.end();
  }
  if (Walks) {
    Settings.Position = UpDownPosition->Position();
    Settings.Length = UpDownLength->Position();
  }
  Settings.Magnitude = RadioButtonNatural->isChecked() ? mgNatural : mgEqual;
  return Settings;
}

TDrawnChart TSDIAppForm::BuildRalvane(int AXScale, int AYScale, bool ATraceSelvaneAhead) {
  const TChartSettings Settings = ReadWalkSettings(true);
  const std::array<TPaintBox*, 3> Legends{PaintBox1, PaintBox2, PaintBox3};
  for (std::size_t Frame = 0; Frame < Legends.size(); ++Frame) {
    if (Settings.FramesShown[Frame]) {
      LegendALine(*Legends[Frame], static_cast<int>(Frame) + 1);
    }
  }
  // The whole-sequence chart that follows walks with the settings just read (unless a frame
  // is walked, Position and Length were not read): it is traced on the second core meanwhile.
  if (ATraceSelvaneAhead && Settings.FramesShown != std::array{false, false, false}) {
    FSession.TraceSelvaneAhead(AXScale, AYScale, Settings);
  }
  const TDrawnChart Chart = FSession.RalvaneChart(AXScale, AYScale, Settings);
  const TSequences& Strings = *FSession.Store().Sequences();
  ShowWalks(Chart, {Strings.Frames[0], Strings.Frames[1], Strings.Frames[2]},
            {LabelSeq1, LabelSeq2, LabelSeq3}, *PanelImage);
  FVecRalvane = Chart.Chart;
  return Chart;
}

TDrawnChart TSDIAppForm::BuildSelvane(int AXScale, int AYScale) {
  const TChartSettings Settings = ReadWalkSettings(false);
  const TDrawnChart Chart = FSession.SelvaneChart(AXScale, AYScale, Settings);
  // The whole-sequence walk widens the bars of its own chart.
  ShowWalks(Chart, {FSession.Store().Sequences()->WholeSequence, {}, {}},
            {LabelSeqMono, nullptr, nullptr}, *PanelImageM);
  FVecSelvane = Chart.Chart;
  return Chart;
}

void TSDIAppForm::ShowWalks(const TDrawnChart& AChart,
                            const std::array<std::string_view, 3>& AStrings,
                            const std::array<TWalkLabel*, 3>& ALabels, TChartView& AView) {
  const TChartWalks& Walks = AChart.Chart->Walks();
  for (std::size_t Walk = 0; Walk < Walks.size(); ++Walk) {
    if (Walks[Walk]) {
      ALabels[Walk]->ShowWalked(AStrings[Walk], FSession.Store().Revision(), Walks[Walk]->Walked);
      AView.WidenScrollRanges(AChart.BoundsAfterWalk(Walk));
    }
  }
}

const TvVectorialDocument* TSDIAppForm::VecRalvane() const {
  const std::shared_ptr<const TWalkChart> Chart = FVecRalvane.lock();
  return Chart ? &Chart->Document() : nullptr;
}

const TvVectorialDocument* TSDIAppForm::VecSelvane() const {
  const std::shared_ptr<const TWalkChart> Chart = FVecSelvane.lock();
  return Chart ? &Chart->Document() : nullptr;
}

void TSDIAppForm::showEvent(QShowEvent* AEvent) {
  QMainWindow::showEvent(AEvent);
  // The current page is shown with the window the first time.
  if (!FShown) {
    FShown = true;
    if (TTabSheet* Page = PageControl->ActivePage(); Page && Page->OnShow) {
      TEventBoundary::Run(Page->OnShow);
    }
  }
}
