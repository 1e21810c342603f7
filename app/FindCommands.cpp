/*
 * Turns the text of the Find dialog into a list of results, then centres and rings the chosen one
 * on a chart page. Typing runs Filter, which lists a position, a range or matching features at
 * once, while a motif waits for Enter or the button and is sought on a worker. Both ways end in
 * ShowResults; picking a row or stepping goes through Choose to CentreOn, which hands the overlay
 * to the marks. Results and overlay belong to the store revision held in FRevision, so Step,
 * Filter, Enter and SeekMotif call ForgetStale before they use them.
 */
#include "app/FindCommands.h"

#include "app/ChartPage.h"
#include "app/Command.h"
#include "app/PageControl.h"
#include "app/PageMarks.h"
#include "app/PaintBox.h"
#include "app/PairedSpinner.h"
#include "app/ProgressWait.h"
#include "app/ViewCommands.h"
#include "app/WindowPages.h"
#include "charts/FindQuery.h"
#include "charts/Motif.h"
#include "charts/MotifSearch.h"
#include "session/SequenceStore.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>

namespace {

// The length is passed along because a string_view need not end in a null character.
QString Text(std::string_view AText) {
  return QString::fromUtf8(AText.data(), static_cast<qsizetype>(AText.size()));
}

// Only exactly 1 takes the singular, so zero reads "0 hits".
QString Count(std::size_t ACount, const char* AOne, const char* AMany) {
  return ACount == 1 ? QStringLiteral("1 %1").arg(QString::fromUtf8(AOne))
                     : QStringLiteral("%1 %2").arg(Grouped(static_cast<std::int64_t>(ACount)),
                                                   QString::fromUtf8(AMany));
}

// The view of APage with the page point AAt in the middle of its box, at the same zoom.
TViewTransform CentredOn(const TChartPage& APage, TPagePoint AAt) {
  // The two shifts have opposite signs: XShift is taken off the scaled x, YShift is added to the
  // scaled y. At 10 pixels per unit, the point (50, 20) in a box of 800 x 600 gives XShift 500 -
  // 400 = 100 and YShift 300 - 200 = 100.
  TViewTransform View = APage.Transform();
  const double Scale = View.PixelsPerUnit();
  View.XShift = std::llround(Scale * AAt.X - APage.View().PaintBox->width() / 2.0);
  View.YShift = std::llround(APage.View().PaintBox->height() / 2.0 - Scale * AAt.Y);
  return View;
}

// A motif as notes and labels name it: a long one by its first letters and its length, so that
// no note or label runs wider than the screen.
QString ShortMotif(const std::string& ALetters) {
  constexpr std::size_t Longest = 40;
  constexpr std::size_t Kept = 24;
  // A motif of 40 letters is shown whole; one of 41 becomes its first 24 letters and "... (41
  // letters)".
  if (ALetters.size() <= Longest) {
    return Text(ALetters);
  }
  return Text(std::string_view(ALetters).substr(0, Kept)) +
         QStringLiteral("... (%1 letters)")
             .arg(Grouped(static_cast<std::int64_t>(ALetters.size())));
}

// What the dialog says of a feature chosen: which end of it is ringed.
QString FeatureChosenNote(const TFeature& AFeature) {
  const QString Name = Text(FeatureName(AFeature));
  const QString FivePrime = Grouped(static_cast<std::int64_t>(AFeature.FivePrimeEnd()));
  const QString Where = Text(FeatureWhere(AFeature));
  // On the minus strand the 5′ end is the higher position, so a feature spanning 100..400 is
  // ringed at 400. The note says so, as the ring would otherwise seem to sit at the wrong end.
  if (AFeature.StrandSign() == '-') {
    return QStringLiteral("%1 is on the minus strand: ringed at its 5\u2032 end, %2 (it spans %3)")
        .arg(Name, FivePrime, Where);
  }
  return QStringLiteral("%1: ringed at its start, %2 (it spans %3)").arg(Name, FivePrime, Where);
}

// What a motif search beside the window gives: the hits (at most MaxHits) and the letters of the
// first MaxRows of them.
struct TMotifSearch {
  std::vector<TMotifHit> Hits;
  std::vector<std::string> Matches;
};

TMotifSearch SeekOnWorker(const TMotif& AMotif, std::string_view AText, TWorkProgress& AProgress) {
  TMotifSearch Found;
  // Both callbacks steer the search by what they return: false ends it, and the hits gathered so
  // far are returned.
  ForEachMotifHit(
      AMotif, AText,
      [&Found](const TMotifHit& AHit, std::string_view AMatch) {
        Found.Hits.push_back(AHit);
        // Letters are kept for the rows the list can show, so Matches may be shorter than Hits;
        // entry n of one still belongs to entry n of the other.
        if (Found.Matches.size() < TFindCommands::MaxRows) {
          Found.Matches.emplace_back(AMatch);
        }
        // Tested after the hit is added, so the search ends with exactly MaxHits hits and never
        // more.
        return Found.Hits.size() < TFindCommands::MaxHits;
      },
      [&AProgress](std::uint64_t ADone, std::uint64_t ATotal) {
        AProgress.Done = ADone;
        AProgress.Total = ATotal;
        return !AProgress.Cancelled;
      });
  return Found;
}

// Takes a dialog's input away for the life of the scope.
class TDialogBlock {
public:
  // The destructor gives the input back on every way out of the scope, also when the search
  // throws.
  explicit TDialogBlock(QWidget& ADialog) : FDialog(ADialog) { FDialog.setEnabled(false); }
  ~TDialogBlock() { FDialog.setEnabled(true); }
  TDialogBlock(const TDialogBlock&) = delete;
  TDialogBlock& operator=(const TDialogBlock&) = delete;

private:
  QWidget& FDialog;
};

} // namespace

