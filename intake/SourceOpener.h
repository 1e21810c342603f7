#pragma once

#include "intake/LetterPositions.h"
#include "intake/LocusLine.h"
#include "intake/Nucleotides.h"
#include "intake/SequenceLineClassifier.h"
#include "intake/SourceRecord.h"
#include "intake/SourceText.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The letters of the shown text packed over the source's own memory (TSourceOpener::TakeLetters).
struct TSourceLetters {
  std::string Whole;          // SourceToWholeSequence of the shown text
  TLetterPositions Positions; // where each letter of Whole stands in the shown text's sequence
  // WhyNoLetters of the shown text when it gives no letters; nothing when it gives some.
  std::optional<std::string> NoLetters;
  TLocus Locus; // ShownLocus of the shown text: a GenBank record's length, topology and kind
};

// Opens a source: from a file name to the letters of the text shown (all of it or one record), in
// three steps that may run on different threads, each finished before the next starts:
//  1. Read takes the text of the file and lists its records; ReadText (or the constructor, for a
//     text already held) leaves the listing to the choices that need it. The whole text is
//     shown until a choice says otherwise.
//  2. A choice of what to show: the whole text, one record's text alone, or a FASTA file's
//     records joined (which is the whole text with the places where its records begin). Choose
//     takes the record chooser's answer, ChooseByNumberOrName the exporter's --record value.
//  3. The letters of the shown text: copied into the sequence strings, the text kept for showing
//     (SequenceStrings), or packed over the text itself, so that a file of one huge line costs no
//     second copy (TakeLetters); or the shown text alone (TakeShownText).
//
// File, Open in the window maps onto it so (a sketch; Name is the file's name, Shown the name
// shown to the user):
//
//   // On the reading worker, with progress and Cancel (TWaitCancelled and TReadCancelled
//   // caught as ReadSource catches them today):
//   TSourceOpener Opener = FWait->Run(..., [Name](TWorkProgress& AProgress) {
//     TReadOptions Options;
//     Options.Progress = ...; // as ReadSource sets it today
//     return TSourceOpener::Read(Name, Options);
//   });
//   // On the user-interface thread:
//   if (Opener.OffersChoice()) {
//     const std::optional<int> Choice = FServices.Dialogs->ChooseRecord(
//         Shown, Opener.Records(), Opener.Joinable(), Opener.UsualChoice());
//     if (!Choice) return;
//     Opener.Choose(*Choice);
//   }
//   // On the extracting worker, which shares the opener and only reads it:
//   auto Source = std::make_shared<TSourceOpener>(std::move(Opener));
//   std::shared_ptr<const TSequences> Made = FWait->Run(..., [Source](TWorkProgress&) {
//     return std::make_shared<const TSequences>(Source->SequenceStrings());
//   });
//   // Back on the user-interface thread, once the worker is done:
//   NoLetters = Made->WholeSequence.empty() ? Source->WhyNoLetters() : std::nullopt;
//   Joined = {Source->JoinStarts(), Source->JoinedNames()};
//   Store.TakeSourceText(std::move(*Source).TakeShownText(), Made);
//
// A cancelled wait simply drops the opener; a worker still running keeps its own share.
//
// The exporter reads with ReadText (standard input for "-"), chooses with
// ChooseByNumberOrName(--record) and packs with TakeLetters.
class TSourceOpener {
public:
  // Choose's answer for all the records of a FASTA text joined: the value the window's record
  // chooser gives for it.
  static constexpr int AllJoined = -1;

  // A text already held, named AFileName in messages (or standard input when AStandardInput);
  // its records are not listed yet. The whole text is shown.
  explicit TSourceOpener(std::string AText, std::string AFileName = "",
                         bool AStandardInput = false);

  // Step 1: the text of AFileName as ReadSourceFile(AFileName, AOptions) gives it (standard input
  // for "-" when AOptions.DashIsStandardInput), and its records listed. Throws what
  // ReadSourceFile throws; std::bad_alloc when listing the records runs out of memory.
  static TSourceOpener Read(const std::string& AFileName, const TReadOptions& AOptions = {});
  // The same without listing the records, which spares ListRecords' passes over a large text to a
  // caller that shows the whole text unless told otherwise: the choices list them when needed.
  static TSourceOpener ReadText(const std::string& AFileName, const TReadOptions& AOptions = {});

  // Moved, never copied: the text may be a genome.
  TSourceOpener(TSourceOpener&&) noexcept = default;
  TSourceOpener& operator=(TSourceOpener&&) noexcept = default;
  TSourceOpener(const TSourceOpener&) = delete;
  TSourceOpener& operator=(const TSourceOpener&) = delete;
  ~TSourceOpener() = default;

