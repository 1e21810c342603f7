/*
 * Keeps the sequence strings in step with the source text by counters: each text taken raises one,
 * the strings record the count they were made at, and MakeSequences extracts just when the two
 * differ.
 */
#include "session/SequenceStore.h"

#include "intake/Extraction.h"
#include "intake/SourceText.h"

TSequenceStore::TSequenceStore()
    : FSourceText(std::make_shared<const std::string>()),
      FSequences(std::make_shared<const TSequences>(SequenceStringsOf({}))) {}

void TSequenceStore::TakeSourceText(std::string ABytes) {
  // The strings count as not made from the new text whatever fails on the way.
  ++FTextRevision;
  FSourceText = std::make_shared<const std::string>(std::move(ABytes));
}

TWorkingLines TSequenceStore::WorkingLines() const {
  return File2Seq(SplitSourceLines(*FSourceText));
}

void TSequenceStore::TakeSourceText(std::string ABytes, std::shared_ptr<const TSequences> AMade) {
  TakeSourceText(std::move(ABytes));
  FSequences = std::move(AMade);
  // Must follow the call above, which raises FTextRevision.
  FSequencesOfText = FTextRevision;
  ++FRevision;
}

void TSequenceStore::MakeSequences() {
  if (FSequencesOfText == FTextRevision) {
    return;
  }
  TLetterPositions Positions;
  std::string Letters = SourceToWholeSequence(*FSourceText, &Positions);
  FSequences = std::make_shared<const TSequences>(
      SequenceStringsOf(std::move(Letters), std::move(Positions)));
  // Set after the strings exist: if the extraction throws, the old strings and revision stand and
  // the next call tries again.
  FSequencesOfText = FTextRevision;
  ++FRevision;
}