// The callbacks made in Make hold this object's address, and the dialog belongs to the window and
// may live longer. They are cleared here so that a late event cannot call into a destroyed object;
// the dialog must still exist at this point.
TFindCommands::~TFindCommands() {
  if (FDialog != nullptr) {
    FDialog->OnTextChange = nullptr;
    FDialog->OnEnter = nullptr;
    FDialog->OnSeekMotif = nullptr;
    FDialog->OnChoose = nullptr;
  }
}

void TFindCommands::Make() {
  FDialog = new TFindDialog(&FParts.Window);
  FDialog->OnTextChange = [this] { Filter(); };
  FDialog->OnEnter = [this] { Enter(); };
  FDialog->OnSeekMotif = [this] { SeekMotif(); };
  FDialog->OnChoose = [this](int ARow) { Choose(static_cast<std::size_t>(ARow)); };
  // F3 and Shift+F3 step through the results from the dialog too.
  FDialog->addAction(&FParts.FindNext);
  FDialog->addAction(&FParts.FindPrevious);
}

void TFindCommands::Find() {
  // The dialog is made and placed once. Later calls show the same one again, so it isn't moved
  // back beside the window.
  if (FDialog == nullptr) {
    Make();
    const QWidget& Pages = FParts.Tabs;
    FDialog->PlaceBeside(FParts.Window, Pages.mapToGlobal(Pages.rect().center()));
  }
  FDialog->show();

  FDialog->raise();
  FDialog->activateWindow();
  FDialog->Field()->setFocus();
  FDialog->Field()->selectAll();
}

void TFindCommands::FindNext() {
  Step(1);
}

void TFindCommands::FindPrevious() {
  Step(-1);
}

void TFindCommands::Step(int ADirection) {
  ForgetStale();
  if (FResults.empty()) {
    Find();
    return;
  }
  const std::size_t Count = FResults.size();
  // With nothing chosen yet, a step forward takes the first result and a step back the last. Count
  // is added before 1 is taken off because the index is unsigned: from 0 of 5 results, back gives
  // (0 + 5 - 1) % 5 = 4. The empty list was handled above, so the modulus is never zero.
  const std::size_t Next = !FCurrent        ? (ADirection > 0 ? 0 : Count - 1)
                           : ADirection > 0 ? (*FCurrent + 1) % Count
                                            : (*FCurrent + Count - 1) % Count;
  Choose(Next);
}

const TFoundOverlay* TFindCommands::Overlay() const {
  // Letter 0 means that no letter is ringed. The revision is compared here as well, so marks of an
  // earlier sequence are held back even before ForgetStale has cleared them.
  const bool Current = FRevision == FParts.Store.Revision();
  return Current && (FOverlay.Letter != 0 || !FOverlay.Hits.empty()) ? &FOverlay : nullptr;
}

