#include "app/PageMarks.h"

#include "session/SequenceStore.h"

void TPageMarks::ForgetOldSequence() const {
  if (FLettersRevision != FStore.Revision()) {
    FLettersRevision = FStore.Revision();
    FMarkedLetter.reset();
    FPointedLetter.reset();
  }
}

void TPageMarks::Announce(TMarkChange AChange) {
  for (const TFollower& Follower : FFollowers) {
    Follower(AChange);
  }
}

const std::optional<std::uint64_t>& TPageMarks::MarkedLetter() const {
  ForgetOldSequence();
  return FMarkedLetter;
}

void TPageMarks::SetMarkedLetter(std::optional<std::uint64_t> APosition) {
  ForgetOldSequence();
  FMarkedLetter = APosition;
  Announce(TMarkChange::Letter);
}

const std::optional<std::uint64_t>& TPageMarks::PointedLetter() const {
  ForgetOldSequence();
  return FPointedLetter;
}

void TPageMarks::PointAt(std::optional<std::uint64_t> APosition, bool AOnWalk) {
  ForgetOldSequence();
  FPointedLetter = APosition;
  FPointedOnWalk = AOnWalk;
  Announce(TMarkChange::Pointed);
}

void TPageMarks::SetFound(const TFoundOverlay* AFound) {
  FFound = AFound;
  FFoundRevision = FStore.Revision();
  Announce(TMarkChange::Overlays);
}

const TFoundOverlay* TPageMarks::Found() const {
  return FFoundRevision == FStore.Revision() ? FFound : nullptr;
}

void TPageMarks::TakeFeatures(TShownFeatures AMade) {
  FFeatures.Take(std::move(AMade));
}

void TPageMarks::ShowFeatures(bool AShown) {
  FFeaturesShown = AShown;
  Announce(TMarkChange::Overlays);
}

void TPageMarks::ShowExtremes(bool AShown) {
  FExtremes = AShown;
  Announce(TMarkChange::Overlays);
}

void TPageMarks::ShowFrameColours(bool AShown) {
  FFrameColours = AShown;
  Announce(TMarkChange::FrameColours);
}

TChartMarks TPageMarks::ChartMarks() const {
  TChartMarks Marks;
  Marks.Extremes = FExtremes;
  if (FFeaturesShown) {
    Marks.Features = &FFeatures.Chosen();
    Marks.FeaturesRevision = FFeatures.Revision();
  }
  Marks.Found = Found();
  Marks.MarkedLetter = MarkedLetter();
  Marks.PointedLetter = FPointedOnWalk ? std::nullopt : PointedLetter();
  Marks.Joined = &FJoined;
  return Marks;
}
