#pragma once

#include "app/ShownFeatures.h"
#include "charts/ChartMarks.h"
#include "charts/FindOverlay.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class TSequenceStore;

// What changed in the marks, for the pages that follow them.
enum class TMarkChange : std::uint8_t {
  Letter,       // the marked letter
  Pointed,      // the letter pointed at (pages show it once they are shown)
  Overlays,     // what is drawn over the walks: extremes, features, Find's marks
  FrameColours, // the frames' own colours on or off
};

// The marks the window's pages share, one model for all of them: the marked letter and the letter
// pointed at, what Find marks, the open file's features and the types chosen, the records joined,
// and which optional marks the View menu shows. Every change is announced to the followers (the
// pages, the legend), which repaint as it concerns them. Marks of letters belong to the store's
// sequence of the moment: they are forgotten once the sequence changes.
class TPageMarks {
public:
  explicit TPageMarks(const TSequenceStore& AStore) : FStore(AStore) {}
  TPageMarks(const TPageMarks&) = delete;
  TPageMarks& operator=(const TPageMarks&) = delete;

  using TFollower = std::function<void(TMarkChange)>;
  // AFollower hears of every change from now on, after those that follow already.
  void Follow(TFollower AFollower) { FFollowers.push_back(std::move(AFollower)); }
  // No one hears of changes any more.
  void Silence() { FFollowers.clear(); }

  // The marked letter: a position marked on every page until cleared.
  const std::optional<std::uint64_t>& MarkedLetter() const;
  void SetMarkedLetter(std::optional<std::uint64_t> APosition);
  // The letter the pointer is over, and whether it is over a walk (else another kind of page,
  // the skew plot): each kind of page shows the letter pointed at on the other kind.
  const std::optional<std::uint64_t>& PointedLetter() const;
  bool PointedOnWalk() const noexcept { return FPointedOnWalk; }
  void PointAt(std::optional<std::uint64_t> APosition, bool AOnWalk);

  // What Find marks (owned by Find) for the store's present sequence, or none; AFound changed.
  void SetFound(const TFoundOverlay* AFound);
  const TFoundOverlay* Found() const;

  // The open file's feature table and the types drawn; the features are drawn while
  // FeaturesShown (View, Features).
  const TShownFeatures& Features() const noexcept { return FFeatures; }
  // AMade, made for the types chosen now, is the open file's features from now on.
  void TakeFeatures(TShownFeatures AMade);
  // The features to choose the types drawn of; a change is announced through ShowFeatures.
  TShownFeatures& ChosenFeatures() noexcept { return FFeatures; }
  bool FeaturesShown() const noexcept { return FFeaturesShown; }
  void ShowFeatures(bool AShown);

  // View, Extremes and View, Frame Colours.
  bool Extremes() const noexcept { return FExtremes; }
  void ShowExtremes(bool AShown);
  bool FrameColours() const noexcept { return FFrameColours; }
  void ShowFrameColours(bool AShown);

  // The records shown joined (none: one record).
  const TJoinedRecords& Joined() const noexcept { return FJoined; }
  void SetJoined(TJoinedRecords AJoined) { FJoined = std::move(AJoined); }
  // The name of the one record shown (the file's only record, or the one chosen); empty when
  // records are joined or it has none.
  const std::string& RecordName() const noexcept { return FRecordName; }
  void SetRecordName(std::string AName) { FRecordName = std::move(AName); }

  // The marks as the overlays of a chart read them. The letter pointed at is drawn on the walks
  // only when the pointer is not over a walk.
  TChartMarks ChartMarks() const;

private:
  // Forgets the marks of letters when the store's sequence is no longer theirs.
  void ForgetOldSequence() const;
  void Announce(TMarkChange AChange);

  const TSequenceStore& FStore;
  std::vector<TFollower> FFollowers;
  // The marks of letters and the store revision they belong to (forgotten lazily, hence mutable).
  mutable std::optional<std::uint64_t> FMarkedLetter;
  mutable std::optional<std::uint64_t> FPointedLetter;
  mutable std::uint64_t FLettersRevision = 0;
  bool FPointedOnWalk = false;
  const TFoundOverlay* FFound = nullptr;
  std::uint64_t FFoundRevision = 0; // the store's revision FFound belongs to
  TShownFeatures FFeatures;
  bool FFeaturesShown = false;
  bool FExtremes = false;
  bool FFrameColours = false;
  TJoinedRecords FJoined;
  std::string FRecordName;
};