void TFindCommands::ForgetStale() {
  const std::uint64_t Revision = FParts.Store.Revision();
  if (FRevision != Revision) {
    FRevision = Revision;
    FResults.clear();
    FCurrent.reset();
    // The overlay's own revision counts on instead of restarting at 0, so the emptied overlay
    // never carries the number of the one it replaces.
    FOverlay = TFoundOverlay{{}, 0, {}, FOverlay.Revision + 1};
    if (FDialog != nullptr) {
      FDialog->ShowRows({});
      FDialog->ShowNote({});
    }
  }
}

void TFindCommands::ShowResults(std::vector<TResult> AResults,
                                const std::vector<TFindDialog::TRow>& ARows, const QString& ANote) {
  FResults = std::move(AResults);
  // An index into the old list means nothing in the new one. FOverlay is left alone, which is why
  // motif hits stay marked while the user types something else.
  FCurrent.reset();
  FDialog->ShowRows(ARows);
  FDialog->ShowNote(ANote);
}

void TFindCommands::Filter() {
  // Anything found belongs to the sequence shown now.
  ForgetStale();
  const TSequenceStrings& Strings = *FParts.Store.Sequences();
  // Cleared before parsing, so that text that fails to parse, or is no motif, cannot leave the
  // previous word for Enter or the button to seek.
  FMotifWord.reset();
  FDialog->MotifButton()->setEnabled(false);
  TFindQuery Query;
  try {
    Query = ParseFindQuery(FDialog->Field()->text().toStdString(),
                           TFindRecords{FParts.Marks.Joined().Starts, FParts.Marks.Joined().Names,
                                        FParts.Marks.RecordName()},
                           Strings.Positions.Positions());
  } catch (const TFindError& AError) {
    // Text that cannot be read empties the list and shows the parser's message in the dialog.
    ShowResults({}, {}, QString::fromUtf8(AError.what()));
    return;
  }
  if (Query.Kind == fkNothing) {
    ShowResults({}, {}, {});
  } else if (Query.Kind == fkRange) {
    const QString Where = Grouped(static_cast<std::int64_t>(Query.Position)) +
                          QStringLiteral("..") + Grouped(static_cast<std::int64_t>(Query.End));
    // The middle is reckoned from the difference, which cannot overflow as a sum of both ends
    // could: 100..201 gives 100 + 101 / 2 = 150. The hit carries both ends for Choose to mark; a
    // typed range has no strand, and msPlus merely fills the field.
    ShowResults({TResult{Query.Position + (Query.End - Query.Position) / 2,
                         Where.toStdString(),
                         {},
                         TMotifHit{Query.Position, Query.End, msPlus}}},
                {{QStringLiteral("Range"), Where, {}, {}}},
                QStringLiteral("Enter centres and marks positions %1 (%2)")
                    .arg(Where, Count(Query.End - Query.Position + 1, "position", "positions")));
  } else if (Query.Kind == fkPosition) {
    const QString Where = Grouped(static_cast<std::int64_t>(Query.Position));
    ShowResults({TResult{Query.Position, Where.toStdString(), {}, std::nullopt}},
                {{QStringLiteral("Position"), Where, {}, {}}},
                QStringLiteral("Enter centres position %1").arg(Where));
  } else {
    const std::vector<TFeature>& All = FParts.Marks.Features().All();
    const std::vector<std::size_t> Found = FParts.Marks.Features().Search().Find(Query.Word);
    std::vector<TResult> Results;
    std::vector<TFindDialog::TRow> Rows;
    Results.reserve(Found.size());
    for (const std::size_t Index : Found) {
      const TFeature& Feature = All[Index];
      Results.push_back(TResult{Feature.FivePrimeEnd(), std::string(FeatureName(Feature)),
                                FeatureChosenNote(Feature), std::nullopt});
      // Each match becomes a result, but only the first MaxRows become rows. Row n must stay
      // result n, since the dialog reports a choice by its row number; stepping reaches the
      // results beyond the list.
      if (Rows.size() < MaxRows) {
        Rows.push_back({Text(FeatureName(Feature)) + QStringLiteral(" (") + Text(Feature.Type) +
                            QStringLiteral(")"),
                        Text(FeatureWhere(Feature)),
                        Text(Feature.FirstValue("locus_tag").value_or("")),
                        Text(Feature.FirstValue("product").value_or(""))});
      }
    }
    QString Note = Count(Found.size(), "feature", "features");
    if (Found.size() > Rows.size()) {
      Note += QStringLiteral(", the first %1 listed").arg(Grouped(MaxRows));
    }
    if (Query.MotifLetters) {
      // A word can be both a feature's name and a motif. The features are listed at once, and the
      // word is kept for SeekMotif.
      FMotifWord = Query.Word;
      FDialog->MotifButton()->setEnabled(true);
      Note += QStringLiteral("; Find Motif seeks %1 as a motif").arg(ShortMotif(Query.Word));
    }
    ShowResults(std::move(Results), Rows, Note);
  }
}

