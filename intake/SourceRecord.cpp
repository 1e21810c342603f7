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
    Records.push_back(TSourceRecord{FirstWord(ALine.substr(Format == sfText ? 0 : Marker.size())),
                                    0, 1, Begin, AText.size()});
    return true;
  });
  // Each record's letters from its own text, so that they are what reading it alone gives.
  std::uint64_t Start = 1;
  for (TSourceRecord& Record : Records) {
    const TLetterCounts Counts = CountSequenceLetters(RecordText(AText, Record));
    Record.Letters = Counts.Walked;
    Record.Positions = Counts.Positions();
    Record.Start = Start;
    Start += Record.Positions;
  }
  return Records;
}

std::string_view RecordText(std::string_view AText, const TSourceRecord& ARecord) {
  const std::size_t Begin = std::min(ARecord.Begin, AText.size());
  const std::size_t End = std::clamp(ARecord.End, Begin, AText.size());
  return AText.substr(Begin, End - Begin);
}
