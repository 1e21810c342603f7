#pragma once

#include "app/ChartPage.h"
#include "app/ChartView.h"
#include "app/FileCommands.h"
#include "app/PageMarks.h"
#include "app/SDIAppControls.h"
#include "app/ViewCommands.h"
#include "app/WalkSummary.h"
#include "app/WindowPages.h"
#include "app/WindowServices.h"
#include "charts/ChartSettings.h"
#include "charts/WalkExtremes.h"
#include "intake/SourceFilePatterns.h"
#include "session/ChartSession.h"

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TAboutBox;
class QPlainTextEdit;
class TEditCommands;
class TFindCommands;
class TProgressWait;
class TSkewPlotPage;
class TSourceTextState;
class TvVectorialDocument;

// The main window: the controls of TSDIAppControls, wired to the event handlers below. Each
// handler reads the controls it needs, hands the values to the session core (TChartSession:
// the data store, the kept charts, the whole-sequence worker) and writes what comes back into
// the controls: walked letters, scroll ranges, the status bar, the painted charts. Handlers run
// synchronously through the control layer, so a handler that rewrites a field or moves a
// scroll bar runs that control's handler inside itself. The pages of the sequence (TWindowPages)
// share one model of marks (TPageMarks); the commands work on the parts they are given.
class TSDIAppForm : public QMainWindow, public TSDIAppControls, private TFileWindow {
public:
  // The open dialog's filters, in the form of one string per dialog.
  // The open dialog's filters name the compressed forms of each kind too.
  static constexpr const char* OpenDialogFilter = SourceOpenDialogFilter;
  static constexpr const char* SaveDialogFilter = ::SaveDialogFilter;

  // Builds every control with its initial values, places the window, then runs FormCreate.
  explicit TSDIAppForm(TWindowServices AServices, QWidget* AParent = nullptr);
  ~TSDIAppForm() override;

  // Opens the file APath as File, Open does after its dialog: reads it, shows it on the Source
  // page, extracts the sequence and draws both charts, names it in the title and remembers it
  // among the recent files. Errors reach the caller (an event's error report).
  void OpenFile(const QString& APath);
  // Puts the window's top-left corner (its frame's) at APlace, or as near as the screen allows.
  void PlaceAt(QPoint APlace);
  // The most recently opened files, newest first (at most RecentFileCount).
  static constexpr std::size_t RecentFileCount = TFileCommands::RecentFileCount;
  const std::vector<QString>& RecentFiles() const { return FFileCommands->RecentFiles(); }

  // The box Help, About shows; not owned, must outlive the window (or be reset to null).
  void SetAboutBox(TAboutBox* AAboutBox) { FAboutBox = AAboutBox; }

  // A "Description|pattern; pattern|..." filter string in the form Qt's file dialogs take.
  // The pattern "*.*" becomes "*", so that every file shows, also names without a dot.
  static QString QtFilter(const QString& AFilter);

  // --- Event handlers. Sender is the control whose event it is.
  void FormCreate(QObject* Sender);
  void FileNew1Execute(QObject* Sender);
  void FileOpen1Execute(QObject* Sender);
  void FileSave1Execute(QObject* Sender);
  void FileExit1Execute(QObject* Sender);
  void HelpAbout1Execute(QObject* Sender);
  void HelpGuide1Execute(QObject* Sender);
  void FileExportImage1Execute(QObject* Sender);
  void FileExportFigure1Execute(QObject* Sender);
  void FileExportData1Execute(QObject* Sender);
  void StandartDrawRalvane(QObject* Sender);
  void TabSheetRalvaneShow(QObject* Sender);
  void EditScaleChange(QObject* Sender);
  void EditStepChange(QObject* Sender);
  void UpDownScaleChanging(QObject* Sender, bool& AllowChange);
  void UpDownStepChanging(QObject* Sender, bool& AllowChange);
  void Button00Click(QObject* Sender);
  void ViewZoomIn1Execute(QObject* Sender);
  void ViewZoomOut1Execute(QObject* Sender);
  void ViewActualSize1Execute(QObject* Sender);
  void ViewWholeWalk1Execute(QObject* Sender);
  void ViewExtremes1Execute(QObject* Sender);
  void ViewSummary1Execute(QObject* Sender);
  void ViewFrameColours1Execute(QObject* Sender);
  void ViewFeatures1Execute(QObject* Sender);
  void ViewFeatureTypes1Execute(QObject* Sender);
  void EditFind1Execute(QObject* Sender);
  void EditFindNext1Execute(QObject* Sender);
  void EditFindPrevious1Execute(QObject* Sender);

  // --- Chart drawing onto PaintBox and PaintBoxM.
  // Clears the box, builds the chart with the present settings and strings (see BuildRalvane,
  // BuildSelvane) and paints it with the page origin XShift pixels left of and YShift pixels
  // above the box's bottom-left corner, y upwards; the Selvane chart is scaled by the zoom
  // setting. With ATraceSelvaneAhead, the whole-sequence chart that the caller draws next is
  // traced on the worker meanwhile, with the settings this drawing reads.
  void DrawRalvane(int XShift, int YShift, int XScale, int YScale, bool ATraceSelvaneAhead = false);
  void DrawSelvane(int XShift, int YShift, int XScale, int YScale);

  // The data store and charts behind the window, for reading.
  const TChartSession& Session() const noexcept { return FSession; }
  // The document of the latest build of each chart, or null while there is none (or it is
  // gone): only a reference, the session owns it.
  const TvVectorialDocument* VecRalvane() const;
  const TvVectorialDocument* VecSelvane() const;

