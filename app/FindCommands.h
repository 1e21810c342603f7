#pragma once

#include "app/FindDialog.h"
#include "charts/FindOverlay.h"
#include "charts/Motif.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QWidget;
class TChartPage;
class TPageControl;
class TPageMarks;
class TPairedSpinner;
class TProgressWait;
class TSequenceStore;
class TViewCommands;
class TWindowPages;

// The parts of the window Edit, Find works on: the window (the dialog's owner) and its Find Next
// and Find Previous commands, the store's sequence, the wait that runs a motif search beside the
// window, the marks, the pages (the three-frame page shown when the page shown has no walks),
// the walks' Position and Length, the View commands.
struct TFindCommandsParts {
  QWidget& Window;
  QAction& FindNext;
  QAction& FindPrevious;
  const TSequenceStore& Store;
  TProgressWait& Wait;
  TPageMarks& Marks;
  const TWindowPages& Pages;
  TPageControl& Tabs;
  TChartPage& FramesPage;
  TPairedSpinner& Position;
  TPairedSpinner& Length;
  TViewCommands& View;
};

// Edit, Find, Find Next and Find Previous: the Find dialog's text read as a position, a name or
// a motif (ParseFindQuery), the features and motif hits it finds listed, and the item chosen
// centred and marked on the chart page shown (the three-frame page when the Source page is
// shown). A motif is sought on a worker thread, the window painted, with progress and Cancel in
// the status bar after half a second. Motif hits stay marked on the walks until the next search
// or another sequence. The window owns the commands and outlives them.
class TFindCommands {
public:
  explicit TFindCommands(TFindCommandsParts AParts) : FParts(AParts) {}
  // The dialog, which the window owns, reports to no one from now on.
  ~TFindCommands();
  TFindCommands(const TFindCommands&) = delete;
  TFindCommands& operator=(const TFindCommands&) = delete;

  // The most hits of a motif kept and marked, and the most rows the list shows.
  static constexpr std::size_t MaxHits = 100000;
  static constexpr std::size_t MaxRows = 2000;

  // Edit, Find: shows the dialog, its field selected.
  void Find();
  // Steps to the next or the previous result, round the list; opens the dialog when there is
  // none.
  void FindNext();
  void FindPrevious();

  // What Find marks over the charts of the sequence shown, or null when nothing is (or what was
  // found belongs to a sequence no longer shown).
  const TFoundOverlay* Overlay() const;
  // The dialog, once made; null before.
  TFindDialog* Dialog() const noexcept { return FDialog; }
  // The sequence may have changed (a file opened, the Source page run, a record chosen): what was
  // found in another sequence is forgotten and its list emptied.
  void SequenceMayHaveChanged() { ForgetStale(); }

  // The results of the last search, and the one chosen last (or none).
  std::size_t Results() const noexcept { return FResults.size(); }
  std::optional<std::size_t> Current() const noexcept { return FCurrent; }

private:
  struct TResult {
    std::uint64_t Position = 0; // the position centred when it is chosen
    std::string Label;          // its ring's label
    QString Note;               // what the dialog says when it is chosen; empty: nothing new
    // A range found: marked as a stretch along the walks when it is chosen, Position its middle.
    std::optional<TMotifHit> Range;
  };

  void Make();
  // The field's text changed: positions and names found again as one types.
  void Filter();
  void Enter();
  void SeekMotif();
  // Lists and marks AHits of AMotif, AMatches holding the letters of the first of them.
  void ShowMotifHits(const TMotif& AMotif, std::vector<TMotifHit> AHits,
                     const std::vector<std::string>& AMatches);
  void Step(int ADirection);
  void Choose(std::size_t AResult);
  // Centres the walked letter at APosition (or the next one) on the page shown and marks it.
  void CentreOn(std::uint64_t APosition, const std::string& ALabel);
  // The page to centre on: the page shown, the three-frame page shown first from the Source page.
  TChartPage& PageToCentre();
  // Clears the results when the sequence is no longer the one they were found in.
  void ForgetStale();
  void ShowResults(std::vector<TResult> AResults, const std::vector<TFindDialog::TRow>& ARows,
                   const QString& ANote);
  void Note(const QString& ANote);
  // The marks take the overlay as it now is.
  void Changed();

  TFindCommandsParts FParts;
  TFindDialog* FDialog = nullptr;
  std::vector<TResult> FResults;
  std::optional<std::size_t> FCurrent;
  TFoundOverlay FOverlay;
  // The store's revision the results and the overlay belong to.
  std::uint64_t FRevision = 0;
  // The word the list shows, when the field holds one that may be a motif.
  std::optional<std::string> FMotifWord;
};
