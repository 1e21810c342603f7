#include "charts/FindQuery.h"

#include "charts/ChartOverlay.h"
#include "charts/Motif.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <utility>

namespace {

std::string_view Trimmed(std::string_view AText) {
  const auto Blank = [](char AChar) { return std::isspace(static_cast<unsigned char>(AChar)); };
  while (!AText.empty() && Blank(AText.front())) {
    AText.remove_prefix(1);
  }
  while (!AText.empty() && Blank(AText.back())) {
    AText.remove_suffix(1);
  }
  return AText;
}

std::string Lower(std::string_view AText) {
  std::string Result(AText);
  for (char& Char : Result) {
    Char = static_cast<char>(std::tolower(static_cast<unsigned char>(Char)));
  }
  return Result;
}

bool IsDigit(char AChar) {
  return AChar >= '0' && AChar <= '9';
}

// The digits of a number written bare ("3923620") or grouped by commas in threes
// ("3,923,620"); nothing for any other text.
std::optional<std::string> NumberDigits(std::string_view AText) {
  if (AText.empty() || !IsDigit(AText.front())) {
    return std::nullopt;
  }
  const bool Grouped = AText.find(',') != std::string_view::npos;
  std::string Digits;
  std::size_t SinceComma = 0;
  for (std::size_t I = 0; I < AText.size(); ++I) {
    const char Char = AText[I];
    if (IsDigit(Char)) {
      Digits += Char;
      ++SinceComma;
      continue;
    }
    // A comma follows one to three digits at first, exactly three after that.
    const bool FirstGroup = Digits.size() == SinceComma;
    if (Char != ',' || SinceComma == 0 || SinceComma > 3 || (!FirstGroup && SinceComma != 3)) {
      return std::nullopt;
    }
    SinceComma = 0;
  }
  if (Grouped && SinceComma != 3) {
    return std::nullopt;
  }
  return Digits;
}

// The number of ADigits, or the largest number when it has more digits than 64 bits hold.
std::uint64_t NumberOf(const std::string& ADigits) {
  std::uint64_t Number = 0;
  for (const char Digit : ADigits) {
    const auto Value = static_cast<std::uint64_t>(Digit - '0');
    if (Number > (std::numeric_limits<std::uint64_t>::max() - Value) / 10) {
      return std::numeric_limits<std::uint64_t>::max();
    }
    Number = Number * 10 + Value;
  }
  return Number;
}

std::string Grouped(std::uint64_t ANumber) {
  return GroupedNumber(static_cast<std::int64_t>(
      std::min<std::uint64_t>(ANumber, std::numeric_limits<std::int64_t>::max())));
}

// The position ANumber as a message shows it, grouped by thousands; quoted as typed (ATyped) when
// it is too large to be shown as a number.
std::string ShownPosition(std::uint64_t ANumber, std::string_view ATyped) {
  if (ANumber > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    return '"' + std::string(ATyped) + '"';
  }
  return Grouped(ANumber);
}

// AName without a leading "chr" in any case.
std::string WithoutChr(std::string_view AName) {
  const std::string Name = Lower(AName);
  return Name.starts_with("chr") && Name.size() > 3 ? Name.substr(3) : Name;
}

// The record of ANames named AName: exactly, else without regard to case, else without a
// leading "chr" on either side.
std::optional<std::size_t> NameIn(const std::vector<std::string>& ANames, std::string_view AName) {
  const auto Exact = std::find(ANames.begin(), ANames.end(), AName);
  if (Exact != ANames.end()) {
    return static_cast<std::size_t>(Exact - ANames.begin());
  }
  for (const auto& Same : {Lower, WithoutChr}) {
    const std::string Wanted = Same(AName);
    for (std::size_t Record = 0; Record < ANames.size(); ++Record) {
      if (Same(ANames[Record]) == Wanted) {
        return Record;
      }
    }
  }
  return std::nullopt;
}

// A stretch of positions of the sequence shown, from First to Last, and its record's name as
// messages give it (empty: the sequence).
struct TPlace {
  std::uint64_t First = 1;
  std::uint64_t Last = 0;
  std::string Name;
};

// The positions of the record of ARecords named AName. Throws TFindError when none is.
TPlace RecordNamed(const TFindRecords& ARecords, std::string_view AName, std::uint64_t APositions) {
  if (ARecords.Names.empty()) {
    if (ARecords.Single.empty() ||
        !NameIn(std::vector<std::string>{ARecords.Single}, AName).has_value()) {
      throw TFindError(
          "\"" + std::string(AName) + "\" names no record: the sequence is " +
          (ARecords.Single.empty() ? std::string("one record") : "the record " + ARecords.Single) +
          ", give the position alone");
    }
    return {1, APositions, ARecords.Single};
  }
  const std::optional<std::size_t> Record = NameIn(ARecords.Names, AName);
  if (!Record) {
    throw TFindError("No record shown is named \"" + std::string(AName) + "\"");
  }
  const std::uint64_t First = *Record == 0 ? 1 : ARecords.Starts[*Record - 1];
  const std::uint64_t Last =
      *Record < ARecords.Starts.size() ? ARecords.Starts[*Record] - 1 : APositions;
  return {First, Last, ARecords.Names[*Record]};
}

// Position ANumber (typed as ATyped) of APlace, counted from its start. Throws TFindError when
// it has no such position.
std::uint64_t PositionIn(const TPlace& APlace, std::uint64_t ANumber, std::string_view ATyped) {
  const std::uint64_t Length = APlace.Last >= APlace.First ? APlace.Last - APlace.First + 1 : 0;
  if (ANumber == 0 || ANumber > Length) {
    throw TFindError(
        "Position " + ShownPosition(ANumber, ATyped) + " is out of range: " +
        (APlace.Name.empty() ? std::string("the sequence") : APlace.Name) + " has " +
        (Length == 0 ? std::string("no positions") : "positions 1 to " + Grouped(Length)));
  }
  return APlace.First + ANumber - 1;
}

// The two ends of a range typed as ATyped: "FIRST-LAST" or "FIRST..LAST", each a number as a
// position is typed; nothing for any other text.
std::optional<std::pair<std::string_view, std::string_view>> RangeEnds(std::string_view ATyped) {
  for (const std::string_view Between : {"..", "-"}) {
    const std::size_t At = ATyped.find(Between);
    if (At == std::string_view::npos) {
      continue;
    }
    const std::string_view First = Trimmed(ATyped.substr(0, At));
    const std::string_view Last = Trimmed(ATyped.substr(At + Between.size()));
    if (NumberDigits(First) && NumberDigits(Last)) {
      return std::pair{First, Last};
    }
  }
  return std::nullopt;
}

// A position or range, ATyped, within APlace; nothing when ATyped is neither.
std::optional<TFindQuery> PlaceQuery(std::string_view ATyped, const TPlace& APlace) {
  TFindQuery Query;
  if (const std::optional<std::string> Digits = NumberDigits(ATyped)) {
    Query.Kind = fkPosition;
    Query.Position = Query.End = PositionIn(APlace, NumberOf(*Digits), ATyped);
    return Query;
  }
  const auto Ends = RangeEnds(ATyped);
  if (!Ends) {
    return std::nullopt;
  }
  const std::uint64_t First = NumberOf(*NumberDigits(Ends->first));
  const std::uint64_t Last = NumberOf(*NumberDigits(Ends->second));
  if (Last < First) {
    throw TFindError("The range " + std::string(ATyped) +
                     " runs backwards: give its first position first");
  }
  Query.Kind = fkRange;
  Query.Position = PositionIn(APlace, First, Ends->first);
  Query.End = PositionIn(APlace, Last, Ends->second);
  return Query;
}

bool AllMotifLetters(std::string_view AWord) {
  return !AWord.empty() &&
         std::all_of(AWord.begin(), AWord.end(), [](char AChar) { return MotifLetterSet(AChar); });
}

} // namespace

