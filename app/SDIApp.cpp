#include "app/SDIApp.h"

#include "app/About.h"
#include "app/Button.h"
#include "app/ChartView.h"
#include "app/CheckBox.h"
#include "app/Command.h"
#include "app/EditCommands.h"
#include "app/EventBoundary.h"
#include "app/HelpGuide.h"
#include "app/PageControl.h"
#include "app/PaintBox.h"
#include "app/PairedSpinner.h"
#include "app/Panel.h"
#include "app/ProgressWait.h"
#include "app/RadioButton.h"
#include "app/ScreenPlacement.h"
#include "app/ScrollBarControl.h"
#include "app/SourceMemoText.h"
#include "app/TextField.h"
#include "app/WalkLabel.h"
#include "app/surface/QImageSurface.h"
#include "charts/WalkData.h"
#include "intake/Extraction.h"
#include "intake/SequenceLineClassifier.h"
#include "intake/SourceRecord.h"
#include "vector/AtomicFile.h"
#include "vector/Path.h"
#include "vector/VectorialDocument.h"
#include "vector/VectorialPage.h"

#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <tuple>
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

// The legend swatch of a frame: a line of the frame's pen width straight across the legend box,
// 7 pixels from its top, black unless the frames have colours of their own. Nothing erases it;
// a swatch drawn again covers the one before.
void LegendALine(TPaintBox& ALegPicture, int APenWidth, const TvColor& AColour) {
  {
    TQImageSurface Surface(ALegPicture.Canvas());
    Surface.SetPenColor(AColour);
    Surface.SetPenWidth(APenWidth);
    Surface.Line(0, 7, 40, 7);
  }
  ALegPicture.ShowCanvas();
}

// The frames' own colours (View, Frame Colours): blue, vermilion and orange, which readers with
// any common colour-vision deficiency tell apart, and which stay apart in grey (dark, middle,
// light).
constexpr std::array<TvColor, 3> FrameColours{TvColor{0x0000, 0x7272, 0xB2B2, 0xFFFF},
                                              TvColor{0xD5D5, 0x5E5E, 0x0000, 0xFFFF},
                                              TvColor{0xE6E6, 0x9F9F, 0x0000, 0xFFFF}};
constexpr TvColor Black{0, 0, 0, 0xFFFF};

// How near the pointer a walk point must lie to be read out, in pixels.
constexpr double PointerReach = 5;
// The margin Whole Walk leaves around the chart, in pixels.
constexpr int WholeWalkMargin = 8;

// Shows AText in a section of the status bar that takes room only while it has text.
void ShowInSection(QLabel& ASection, const QString& AText) {
  ASection.setText(AText);
  ASection.setVisible(!AText.isEmpty());
}

QString Grouped(std::int64_t ANumber) {
  return QLocale(QLocale::English).toString(static_cast<qlonglong>(ANumber));
}

// The entity of each walk of AChart: walks come first on the page, in tracing order.
std::array<int, 3> WalkEntities(const TWalkChart& AChart) {
  std::array<int, 3> Result{-1, -1, -1};
  int Entity = 0;
  for (std::size_t Walk = 0; Walk < AChart.Walks().size(); ++Walk) {
    if (AChart.Walks()[Walk]) {
      Result[Walk] = Entity++;
    }
  }
  return Result;
}

const TPath* WalkPath(const TWalkChart& AChart, int AEntity) {
  const TvVectorialPage* Page = AChart.Document().GetCurrentPageAsVectorial();
  if (Page == nullptr || AEntity < 0 || AEntity >= Page->GetEntitiesCount()) {
    return nullptr;
  }
  return dynamic_cast<const TPath*>(Page->GetEntity(static_cast<std::uint32_t>(AEntity)));
}

// The frame (1 to 3) of walk AWalk of a chart, or 0 for the whole-sequence walk.
int FrameOf(std::size_t AWalk, bool AWhole) {
  return AWhole ? 0 : static_cast<int>(AWalk) + 1;
}

// The point index in a walk's path of the letter numbered ALetter in the whole sequence (0 for
// the start point).
std::int64_t PointOfLetter(std::int64_t ALetter, int AFrame, std::size_t AOffset) {
  if (ALetter == 0) {
    return 0;
  }
  const std::int64_t Index = AFrame == 0 ? ALetter - 1 : (ALetter - AFrame) / 3;
  return Index - static_cast<std::int64_t>(AOffset) + 1;
}

