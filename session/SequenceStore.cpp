#include "session/SequenceStore.h"

#include "intake/SourceText.h"

TSequenceStore::TSequenceStore()
    : FSequences(
          std::make_shared<const TSequences>(TSequences{{}, {}, SizeReport(TFrameStrings{})})) {}

void TSequenceStore::TakeSourceText(std::string ABytes) {
  // The lines view the text they were cut from: they go first, and count as not made until
  // the new text is in place, whatever fails on the way.
  FWorkingLines.clear();
  ++FTextRevision;
  FSourceText = std::move(ABytes);
}

void TSequenceStore::MakeWorkingLines() {
  if (FLinesOfText == FTextRevision) {
    return;
  }
  FWorkingLines.clear();
  FWorkingLines = File2Seq(SplitSourceLines(FSourceText));
  FLinesOfText = FTextRevision;
}

void TSequenceStore::MakeSequences() {
  if (FSequencesOfText == FLinesOfText) {
    return;
  }
  FSequences = std::make_shared<const TSequences>(BuildSequenceStrings(FWorkingLines));
  FSequencesOfText = FLinesOfText;
  ++FRevision;
}