TFindQuery ParseFindQuery(std::string_view AText, const TFindRecords& ARecords,
                          std::uint64_t APositions) {
  const std::string_view Text = Trimmed(AText);
  if (Text.empty()) {
    return {};
  }
  if (std::optional<TFindQuery> Query = PlaceQuery(Text, TPlace{1, APositions, {}})) {
    return *Query;
  }
  if (const std::size_t Colon = Text.rfind(':'); Colon != std::string_view::npos && Colon > 0) {
    const std::string_view Name = Trimmed(Text.substr(0, Colon));
    const std::string_view Where = Trimmed(Text.substr(Colon + 1));
    if (!Name.empty() && (NumberDigits(Where) || RangeEnds(Where))) {
      return *PlaceQuery(Where, RecordNamed(ARecords, Name, APositions));
    }
  }
  TFindQuery Query;
  Query.Kind = fkWord;
  Query.Word = std::string(Text);
  Query.MotifLetters = AllMotifLetters(Text);
  return Query;
}

namespace {

bool IsWordByte(char AByte) noexcept {
  return std::isalnum(static_cast<unsigned char>(AByte)) != 0 || AByte == '_';
}

// Whether AWord stands in AText as a whole word: neither a letter, a digit nor "_" on either
// side of one of its places.
bool HasWholeWord(std::string_view AText, std::string_view AWord) noexcept {
  for (std::size_t At = AText.find(AWord); At != std::string_view::npos;
       At = AText.find(AWord, At + 1)) {
    const std::size_t After = At + AWord.size();
    if ((At == 0 || !IsWordByte(AText[At - 1])) &&
        (After == AText.size() || !IsWordByte(AText[After]))) {
      return true;
    }
  }
  return false;
}

} // namespace

