#pragma once

#include "app/ImageList.h"
#include "app/WindowServices.h"
#include "charts/BranchDraw.h"
#include "charts/ChartSettings.h"
#include "charts/PicRect.h"
#include "intake/SourceFormat.h"

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QPlainTextEdit;
class QToolButton;
class TAboutBox;
class TButton;
class TCheckBox;
class TCommand;
class TPageControl;
class TPaintBox;
class TPairedSpinner;
class TPanel;
class TRadioButton;
class TScrollBarControl;
class TTabSheet;
class TTextField;
class TToolBar;
class TvVectorialDocument;

// The main window: the settings column, the Source, Ralvane and Selvane pages, the commands
// with menu and tool bar, and the data the charts draw. Every reaction to the user is one of
// the handlers below, run synchronously through the control layer; handlers that rewrite a
// field or move a scroll bar run that control's handler inside themselves.
//
// Controls are owned by the window (Qt parent ownership); the pointers below stay valid for
// the window's life.
class TSDIAppForm : public QMainWindow {
public:
  // The "Source" page's open dialog filters, in the form of one string per dialog.
  static constexpr const char* OpenDialogFilter =
      "All Files (*.*)|*.*|GenBank (.gbk, .gb)|*.gbk; *.gb|FASTA (.fasta)|*.fasta";
  static constexpr const char* SaveDialogFilter = "SVG (*.svg)|*.svg|All Files (*.*)|*.*";

  // Builds every control with its initial values, then runs FormCreate.
  explicit TSDIAppForm(TWindowServices Services, QWidget* Parent = nullptr);
  ~TSDIAppForm() override;

  // The box Help, About shows; not owned, must outlive the window (or be reset to null).
  void SetAboutBox(TAboutBox* AboutBox) { FAboutBox = AboutBox; }

  // A "Description|pattern; pattern|..." filter string in the form Qt's file dialogs take.
  // The pattern "*.*" becomes "*", so that every file shows, also names without a dot.
  static QString QtFilter(const QString& Filter);

  // --- Event handlers (the event table). Sender is the control whose event it is.
  virtual void FormCreate(QObject* Sender);
  virtual void FileNew1Execute(QObject* Sender);
  virtual void FileOpen1Execute(QObject* Sender);
  virtual void FileSave1Execute(QObject* Sender);
  virtual void FileExit1Execute(QObject* Sender);
  virtual void HelpAbout1Execute(QObject* Sender);
  virtual void StandartDrawRalvane(QObject* Sender);
  virtual void TabSheetRalvaneShow(QObject* Sender);
  virtual void EditScaleChange(QObject* Sender);
  virtual void EditStepChange(QObject* Sender);
  virtual void UpDownScaleChanging(QObject* Sender, bool& AllowChange);
  virtual void UpDownStepChanging(QObject* Sender, bool& AllowChange);
  virtual void Button00Click(QObject* Sender);

  // --- The intake chain: source text to working lines (Memo1) to the sequence strings.
  // The source text is read back from MemoSource only when it changed since the last
  // extraction; otherwise the last extraction stands. Seq2Trio writes the size report to the
  // status bar every time.
  void File2Seq();
  void Seq2Trio();
  void Seq2Mono();

  // --- Chart drawing onto PaintBox and PaintBoxM.
  // Refreshes the box, builds the chart (DrawMetaRalvane / DrawMetaSelvane) and paints it with
  // the page origin XShift pixels left of and YShift pixels above the box's bottom-left corner,
  // y upwards; the Selvane chart is scaled by the zoom setting.
  virtual void DrawRalvane(int XShift, int YShift, int XScale, int YScale);
  virtual void DrawSelvane(int XShift, int YShift, int XScale, int YScale);

  // Build the three-frame or the whole-sequence chart with the present settings and sequence
  // strings, and do what every build does in the window: legend swatches (three-frame chart),
  // the walked letters in the walk labels, PicRect widened, and each chart's scroll ranges
  // (ScrollBarH/V, or ScrollBarHM/VM) widened to the bounds after each walk. The document
  // returned is the one VecRalvane / VecSelvane then refers to; the window owns it and keeps
  // it until the next build of that chart, which may hand back the same document when it
  // would be built alike (same strings, scale, settings, and axes over the same bounds).
  TvVectorialDocument& DrawMetaRalvane(int XScale, int YScale);
  TvVectorialDocument& DrawMetaSelvane(int XScale, int YScale);

