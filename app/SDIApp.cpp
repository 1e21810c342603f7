/*
 * Builds the main window, ties its controls to handlers and answers the window's own events. The
 * constructor works in stages that lean on each other: controls, helpers, pages, commands, event
 * connections, size and place, and FormCreate at the end. A change of a setting leads either to
 * StandartDrawRalvane, which takes in the sequence and redraws both charts, or to
 * DrawRalvaneAtBars, which draws from what is already stored. The pages share FMarks, so a letter
 * marked on one page reaches the others. On destruction the callbacks are cut first, while the
 * controls still exist.
 */
#include "app/SDIApp.h"

#include "app/About.h"
#include "app/Button.h"
#include "app/CheckBox.h"
#include "app/Command.h"
#include "app/CommandFailure.h"
#include "app/EditCommands.h"
#include "app/EventBoundary.h"
#include "app/FeatureTypesDialog.h"
#include "app/FindCommands.h"
#include "app/HelpGuide.h"
#include "app/PageControl.h"
#include "app/PaintBox.h"
#include "app/PairedSpinner.h"
#include "app/Panel.h"
#include "app/ProgressWait.h"
#include "app/RadioButton.h"
#include "app/ScreenPlacement.h"
#include "app/ScrollBarControl.h"
#include "app/SkewPage.h"
#include "app/SkewPlotPage.h"
#include "app/SourceTextState.h"
#include "app/SourceView.h"
#include "app/TextField.h"
#include "app/WalkLabel.h"
#include "app/surface/QImageSurface.h"
#include "intake/Extraction.h"
#include "vector/VectorialDocument.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusTipEvent>
#include <initializer_list>

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

namespace {

constexpr int ClientWidth = 584;
constexpr int ClientHeight = 527;
constexpr QPoint WindowPlace(1021, 144);
// The smallest remembered size the window takes again at start.
constexpr QSize SmallestRestoredSize(160, 120);

// The style hint guides Qt's choice where no font named System is installed. The size is in pixels
// because the controls are placed at fixed pixel positions, which would not follow a size in
// points.
QFont SystemFont() {
  QFont Font(QStringLiteral("System"));
  Font.setStyleHint(QFont::System);
  Font.setPixelSize(13);
  return Font;
}

} // namespace

// AServices is moved into FServices, so the body must read the member and not the parameter.
TSDIAppForm::TSDIAppForm(TWindowServices AServices, QWidget* AParent)
    : QMainWindow(AParent), FServices(std::move(AServices)) {
  setWindowTitle(QStringLiteral("Ralvane"));
  setFont(SystemFont());
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);

  // The controls come first: the steps below dereference the status labels, the memo and the tab
  // sheets made here.
  CreateControls(*this);
  FWait = std::make_unique<TProgressWait>(*this, *StatusWork, *StatusProgress, *StatusCancel);
  FSource = std::make_unique<TSourceTextState>(*MemoSource, *SourceView, FSession.Store());
  // The callbacks set in MakePages name FViewCommands, which is still null at that point. They
  // read it when they run, so no page event may arrive before MakeCommands is done.
  MakePages();
  MakeCommands();
  ConnectEvents();

  // The client area (everything below the menu bar) is 584 x 527; the window's top-left is
  // placed at (1021, 144), moved only as far as needed to lie on the visible screen.
  resize(ClientWidth, MainMenu1->sizeHint().height() + ClientHeight);
  PlaceAt(WindowPlace);
  // The size and place of the last run, when one was remembered and puts a window of a usable
  // size wholly on a screen there is now; else the start-up place stands.
  if (FServices.Memory) {
    if (const QByteArray Geometry = FServices.Memory->Geometry();
        SavedGeometryFits(Geometry, AvailableScreenAreas(), SmallestRestoredSize)) {
      restoreGeometry(Geometry);
      // Sends the restored place through the same placement as the start-up place.
      PlaceAt(pos());
    }
    // Needs FFileCommands, so it has to stay below MakeCommands.
    FFileCommands->SetRecentFiles(FServices.Memory->RecentFiles());
  }
  setAcceptDrops(true);
  // The frame is known once the window system has put the window on the screen.
  new TFrameSettler(*this);

  FormCreate(this);
}

