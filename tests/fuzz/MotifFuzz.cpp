// Fuzz target of the motif parser and the motif search. The bytes up to the first NUL are the
// motif, those up to the second the number of mismatches, one byte more how many times the rest,
// a source text, is repeated (1 to 2,017 times, up to 64 KB, so that a search runs over more than
// one of its chunks, as far as the letter-by-letter search below stays quick). The parser
// either gives a motif that matches the bytes or throws TMotifError (and nothing else) for the
// field at fault, with a one-line reason of a bounded length. A motif is sought in the text, and
// the hits, their letters, their table and the walked letters they hold are checked against a
// letter-by-letter search of the letters of the text's sequence lines, found here through the
// line-by-line intake; no hit may hold letters of two FASTA records joined.

#include "FuzzBytes.h"

#include "charts/MotifSearch.h"
#include "intake/Extraction.h"
#include "tests/support/MotifReference.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The longest reason: the motif's letters listed, a number echoed at 80 bytes and more.
constexpr std::size_t ReasonLimit = 200;

// The bytes up to the next NUL of ARest (all of it when there is none), taken off its front.
std::string_view NextField(std::string_view& ARest) {
  const std::size_t End = std::min(ARest.find('\0'), ARest.size());
  const std::string_view Field = ARest.substr(0, End);
  ARest.remove_prefix(std::min(End + 1, ARest.size()));
  return Field;
}

// Which field the parser must refuse, if any, worked out from the bytes alone.
std::optional<TMotifField> ExpectedFault(std::string_view AMotif, std::string_view AMismatches) {
  if (AMotif.empty()) {
    return mfMotif;
  }
  for (const char Letter : AMotif) {
    if (!IupacCodes().contains(UpperLetter(Letter)) || !std::isalpha(Letter)) {
      return mfMotif;
    }
  }
  std::int64_t Mismatches = 0;
  const char* const End = AMismatches.data() + AMismatches.size();
  const auto [end, error] = std::from_chars(AMismatches.data(), End, Mismatches);
  if (error != std::errc() || end != End || Mismatches < 0 ||
      static_cast<std::uint64_t>(Mismatches) > AMotif.size()) {
    return mfMismatches;
  }
  return std::nullopt;
}

// The letters of the text's sequence lines, one per position, through the line-by-line intake.
std::string PositionLetters(std::string_view AText) {
  std::string Letters;
  for (const std::string_view Line : ExtractSequence(AText).WorkingLines) {
    for (const char Byte : Line) {
      if (std::isalpha(static_cast<unsigned char>(Byte)) != 0) {
        Letters += Byte;
      }
    }
  }
  return Letters;
}

// Where each FASTA record after the first begins among those letters (counted from 0): at each
// header line after line 0, every other line of a FASTA text after line 0 being sequence.
std::vector<std::size_t> RecordStarts(std::string_view AText) {
  const TSourceLines Lines = SplitSourceLines(AText);
  std::vector<std::size_t> Starts;
  if (Lines.empty() || FormatOfFirstLine(Lines.front()) != sfFasta) {
    return Starts;
  }
  std::size_t Letters = 0;
  for (std::size_t I = 1; I < Lines.size(); ++I) {
    if (Lines[I].starts_with('>')) {
      Starts.push_back(Letters);
      continue;
    }
    Letters += static_cast<std::size_t>(std::count_if(Lines[I].begin(), Lines[I].end(), [](char A) {
      return std::isalpha(static_cast<unsigned char>(A)) != 0;
    }));
  }
  return Starts;
}

std::string Describe(const TReferenceHit& AHit) {
  return std::to_string(AHit.Hit.Start) + ".." + std::to_string(AHit.Hit.End) +
         StrandSign(AHit.Hit.Strand) + AHit.Match;
}