// The points of APath at the given indices (in any order, repeats allowed), in one pass.
std::vector<std::pair<double, double>> PointsAt(const TPath& APath,
                                                const std::vector<std::int64_t>& AIndices) {
  std::vector<std::pair<double, double>> Result(AIndices.size());
  std::vector<std::size_t> Order(AIndices.size());
  for (std::size_t I = 0; I < Order.size(); ++I) {
    Order[I] = I;
  }
  std::sort(Order.begin(), Order.end(), [&](std::size_t ALeft, std::size_t ARight) {
    return AIndices[ALeft] < AIndices[ARight];
  });
  auto Next = Order.begin();
  TPathReader Reader(APath);
  std::int64_t Index = 0;
  for (const TPathSegment* Segment = Reader.Next(); Segment != nullptr && Next != Order.end();
       Segment = Reader.Next(), ++Index) {
    while (Next != Order.end() && AIndices[*Next] < Index) {
      ++Next; // an index before the first point, or one already passed
    }
    const auto* Point = static_cast<const T2DSegment*>(nullptr);
    for (; Next != Order.end() && AIndices[*Next] == Index; ++Next) {
      if (Point == nullptr) {
        Point = dynamic_cast<const T2DSegment*>(Segment);
      }
      if (Point != nullptr) {
        Result[*Next] = {Point->X, Point->Y};
      }
    }
  }
  return Result;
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
  FWait = std::make_unique<TProgressWait>(*this, *StatusWork, *StatusProgress, *StatusCancel);
  ConnectEvents();

  // The client area (everything below the menu bar) is 584 x 527; the window's top-left is
  // placed at (1021, 144), moved only as far as needed to lie on the visible screen.
  resize(ClientWidth, MainMenu1->sizeHint().height() + ClientHeight);
  PlaceAt(WindowPlace);
  // The size and place of the last run, when one was remembered and lies on a screen.
  if (FServices.Memory) {
    if (const QByteArray Geometry = FServices.Memory->Geometry(); !Geometry.isEmpty()) {
      restoreGeometry(Geometry);
      PlaceAt(pos());
    }
    FRecentFiles = FServices.Memory->RecentFiles();
    if (FRecentFiles.size() > RecentFileCount) {
      FRecentFiles.resize(RecentFileCount);
    }
  }
  setAcceptDrops(true);

  FormCreate(this);
  ShowRecentFiles();
}

TSDIAppForm::~TSDIAppForm() {
  SilenceEvents();
}

void TSDIAppForm::ConnectEvents() {
  const auto Full = [this](QObject* ASender) {
    return [this, ASender] { StandartDrawRalvane(ASender); };
  };
  PageControl->OnChange = [this] {
    UpdateViewCommands();
    StandartDrawRalvane(PageControl);
  };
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
  HelpGuide1->OnExecute = [this] { HelpGuide1Execute(HelpGuide1); };
  FileExportImage1->OnExecute = [this] { FileExportImage1Execute(FileExportImage1); };
  FileExportData1->OnExecute = [this] { FileExportData1Execute(FileExportData1); };
  ViewZoomIn1->OnExecute = [this] { ViewZoomIn1Execute(ViewZoomIn1); };
  ViewZoomOut1->OnExecute = [this] { ViewZoomOut1Execute(ViewZoomOut1); };
  ViewActualSize1->OnExecute = [this] { ViewActualSize1Execute(ViewActualSize1); };
  ViewWholeWalk1->OnExecute = [this] { ViewWholeWalk1Execute(ViewWholeWalk1); };
  ViewExtremes1->OnExecute = [this] { ViewExtremes1Execute(ViewExtremes1); };
  ViewSummary1->OnExecute = [this] { ViewSummary1Execute(ViewSummary1); };
  ViewFrameColours1->OnExecute = [this] { ViewFrameColours1Execute(ViewFrameColours1); };
  for (TChartView* View : {PanelImage, PanelImageM}) {
    View->OnViewChange = [this, View] {
      RepaintView(*View);
      ShowZoom();
    };
    View->OnPointerMove = [this, View](QPointF AAt) {
      ShowInSection(*StatusPointer, PointerReadout(*View, AAt));
    };
    View->OnPointerLeave = [this] { ShowInSection(*StatusPointer, QString()); };
  }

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
  for (TChartView* View : {PanelImage, PanelImageM}) {
    View->OnViewChange = nullptr;
    View->OnPointerMove = nullptr;
    View->OnPointerLeave = nullptr;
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
  UpdateViewCommands();
  ShowZoom();
}

void TSDIAppForm::FileExit1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "FileExit1Execute");
  close();
}

void TSDIAppForm::FileNew1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "FileNew1Execute");
  const std::string Program =
      QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
  // The new copy opens a little below and to the right of this one, not on top of it.
  const QPoint Place = pos() + QPoint(32, 32);
  const std::vector<std::string> Arguments{"--place=" + std::to_string(Place.x()) + "," +
                                           std::to_string(Place.y())};
  if (const int Error = FServices.Launcher->StartDetached(Program, Arguments); Error != 0) {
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
  OpenFile(*Chosen);
}