  // The status bar's reading of the walk point nearest the pixel AAt of AView's paint box, as
  // "Frame 2: 1,234 C (12, -40)" (TChartPage::Readout). Shown while the pointer moves over a
  // chart.
  QString PointerReadout(const TChartView& AView, QPointF AAt) const;
  // The table Walk Summary shows for the chart page shown (empty on the Source page).
  QString SummaryText();
  // The summary window's text view, once opened; owned by the window.
  QPlainTextEdit* SummaryView() const { return FSummary.View(); }
  const TWalkSummary& Summary() const noexcept { return FSummary; }
  // Edit, Find and its dialog.
  const TFindCommands& FindCommands() const noexcept { return *FFindCommands; }

  // The step by which Zoom In and Zoom Out change the zoom.
  static constexpr double ZoomStep = TViewCommands::ZoomStep;

  // The marked letter: a position marked on every page (a ring on the walks, a line on the skew
  // plot) until cleared; set by a click on a walk or the plot, cleared by Esc.
  const std::optional<std::uint64_t>& MarkedLetter() const { return FMarks.MarkedLetter(); }
  void SetMarkedLetter(std::optional<std::uint64_t> APosition) {
    FMarks.SetMarkedLetter(APosition);
  }
  // The letter the pointer is over on a walk (shown on the plot) or on the plot (shown on the
  // walks), as the last pointer move left it.
  const std::optional<std::uint64_t>& PointedLetter() const { return FMarks.PointedLetter(); }

protected:
  void showEvent(QShowEvent* AEvent) override;
  // Hints of the control under the pointer go to their own section of the status bar.
  bool event(QEvent* AEvent) override;
  // The window's size and place are remembered as it closes.
  void closeEvent(QCloseEvent* AEvent) override;
  // A file dropped onto the window is opened.
  void dragEnterEvent(QDragEnterEvent* AEvent) override;
  void dropEvent(QDropEvent* AEvent) override;
  // Esc clears the marked letter.
  void keyPressEvent(QKeyEvent* AEvent) override;

private:
  // Makes the pages of the sequence and has them follow the marks and report the pointer.
  void MakePages();
  void MakeCommands();
  // Connects the controls' events to their handlers; ConnectCommands (in SDIAppCommands.cpp)
  // the commands of the menus and the tool bar.
  void ConnectEvents();
  // The walk settings (Scale, Position, Step, Length, Magnitude) steer the walk pages alone: they
  // are greyed while the Skew page is shown, where they would change nothing.
  void GreyWalkSettingsOffTheWalks();
  void ConnectCommands();
  void SilenceEvents();

  // --- TFileWindow
  QWidget& Window() override { return *this; }
  // The intake chain: the source text (read back from MemoSource only when it changed since
  // the last extraction) to the working lines to the sequence strings; writes the size report
  // to the status bar every time.
  void ExtractSequences() override;
  // The full redraw after the intake: both charts at their pages' scroll positions, and the
  // page shown when it is another.
  void DrawBothCharts() override;
  void ShowNote(const QString& ANote) override;
  TDrawnChart BuildSavedChart() override;

  // DrawRalvane at the Ralvane bars' positions and the scale setting.
  void DrawRalvaneAtBars(bool ATraceSelvaneAhead = false);

  // Reads the settings a walk is traced with, in this order: for the three-frame chart the
  // frame boxes; Position and Length, unless no frame is walked; the magnitude. Each spinner
  // read may rewrite its field, which runs that field's handler inside this call.
  TChartSettings ReadWalkSettings(bool AThreeFrames) const;
  // Build a chart with the present settings and strings and do what every build does in the
  // window: legend swatches (three-frame chart), the walked letters in the walk labels, each
  // chart's scroll ranges widened to the bounds after each walk.
  TDrawnChart BuildRalvane(int AXScale, int AYScale, bool ATraceSelvaneAhead);
  TDrawnChart BuildSelvane(int AXScale, int AYScale);
  void ShowWalks(const TDrawnChart& AChart, const std::array<std::string_view, 3>& AStrings,
                 const std::array<TWalkLabel*, 3>& ALabels, TChartView& AView);
  // The legend's swatches of the frames AShown, in the frames' colours or black as View, Frame
  // Colours says.
  void ShowLegend(const std::array<bool, 3>& AShown);

  // ShowLegend of the frames the boxes show, once View, Frame Colours changed.
  void ShowLegendOfFrames();

  TWindowServices FServices;
  TChartSession FSession;
  TPageMarks FMarks{FSession.Store()};
  std::unique_ptr<TWindowPages> FPages;
  // The pages, in FPages: the three frames, the whole sequence, the skew plot.
  TChartPage* FFramesPage = nullptr;
  TChartPage* FWholePage = nullptr;
  TSkewPlotPage* FSkewPlot = nullptr;
  std::unique_ptr<TProgressWait> FWait;
  std::unique_ptr<TSourceTextState> FSource;
  TWalkSummary FSummary{*this};
  std::unique_ptr<TEditCommands> FEditCommands;
  std::unique_ptr<TViewCommands> FViewCommands;
  std::unique_ptr<TFileCommands> FFileCommands;
  std::unique_ptr<TFindCommands> FFindCommands;
  TAboutBox* FAboutBox = nullptr;
  bool FShown = false;
};