// The body runs before the members and the QMainWindow base are destroyed, so the controls are
// still there to be silenced.
TSDIAppForm::~TSDIAppForm() {
  SilenceEvents();
}

// FPages owns the three pages. FFramesPage, FWholePage and FSkewPlot only point into it and are
// dead once it is reset.
void TSDIAppForm::MakePages() {
  FPages = std::make_unique<TWindowPages>(*PageControl);
  const TSequenceStore& Store = FSession.Store();
  FFramesPage = &FPages->Add(std::make_unique<TChartPage>(
      TChartPageParts{*PageControl, *TabSheetRalvane, *PanelImage, Store, FMarks,
                      [this] { DrawRalvaneAtBars(); }, nullptr},
      false));
  // The second callback asks FSkewPlot, which the next statement sets. It reads the member when
  // called, so it must not be called while this page is being added.
  FWholePage = &FPages->Add(std::make_unique<TChartPage>(
      TChartPageParts{*PageControl, *TabSheetSelvane, *PanelImageM, Store, FMarks,
                      [this] {
                        // One setting serves both axes: with Scale at 4 the chart is drawn with 4
                        // across and 4 up.
                        DrawSelvane(ScrollBarHM->Position(), ScrollBarVM->Position(),
                                    UpDownScale->Position(), UpDownScale->Position());
                      },
                      [this] { return FSkewPlot->TurnsRows(); }},
      true));
  FSkewPlot = &FPages->Add(
      std::make_unique<TSkewPlotPage>(*PageControl, *TabSheetSkew, *SkewPage, Store, FMarks));

  // The legend first: the frames are repainted in the colours it shows.
  FMarks.Follow([this](TMarkChange AChange) {
    if (AChange == TMarkChange::FrameColours) {
      ShowLegendOfFrames();
    }
  });
  for (const std::unique_ptr<TWindowPage>& Owned : FPages->All()) {
    // The callbacks copy this plain pointer, since a unique_ptr cannot be copied into them.
    TWindowPage* Page = Owned.get();
    FMarks.Follow([Page](TMarkChange AChange) { Page->MarksChanged(AChange); });
    Page->OnViewChange = [this] { FViewCommands->ShowZoom(); };
    Page->OnPointerMove = [this, Page](QPointF AAt) {
      const QString Readout = Page->Readout(AAt);
      ShowInSection(*StatusPointer, Readout);
      // The section may be narrower than its text, so the tool tip carries the whole reading.
      StatusPointer->setToolTip(Readout);
      FMarks.PointAt(Page->PositionAt(AAt), Page->ShowsWalks());
    };
    // Clears the read-out alone; the position last given to FMarks.PointAt stays.
    Page->OnPointerLeave = [this] { ShowInSection(*StatusPointer, QString()); };
    Page->OnClick = [this, Page](QPointF AAt) {
      // A click that finds no position leaves the present mark alone. Clearing it is left to
      // Escape in keyPressEvent.
      if (const auto Position = Page->PositionAt(AAt)) {
        FMarks.SetMarkedLetter(Position);
      }
    };
  }
}

// The view commands are made first because the file and find commands are both handed
// *FViewCommands. FPages, FFramesPage, FWait and FSource must exist by now as well.
void TSDIAppForm::MakeCommands() {
  FViewCommands = std::make_unique<TViewCommands>(
      *FPages, *StatusZoom,
      std::vector<TCommand*>{ViewZoomIn1, ViewZoomOut1, ViewActualSize1, ViewWholeWalk1,
                             ViewExtremes1, ViewSummary1},
      FSummary);
  FFileCommands = std::make_unique<TFileCommands>(TFileCommandsParts{
      *this, FServices, FSession, *FWait, *FSource, *FPages, FMarks, *FViewCommands, *File1,
      *FileExit1, *ViewFitNewFiles1, *PageControl, *TabSheetSource});
  FFindCommands = std::make_unique<TFindCommands>(TFindCommandsParts{
      *this, *EditFindNext1, *EditFindPrevious1, FSession.Store(), *FWait, FMarks, *FPages,
      *PageControl, *FFramesPage, *UpDownPosition, *UpDownLength, *FViewCommands});
}

