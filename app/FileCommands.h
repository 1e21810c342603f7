#pragma once

#include "app/ShownFeatures.h"
#include "intake/Nucleotides.h"
#include "session/ChartSession.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QWidget;
class TChartSession;
class TPageControl;
class TPageMarks;
class TProgressWait;
class TSourceOpener;
class TSourceTextState;
class TTabSheet;
class TViewCommands;
class TWindowPages;
struct TWindowServices;

// A "Description|pattern; pattern|..." filter string in the form Qt's file dialogs take.
// The pattern "*.*" becomes "*", so that every file shows, also names without a dot.
QString QtFileFilter(const QString& AFilter);

// The filters of File, Save's dialog.
inline constexpr const char* SaveDialogFilter = "SVG (*.svg)|*.svg|All Files (*.*)|*.*";

// AText with each control character (a line break, a tab, ...) shown as its visible symbol.
QString VisibleText(QString AText);
// The name of the record chosen among the several of ASource (its number when it has none), as
// the window's title shows it; empty when none was chosen (one record, or all joined).
QString ChosenRecordName(const TSourceOpener& ASource);
// The name of the file APath, as the window shows it (VisibleText).
QString ShownFileName(const QString& APath);

// What the file commands ask of the window they work in: the window itself (its place for the
// copies File, New starts, its title), its intake and drawing, and the status bar's note.
class TFileWindow {
public:
  virtual ~TFileWindow() = default;
  virtual QWidget& Window() = 0;
  // The sequence strings made again from the source text, the size report shown.
  virtual void ExtractSequences() = 0;
  // Both charts drawn afresh (the full redraw).
  virtual void DrawBothCharts() = 0;
  virtual void ShowNote(const QString& ANote) = 0;
  // The three-frame chart as File, Save writes it, built with every effect of a build.
  virtual TDrawnChart BuildSavedChart() = 0;
};

// The parts of the window the file commands work on.
struct TFileCommandsParts {
  TFileWindow& Window;
  TWindowServices& Services;
  TChartSession& Session;
  TProgressWait& Wait;
  TSourceTextState& Source;
  TWindowPages& Pages;
  TPageMarks& Marks;
  TViewCommands& View;
  // The File menu (the recent files go before the separator that precedes Exit), and whether a
  // new file is fitted into the view (View, Fit New Files).
  QMenu& FileMenu;
  QAction& Exit;
  const QAction& FitNewFiles;
  // The tab that shows the Source page.
  const TPageControl& Tabs;
  const TTabSheet& SourceSheet;
};

// The window's file commands: File, New, Open, Save, Export Image, Export Figure and Export Walk
// Data, the recent files in the File menu, and opening a dropped file. Each reads what it needs
// of the window's parts and hands them what came of it; errors reach the caller (an event's error
// report). The window owns the commands and the parts, and outlives them.
class TFileCommands {
public:
  explicit TFileCommands(TFileCommandsParts AParts) : FParts(AParts) {}

  void New();
  // Asks for a file and opens it.
  void Open();
  // Opens the file APath as File, Open does after its dialog: reads it, shows it on the Source
  // page, extracts the sequence and draws both charts, names it in the title and remembers it
  // among the recent files.
  void OpenFile(const QString& APath);
  // Opens a recent file; its failure is a plain warning, and one that is gone is offered for
  // removal from the list.
  void OpenRecent(const QString& APath);
  void Save();
  void ExportImage();
  // File, Export Figure: the chart page shown as a figure for a paper (WalkFigure: fitted, with
  // axes, a title naming the file and its record, a legend, the frame colours and the marks the
  // page shows), or the Skew page's plot at its Window and Step under the title, written as
  // ralvane-export --figure writes it without --size, in the format the chosen name's ending
  // tells: .png an image within 2400 x 1700 pixels, .pdf a page within A4, anything else an SVG
  // page within A4, a walk figure's page taking the walks' shape (either way up).
  void ExportFigure();
  void ExportData();

  // The most recently opened files, newest first (at most RecentFileCount), and their entries
  // in the File menu, before Exit.
  static constexpr std::size_t RecentFileCount = 8;
  const std::vector<QString>& RecentFiles() const noexcept { return FRecentFiles; }
  void SetRecentFiles(std::vector<QString> AFiles);

private:
  // Reads the file on a worker and lets the user choose among its records; null when
  // cancelled. Errors (a file that cannot be read, memory) reach the caller.
  std::shared_ptr<TSourceOpener> ReadSource(const std::string& AName, const QString& AShown);
  // What a file opened gives the window beside its text: its sequence strings and its features.
  struct TExtracted {
    std::shared_ptr<const TSequenceStrings> Strings;
    TShownFeatures Features;
  };
  // The sequence strings and the features (of the types chosen now) of the text ASource shows,
  // made on a worker; none when cancelled.
  std::optional<TExtracted> ExtractOnWorker(const QString& AShown,
                                            const std::shared_ptr<const TSourceOpener>& ASource);
  void RememberRecentFile(const QString& APath);
  void ShowRecentFiles();
  void Forget(const QString& APath);
  // Keeps the list of recent files for the next start and shows it in the File menu.
  void StoreAndShowRecentFiles();
  // The name offered for an export of the page shown: the open file's name without its endings,
  // "_frames", "_whole" or "_skew" and AEnding ("ecoli_frames.png"), in that file's folder;
  // "walk_..." without one.
  QString SuggestedName(const QString& AEnding) const;
  // How long a recent file's name may be in the File menu, in average characters.
  static constexpr int RecentNameCharacters = 48;

  TFileCommandsParts FParts;
  std::vector<QString> FRecentFiles;
  std::vector<QAction*> FRecentEntries; // the menu entries and their separator
  QString FOpenPath;                    // the file shown, as an absolute path
  QString FFigureTitle;                 // its name and the record shown, for figures
  int FCopiesStarted = 0;               // by File, New from this window
};