void TSDIAppForm::OpenFile(const QString& APath) {
  const std::string Name = QFile::encodeName(APath).toStdString();
  const QString Shown = QFileInfo(APath).fileName();
  // Reading and extracting run on a worker, the window painted meanwhile; either can be
  // cancelled, which leaves everything as it was. Nothing changes before both are done.
  std::optional<TOpenedSource> Opened = ReadSource(Name, Shown);
  if (!Opened) {
    return;
  }
  const std::shared_ptr<const TSequences> Made = ExtractOnWorker(Name, Shown, Opened->Text);
  if (!Made) {
    return;
  }

  // The bytes become the memo's text in one step; the extraction keeps the bytes themselves,
  // so every ASCII byte reaches the working lines unchanged whatever the decoding shows.
  // Should taking the bytes into the memo fail, the next redraw extracts the taken text again.
  TSequenceStore& Store = FSession.Store();
  const std::optional<std::string> NoLetters =
      Made->WholeSequence.empty() ? WhyNoLetters(*Opened->Text) : std::nullopt;
  Store.TakeSourceText(std::move(*Opened->Text), Made);
  FJoinStarts = std::move(Opened->JoinStarts);
  FJoinedNames = std::move(Opened->JoinedNames);
  // The bounds belong to the file: the new one is drawn as in a window that never showed
  // another, and the bars start from their start-up ranges before its walks widen them.
  FSession.ZeroPicRect();
  PanelImage->ResetScrollRanges();
  PanelImageM->ResetScrollRanges();
  if (MemoTakesAtOnce(Store.SourceText()) || PageControl->ActivePage() == TabSheetSource) {
    ShowSourceInMemo();
  } else {
    // The memo shows nothing of the old text; the new one waits for its page, and meanwhile
    // the store's copy is the source text.
    MemoSource->clear();
    Store.AcceptSourceEdits();
    FMemoPending = true;
  }
  setWindowTitle(Shown + QStringLiteral(" \u2014 Ralvane"));
  RememberRecentFile(APath);
  ExtractSequences();
  ShowInSection(*StatusNote,
                NoLetters ? QStringLiteral("No letters: ") + QString::fromStdString(*NoLetters)
                          : QString());
  DrawBothCharts();
}

std::optional<TSDIAppForm::TOpenedSource> TSDIAppForm::ReadSource(const std::string& AName,
                                                                  const QString& AShown) {
  TOpenedSource Opened;
  std::vector<TSourceRecord> Records;
  try {
    std::tie(Opened.Text, Records) =
        FWait->Run(QStringLiteral("Reading %1").arg(AShown), [AName](TWorkProgress& AProgress) {
          TReadOptions Options;
          Options.Progress = [&AProgress](std::uint64_t ADone, std::uint64_t ATotal) {
            AProgress.Done = ADone;
            AProgress.Total = ATotal;
            return !AProgress.Cancelled;
          };
          auto Text = std::make_shared<std::string>(ReadSourceFile(AName, Options));
          std::vector<TSourceRecord> Listed = ListRecords(*Text);
          return std::make_pair(std::move(Text), std::move(Listed));
        });
  } catch (const TWaitCancelled&) {
    return std::nullopt;
  } catch (const TReadCancelled&) {
    return std::nullopt;
  }
  if (Records.size() < 2) {
    return Opened;
  }
  // A file of several records: the usual reading takes all of a FASTA file's records joined
  // and the first of a GenBank file's; the user may choose another.
  bool Fasta = false;
  ForEachSourceLine(*Opened.Text, [&Fasta](std::string_view ALine) {
    Fasta = FormatOfFirstLine(ALine) == sfFasta;
    return false;
  });
  const int Usual = Fasta ? TFileDialogs::AllJoined : 0;
  const std::optional<int> Choice = FServices.Dialogs->ChooseRecord(AShown, Records, Fasta, Usual);
  if (!Choice) {
    return std::nullopt;
  }
  if (*Choice == Usual) {
    // The text stays whole, as the usual reading shows it; joined records are marked.
    if (Fasta) {
      for (std::size_t I = 0; I < Records.size(); ++I) {
        if (I > 0) {
          Opened.JoinStarts.push_back(Records[I].Start);
        }
        Opened.JoinedNames.push_back(Records[I].Name);
      }
    }
  } else if (*Choice >= 0 && static_cast<std::size_t>(*Choice) < Records.size()) {
    Opened.Text = std::make_shared<std::string>(
        RecordText(*Opened.Text, Records[static_cast<std::size_t>(*Choice)]));
  }
  return Opened;
}