  // The source text's bytes as the last extraction read them.
  const std::string& SourceText() const { return FSourceText; }

  // --- Controls directly on the window.
  QStatusBar* StatusBar;
  TPanel* Panel2;
  TPageControl* PageControl;
  TTextField* EditZoom;
  TPairedSpinner* UpDownZoom;

  // --- The settings column (children of Panel2).
  TToolBar* ToolBar1;
  QToolButton* ToolButton9;
  QToolButton* ToolButton1;
  QToolButton* ToolButton2;
  TButton* Run;
  QLabel* LabelScale;
  TTextField* EditScale;
  TPairedSpinner* UpDownScale;
  QLabel* LabelPosition;
  TTextField* EditPosition;
  TPairedSpinner* UpDownPosition;
  QLabel* LabelStep;
  TTextField* EditStep;
  TPairedSpinner* UpDownStep;
  QLabel* LabelLength;
  TTextField* EditLength;
  TPairedSpinner* UpDownLength;
  QLabel* Label4;
  TRadioButton* RadioButtonEqual;
  TRadioButton* RadioButtonNatural;
  QLabel* Label5;
  QLabel* LabelSeqMono;

  // --- Page "Source".
  TTabSheet* TabSheetSource;
  QPlainTextEdit* MemoSource;

  // --- Page "Ralvane".
  TTabSheet* TabSheetRalvane;
  TPanel* Panel1;
  TPanel* Panel3;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  TCheckBox* CheckBox1;
  TCheckBox* CheckBox2;
  TCheckBox* CheckBox3;
  TPaintBox* PaintBox1;
  TPaintBox* PaintBox2;
  TPaintBox* PaintBox3;
  TPanel* Panel4;
  QLabel* LabelSeq1;
  QLabel* LabelSeq2;
  QLabel* LabelSeq3;
  TPanel* PanelImage;
  TPaintBox* PaintBox;
  TScrollBarControl* ScrollBarV;
  TPanel* Panel5;
  TScrollBarControl* ScrollBarH;
  TPanel* Panel6;
  TButton* Button00;

  // --- Page "Selvane".
  TTabSheet* TabSheetSelvane;
  TPanel* PanelImageM;
  TPaintBox* PaintBoxM;
  TScrollBarControl* ScrollBarVM;
  TPanel* Panel7;
  TScrollBarControl* ScrollBarHM;
  TPanel* Panel8;
  TButton* Button00M;

  // --- Menu bar and commands.
  QMenuBar* MainMenu1;
  QMenu* File1;
  QMenu* Edit1;
  QMenu* Help1;
  TImageList ImageList1;
  TCommand* FileNew1;
  TCommand* FileOpen1;
  TCommand* FileSave1;
  TCommand* FileSaveAs1;
  TCommand* FileExit1;
  TCommand* EditCut1;
  TCommand* EditCopy1;
  TCommand* EditPaste1;
  TCommand* HelpAbout1;

  // --- The data store: the working lines (views into SourceText()) and the four sequence
  // strings. Never shown. Only the intake chain writes them: the charts built from them are
  // kept until the chain next rebuilds them.
  TWorkingLines Memo1;
  std::string SelvaneSeq;
  std::string RalvaneSeq1;
  std::string RalvaneSeq2;
  std::string RalvaneSeq3;

  // --- Chart state. The documents belong to the window's last build of each chart (see
  // DrawMetaRalvane); these only refer to them and are null while there is none.
  TvVectorialDocument* VecRalvane = nullptr;
  TvVectorialDocument* VecSelvane = nullptr;
  TPicRect PicRect;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  void CreateCommands();
  void CreateMenu();
  void CreateSettingsColumn(QWidget* Client);
  void CreateSourcePage();
  void CreateRalvanePage();
  void CreateSelvanePage();
  void ConnectEvents();
  void UpdateEditCommands();
  // DrawRalvane at the Ralvane bars' positions and the scale setting.
  void DrawRalvaneAtBars();

