#include "intake/FeatureLocation.h"

#include <algorithm>
#include <utility>

namespace {

// Nesting deeper than this is taken as malformed, so that no text can exhaust the stack.
constexpr int MaxDepth = 256;
// Numbers have at most this many digits: below 10^18, far beyond any sequence.
constexpr std::size_t MaxDigits = 18;
constexpr std::string_view OneOf = "one-of(";

bool IsDigit(char AChar) {
  return AChar >= '0' && AChar <= '9';
}

bool IsNameChar(char AChar) {
  return IsDigit(AChar) || (AChar >= 'A' && AChar <= 'Z') || (AChar >= 'a' && AChar <= 'z') ||
         AChar == '_' || AChar == '.';
}

// One end of a range as read: a number, with whether it is only a bound.
struct TBound {
  std::uint64_t Low = 0;  // the number, or the first of (a.b)
  std::uint64_t High = 0; // the number, or the second of (a.b)
  bool Fuzzy = false;
};

// A recursive reader of one location text on an entry of the given shape; each method reads one
// construct from the current place and tells whether it was well formed.
class TLocationReader {
public:
  TLocationReader(std::string_view AText, const TEntryShape& AEntry)
      : FText(AText), FEntry(AEntry) {}

  bool ReadWhole(std::vector<TLocationPart>& AParts) {
    return ReadTerm(AParts, 0) && FAt == FText.size();
  }

  // A range written across the origin was read as two parts.
  bool OriginRange() const noexcept { return FOriginRange; }
  // A range across the origin started past the entry's end.
  bool PastEnd() const noexcept { return FPastEnd; }

private:
  char Peek() const { return FAt < FText.size() ? FText[FAt] : '\0'; }

  bool Take(char AChar) {
    if (Peek() != AChar) {
      return false;
    }
    ++FAt;
    return true;
  }

  bool TakeDots() {
    if (FText.substr(FAt, 2) != "..") {
      return false;
    }
    FAt += 2;
    return true;
  }

  bool ReadNumber(std::uint64_t& ANumber) {
    const std::size_t Begin = FAt;
    ANumber = 0;
    while (IsDigit(Peek()) && FAt - Begin < MaxDigits) {
      ANumber = ANumber * 10 + static_cast<std::uint64_t>(Peek() - '0');
      ++FAt;
    }
    return FAt > Begin && !IsDigit(Peek()) && ANumber > 0;
  }

  // (a.b): one of the letters a to b.
  bool ReadWithin(TBound& ABound) {
    ABound.Fuzzy = true;
    return Take('(') && ReadNumber(ABound.Low) && Take('.') && ReadNumber(ABound.High) &&
           Take(')') && ABound.Low <= ABound.High;
  }

  bool AtOneOf() const { return FText.substr(FAt).starts_with(OneOf); }

  // one-of(a,b,...): one of the positions listed, bounded by the smallest and the largest.
  bool ReadOneOf(TBound& ABound) {
    FAt += OneOf.size();
    ABound.Fuzzy = true;
    if (!ReadNumber(ABound.Low)) {
      return false;
    }
    ABound.High = ABound.Low;
    while (Take(',')) {
      std::uint64_t Number = 0;
      if (!ReadNumber(Number)) {
        return false;
      }
      ABound.Low = std::min(ABound.Low, Number);
      ABound.High = std::max(ABound.High, Number);
    }
    return Take(')');
  }

  // An end of a range: n, <n or >n (AMark the one allowed here), (a.b) or one-of(a,b,...).
  bool ReadBound(TBound& ABound, char AMark) {
    if (Peek() == '(') {
      return ReadWithin(ABound);
    }
    if (AtOneOf()) {
      return ReadOneOf(ABound);
    }
    ABound.Fuzzy = Take(AMark);
    if (!ReadNumber(ABound.Low)) {
      return false;
    }
    ABound.High = ABound.Low;
    return true;
  }

  // A letter, a range, a site or one letter of a range, on the plus strand.
  bool ReadPart(std::vector<TLocationPart>& AParts) {
    TLocationPart Part;
    TBound From;
    // A single letter may be marked either way: <5 or >5.
    const bool After = Peek() == '>';
    const bool Within = Peek() == '(' || AtOneOf();
    if (!ReadBound(From, After ? '>' : '<')) {
      return false;
    }
    Part.First = From.Low;
    Part.Last = From.High;
    Part.FuzzyFirst = From.Fuzzy && !After;
    Part.FuzzyLast = After || Within;
    const bool Range = TakeDots();
    if (Range) {
      TBound To;
      if (After || !ReadBound(To, '>')) {
        return false;
      }
      Part.Last = To.High;
      Part.FuzzyLast = To.Fuzzy;
    } else if (Take('^')) {
      std::uint64_t Next = 0;
      if (From.Fuzzy || !ReadNumber(Next) ||
          (Next != From.Low + 1 && !OriginSite(From.Low, Next))) {
        return false;
      }
      Part.Last = Next;
      Part.Site = true;
    } else if (!From.Fuzzy && Peek() == '.') {
      // 102.110: one letter of the range.
      ++FAt;
      if (!ReadNumber(Part.Last)) {
        return false;
      }
      Part.FuzzyFirst = Part.FuzzyLast = true;
    }
    if (Part.First > Part.Last && !Part.Site) {
      return Range && AcrossOrigin(Part, AParts);
    }
    AParts.push_back(Part);
    return true;
  }