std::shared_ptr<const TSequences>
TSDIAppForm::ExtractOnWorker(const std::string& AName, const QString& AShown,
                             const std::shared_ptr<std::string>& AText) {
  try {
    return FWait->Run(QStringLiteral("Extracting the letters of %1").arg(AShown),
                      [AName, AText](TWorkProgress&) {
                        try {
                          TLetterPositions Positions;
                          std::string Letters = SourceToWholeSequence(*AText, &Positions);
                          return std::make_shared<const TSequences>(
                              SequenceStringsOf(std::move(Letters), std::move(Positions)));
                        } catch (const std::bad_alloc&) {
                          throw TNotEnoughMemoryError(AName, AText->size());
                        }
                      });
  } catch (const TWaitCancelled&) {
    return nullptr;
  }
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

// --- Intake and drawing

void TSDIAppForm::ShowSourceInMemo() {
  const std::string& Text = FSession.Store().SourceText();
  const TMemoText Memo = MemoTextOf(Text);
  MemoSource->setWordWrapMode(Memo.WrapAnywhere ? QTextOption::WrapAnywhere
                                                : QTextOption::WrapAtWordBoundaryOrAnywhere);
  // The memo's text is then not the source text: edits of it could not be read back.
  MemoSource->setReadOnly(!Memo.Editable());
  MemoSource->setToolTip(
      Memo.Shortened
          ? QStringLiteral("Only the first %L1 lines or %L2 MB of this file are shown, so "
                           "it cannot be edited here")
                .arg(static_cast<qulonglong>(MemoMostLines))
                .arg(static_cast<qulonglong>(MemoMostBytes >> 20))
      : Memo.InPieces ? QStringLiteral("Lines longer than %L1 characters are shown in pieces, so "
                                       "this text cannot be edited here")
                            .arg(MemoPieceLength)
                      : QString());
  MemoSource->setPlainText(Memo.Text);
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
  StatusSize->setText(QString::fromStdString(Store.Sequences()->SizeReport));
  if (!Store.Sequences()->WholeSequence.empty()) {
    ShowInSection(*StatusNote, QString());
  }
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
  PanelImage->Paint(RalvanePicture(Chart.Chart), XShift, YShift);
}

void TSDIAppForm::DrawSelvane(int XShift, int YShift, int XScale, int YScale) {
  const TTraceScope Trace(FServices.Trace.get(), "DrawSelvane", XScale);
  PanelImageM->Clear();
  const TDrawnChart Chart = BuildSelvane(XScale, YScale);
  // Reading the zoom may rewrite its field, which redraws only the three-frame chart.
  const double Zoom = UpDownZoom->Position();
  FSelvaneZoom = Zoom;
  PanelImageM->Paint(SelvanePicture(Chart.Chart, Zoom), XShift, YShift);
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
      LegendALine(*Legends[Frame], static_cast<int>(Frame) + 1,
                  ViewFrameColours1->isChecked() ? FrameColours[Frame] : Black);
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
  FRalvaneScale = AXScale;
  return Chart;
}

TDrawnChart TSDIAppForm::BuildSelvane(int AXScale, int AYScale) {
  const TChartSettings Settings = ReadWalkSettings(false);
  const TDrawnChart Chart = FSession.SelvaneChart(AXScale, AYScale, Settings);
  // The whole-sequence walk widens the bars of its own chart.
  ShowWalks(Chart, {FSession.Store().Sequences()->WholeSequence, {}, {}},
            {LabelSeqMono, nullptr, nullptr}, *PanelImageM);
  FVecSelvane = Chart.Chart;
  FSelvaneScale = AXScale;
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
    // The frame is known once the window is on the screen.
    QTimer::singleShot(0, this, [this] { KeepFrameOnScreen(); });
    if (TTabSheet* Page = PageControl->ActivePage(); Page && Page->OnShow) {
      TEventBoundary::Run(Page->OnShow);
    }
  }
}

bool TSDIAppForm::event(QEvent* AEvent) {
  if (AEvent->type() == QEvent::StatusTip) {
    ShowInSection(*StatusHint, static_cast<QStatusTipEvent*>(AEvent)->tip());
    return true;
  }
  return QMainWindow::event(AEvent);
}

// --- The view of the chart pages

TChartView* TSDIAppForm::ShownView() const {
  const TTabSheet* Page = PageControl->ActivePage();
  if (Page == TabSheetRalvane) {
    return PanelImage;
  }
  return Page == TabSheetSelvane ? PanelImageM : nullptr;
}

void TSDIAppForm::UpdateViewCommands() {
  const bool OnChart = ShownView() != nullptr;
  for (TCommand* Command :
       {ViewZoomIn1, ViewZoomOut1, ViewActualSize1, ViewWholeWalk1, ViewExtremes1, ViewSummary1}) {
    Command->setEnabled(OnChart);
  }
  ShowZoom();
}

void TSDIAppForm::ShowZoom() {
  const TChartView* View = ShownView();
  StatusZoom->setText(View ? QString::fromStdString(ZoomRatioText(View->Zoom())) : QString());
}

TChartPicture TSDIAppForm::RalvanePicture(const std::shared_ptr<const TWalkChart>& AChart) {
  TChartPicture Picture;
  Picture.Chart = &AChart->Document();
  const std::array<int, 3> Entities = WalkEntities(*AChart);
  if (ViewFrameColours1->isChecked()) {
    Picture.EntityPens.resize(3);
    for (std::size_t Frame = 0; Frame < Entities.size(); ++Frame) {
      if (Entities[Frame] >= 0) {
        Picture.EntityPens[static_cast<std::size_t>(Entities[Frame])] = FrameColours[Frame];
      }
    }
  }
  if (ViewExtremes1->isChecked()) {
    Picture.Marks = ExtremesOf(AChart, false).Marks;
  }
  Picture.Ticks = JoinTicksOf(AChart, false);
  return Picture;
}

TChartPicture TSDIAppForm::SelvanePicture(const std::shared_ptr<const TWalkChart>& AChart,
                                          double AZoom) {
  TChartPicture Picture;
  Picture.Chart = &AChart->Document();
  Picture.PageScale = AZoom;
  if (ViewExtremes1->isChecked()) {
    Picture.Marks = ExtremesOf(AChart, true).Marks;
  }
  Picture.Ticks = JoinTicksOf(AChart, true);
  return Picture;
}

