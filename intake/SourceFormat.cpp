#include "intake/SourceFormat.h"

TSourceFormat FormatOfFirstLine(std::string_view FirstLine) {
  if (FirstLine.starts_with(GenBankMarker)) {
    return sfGenBank;
  }
  if (FirstLine.starts_with(FastaMarker)) {
    return sfFasta;
  }
  return sfText;
}

TSourceFormat DetectSourceFormat(const TSourceLines& SourceLines) {
  return SourceLines.empty() ? sfText : FormatOfFirstLine(SourceLines[0]);
}

TWorkingLines File2Seq(const TSourceLines& SourceLines) {
  switch (DetectSourceFormat(SourceLines)) {
  case sfGenBank:
    return Gbk2Seq(SourceLines);
  case sfFasta:
    return Fasta2Seq(SourceLines);
  case sfText:
    break;
  }
  return Text2Seq(SourceLines);
}

TWorkingLines Gbk2Seq(const TSourceLines& SourceLines) {
  TWorkingLines Working;
  std::size_t Index = 1;
  while (Index < SourceLines.size() && !SourceLines[Index].starts_with(OriginMarker)) {
    ++Index;
  }
  if (Index >= SourceLines.size()) {
    return Working;
  }
  ++Index; // the ORIGIN line itself is not sequence
  Working.reserve(SourceLines.size() - Index);
  for (; Index < SourceLines.size() && !SourceLines[Index].starts_with(EndMarker); ++Index) {
    Working.push_back(SourceLines[Index]);
  }
  return Working;
}

TWorkingLines Fasta2Seq(const TSourceLines& SourceLines) {
  TWorkingLines Working;
  if (SourceLines.size() > 1) {
    Working.reserve(SourceLines.size() - 1);
  }
  for (std::size_t Index = 1; Index < SourceLines.size(); ++Index) {
    // Later headers name the next record; their letters are not sequence.
    if (!SourceLines[Index].starts_with(FastaMarker)) {
      Working.push_back(SourceLines[Index]);
    }
  }
  return Working;
}

TWorkingLines Text2Seq(const TSourceLines& SourceLines) {
  if (SourceLines.size() <= 1) {
    return {};
  }
  return TWorkingLines(SourceLines.begin() + 1, SourceLines.end());
}
