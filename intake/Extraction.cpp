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