const TSDIAppForm::TChartExtremes&
TSDIAppForm::ExtremesOf(const std::shared_ptr<const TWalkChart>& AChart, bool AWhole) {
  TChartExtremes& Kept = FExtremes[AWhole ? 1 : 0];
  const bool Same =
      !Kept.Chart.expired() && !Kept.Chart.owner_before(AChart) && !AChart.owner_before(Kept.Chart);
  if (Same) {
    return Kept;
  }
  const TChartWalks& Walks = AChart->Walks();
  const TWalkedStrings Walked = WalkedStringsOf(*AChart, AWhole);
  Kept = TChartExtremes{AChart,
                        AWhole ? SelvaneExtremes(Walked.Strings[0], Walked.Settings)
                               : RalvaneExtremes(Walked.Strings, Walked.Settings),
                        {}};
  // Each extreme is marked where its walk first reaches it, labelled with its letter's position.
  const TLetterPositions& Positions = FSession.Store().Sequences()->Positions;
  const std::array<int, 3> Entities = WalkEntities(*AChart);
  for (const TWalkExtremes& Row : Kept.Rows) {
    const std::size_t Walk = AWhole ? 0 : static_cast<std::size_t>(std::stoi(Row.Walk) - 1);
    const TPath* Path = WalkPath(*AChart, Entities[Walk]);
    if (Path == nullptr) {
      continue;
    }
    const std::size_t Offset = Walks[Walk]->Walked.Offset;
    const std::array<const TWalkExtreme*, 4> Extremes{&Row.MinX, &Row.MaxX, &Row.MinY, &Row.MaxY};
    std::vector<std::int64_t> Indices;
    for (const TWalkExtreme* Extreme : Extremes) {
      Indices.push_back(PointOfLetter(Extreme->At, FrameOf(Walk, AWhole), Offset));
    }
    const std::vector<std::pair<double, double>> Points = PointsAt(*Path, Indices);
    for (std::size_t I = 0; I < Extremes.size(); ++I) {
      const std::uint64_t Position =
          Positions.PositionOf(static_cast<std::uint64_t>(Extremes[I]->At));
      Kept.Marks.push_back(TChartMark{Points[I].first, Points[I].second,
                                      Grouped(static_cast<std::int64_t>(Position))});
    }
  }
  return Kept;
}

const std::vector<std::pair<double, double>>&
TSDIAppForm::JoinTicksOf(const std::shared_ptr<const TWalkChart>& AChart, bool AWhole) {
  TChartTicks& Kept = FTicks[AWhole ? 1 : 0];
  const bool Same = !Kept.Chart.expired() && !Kept.Chart.owner_before(AChart) &&
                    !AChart.owner_before(Kept.Chart) && Kept.Starts == FJoinStarts;
  if (Same) {
    return Kept.Points;
  }
  Kept = TChartTicks{AChart, FJoinStarts, {}};
  // A record beginning at position P begins, in a walk, at the point before its first walked
  // letter S (the first from P on): in frame f the first letter from S on that the frame holds.
  const TLetterPositions& Positions = FSession.Store().Sequences()->Positions;
  const TChartWalks& Walks = AChart->Walks();
  const std::array<int, 3> Entities = WalkEntities(*AChart);
  for (std::size_t Walk = 0; Walk < Walks.size() && !FJoinStarts.empty(); ++Walk) {
    const TPath* Path = Walks[Walk] ? WalkPath(*AChart, Entities[Walk]) : nullptr;
    if (Path == nullptr) {
      continue;
    }
    const auto Offset = static_cast<std::int64_t>(Walks[Walk]->Walked.Offset);
    const auto Count = static_cast<std::int64_t>(Walks[Walk]->Walked.Count);
    std::vector<std::int64_t> Indices;
    for (const std::uint64_t Start : FJoinStarts) {
      const auto Letter = static_cast<std::int64_t>(Positions.LetterAt(Start));
      std::int64_t InString = Letter - 1;
      if (!AWhole) {
        const auto Frame = static_cast<std::int64_t>(Walk) + 1;
        const std::int64_t First = Letter + ((Frame - Letter) % 3 + 3) % 3;
        InString = (First - Frame) / 3;
      }
      const std::int64_t Point = InString - Offset;
      if (Point >= 0 && Point <= Count) {
        Indices.push_back(Point);
      }
    }
    for (const auto& Point : PointsAt(*Path, Indices)) {
      Kept.Points.push_back(Point);
    }
  }
  return Kept.Points;
}

TSDIAppForm::TWalkedStrings TSDIAppForm::WalkedStringsOf(const TWalkChart& AChart,
                                                         bool AWhole) const {
  // Each walk's letters are the end of its string up to where the walk stops, walked from its
  // first letter on.
  const TSequences& Strings = *FSession.Store().Sequences();
  const TChartWalks& Walks = AChart.Walks();
  TWalkedStrings Result;
  Result.Settings.Magnitude = AChart.Magnitude();
  for (std::size_t Walk = 0; Walk < Walks.size(); ++Walk) {
    Result.Settings.FramesShown[Walk] = Walks[Walk].has_value();
    if (Walks[Walk]) {
      const std::string_view Whole =
          AWhole ? std::string_view(Strings.WholeSequence) : std::string_view(Strings.Frames[Walk]);
      const TWalkWindow& Walked = Walks[Walk]->Walked;
      Result.Strings[Walk] = Whole.substr(0, std::min(Whole.size(), Walked.Offset + Walked.Count));
      Result.Settings.Position = static_cast<std::int32_t>(Walked.Offset + 1);
    }
  }
  return Result;
}