  // Lists the records of the text (::ListRecords), once: later calls do nothing.
  void ListRecords();

  // The whole text read, whatever is shown.
  const std::string& Text() const noexcept { return FText; }
  // How messages name the source: ShownSourceName of its file name.
  std::string ShownName() const { return ShownSourceName(FFileName, FStandardInput); }
  // The format told by the text's first line (FormatOfFirstLine; sfText for an empty text).
  TSourceFormat Format() const noexcept { return FFormat; }
  // The records listed so far: none before ListRecords.
  const std::vector<TSourceRecord>& Records() const noexcept { return FRecords; }

  // What the record chooser is told: a text of two records or more offers a choice; a FASTA
  // text's records may be joined; the usual reading joins those of a FASTA text (AllJoined) and
  // takes the first of any other (0).
  bool OffersChoice() const noexcept { return FRecords.size() >= 2; }
  bool Joinable() const noexcept { return FFormat == sfFasta; }
  int UsualChoice() const noexcept { return Joinable() ? AllJoined : 0; }

  // Step 2, the window's way, AChoice being the record chooser's answer. The usual choice shows
  // the whole text, read as usual (a GenBank text's first record); for a FASTA text, its records
  // joined. An index of Records() shows that record's text alone; any other value, or a text of
  // fewer than two records (where nothing is offered), shows the whole text, nothing joined.
  // Lists the records first when they are not listed yet.
  void Choose(int AChoice);
  // Step 2, the exporter's way: ARecord is a record's number (all digits, from 1) or else its
  // name (the first record of that name), whose text alone is shown; empty, the whole text is,
  // and no records are listed. Lists the records first when they are not listed yet. Throws
  // std::runtime_error when there is no such record, its what() being for the user:
  // NAME has no record R: its records are numbered 1 to N (": it has no records" when it has
  // none) for a number, NAME has no record named "R" (--list-records lists its records) for a
  // name, NAME being ShownName() and R the value as EchoedValue gives it.
  void ChooseByNumberOrName(std::string_view ARecord);

  // What is shown: the record whose text alone is shown (nothing when the whole text is); whether
  // a FASTA text's records are shown joined, and then the position where each record after the
  // first begins (its TSourceRecord::Start) and the names of all of them, in order; both are
  // empty when nothing is joined.
  std::optional<std::size_t> ChosenRecord() const noexcept { return FChosen; }
  bool Joined() const noexcept { return !FJoinedNames.empty(); }
  const std::vector<std::uint64_t>& JoinStarts() const noexcept { return FJoinStarts; }
  const std::vector<std::string>& JoinedNames() const noexcept { return FJoinedNames; }
  // The shown text: the chosen record's text in Text(), or all of it. A view into Text().
  std::string_view ShownText() const noexcept;
  // Why the shown text gives no letters (::WhyNoLetters), nothing when it gives some. A pass over
  // the shown text: worth calling only once its letters turned out to be none.
  std::optional<std::string> WhyNoLetters() const;

  // Step 3, the window's way: the sequence strings of the shown text (SourceToWholeSequence, then
  // SequenceStringsOf), the text kept. Changes nothing, so several threads may call it at once.
  // Throws TNotEnoughMemoryError (the file's name, the shown text's size) when memory runs out.
  TSequenceStrings SequenceStrings() const;
  // Step 3, the exporter's way: the letters of the shown text with their positions, packed in
  // place over the text (PackWholeSequence), whose memory they then take: no memory beyond the
  // text is needed, and what the letters leave unused is given back when that is most of it. The
  // text is gone afterwards (Text() and ShownText() are empty); the records and the choice stay.
  TSourceLetters TakeLetters() &&;
  // The shown text itself, to keep: the whole text moved out, or the chosen record's cut out of
  // it in place (and the room beyond given back when that is most of it). The text is gone
  // afterwards, as after TakeLetters.
  std::string TakeShownText() &&;

private:
  // Shows the whole text, no record chosen, nothing joined.
  void ShowWhole() noexcept;
  // Lets go of the text after it was taken.
  void ForgetText() noexcept;
  // The record asked for by ARecord's number (all digits) or name; throws as
  // ChooseByNumberOrName says.
  std::size_t RecordNumbered(std::string_view ARecord) const;
  std::size_t RecordNamed(std::string_view ARecord) const;

  std::string FText;
  std::string FFileName;
  bool FStandardInput = false;
  TSourceFormat FFormat = sfText;
  bool FListed = false;
  std::vector<TSourceRecord> FRecords;
  std::optional<std::size_t> FChosen;
  std::vector<std::uint64_t> FJoinStarts;
  std::vector<std::string> FJoinedNames;
};