void TFindCommands::Enter() {
  ForgetStale();
  // Listed results come first: a word that matches features and could also be a motif chooses a
  // feature on Enter, and its motif search needs the button. Once a search has listed hits, the
  // next Enter chooses the first of them.
  if (FResults.empty() && FMotifWord) {
    SeekMotif();
  } else if (!FResults.empty()) {
    Choose(FCurrent.value_or(0));
  }
}

void TFindCommands::SeekMotif() {
  // One wait at a time: a second request while the wait is running is dropped.
  if (!FMotifWord || FParts.Wait.Running()) {
    return;
  }
  std::optional<TMotif> Parsed;
  try {
    Parsed = ParseMotif(*FMotifWord, FDialog->Mismatches()->value());
  } catch (const TMotifError& AError) {
    FDialog->ShowNote(QString::fromUtf8(AError.what()));
    return;
  }
  // Brings FRevision up to the store's present revision, which the comparison after the search
  // relies on.
  ForgetStale();
  TMotifSearch Found;
  {
    // The dialog takes no input while the search runs: Cancel in the status bar stops it.
    const TDialogBlock Block(*FDialog);
    try {
      // The lambda holds its own copy of the motif and its own handle on the text, so the worker
      // doesn't depend on this object's members while the window goes on handling events.
      Found = FParts.Wait.Run(
          QStringLiteral("Seeking %1").arg(ShortMotif(Parsed->Letters())),
          [Motif = *Parsed, Text = FParts.Store.SharedSourceText()](TWorkProgress& AProgress) {
            return SeekOnWorker(Motif, *Text, AProgress);
          });
    } catch (const TWaitCancelled&) {
      FDialog->ShowNote(
          QStringLiteral("The search for %1 was cancelled").arg(ShortMotif(Parsed->Letters())));
      // A cancelled search leaves the earlier list and marks as they were.
      return;
    }
  }
  if (FRevision != FParts.Store.Revision()) {
    // Another sequence came meanwhile: the hits are not its.
    ForgetStale();
    return;
  }
  ShowMotifHits(*Parsed, std::move(Found.Hits), Found.Matches);
}

void TFindCommands::ShowMotifHits(const TMotif& AMotif, std::vector<TMotifHit> AHits,
                                  const std::vector<std::string>& AMatches) {
  const QString Shown = ShortMotif(AMotif.Letters());
  const std::string Label = Shown.toStdString() + ' ';
  std::vector<TResult> Results;
  std::vector<TFindDialog::TRow> Rows;
  Results.reserve(AHits.size());
  std::size_t Plus = 0;
  for (const TMotifHit& Hit : AHits) {
    Plus += Hit.Strand == msPlus;
    // The empty note makes Choose leave the dialog's note alone, so the summary of hits stays
    // readable while one steps through them.
    Results.push_back(TResult{Hit.Start, Label + StrandSign(Hit.Strand), {}, std::nullopt});
    // AMatches holds the letters of the leading hits in the same order, so the number of rows made
    // so far is also the index of this hit's letters.
    if (Rows.size() < AMatches.size()) {
      const QString Strand(QChar::fromLatin1(StrandSign(Hit.Strand)));
      Rows.push_back({Text(AMatches[Rows.size()]),
                      Grouped(static_cast<std::int64_t>(Hit.Start)) + QStringLiteral("..") +
                          Grouped(static_cast<std::int64_t>(Hit.End)) + QStringLiteral(" (") +
                          Strand + QStringLiteral(")"),
                      {},
                      QStringLiteral("motif hit on the ") +
                          (Hit.Strand == msPlus ? QStringLiteral("plus strand")
                                                : QStringLiteral("minus strand"))});
    }
  }
  const QString Allowed =
      AMotif.Mismatches() == 0
          ? QStringLiteral("exact")
          : QStringLiteral("up to ") + Count(AMotif.Mismatches(), "mismatch", "mismatches");
  QString Note = QStringLiteral("%1 of %2 (%3): %4 on the plus strand, %5 on the minus")
                     .arg(Count(AHits.size(), "hit", "hits"), Shown, Allowed,
                          Grouped(static_cast<std::int64_t>(Plus)),
                          Grouped(static_cast<std::int64_t>(AHits.size() - Plus)));
  if (AHits.size() >= MaxHits) {
    Note += QStringLiteral(" (the search stopped at %1)").arg(Grouped(MaxHits));
  }
  ShowResults(std::move(Results), Rows, Note);
  // All hits are marked, also those beyond the listed rows. The move comes last because the note
  // above still needs the size of AHits.
  FOverlay.Hits = std::move(AHits);
  // Takes away the ring of an earlier choice, as none of the new hits is chosen yet.
  FOverlay.Letter = 0;
  ++FOverlay.Revision;
  Changed();
}