void TSDIAppForm::RepaintView(TChartView& AView) {
  const bool Whole = &AView == PanelImageM;
  const std::shared_ptr<const TWalkChart> Chart = (Whole ? FVecSelvane : FVecRalvane).lock();
  if (!Chart) {
    if (Whole) {
      DrawSelvane(ScrollBarHM->Position(), ScrollBarVM->Position(), UpDownScale->Position(),
                  UpDownScale->Position());
    } else {
      DrawRalvaneAtBars();
    }
    return;
  }
  AView.Repaint(Whole ? SelvanePicture(Chart, FSelvaneZoom) : RalvanePicture(Chart));
}

void TSDIAppForm::SetViewOfShownPage(const TViewTransform& AView) {
  if (TChartView* View = ShownView()) {
    View->SetView(AView);
    RepaintView(*View);
    ShowZoom();
  }
}

void TSDIAppForm::ViewZoomIn1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "ViewZoomIn1Execute");
  if (const TChartView* View = ShownView()) {
    const TViewTransform Now = View->Transform(View == PanelImageM ? FSelvaneZoom : 1.0);
    SetViewOfShownPage(Now.ZoomedAbout(Now.Zoom * ZoomStep, View->PaintBox->width() / 2.0,
                                       View->PaintBox->height() / 2.0));
  }
}

void TSDIAppForm::ViewZoomOut1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "ViewZoomOut1Execute");
  if (const TChartView* View = ShownView()) {
    const TViewTransform Now = View->Transform(View == PanelImageM ? FSelvaneZoom : 1.0);
    SetViewOfShownPage(Now.ZoomedAbout(Now.Zoom / ZoomStep, View->PaintBox->width() / 2.0,
                                       View->PaintBox->height() / 2.0));
  }
}

void TSDIAppForm::ViewActualSize1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "ViewActualSize1Execute");
  if (const TChartView* View = ShownView()) {
    const TViewTransform Now = View->Transform(View == PanelImageM ? FSelvaneZoom : 1.0);
    SetViewOfShownPage(
        Now.ZoomedAbout(1.0, View->PaintBox->width() / 2.0, View->PaintBox->height() / 2.0));
  }
}

void TSDIAppForm::ViewWholeWalk1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "ViewWholeWalk1Execute");
  const TChartView* View = ShownView();
  if (View == nullptr) {
    return;
  }
  const bool Whole = View == PanelImageM;
  const std::shared_ptr<const TWalkChart> Chart = (Whole ? FVecSelvane : FVecRalvane).lock();
  if (!Chart) {
    return;
  }
  // Everything on the page: the walks, and the axes, which span them and the origin.
  const TViewTransform Now = View->Transform(Whole ? FSelvaneZoom : 1.0);
  SetViewOfShownPage(Now.Fitted(Chart->AxesSpan(), View->PaintBox->width(),
                                View->PaintBox->height(), WholeWalkMargin));
}

void TSDIAppForm::ViewExtremes1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "ViewExtremes1Execute");
  RepaintView(*PanelImage);
  RepaintView(*PanelImageM);
}

void TSDIAppForm::ViewFrameColours1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "ViewFrameColours1Execute");
  const std::array<TPaintBox*, 3> Legends{PaintBox1, PaintBox2, PaintBox3};
  const std::array<TCheckBox*, 3> Checks{CheckBox1, CheckBox2, CheckBox3};
  for (std::size_t Frame = 0; Frame < Legends.size(); ++Frame) {
    if (Checks[Frame]->isChecked()) {
      LegendALine(*Legends[Frame], static_cast<int>(Frame) + 1,
                  ViewFrameColours1->isChecked() ? FrameColours[Frame] : Black);
    }
  }
  RepaintView(*PanelImage);
}

QString TSDIAppForm::SummaryText() {
  const TChartView* View = ShownView();
  if (View == nullptr) {
    return {};
  }
  const bool Whole = View == PanelImageM;
  const std::shared_ptr<const TWalkChart> Chart = (Whole ? FVecSelvane : FVecRalvane).lock();
  if (!Chart) {
    return QString::fromStdString(ExtremesTable({}, {}));
  }
  return QString::fromStdString(
      ExtremesTable(ExtremesOf(Chart, Whole).Rows, FSession.Store().Sequences()->Positions));
}

void TSDIAppForm::ViewSummary1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "ViewSummary1Execute");
  if (FSummaryView == nullptr) {
    auto* Dialog = new QDialog(this);
    Dialog->setWindowTitle(QStringLiteral("Walk Summary"));
    FSummaryView = new QPlainTextEdit(Dialog);
    FSummaryView->setReadOnly(true);
    FSummaryView->setLineWrapMode(QPlainTextEdit::NoWrap);
    FSummaryView->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont Font(QStringLiteral("Monospace"));
    Font.setStyleHint(QFont::TypeWriter);
    FSummaryView->setFont(Font);
    auto* Layout = new QVBoxLayout(Dialog);
    Layout->addWidget(FSummaryView);
    Dialog->resize(760, 200);
  }
  FSummaryView->setPlainText(SummaryText());
  FSummaryView->selectAll(); // ready to copy
  auto* Dialog = static_cast<QDialog*>(FSummaryView->parentWidget());
  Dialog->setWindowTitle(PageControl->ActivePage() == TabSheetSelvane
                             ? QStringLiteral("Walk Summary: Selvane")
                             : QStringLiteral("Walk Summary: Ralvane"));
  Dialog->show();
  Dialog->raise();
}