  bool Circle() const noexcept { return FEntry.Circular && FEntry.Length > 0; }

  // n^1 on a circular entry of n positions: the site between its last and its first letter.
  bool OriginSite(std::uint64_t AFirst, std::uint64_t ANext) const noexcept {
    return Circle() && AFirst == FEntry.Length && ANext == 1;
  }

  // APart, a range whose First exceeds its Last: on a circle, its two stretches from First to the
  // end and from 1 to Last; past the end when First is. Malformed on any other entry.
  bool AcrossOrigin(const TLocationPart& APart, std::vector<TLocationPart>& AParts) {
    if (!Circle()) {
      FPastEnd = FPastEnd || (FEntry.Length > 0 && APart.First > FEntry.Length);
      return FPastEnd;
    }
    if (APart.First > FEntry.Length) {
      FPastEnd = true;
      return true;
    }
    TLocationPart ToEnd = APart;
    ToEnd.Last = FEntry.Length;
    ToEnd.FuzzyLast = false;
    TLocationPart FromStart = APart;
    FromStart.First = 1;
    FromStart.FuzzyFirst = false;
    AParts.push_back(ToEnd);
    AParts.push_back(FromStart);
    FOriginRange = true;
    return true;
  }

  // (L,...): one term or more, separated by commas.
  bool ReadList(std::vector<TLocationPart>& AParts, int ADepth, bool AOne) {
    if (!Take('(')) {
      return false;
    }
    do {
      if (!ReadTerm(AParts, ADepth + 1)) {
        return false;
      }
    } while (!AOne && Take(','));
    return Take(')');
  }

  bool ReadTerm(std::vector<TLocationPart>& AParts, int ADepth) {
    if (ADepth > MaxDepth) {
      return false;
    }
    const char First = Peek();
    if (IsDigit(First) || First == '<' || First == '>' || First == '(' || AtOneOf()) {
      return ReadPart(AParts);
    }
    const std::size_t Begin = FAt;
    while (IsNameChar(Peek())) {
      ++FAt;
    }
    const std::string_view Name = FText.substr(Begin, FAt - Begin);
    if (Name.empty()) {
      return false;
    }
    if (Take(':')) {
      // A part of another entry, whose shape is not known here: read, then left out.
      std::vector<TLocationPart> Elsewhere;
      const TEntryShape Entry = std::exchange(FEntry, TEntryShape{});
      const bool Read = ReadTerm(Elsewhere, ADepth + 1);
      FEntry = Entry;
      return Read;
    }
    if (Name == "join" || Name == "order") {
      return ReadList(AParts, ADepth, false);
    }
    if (Name != "complement") {
      return false;
    }
    const std::size_t Inner = AParts.size();
    if (!ReadList(AParts, ADepth, true)) {
      return false;
    }
    std::reverse(AParts.begin() + static_cast<std::ptrdiff_t>(Inner), AParts.end());
    for (std::size_t I = Inner; I < AParts.size(); ++I) {
      AParts[I].Strand = AParts[I].Strand == snPlus ? snMinus : snPlus;
    }
    return true;
  }

  std::string_view FText;
  TEntryShape FEntry;
  std::size_t FAt = 0;
  bool FOriginRange = false;
  bool FPastEnd = false;
};

std::string_view TrimBlanks(std::string_view AText) {
  const std::size_t Begin = AText.find_first_not_of(" \t");
  if (Begin == std::string_view::npos) {
    return {};
  }
  return AText.substr(Begin, AText.find_last_not_of(" \t") - Begin + 1);
}

} // namespace

std::optional<std::vector<TLocationPart>> ParseFeatureLocation(std::string_view AText) {
  std::vector<TLocationPart> Parts;
  if (!TLocationReader(TrimBlanks(AText), TEntryShape{}).ReadWhole(Parts)) {
    return std::nullopt;
  }
  return Parts;
}

TPlacedLocation ReadLocationOnEntry(std::string_view AText, const TEntryShape& AEntry) {
  TPlacedLocation Placed;
  TLocationReader Reader(TrimBlanks(AText), AEntry);
  if (!Reader.ReadWhole(Placed.Parts)) {
    Placed.Parts.clear();
    Placed.Fault = lfMalformed;
    return Placed;
  }
  const auto PastEnd = [&AEntry](const TLocationPart& APart) {
    return AEntry.Length > 0 && std::max(APart.First, APart.Last) > AEntry.Length;
  };
  if (Reader.PastEnd() || std::any_of(Placed.Parts.begin(), Placed.Parts.end(), PastEnd)) {
    Placed.Parts.clear();
    Placed.Fault = lfPastEnd;
    return Placed;
  }
  Placed.OriginRange = Reader.OriginRange();
  return Placed;
}
