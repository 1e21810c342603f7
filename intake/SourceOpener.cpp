/*
 * Carries one source from its text to the letters of the part that is shown. The text is held
 * once: a choice stores only a record's index or the join marks, and ShownText turns that into a
 * view which the later steps read. Every choice starts again from the whole text, so it can be
 * changed until the text is taken. The two methods that take the text reuse its buffer and leave
 * it empty, so they come last.
 */
#include "intake/SourceOpener.h"

#include "intake/Extraction.h"

#include <algorithm>
#include <charconv>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

// The format of AText's first line (sfText when it has none), told from its first bytes, the
// only ones FormatOfFirstLine looks at: a text of one huge line is not scanned to its end.
TSourceFormat FormatOfText(std::string_view AText) {
  // The longer marker has 5 bytes, so 5 bytes are enough for either prefix test.
  const std::string_view Head = AText.substr(0, std::max(GenBankMarker.size(), FastaMarker.size()));
  TSourceFormat Format = sfText;
  ForEachSourceLine(Head, [&Format](std::string_view ALine) {
    Format = FormatOfFirstLine(ALine);
    return false;
  });
  return Format;
}

// Gives back the room of AText beyond its bytes when that is most of it.
void ShrinkWhenMostlyUnused(std::string& AText) {
  // With room for 100 bytes, a text of 40 is shrunk and one of 50 is left alone, which spares it a
  // reallocation.
  if (AText.size() < AText.capacity() / 2) {
    AText.shrink_to_fit();
  }
}

} // namespace

// FFormat is read from FText, not from the moved-from AText; this relies on FText being declared
// before FFormat in the class.
TSourceOpener::TSourceOpener(std::string AText, std::string AFileName, bool AStandardInput)
    : FText(std::move(AText)), FFileName(std::move(AFileName)), FStandardInput(AStandardInput),
      FFormat(FormatOfText(FText)) {}

TSourceOpener TSourceOpener::Read(const std::string& AFileName, const TReadOptions& AOptions) {
  TSourceOpener Opener = ReadText(AFileName, AOptions);
  Opener.ListRecords();
  return Opener;
}

TSourceOpener TSourceOpener::ReadText(const std::string& AFileName, const TReadOptions& AOptions) {
  return TSourceOpener(ReadSourceFile(AFileName, AOptions), AFileName,
                       AOptions.DashIsStandardInput && AFileName == "-");
}

void TSourceOpener::ListRecords() {
  if (!FListed) {
    FRecords = ::ListRecords(FText);
    // Set only after the listing succeeded, so one that throws is tried again at the next call; a
    // flag, because an empty list may also be a finished one.
    FListed = true;
  }
}

void TSourceOpener::Choose(int AChoice) {
  ListRecords();
  ShowWhole();
  if (!OffersChoice()) {
    return;
  }
  // Tested before the index: for a text that is not FASTA the usual choice is 0, which would
  // otherwise show record 0 alone instead of the whole text.
  if (AChoice == UsualChoice()) {
    // The text stays whole, as the usual reading shows it; joined records are marked.
    if (Joinable()) {
      for (std::size_t I = 0; I < FRecords.size(); ++I) {
        if (I > 0) {
          FJoinStarts.push_back(FRecords[I].Start);
        }
        FJoinedNames.push_back(FRecords[I].Name);
      }
    }
  } else if (AChoice >= 0 && static_cast<std::size_t>(AChoice) < FRecords.size()) {
    FChosen = static_cast<std::size_t>(AChoice);
  }
}

void TSourceOpener::ChooseByNumberOrName(std::string_view ARecord) {
  ShowWhole();
  if (ARecord.empty()) {
    return;
  }
  ListRecords();
  // ARecord is not empty here, so all_of cannot hold for lack of characters. A record name made of
  // digits alone is taken as a number.
  const bool AllDigits = std::all_of(ARecord.begin(), ARecord.end(),
                                     [](char AChar) { return AChar >= '0' && AChar <= '9'; });
  FChosen = AllDigits ? RecordNumbered(ARecord) : RecordNamed(ARecord);
}