  // What a chart's document depends on besides the bounds its axes span.
  struct TChartKey {
    std::uint64_t Strings = 0; // generation of the sequence strings walked
    std::int32_t XScale = 0;
    std::int32_t YScale = 0;
    TChartSettings Settings;
    bool operator==(const TChartKey& Other) const;
  };
  // The last build of one chart, kept so that a redraw that would trace the same walks (a
  // scroll step, a resize, a spinner arrow that ends where it began) paints them again
  // instead. Branches[k] is the walk of frame k + 1
  // (the Selvane chart has its one walk in Branches[0]) with the bounds right after it.
  struct TChartBuild {
    TChartKey Key;
    std::unique_ptr<TvVectorialDocument> Document;
    std::array<std::optional<TBranchResult>, 3> Branches;
    TPicRect Bounds; // PicRect after the build: what its axes span
  };
  // Whether Build holds the walks a build with Key traces: the same strings and settings.
  static bool HoldsWalksOf(const TChartBuild& Build, const TChartKey& Key);
  // Makes Build's axes those of a build traced from the bounds Start: they span the union of
  // Start and the walks' bounds. Only the axis paths are replaced, and only when they change.
  static void UpdateAxes(TChartBuild& Build, const TPicRect& Start);
  // The effects of Build's walks as tracing them from the bounds Start would have them: the
  // labels show the walked letters, the bars widen after each walk, PicRect takes the result.
  void ApplyWalks(const TChartBuild& Build, const TPicRect& Start,
                  const std::array<std::string_view, 3>& Strings,
                  const std::array<QLabel*, 3>& Labels, TScrollBarControl& BarH,
                  TScrollBarControl& BarV);
  // Starts tracing the whole-sequence chart of Key on a worker thread, unless the last build
  // already holds its walks or a trace is under way. That last build cannot serve the
  // redraw under way, so the worker frees it first.
  void TraceSelvaneAhead(const TChartKey& Key);
  // Waits for the trace started by TraceSelvaneAhead and hands it over; empty when none was
  // started. Rethrows what the trace threw.
  std::optional<TChartBuild> TakeSelvaneAhead();
  // Sets Label's caption to the walked letters unless it already shows these very letters.
  void ShowWalkedLetters(QLabel& Label, std::string_view St, std::uint64_t Strings,
                         const TWalkWindow& Walked);
  // Takes the text control the focus moved to as the one the edit commands act on, or none
  // when the focus went elsewhere; moves to the menu bar or a menu keep the last one.
  void FollowFocus(QWidget* Now);

  TWindowServices FServices;
  // Signals from outside this class's own part that reach handlers of the window.
  std::vector<QMetaObject::Connection> FWatches;
  TAboutBox* FAboutBox = nullptr;
  bool FShown = false;
  // The edit field or memo the edit commands act on, or null.
  QWidget* FEditTarget = nullptr;

  // What the last extraction read. FSourceEdits counts every change of the memo's text;
  // FExtractedEdits is its value when FSourceText was last taken from the memo.
  std::string FSourceText;
  std::uint64_t FSourceEdits = 0;
  std::uint64_t FExtractedEdits = 0;
  bool FLinesStale = true;
  bool FTrioStale = true;
  bool FMonoStale = true;
  std::string FSizeReport;
  // Rise whenever Seq2Trio or Seq2Mono rebuild their strings.
  std::uint64_t FTrioGeneration = 0;
  std::uint64_t FMonoGeneration = 0;

  TChartBuild FRalvaneBuild;
  TChartBuild FSelvaneBuild;
  // True while a full redraw draws the three-frame chart, which the whole-sequence chart then
  // follows: its walks are traced beside those of the three-frame chart, on two cores.
  bool FSelvaneFollows = false;
  // The whole-sequence chart being traced on the worker, from the bounds when it started. It
  // reads SelvaneSeq, which is not rewritten until the trace is taken or dropped (destroying
  // the future waits for the worker).
  std::future<TChartBuild> FSelvaneAhead;
  // What each walk label was last set to: the strings' generation and the window of them.
  struct TLabelShows {
    const QLabel* Label = nullptr;
    std::uint64_t Strings = 0;
    std::string_view::const_pointer Data = nullptr;
    TWalkWindow Walked;
  };
  std::array<TLabelShows, 4> FLabelShows{};
};