QString TSDIAppForm::PointerReadout(const TChartView& AView, QPointF AAt) const {
  const bool Whole = &AView == PanelImageM;
  const std::shared_ptr<const TWalkChart> Chart = (Whole ? FVecSelvane : FVecRalvane).lock();
  if (!Chart) {
    return {};
  }
  const TViewTransform View = AView.Transform(Whole ? FSelvaneZoom : 1.0);
  const double X = View.PageX(AAt.x());
  const double Y = View.PageY(AAt.y());
  const double Reach = PointerReach / View.PixelsPerUnit();
  const std::array<int, 3> Entities = WalkEntities(*Chart);
  std::optional<TNearestVertex> Best;
  std::size_t BestWalk = 0;
  for (std::size_t Walk = 0; Walk < Entities.size(); ++Walk) {
    const TPath* Path = WalkPath(*Chart, Entities[Walk]);
    if (Path == nullptr) {
      continue;
    }
    const std::optional<TNearestVertex> Near = NearestVertex(*Path, X, Y, Reach);
    if (Near && (!Best || Near->Distance < Best->Distance)) {
      Best = Near;
      BestWalk = Walk;
    }
  }
  if (!Best) {
    return {};
  }
  const TWalkWindow& Walked = Chart->Walks()[BestWalk]->Walked;
  const int Scale = std::max(1, Whole ? FSelvaneScale : FRalvaneScale);
  const QString Steps = QStringLiteral("(%1, %2)")
                            .arg(Grouped(std::llround(Best->X / Scale)))
                            .arg(Grouped(std::llround(Best->Y / Scale)));
  const QString Walk =
      Whole ? QStringLiteral("Whole") : QStringLiteral("Frame %1").arg(BestWalk + 1);
  if (Best->Index == 0) {
    return QStringLiteral("%1: start %2").arg(Walk, Steps);
  }
  // Point k follows the k-th letter walked.
  const std::size_t InString = Walked.Offset + static_cast<std::size_t>(Best->Index) - 1;
  const TSequences& Strings = *FSession.Store().Sequences();
  const std::string& String = Whole ? Strings.WholeSequence : Strings.Frames[BestWalk];
  const QString Letter =
      InString < String.size() ? QString(QChar::fromLatin1(String[InString])) : QString();
  const auto Number = static_cast<std::uint64_t>(
      WholeLetterNumber(FrameOf(BestWalk, Whole), static_cast<std::int64_t>(InString)));
  const std::uint64_t Position = Strings.Positions.PositionOf(Number);
  const QString Readout =
      QStringLiteral("%1: %2 %3 %4")
          .arg(Walk, Grouped(static_cast<std::int64_t>(Position)), Letter, Steps);
  if (FJoinedNames.empty()) {
    return Readout;
  }
  // Joined records: the record the letter lies in, and its position there.
  const auto Record = static_cast<std::size_t>(
      std::upper_bound(FJoinStarts.begin(), FJoinStarts.end(), Position) - FJoinStarts.begin());
  const std::uint64_t RecordStart = Record == 0 ? 1 : FJoinStarts[Record - 1];
  const QString Name =
      Record < FJoinedNames.size() ? QString::fromStdString(FJoinedNames[Record]) : QString();
  return QStringLiteral("%1 in %2 at %3")
      .arg(Readout, Name, Grouped(static_cast<std::int64_t>(Position - RecordStart + 1)));
}

// --- Files and the window's place

void TSDIAppForm::PlaceAt(QPoint APlace) {
  const QScreen* Screen = QGuiApplication::screenAt(APlace);
  if (Screen == nullptr) {
    Screen = QGuiApplication::primaryScreen();
  }
  // Before the window is shown its frame is not known: the frame's size is that of the window
  // then, and KeepFrameOnScreen corrects it once shown.
  const QSize Frame = isVisible() ? frameGeometry().size() : size();
  move(Screen ? PlaceOnScreen(QRect(APlace, Frame), Screen->availableGeometry()) : APlace);
}

void TSDIAppForm::KeepFrameOnScreen() {
  const QScreen* Screen = screen();
  if (Screen == nullptr) {
    return;
  }
  const QRect Frame = frameGeometry();
  const QPoint Fitted = PlaceOnScreen(Frame, Screen->availableGeometry());
  if (Fitted != Frame.topLeft()) {
    move(pos() + (Fitted - Frame.topLeft()));
  }
}

void TSDIAppForm::RememberRecentFile(const QString& APath) {
  const QString Path = QFileInfo(APath).absoluteFilePath();
  std::erase(FRecentFiles, Path);
  FRecentFiles.insert(FRecentFiles.begin(), Path);
  if (FRecentFiles.size() > RecentFileCount) {
    FRecentFiles.resize(RecentFileCount);
  }
  if (FServices.Memory) {
    FServices.Memory->SetRecentFiles(FRecentFiles);
  }
  ShowRecentFiles();
}

