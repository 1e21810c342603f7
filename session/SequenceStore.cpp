#include "session/SequenceStore.h"

#include "intake/Extraction.h"
#include "intake/SourceText.h"

TSequenceStore::TSequenceStore()
    : FSequences(
          std::make_shared<const TSequences>(TSequences{{}, {}, SizeReport(TFrameStrings{})})) {}

void TSequenceStore::TakeSourceText(std::string ABytes) {
  // The strings count as not made from the new text whatever fails on the way.
  ++FTextRevision;
  FSourceText = std::move(ABytes);
}

TWorkingLines TSequenceStore::WorkingLines() const {
  return File2Seq(SplitSourceLines(FSourceText));
}

void TSequenceStore::MakeSequences() {
  if (FSequencesOfText == FTextRevision) {
    return;
  }
  auto Made = std::make_shared<TSequences>();
  Made->WholeSequence = SourceToWholeSequence(FSourceText);
  Made->Frames = DealFrames(Made->WholeSequence);
  Made->SizeReport = SizeReport(Made->Frames);
  FSequences = std::move(Made);
  FSequencesOfText = FTextRevision;
  ++FRevision;
}
