#include "charts/FindQuery.h"

#include "charts/ChartOverlay.h"
#include "charts/Motif.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>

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

// The record of ARecords named AName (exactly, else without regard to case).
std::optional<std::size_t> RecordNamed(const TFindRecords& ARecords, std::string_view AName) {
  const auto Exact = std::find(ARecords.Names.begin(), ARecords.Names.end(), AName);
  if (Exact != ARecords.Names.end()) {
    return static_cast<std::size_t>(Exact - ARecords.Names.begin());
  }
  const std::string Wanted = Lower(AName);
  for (std::size_t Record = 0; Record < ARecords.Names.size(); ++Record) {
    if (Lower(ARecords.Names[Record]) == Wanted) {
      return Record;
    }
  }
  return std::nullopt;
}

TFindQuery PositionQuery(std::uint64_t APosition) {
  TFindQuery Query;
  Query.Kind = fkPosition;
  Query.Position = APosition;
  return Query;
}

// NAME:NUMBER, ANumber being the number after the colon, ATyped as it was typed.
TFindQuery RecordPosition(std::string_view AName, std::uint64_t ANumber, std::string_view ATyped,
                          const TFindRecords& ARecords, std::uint64_t APositions) {
  const std::optional<std::size_t> Record = RecordNamed(ARecords, AName);
  if (!Record) {
    throw TFindError(ARecords.Names.empty()
                         ? "\"" + std::string(AName) +
                               "\" names no record: the sequence is one record, give the position "
                               "alone"
                         : "No record shown is named \"" + std::string(AName) + "\"");
  }
  const std::uint64_t First = *Record == 0 ? 1 : ARecords.Starts[*Record - 1];
  const std::uint64_t Last =
      *Record < ARecords.Starts.size() ? ARecords.Starts[*Record] - 1 : APositions;
  const std::uint64_t Length = Last >= First ? Last - First + 1 : 0;
  if (ANumber == 0 || ANumber > Length) {
    throw TFindError("Position " + ShownPosition(ANumber, ATyped) + " is out of range: " +
                     ARecords.Names[*Record] + " has positions 1 to " + Grouped(Length));
  }
  return PositionQuery(First + ANumber - 1);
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
  if (const std::optional<std::string> Digits = NumberDigits(Text)) {
    const std::uint64_t Position = NumberOf(*Digits);
    if (Position == 0 || Position > APositions) {
      throw TFindError("Position " + ShownPosition(Position, Text) +
                       " is out of range: the sequence has " +
                       (APositions == 0 ? std::string("no positions")
                                        : "positions 1 to " + Grouped(APositions)));
    }
    return PositionQuery(Position);
  }
  if (const std::size_t Colon = Text.rfind(':'); Colon != std::string_view::npos && Colon > 0) {
    const std::string_view Name = Trimmed(Text.substr(0, Colon));
    const std::string_view Number = Trimmed(Text.substr(Colon + 1));
    if (const std::optional<std::string> Digits = NumberDigits(Number); Digits && !Name.empty()) {
      return RecordPosition(Name, NumberOf(*Digits), Number, ARecords, APositions);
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
