#pragma once

#include "app/ChartView.h"
#include "app/SDIAppControls.h"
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
class TProgressWait;
class TvVectorialDocument;

// The main window: the controls of TSDIAppControls, wired to the event handlers below. Each
// handler reads the controls it needs, hands the values to the session core (TChartSession:
// the data store, the kept charts, the whole-sequence worker) and writes what comes back into
// the controls: walked letters, scroll ranges, the status bar, the painted charts. Handlers run
// synchronously through the control layer, so a handler that rewrites a field or moves a
// scroll bar runs that control's handler inside itself.
class TSDIAppForm : public QMainWindow, public TSDIAppControls {
public:
  // The open dialog's filters, in the form of one string per dialog.
  // The open dialog's filters name the compressed forms of each kind too.
  static constexpr const char* OpenDialogFilter = SourceOpenDialogFilter;
  static constexpr const char* SaveDialogFilter = "SVG (*.svg)|*.svg|All Files (*.*)|*.*";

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
  static constexpr std::size_t RecentFileCount = 8;
  const std::vector<QString>& RecentFiles() const { return FRecentFiles; }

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
  // "Frame 2: 1,234 C (12, -40)" (the walk, the letter's number in the whole sequence and the
  // letter, the point in steps) or "Whole: start (0, 0)": empty when no walk point
  // lies within a few pixels. Shown while the pointer moves over a chart.
  QString PointerReadout(const TChartView& AView, QPointF AAt) const;
  // The table Walk Summary shows for the chart page shown (empty on the Source page).
  QString SummaryText();
  // The summary window, once opened; owned by the window.
  QPlainTextEdit* SummaryView() const { return FSummaryView; }

  // The step by which Zoom In and Zoom Out change the zoom.
  static constexpr double ZoomStep = 1.4142135623730951;

protected:
  void showEvent(QShowEvent* AEvent) override;
  // Hints of the control under the pointer go to their own section of the status bar.
  bool event(QEvent* AEvent) override;
  // The window's size and place are remembered as it closes.
  void closeEvent(QCloseEvent* AEvent) override;
  // A file dropped onto the window is opened.
  void dragEnterEvent(QDragEnterEvent* AEvent) override;
  void dropEvent(QDropEvent* AEvent) override;

private:
  void ConnectEvents();
  void SilenceEvents();

  // Puts the store's source text into MemoSource, as the editor's present text.
  void ShowSourceInMemo();
  // The intake chain: the source text (read back from MemoSource only when it changed since
  // the last extraction) to the working lines to the sequence strings; writes the size report
  // to the status bar every time.
  void ExtractSequences();
  // The full redraw after the intake: both charts at their pages' scroll positions.
  void DrawBothCharts();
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

  // --- The view of the chart pages.
  // What the chart view paints for a chart: frame colours and extreme marks as the View menu
  // says.
  TChartPicture RalvanePicture(const std::shared_ptr<const TWalkChart>& AChart);
  TChartPicture SelvanePicture(const std::shared_ptr<const TWalkChart>& AChart, double AZoom);
  // The chart view of the page shown, or null on the Source page.
  TChartView* ShownView() const;
  // Paints the latest chart of AView's page again at the view's present place; builds it when
  // there is none.
  void RepaintView(TChartView& AView);
  void SetViewOfShownPage(const TViewTransform& AView);
  void UpdateViewCommands();
  void ShowZoom();
  // The recent files' entries in the File menu, before Exit.
  void ShowRecentFiles();
  void RememberRecentFile(const QString& APath);
  // Moves the window so that its frame lies wholly on the screen, where it fits.
  void KeepFrameOnScreen();
  // A source read for File, Open: its text (the chosen record's alone, when the user chose one)
  // and, when several FASTA records are shown joined, the position each record after the first
  // begins at and the names of all of them.
  struct TOpenedSource {
    std::shared_ptr<std::string> Text;
    std::vector<std::uint64_t> JoinStarts;
    std::vector<std::string> JoinedNames;
  };
  // Reads the file on a worker and lets the user choose among its records; nothing when
  // cancelled. Errors (a file that cannot be read, memory) reach the caller.
  std::optional<TOpenedSource> ReadSource(const std::string& AName, const QString& AShown);
  // The sequence strings of AText, made on a worker; null when cancelled.
  std::shared_ptr<const TSequences> ExtractOnWorker(const std::string& AName, const QString& AShown,
                                                    const std::shared_ptr<std::string>& AText);
  // The extremes of the walks of AChart, kept until another chart is asked for.
  struct TChartExtremes {
    std::weak_ptr<const TWalkChart> Chart;
    std::vector<TWalkExtremes> Rows;
    std::vector<TChartMark> Marks;
  };
  const TChartExtremes& ExtremesOf(const std::shared_ptr<const TWalkChart>& AChart, bool AWhole);
  // The strings and settings that walk exactly the walks of AChart: each string cut after its
  // walk's last letter, Position its first letter.
  struct TWalkedStrings {
    std::array<std::string_view, 3> Strings{};
    TChartSettings Settings;
  };
  TWalkedStrings WalkedStringsOf(const TWalkChart& AChart, bool AWhole) const;
  // The latest chart of the page shown (built when there is none), or null on the Source page.
  std::shared_ptr<const TWalkChart> ShownChart(bool& AWhole);
  // The page points where the joined records begin on the walks of AChart, kept likewise.
  struct TChartTicks {
    std::weak_ptr<const TWalkChart> Chart;
    std::vector<std::uint64_t> Starts;
    std::vector<std::pair<double, double>> Points;
  };
  const std::vector<std::pair<double, double>>&
  JoinTicksOf(const std::shared_ptr<const TWalkChart>& AChart, bool AWhole);
  void ShowWalks(const TDrawnChart& AChart, const std::array<std::string_view, 3>& AStrings,
                 const std::array<TWalkLabel*, 3>& ALabels, TChartView& AView);

  TWindowServices FServices;
  TChartSession FSession;
  std::unique_ptr<TEditCommands> FEditCommands;
  QMetaObject::Connection FSourceWatch;
  TAboutBox* FAboutBox = nullptr;
  bool FShown = false;
  // The source text is in the store but not yet in MemoSource, which shows nothing until the
  // Source page is shown.
  bool FMemoPending = false;
  std::weak_ptr<const TWalkChart> FVecRalvane;
  std::weak_ptr<const TWalkChart> FVecSelvane;
  // The scale each chart was last built at, and the whole-sequence chart's zoom setting then.
  int FRalvaneScale = 1;
  int FSelvaneScale = 1;
  double FSelvaneZoom = 1;
  std::array<TChartExtremes, 2> FExtremes; // three-frame chart, whole-sequence chart
  std::array<TChartTicks, 2> FTicks;
  QPlainTextEdit* FSummaryView = nullptr;
  std::vector<QString> FRecentFiles;
  std::unique_ptr<TProgressWait> FWait;
  // Where each record after the first begins (its first position), and every record's name,
  // when several FASTA records are shown joined.
  std::vector<std::uint64_t> FJoinStarts;
  std::vector<std::string> FJoinedNames;
  std::vector<QAction*> FRecentEntries; // the menu entries and their separator
};