void CheckSearch(const TMotif& AMotif, const std::string& AText, const std::string& AContext) {
  const std::string Letters = PositionLetters(AText);
  const std::vector<TReferenceHit> Expected =
      ReferenceHits(Letters, AMotif.Letters(), AMotif.Mismatches(), RecordStarts(AText));
  const std::vector<TReferenceHit> Found = SearchedHits(AMotif, AText);
  for (std::size_t I = 0; I < std::max(Expected.size(), Found.size()); ++I) {
    FUZZ_CHECK(I < Expected.size() && I < Found.size() && Found[I] == Expected[I],
               AContext + "\nhit " + std::to_string(I) + ": found " +
                   (I < Found.size() ? Describe(Found[I]) : "none") + ", expected " +
                   (I < Expected.size() ? Describe(Expected[I]) : "none"));
  }
  std::ostringstream Table;
  FUZZ_CHECK(WriteMotifTable(Table, AMotif, AText) == Found.size(), AContext);
  FUZZ_CHECK(Table.str().starts_with("start\tend\tstrand\tmatch\n"), AContext);

  // The walked letters of each hit, counted from the letters.
  TLetterPositions Positions;
  (void)SourceToWholeSequence(AText, &Positions);
  std::vector<std::uint64_t> WalkedBefore{0};
  for (const char Letter : Letters) {
    const char Upper = UpperLetter(Letter);
    WalkedBefore.push_back(WalkedBefore.back() +
                           (std::string_view("ACGTU").find(Upper) != std::string_view::npos));
  }
  for (const TReferenceHit& Hit : Found) {
    const TWalkedLetters Walked = WalkedLettersOf(Hit.Hit, Positions);
    FUZZ_CHECK(Walked.First == WalkedBefore[Hit.Hit.Start - 1] + 1 &&
                   Walked.Last == WalkedBefore[Hit.Hit.End],
               AContext + "\n" + Describe(Hit));
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  std::string_view Rest(reinterpret_cast<const char*>(AData), ASize);
  const std::string_view MotifText = NextField(Rest);
  const std::string_view MismatchesText = NextField(Rest);
  const std::size_t Copies =
      Rest.empty() ? 1
                   : 1 + static_cast<std::size_t>(static_cast<unsigned char>(Rest[0]) % 64) * 32;
  if (!Rest.empty()) {
    Rest.remove_prefix(1);
  }
  const std::string Context = "motif [" + Shown(MotifText) + "], mismatches [" +
                              Shown(MismatchesText) + "], " + std::to_string(Copies) +
                              " copies of [" + Shown(Rest) + "]";
  const std::optional<TMotifField> Fault = ExpectedFault(MotifText, MismatchesText);
  std::optional<TMotif> Motif;
  try {
    Motif = ParseMotifText(MotifText, MismatchesText);
  } catch (const TMotifError& Error) {
    const std::string_view Reason = Error.Reason();
    FUZZ_CHECK(Fault && Error.Field() == *Fault, Context + "\n" + Shown(Error.what()));
    FUZZ_CHECK(!Reason.empty() && Reason.size() <= ReasonLimit, Shown(Reason));
    FUZZ_CHECK(Reason.find_first_of("\r\n") == std::string_view::npos, Shown(Reason));
    FUZZ_CHECK(std::string_view(Error.what()).ends_with(Reason), Shown(Error.what()));
    return 0;
  }
  FUZZ_CHECK(!Fault, Context);
  std::string Upper;
  for (const char Letter : MotifText) {
    Upper += UpperLetter(Letter);
  }
  FUZZ_CHECK(Motif->Letters() == Upper && Motif->Size() == MotifText.size(), Context);
  // The letter-by-letter search costs the letters times the motif's length, and every window
  // may be a hit: a repeated text is searched only while both stay small (64 KB of letters
  // span two chunks of the search).
  std::string Text(Rest);
  if (Copies > 1 && Rest.size() * Copies <= (std::size_t{1} << 16) &&
      Rest.size() * Copies * Motif->Size() <= (std::size_t{1} << 19)) {
    for (std::size_t Copy = 1; Copy < Copies; ++Copy) {
      Text += Rest;
    }
  }
  CheckSearch(*Motif, Text, Context);
  return 0;
}