void TSDIAppForm::ShowRecentFiles() {
  for (QAction* Entry : FRecentEntries) {
    File1->removeAction(Entry);
    delete Entry;
  }
  FRecentEntries.clear();
  if (FRecentFiles.empty()) {
    return;
  }
  // Before the separator that precedes Exit.
  QAction* Before = File1->actions().at(File1->actions().indexOf(FileExit1) - 1);
  for (std::size_t I = 0; I < FRecentFiles.size(); ++I) {
    const QString Path = FRecentFiles[I];
    auto* Entry =
        new QAction(QStringLiteral("&%1 %2").arg(I + 1).arg(QFileInfo(Path).fileName()), File1);
    Entry->setStatusTip(Path);
    connect(Entry, &QAction::triggered, this,
            [this, Path] { TEventBoundary::Run([this, Path] { OpenFile(Path); }); });
    File1->insertAction(Before, Entry);
    FRecentEntries.push_back(Entry);
  }
  FRecentEntries.push_back(File1->insertSeparator(FRecentEntries.front()));
}

void TSDIAppForm::closeEvent(QCloseEvent* AEvent) {
  if (FServices.Memory) {
    FServices.Memory->SetGeometry(saveGeometry());
  }
  QMainWindow::closeEvent(AEvent);
}

void TSDIAppForm::dragEnterEvent(QDragEnterEvent* AEvent) {
  const QList<QUrl> Urls = AEvent->mimeData()->urls();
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
  TEventBoundary::Run([this, Path] {
    const TTraceScope Trace(FServices.Trace.get(), "FileDrop");
    OpenFile(Path);
  });
}

// --- Export and help

std::shared_ptr<const TWalkChart> TSDIAppForm::ShownChart(bool& AWhole) {
  TChartView* View = ShownView();
  if (View == nullptr) {
    return nullptr;
  }
  AWhole = View == PanelImageM;
  std::shared_ptr<const TWalkChart> Chart = (AWhole ? FVecSelvane : FVecRalvane).lock();
  if (!Chart) {
    RepaintView(*View); // builds it
    Chart = (AWhole ? FVecSelvane : FVecRalvane).lock();
  }
  return Chart;
}

void TSDIAppForm::FileExportImage1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "FileExportImage1Execute");
  bool Whole = false;
  const std::shared_ptr<const TWalkChart> Chart = ShownChart(Whole);
  if (!Chart) {
    return;
  }
  const TChartView& View = Whole ? *PanelImageM : *PanelImage;
  const std::optional<TImageExportChoice> Choice =
      FServices.Dialogs->ImageExportChoice(View.PaintBox->size());
  if (!Choice || Choice->Size.isEmpty()) {
    return;
  }
  const std::optional<QString> Chosen = FServices.Dialogs->SaveFileName(
      QtFilter(QStringLiteral("PNG image (*.png)|*.png|All Files (*.*)|*.*")));
  if (!Chosen) {
    return;
  }
  const double PageScale = Whole ? FSelvaneZoom : 1.0;
  const TChartPicture Picture = Whole ? SelvanePicture(Chart, PageScale) : RalvanePicture(Chart);
  // The view as it stands, kept about its middle when the image has another size; or the whole
  // page fitted as Whole Walk fits it.
  TViewTransform Transform = View.Transform(PageScale);
  const QSize Size = Choice->Size;
  if (Choice->WholeWalk) {
    Transform = Transform.Fitted(Chart->AxesSpan(), Size.width(), Size.height(), WholeWalkMargin);
  } else {
    Transform.XShift -= (Size.width() - View.PaintBox->width()) / 2;
    Transform.YShift -= (Size.height() - View.PaintBox->height()) / 2;
    Transform.YShift += Size.height() - View.PaintBox->height();
    Transform.Height = Size.height();
  }
  QImage Image(Size, QImage::Format_RGB32);
  Image.fill(Qt::white);
  PaintPicture(Image, Picture, Transform);
  QByteArray Png;
  QBuffer Buffer(&Png);
  Buffer.open(QIODevice::WriteOnly);
  if (!Image.save(&Buffer, "PNG")) {
    throw std::runtime_error("Unable to make a PNG image of " + std::to_string(Size.width()) +
                             " x " + std::to_string(Size.height()) + " pixels");
  }
  TAtomicFile File(QFile::encodeName(*Chosen).toStdString());
  File.Stream().write(Png.constData(), Png.size());
  File.Commit();
}

void TSDIAppForm::FileExportData1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "FileExportData1Execute");
  bool Whole = false;
  const std::shared_ptr<const TWalkChart> Chart = ShownChart(Whole);
  if (!Chart) {
    return;
  }
  const std::optional<QString> Chosen = FServices.Dialogs->SaveFileName(
      QtFilter(QStringLiteral("Tab-separated values (*.tsv)|*.tsv|All Files (*.*)|*.*")));
  if (!Chosen) {
    return;
  }
  const TWalkedStrings Walked = WalkedStringsOf(*Chart, Whole);
  TAtomicFile File(QFile::encodeName(*Chosen).toStdString());
  const TLetterPositions& Positions = FSession.Store().Sequences()->Positions;
  if (Whole) {
    WriteSelvaneWalkData(File.Stream(), Walked.Strings[0], Walked.Settings, 1, Positions);
  } else {
    WriteRalvaneWalkData(File.Stream(), Walked.Strings, Walked.Settings, 1, Positions);
  }
  File.Commit();
}

void TSDIAppForm::HelpGuide1Execute(QObject*) {
  const TTraceScope Trace(FServices.Trace.get(), "HelpGuide1Execute");
  ShowHelpGuide(this);
}