void TFindCommands::Choose(std::size_t AResult) {
  // Also turns away a negative row from the dialog, which the cast to size_t has made a huge
  // number.
  if (AResult >= FResults.size()) {
    return;
  }
  FCurrent = AResult;
  if (FDialog != nullptr && AResult < MaxRows) {
    FDialog->SelectRow(static_cast<int>(AResult));
  }
  // Shown before centring, so that a message from CentreOn that the position cannot be shown
  // replaces it.
  if (!FResults[AResult].Note.isEmpty()) {
    Note(FResults[AResult].Note);
  }
  if (const std::optional<TMotifHit>& Range = FResults[AResult].Range) {
    // A range takes the place of any motif hits marked before. It is set ahead of CentreOn, which
    // passes the overlay on to the marks.
    FOverlay.Hits = {*Range};
  }
  CentreOn(FResults[AResult].Position, FResults[AResult].Label);
}

TChartPage& TFindCommands::PageToCentre() {
  // The cast gives null when the page shown is not a chart page, and the three-frame page is then
  // brought to the front.
  if (auto* Page = dynamic_cast<TChartPage*>(FParts.Pages.Shown())) {
    return *Page;
  }
  FParts.Tabs.SetActivePage(&FParts.FramesPage.Sheet());
  return FParts.FramesPage;
}

void TFindCommands::CentreOn(std::uint64_t APosition, const std::string& ALabel) {
  const TLetterPositions& Positions = FParts.Store.Sequences()->Positions;
  const std::uint64_t Letter = Positions.LetterAt(APosition);
  const QString Where = Grouped(static_cast<std::int64_t>(APosition));
  // Catches a position with no walked letter from it onwards; the view and the ring stay as they
  // were.
  if (Letter == 0 || Letter > Positions.Letters()) {
    Note(QStringLiteral("No letter is walked at or after position %1").arg(Where));
    return;
  }
  TChartPage& Page = PageToCentre();
  std::shared_ptr<const TWalkChart> Chart = Page.BuiltChart();
  std::optional<TWalkPoint> At =
      Chart ? WalkSteppingOn(TWalkLocator(*Chart), Letter) : std::nullopt;
  // Position 1 with Length 0 already covers the whole sequence, so widening is tried only when the
  // spinners say otherwise.
  if (!At && (FParts.Position.Position() != 1 || FParts.Length.Position() != 0)) {
    // The walks begin or end short of the letter: from now on they run over the whole sequence.
    FParts.Length.SetPosition(0);
    FParts.Position.SetPosition(1);
    // The chart is fetched anew because the one held was built for the narrower stretch; the walk
    // and point found must belong to the chart that is used below.
    Chart = Page.BuiltChart();
    At = Chart ? WalkSteppingOn(TWalkLocator(*Chart), Letter) : std::nullopt;
  }
  if (!At) {
    Note(QStringLiteral("Position %1 lies on no walk shown").arg(Where));
    return;
  }
  FOverlay.Letter = Letter;
  FOverlay.Label = ALabel;
  ++FOverlay.Revision;
  // PointsAt takes a list of points; one is asked for, so the first answer is the one wanted.
  const TPagePoint Point = TWalkLocator(*Chart).PointsAt(At->Walk, {At->Point}).front();
  Page.View().SetView(CentredOn(Page, Point));
  FParts.View.ShowZoom();
  Changed();
}

void TFindCommands::Note(const QString& ANote) {
  if (FDialog != nullptr) {
    FDialog->ShowNote(ANote);
  }
}

void TFindCommands::Changed() {
  FParts.Marks.SetFound(Overlay());
}