// Only the Skew page greys the settings; on the Source page they stay enabled. The window starts
// on a walk page with the settings enabled, so a call at each page change is enough.
void TSDIAppForm::GreyWalkSettingsOffTheWalks() {
  const bool Walks = PageControl->ActivePage() != TabSheetSkew;
  // The captions are listed beside their fields and spinners so that a whole row greys together.
  const std::initializer_list<QWidget*> Settings = {
      LabelScale,     EditScale,    UpDownScale, LabelPosition,    EditPosition,
      UpDownPosition, LabelStep,    EditStep,    UpDownStep,       LabelLength,
      EditLength,     UpDownLength, Label4,      RadioButtonEqual, RadioButtonNatural};
  for (QWidget* Setting : Settings) {
    Setting->setEnabled(Walks);
  }
}

void TSDIAppForm::ConnectEvents() {
  // Makes a handler that does the full redraw for one control. ASender is copied into the returned
  // handler, which lives on after this function returns.
  const auto Full = [this](QObject* ASender) {
    return [this, ASender] { StandartDrawRalvane(ASender); };
  };
  // The redraw comes last, so it runs after the settings are greyed and a pending fit has been
  // dealt with.
  PageControl->OnChange = [this] {
    GreyWalkSettingsOffTheWalks();
    FViewCommands->FitIfPending();
    FViewCommands->Update();
    StandartDrawRalvane(PageControl);
  };
  TabSheetRalvane->OnShow = [this] { TabSheetRalvaneShow(TabSheetRalvane); };
  Run->OnClick = Full(Run);
  for (TCheckBox* Check : {CheckBox1, CheckBox2, CheckBox3}) {
    Check->OnClick = Full(Check);
  }
  PanelImage->OnResize = Full(PanelImage);
  PanelImageM->OnResize = Full(PanelImageM);
  // A bar can also be moved by code, so a handler that scrolls may find a full redraw running
  // inside itself.
  for (TScrollBarControl* Bar : {ScrollBarH, ScrollBarV, ScrollBarHM, ScrollBarVM}) {
    Bar->OnChange = Full(Bar);
  }
  EditPosition->OnChange = Full(EditPosition);
  EditLength->OnChange = Full(EditLength);
  // One of the two radio buttons is enough. Clicking Equal unchecks Natural, whose toggled signal
  // runs this handler; clicking Natural checks it and does the same. Connecting both would redraw
  // twice for each switch.
  RadioButtonNatural->OnChange = Full(RadioButtonNatural);
  // Both buttons share one handler, which tells the pages apart by the sender passed here.
  Button00->OnClick = [this] { Button00Click(Button00); };
  Button00M->OnClick = [this] { Button00Click(Button00M); };
  EditScale->OnChange = [this] { EditScaleChange(EditScale); };
  EditZoom->OnChange = [this] { EditScaleChange(EditZoom); };
  EditStep->OnChange = [this] { EditStepChange(EditStep); };
  // Step is left out of this list because it has a handler of its own below, which changes the
  // increment of Position and draws nothing itself.
  for (TPairedSpinner* Spinner : {UpDownScale, UpDownPosition, UpDownLength, UpDownZoom}) {
    Spinner->OnChanging = [this, Spinner](bool& AAllowChange) {
      UpDownScaleChanging(Spinner, AAllowChange);
    };
  }
  UpDownStep->OnChanging = [this](bool& AAllowChange) {
    UpDownStepChanging(UpDownStep, AAllowChange);
  };

  ConnectCommands();
  // A menu's hint goes with the menu: it does not stay once the menu is closed.
  for (QMenu* Menu : {File1, Edit1, View1, Help1}) {
    connect(Menu, &QMenu::aboutToHide, this, [this] { ShowInSection(*StatusHint, QString()); });
  }
  TabSheetSource->OnShow = [this] { FSource->SourcePageShown(); };
}

void TSDIAppForm::SilenceEvents() {
  // The children die after this class's part of the window: focus and clipboard signals they
  // or the application send on the way must no longer reach our handlers.
  FEditCommands.reset();
  FFindCommands.reset();
  FSource.reset();
  // The followers hold plain pointers to the pages, so they must be dropped before FPages frees
  // the pages below.
  FMarks.Silence();
  SilenceControls(*this);
  FPages.reset(); // the pages let go of their views' events
}

QString TSDIAppForm::QtFilter(const QString& AFilter) {
  return QtFileFilter(AFilter);
}

// --- Handlers

