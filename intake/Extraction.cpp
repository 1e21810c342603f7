#include "intake/Extraction.h"

TExtraction ExtractSequence(std::string_view SourceText) {
  TExtraction Result;
  const TSourceLines SourceLines = SplitSourceLines(SourceText);
  Result.Format = DetectSourceFormat(SourceLines);
  Result.WorkingLines = File2Seq(SourceLines);
  Result.WholeSequence = Seq2Mono(Result.WorkingLines);
  // The frames come from the whole sequence, so the NUC filter runs once.
  Result.Frames = DealFrames(Result.WholeSequence);
  Result.SizeReport = SizeReport(Result.Frames);
  return Result;
}

std::string SourceToWholeSequence(std::string_view SourceText) {
  std::string Whole;
  std::size_t Index = 0;
  TSourceFormat Format = sfText;
  bool InSequence = false; // GenBank: past the ORIGIN line
  const auto Keep = [&Whole](std::string_view Line) {
    for (const char C : Line) {
      if (NUC.Contains(C)) {
        Whole.push_back(C);
      }
    }
  };
  ForEachSourceLine(SourceText, [&](std::string_view Line) {
    if (Index++ == 0) {
      Format = FormatOfFirstLine(Line);
      // Room for every byte after the first line, released below to what the letters need.
      Whole.reserve(SourceText.size() - Line.size());
      return true;
    }
    switch (Format) {
    case sfText:
      Keep(Line);
      return true;
    case sfFasta:
      if (!Line.starts_with(FastaMarker)) {
        Keep(Line);
      }
      return true;
    case sfGenBank:
      if (!InSequence) {
        InSequence = Line.starts_with(OriginMarker);
        return true;
      }
      if (Line.starts_with(EndMarker)) {
        return false;
      }
      Keep(Line);
      return true;
    }
    return true;
  });
  Whole.shrink_to_fit();
  return Whole;
}
