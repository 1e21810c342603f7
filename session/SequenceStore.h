#pragma once

#include "intake/Nucleotides.h"
#include "intake/SourceFormat.h"

#include <cstdint>
#include <memory>
#include <string>

// The sequence strings of one extraction. The store never changes them once made, so a worker
// may read them while the window extracts anew: whoever reads them holds a share.
using TSequences = TSequenceStrings;

// The window's data store: the source text, its working lines and the sequence strings made
// from them, each made again only when what it comes from changed. The text is the editor's:
// the store counts the editor's changes and is handed its text when asked.
class TSequenceStore {
public:
  TSequenceStore();

  // One change of the editor's text.
  void NoteSourceEdit() noexcept { ++FSourceEdits; }
  // Whether the editor's text changed since the store last took it.
  bool SourceEditedSinceTaken() const noexcept { return FSourceEdits != FTakenEdits; }
  // Takes ABytes as the source text, to stand for the editor's text as it is now; the next
  // MakeSequences extracts from it.
  void TakeSourceText(std::string ABytes);
  // The same, with the strings AMade made from ABytes elsewhere (on a worker thread, as
  // SequenceStringsOf(SourceToWholeSequence(ABytes))): MakeSequences then keeps them.
  void TakeSourceText(std::string ABytes, std::shared_ptr<const TSequences> AMade);
  // Counts every change of the editor's text so far as taken: the editor now holds SourceText()
  // (after the editor was given the text that TakeSourceText took).
  void AcceptSourceEdits() noexcept { FTakenEdits = FSourceEdits; }
  const std::string& SourceText() const noexcept { return *FSourceText; }
  // The same text, shared: a worker reading it (a search beside the window) holds it alive
  // however long it runs, whatever the store takes meanwhile.
  std::shared_ptr<const std::string> SharedSourceText() const noexcept { return FSourceText; }

  // The working lines of the source text (File2Seq of its lines): views into SourceText(),
  // valid until it is next taken. Made on each call; the window itself never needs them, since
  // the sequence strings are made from the text in one pass that keeps no lines (a text of a
  // hundred million short lines would otherwise cost gigabytes of line views).
  TWorkingLines WorkingLines() const;

  // Makes the sequence strings of the source text's working lines (the whole sequence, then
  // the frame split of its letters) unless they are made already from this text: the
  // nucleotide filter runs once per extraction, and no line list is kept.
  void MakeSequences();

  // The strings of the last extraction (four empty strings before the first).
  const std::shared_ptr<const TSequences>& Sequences() const noexcept { return FSequences; }
  // Rises each time the sequence strings are made anew; a chart built from strings of one
  // revision can be kept as long as the revision stands.
  std::uint64_t Revision() const noexcept { return FRevision; }

private:
  std::shared_ptr<const std::string> FSourceText;
  std::uint64_t FSourceEdits = 0;
  std::uint64_t FTakenEdits = 0;
  // Rises with every text taken; the strings record the one they were made from.
  std::uint64_t FTextRevision = 1;
  std::uint64_t FSequencesOfText = 0;
  std::shared_ptr<const TSequences> FSequences;
  std::uint64_t FRevision = 0;
};