void TSDIAppForm::FormCreate(QObject*) {
  // Declared first and so destroyed last: the scope spans the whole handler, including handlers
  // that run inside it. The handlers below open in the same way.
  const TTraceScope Trace(FServices.Trace.get(), "FormCreate");
  CheckBox1->SetChecked(true);
  CheckBox2->SetChecked(true);
  CheckBox3->SetChecked(true);
  FSession.ZeroPicRect();
  FViewCommands->Update();
}

// Goes through close() so that closeEvent runs, which cancels running work and remembers the
// window's geometry.
void TSDIAppForm::FileExit1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "FileExit1Execute");
  close();
}

void TSDIAppForm::FileNew1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "FileNew1Execute");
  FFileCommands->New();
}

void TSDIAppForm::FileOpen1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "FileOpen1Execute");
  FFileCommands->Open();
}

void TSDIAppForm::OpenFile(const QString& APath) {
  FFileCommands->OpenFile(APath);
}

// Save and Save As both arrive here (see ConnectCommands), and the sender is not looked at.
void TSDIAppForm::FileSave1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "FileSave1Execute");
  FFileCommands->Save();
}

// Does nothing until SetAboutBox has given a box. The modal scope is declared before exec and ends
// after it, so it covers the whole time the box is open.
void TSDIAppForm::HelpAbout1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "HelpAbout1Execute");
  if (FAboutBox) {
    const TEventBoundary::TModalScope Modal;
    FAboutBox->exec();
  }
}

// The intake has to come first, since both charts are drawn from the strings it leaves in the
// session.
void TSDIAppForm::StandartDrawRalvane(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "StandartDrawRalvane");
  ExtractSequences();
  DrawBothCharts();
}

// Showing the page draws its chart again without a new intake, unlike the page control's OnChange.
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
  // With Step at 3, one click on Position's spinner moves it by 3. Until Step first changes, the
  // increment of 100 set in CreateSettingsColumn holds.
  UpDownPosition->SetIncrement(UpDownStep->Position());
}

// The flag is left as the spinner passed it, so this handler never refuses a change.
void TSDIAppForm::UpDownScaleChanging(QObject*, bool&) {
  const TTraceScope Trace(FServices.Trace.get(), "UpDownScaleChanging");
  // Each range change pulls the bar's position into range, which may run a full redraw.
  PanelImage->LimitScrollRangesToBox();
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

// --- The window's events

void TSDIAppForm::showEvent(QShowEvent* AEvent) {
  QMainWindow::showEvent(AEvent);
  // The current page is shown with the window the first time.
  if (!FShown) {
    // Set before the handler runs, so that a show event arriving in the meantime does not run it
    // again.
    FShown = true;
    if (TTabSheet* Page = PageControl->ActivePage(); Page && Page->OnShow) {
      TEventBoundary::Run(Page->OnShow);
    }
  }
}

// Status tips are taken here and not passed on, because QMainWindow would show them as a temporary
// message over the status bar's sections. An empty tip, sent when the pointer leaves, hides the
// section.
bool TSDIAppForm::event(QEvent* AEvent) {
  if (AEvent->type() == QEvent::StatusTip) {
    ShowInSection(*StatusHint, static_cast<QStatusTipEvent*>(AEvent)->tip());
    return true;
  }
  return QMainWindow::event(AEvent);
}

void TSDIAppForm::ViewZoomIn1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "ViewZoomIn1Execute");
  FViewCommands->ZoomIn();
}

void TSDIAppForm::ViewZoomOut1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "ViewZoomOut1Execute");
  FViewCommands->ZoomOut();
}

void TSDIAppForm::ViewActualSize1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "ViewActualSize1Execute");
  FViewCommands->ActualSize();
}

void TSDIAppForm::ViewWholeWalk1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "ViewWholeWalk1Execute");
  FViewCommands->WholeWalk();
}

// The command's check mark is the setting itself: the handler only copies its state to FMarks.
// Frame Colours and Features below work alike.
void TSDIAppForm::ViewExtremes1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "ViewExtremes1Execute");
  FMarks.ShowExtremes(ViewExtremes1->isChecked());
}

void TSDIAppForm::ViewFrameColours1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "ViewFrameColours1Execute");
  FMarks.ShowFrameColours(ViewFrameColours1->isChecked());
}

