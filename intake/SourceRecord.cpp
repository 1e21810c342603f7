#include "intake/SourceRecord.h"

#include "intake/Extraction.h"
#include "intake/SequenceLineClassifier.h"
#include "intake/SourceText.h"

#include <algorithm>

namespace {

// The first word of AText after any leading blanks.
std::string FirstWord(std::string_view AText) {
  const std::size_t Begin = std::min(AText.find_first_not_of(" \t"), AText.size());
  const std::size_t End = std::min(AText.find_first_of(" \t", Begin), AText.size());
  return std::string(AText.substr(Begin, End - Begin));
}

// AText without blanks at either end.
std::string_view Trimmed(std::string_view AText) {
  const std::size_t Begin = std::min(AText.find_first_not_of(" \t\r"), AText.size());
  const std::size_t End = AText.find_last_not_of(" \t\r");
  return End == std::string_view::npos ? std::string_view() : AText.substr(Begin, End + 1 - Begin);
}

// The words of AText after its first one.
std::string_view AfterFirstWord(std::string_view AText) {
  const std::size_t Begin = std::min(AText.find_first_not_of(" \t"), AText.size());
  const std::size_t End = std::min(AText.find_first_of(" \t", Begin), AText.size());
  return Trimmed(AText.substr(End));
}

// A GenBank record's DEFINITION: its line's value and the indented lines that go on with it.
std::string Definition(std::string_view ARecordText) {
  constexpr std::string_view Key = "DEFINITION";
  std::string Result;
  bool InDefinition = false;
  ForEachSourceLine(ARecordText, [&](std::string_view ALine) {
    if (ALine.starts_with(Key)) {
      InDefinition = true;
      Result = std::string(Trimmed(ALine.substr(Key.size())));
    } else if (InDefinition && ALine.starts_with("            ")) {
      Result += ' ';
      Result += Trimmed(ALine);
    } else if (InDefinition || ALine.starts_with("FEATURES") || ALine.starts_with("ORIGIN")) {
      return false;
    }
    return Result.size() < TSourceRecord::MaxDescription;
  });
  return Result;
}

// ADescription cut to TSourceRecord::MaxDescription bytes at the start of a UTF-8 character.
std::string Shortened(std::string ADescription) {
  if (ADescription.size() > TSourceRecord::MaxDescription) {
    std::size_t Keep = TSourceRecord::MaxDescription;
    while (Keep > 0 && (static_cast<unsigned char>(ADescription[Keep]) & 0xc0) == 0x80) {
      --Keep;
    }
    ADescription.resize(Keep);
  }
  return ADescription;
}

} // namespace

std::vector<TSourceRecord> ListRecords(std::string_view AText) {
  std::vector<TSourceRecord> Records;
  if (AText.empty()) {
    return Records;
  }
  std::string_view Marker;
  TSourceFormat Format = sfText;
  ForEachSourceLine(AText, [&](std::string_view ALine) {
    if (Records.empty()) {
      Format = FormatOfFirstLine(ALine);
      Marker = Format == sfFasta ? FastaMarker : GenBankMarker;
    } else if (Format == sfText || !ALine.starts_with(Marker)) {
      return Format != sfText;
    }
    const std::size_t Begin = static_cast<std::size_t>(ALine.data() - AText.data());
    if (!Records.empty()) {
      Records.back().End = Begin;
    }
    const std::string_view Title = ALine.substr(Format == sfText ? 0 : Marker.size());
    Records.push_back(TSourceRecord{FirstWord(Title), 0, 1, Begin, AText.size(), 0, {}});
    if (Format != sfGenBank) {
      Records.back().Description = Shortened(std::string(AfterFirstWord(Title)));
    }
    return true;
  });
  // Each record's letters from its own text, so that they are what reading it alone gives.
  std::uint64_t Start = 1;
  for (TSourceRecord& Record : Records) {
    const TLetterCounts Counts = CountSequenceLetters(RecordText(AText, Record));
    Record.Letters = Counts.Walked;
    Record.Positions = Counts.Positions();
    Record.Start = Start;
    if (Format == sfGenBank) {
      Record.Description = Shortened(Definition(RecordText(AText, Record)));
    }
    Start += Record.Positions;
  }
  return Records;
}

std::string_view RecordText(std::string_view AText, const TSourceRecord& ARecord) {
  const std::size_t Begin = std::min(ARecord.Begin, AText.size());
  const std::size_t End = std::clamp(ARecord.End, Begin, AText.size());
  return AText.substr(Begin, End - Begin);
}