TFeatureSearch::TFeatureSearch(const std::vector<TFeature>& AFeatures) {
  for (std::size_t Index = 0; Index < AFeatures.size(); ++Index) {
    const TFeature& Feature = AFeatures[Index];
    // The source feature is the record itself, not a feature to find in it.
    if (Feature.Type == "source") {
      continue;
    }
    const auto Gene = Feature.FirstValue("gene");
    const auto Tag = Feature.FirstValue("locus_tag");
    TEntry Entry;
    Entry.Feature = Index;
    Entry.Names = Lower(Gene.value_or("")) + '\n' + Lower(Tag.value_or("")) + '\n';
    // The type, then every qualifier's value but the protein's letters, which words would match
    // by chance.
    Entry.Text = Entry.Names + Lower(Feature.Type);
    for (const TFeatureQualifier& Qualifier : Feature.Qualifiers) {
      if (Qualifier.Value && Qualifier.Name != "translation") {
        Entry.Text += '\n';
        Entry.Text += Lower(*Qualifier.Value);
      }
    }
    FEntries.push_back(std::move(Entry));
  }
}

std::vector<std::size_t> TFeatureSearch::Find(std::string_view AWord) const {
  const std::string Word = Lower(Trimmed(AWord));
  if (Word.empty()) {
    return {};
  }
  // A gene or locus tag that is the word is "\n" + word + "\n" in "\n" + Names.
  const std::string Whole = '\n' + Word + '\n';
  std::vector<std::size_t> Named;
  std::vector<std::size_t> Words;
  std::vector<std::size_t> Others;
  for (const TEntry& Entry : FEntries) {
    if (Entry.Text.find(Word) == std::string::npos) {
      continue;
    }
    const bool IsName = Entry.Names.compare(0, Whole.size() - 1, Whole, 1) == 0 ||
                        Entry.Names.find(Whole) != std::string::npos;
    (IsName ? Named : HasWholeWord(Entry.Text, Word) ? Words : Others).push_back(Entry.Feature);
  }
  Named.insert(Named.end(), Words.begin(), Words.end());
  Named.insert(Named.end(), Others.begin(), Others.end());
  return Named;
}

std::string FeatureWhere(const TFeature& AFeature) {
  return Grouped(AFeature.Start()) + ".." + Grouped(AFeature.End()) + " (" + AFeature.StrandSign() +
         ")";
}