void TSDIAppForm::ViewFeatures1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "ViewFeatures1Execute");
  FMarks.ShowFeatures(ViewFeatures1->isChecked());
}

void TSDIAppForm::ViewFeatureTypes1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "ViewFeatureTypes1Execute");
  // When the dialog returns false, Features stays as it was.
  if (ChooseFeatureTypes(this, FMarks.ChosenFeatures())) {
    ViewFeatures1->setChecked(true);
    // In Qt, setChecked does not emit triggered, so the handler is called by hand to bring the
    // marks in line with the check mark.
    ViewFeatures1Execute(ViewFeatureTypes1);
  }
}

void TSDIAppForm::EditFind1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "EditFind1Execute");
  FFindCommands->Find();
}

void TSDIAppForm::EditFindNext1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "EditFindNext1Execute");
  FFindCommands->FindNext();
}

void TSDIAppForm::EditFindPrevious1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "EditFindPrevious1Execute");
  FFindCommands->FindPrevious();
}

// Shown gives null when none of the sequence's pages is up, and the text is then empty.
QString TSDIAppForm::SummaryText() {
  TWindowPage* Page = FPages->Shown();
  return Page ? Page->SummaryText() : QString();
}

void TSDIAppForm::ViewSummary1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "ViewSummary1Execute");
  FViewCommands->Summary();
}

// A view other than PanelImageM is read by the frames page.
QString TSDIAppForm::PointerReadout(const TChartView& AView, QPointF AAt) const {
  return (&AView == PanelImageM ? FWholePage : FFramesPage)->Readout(AAt);
}

// --- Files and the window's place

void TSDIAppForm::PlaceAt(QPoint APlace) {
  PlaceWindowAt(*this, APlace);
}

void TSDIAppForm::closeEvent(QCloseEvent* AEvent) {
  // A read or extraction still running is cancelled: the program ends with its window.
  FWait->Cancel();
  // Without a memory service nothing is kept, and the next start uses the fixed size and place.
  if (FServices.Memory) {
    FServices.Memory->SetGeometry(saveGeometry());
  }
  QMainWindow::closeEvent(AEvent);
}

void TSDIAppForm::dragEnterEvent(QDragEnterEvent* AEvent) {
  const QList<QUrl> Urls = AEvent->mimeData()->urls();
  // Only the first item counts: a local file followed by a web address is accepted, the reverse is
  // not. Qt delivers the drop only after the drag was accepted.
  if (!Urls.isEmpty() && Urls.front().isLocalFile()) {
    AEvent->acceptProposedAction();
  }
}

void TSDIAppForm::dropEvent(QDropEvent* AEvent) {
  const QList<QUrl> Urls = AEvent->mimeData()->urls();
  if (Urls.isEmpty() || !Urls.front().isLocalFile()) {
    return;
  }
  AEvent->acceptProposedAction();
  const QString Path = Urls.front().toLocalFile();
  // OpenFile lets its errors through, so the inner call turns them into a warning, as it does for
  // the menu commands that ConnectCommands wraps.
  TEventBoundary::Run([this, Path] {
    const TTraceScope Trace(FServices.Trace.get(), "FileDrop");
    RunWarningOfFailure(*FServices.Dialogs, [&] { FFileCommands->OpenFile(Path); });
  });
}

// --- Export and help

void TSDIAppForm::FileExportImage1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "FileExportImage1Execute");
  FFileCommands->ExportImage();
}

void TSDIAppForm::FileExportFigure1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "FileExportFigure1Execute");
  FFileCommands->ExportFigure();
}

void TSDIAppForm::FileExportData1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "FileExportData1Execute");
  FFileCommands->ExportData();
}

void TSDIAppForm::HelpGuide1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "HelpGuide1Execute");
  ShowHelpGuide(this);
}

void TSDIAppForm::keyPressEvent(QKeyEvent* AEvent) {
  // Escape is used up only when a letter is marked and no modifier is held. Otherwise the key goes
  // on to QMainWindow.
  if (AEvent->key() == Qt::Key_Escape && AEvent->modifiers() == Qt::NoModifier &&
      FMarks.MarkedLetter()) {
    FMarks.SetMarkedLetter(std::nullopt);
    return;
  }
  QMainWindow::keyPressEvent(AEvent);
}
