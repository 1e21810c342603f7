/*
 * Reads length, unit and topology from the words of a GenBank LOCUS line, and picks whose line
 * counts in a text of several records. A number is taken as the length only when a unit word
 * follows it. The scan of a text parses each LOCUS line it meets until an ORIGIN line settles the
 * choice.
 */
#include "intake/LocusLine.h"

#include "intake/SourceFormat.h"
#include "intake/SourceText.h"

#include <optional>

namespace {

constexpr std::string_view Blanks = " \t";

// The next word of AText from AAt on, AAt then just after it; empty at the end.
std::string_view NextWord(std::string_view AText, std::size_t& AAt) {
  // A search that finds nothing gives npos, which min turns into the text's size, so substr stays
  // in range and the word comes out empty.
  const std::size_t Begin = std::min(AText.find_first_not_of(Blanks, AAt), AText.size());
  AAt = std::min(AText.find_first_of(Blanks, Begin), AText.size());
  return AText.substr(Begin, AAt - Begin);
}

// The number AWord writes in 1 to 18 decimal digits.
std::optional<std::uint64_t> NumberOf(std::string_view AWord) {
  // Eighteen digits stay below 10^18, so the sum cannot overflow 64 bits.
  if (AWord.empty() || AWord.size() > 18) {
    return std::nullopt;
  }
  std::uint64_t Number = 0;
  for (const char Digit : AWord) {
    if (Digit < '0' || Digit > '9') {
      return std::nullopt;
    }
    Number = Number * 10 + static_cast<std::uint64_t>(Digit - '0');
  }
  return Number;
}

} // namespace

TLocus ReadLocusLine(std::string_view ALine) {
  TLocus Locus;
  if (!ALine.starts_with(GenBankMarker)) {
    return Locus;
  }
  std::size_t At = GenBankMarker.size();
  // Skipped, so that a name like 5028 is never taken for the length.
  NextWord(ALine, At); // the name
  std::string_view Before;
  bool Sized = false;
  for (std::string_view Word = NextWord(ALine, At); !Word.empty(); Word = NextWord(ALine, At)) {
    if (!Sized && (Word == "bp" || Word == "aa")) {
      if (const std::optional<std::uint64_t> Length = NumberOf(Before)) {
        Locus.Length = *Length;
        Locus.Protein = Word == "aa";
        Sized = true;
      }
    } else if (Sized && (Word == "linear" || Word == "circular")) {
      Locus.Topology = Word == "linear" ? tpLinear : tpCircular;
      break;
    }
    Before = Word;
  }
  return Locus;
}

TLocus ShownLocus(std::string_view AText) {
  std::optional<TLocus> Shown;
  TLocus Current;
  bool FirstLine = true;
  ForEachSourceLine(AText, [&](std::string_view ALine) {
    if (FirstLine) {
      FirstLine = false;
      if (FormatOfFirstLine(ALine) != sfGenBank) {
        return false;
      }
      // Stays the answer when no ORIGIN line follows.
      Shown = Current = ReadLocusLine(ALine);
      return true;
    }
    if (ALine.starts_with(OriginMarker)) {
      Shown = Current;
      return false;
    }
    if (ALine.starts_with(GenBankMarker)) {
      Current = ReadLocusLine(ALine);
    }
    return true;
  });
  return Shown.value_or(TLocus{});
}