std::size_t TSourceOpener::RecordNumbered(std::string_view ARecord) const {
  std::uint64_t Number = 0;
  const auto [end, error] =
      std::from_chars(ARecord.data(), ARecord.data() + ARecord.size(), Number);
  // A number too large for 64 bits comes back as an error and so ends in the same message as 0 or
  // a number past the last record.
  if (error == std::errc() && Number >= 1 && Number <= FRecords.size()) {
    return static_cast<std::size_t>(Number - 1);
  }
  throw std::runtime_error(
      ShownName() + " has no record " + EchoedValue(ARecord) +
      (FRecords.empty() ? std::string(": it has no records")
                        : ": its records are numbered 1 to " + std::to_string(FRecords.size())));
}

std::size_t TSourceOpener::RecordNamed(std::string_view ARecord) const {
  const auto Found =
      std::find_if(FRecords.begin(), FRecords.end(),
                   [ARecord](const TSourceRecord& AListed) { return AListed.Name == ARecord; });
  if (Found == FRecords.end()) {
    throw std::runtime_error(ShownName() + " has no record named \"" + EchoedValue(ARecord) +
                             "\" (--list-records lists its records)");
  }
  return static_cast<std::size_t>(Found - FRecords.begin());
}

std::string_view TSourceOpener::ShownText() const noexcept {
  if (!FChosen) {
    return FText;
  }
  return RecordText(FText, FRecords[*FChosen]);
}

std::optional<std::string> TSourceOpener::WhyNoLetters() const {
  return ::WhyNoLetters(ShownText());
}

TSequenceStrings TSourceOpener::SequenceStrings() const {
  const std::string_view Shown = ShownText();
  try {
    TLetterPositions Positions;
    std::string Letters = SourceToWholeSequence(Shown, &Positions);
    return SequenceStringsOf(std::move(Letters), std::move(Positions));
  } catch (const std::bad_alloc&) {
    throw TNotEnoughMemoryError(FFileName, Shown.size(), FStandardInput);
  }
}

TSourceLetters TSourceOpener::TakeLetters() && {
  const std::string_view Shown = ShownText();
  TSourceLetters Taken;
  // Read before the packing, which writes over the bytes that Shown views.
  Taken.Locus = ShownLocus(Shown);
  // The letters go to the front of FText even when the chosen record begins further in, so Count
  // is measured from there.
  const auto Count = static_cast<std::size_t>(
      PackWholeSequence(Shown, FText.data(), &Taken.Positions) - FText.data());
  if (Count == 0) {
    // Packing nothing left the text as it was.
    Taken.NoLetters = ::WhyNoLetters(Shown);
  }
  Taken.Whole = std::move(FText);
  ForgetText();
  Taken.Whole.resize(Count);
  // A text mostly of other bytes (GenBank's numbers and blanks) gives its room back.
  ShrinkWhenMostlyUnused(Taken.Whole);
  return Taken;
}

std::string TSourceOpener::TakeShownText() && {
  const std::string_view Shown = ShownText();
  // Kept as an offset because moving a short string can copy its bytes to another place, after
  // which Shown would no longer point into the text.
  const auto Begin = static_cast<std::size_t>(Shown.data() - FText.data());
  const std::size_t Size = Shown.size();
  std::string Taken = std::move(FText);
  ForgetText();
  // The tail goes first, while Begin still counts from the start of the text: with Begin 10 and
  // Size 5, cutting at 15 and then dropping the first 10 leaves the record's 5 bytes.
  Taken.erase(Begin + Size);
  Taken.erase(0, Begin);
  ShrinkWhenMostlyUnused(Taken);
  return Taken;
}

void TSourceOpener::ShowWhole() noexcept {
  FChosen.reset();
  FJoinStarts.clear();
  FJoinedNames.clear();
}

void TSourceOpener::ForgetText() noexcept {
  // A moved-from string is valid but may hold anything.
  FText.clear();
}
