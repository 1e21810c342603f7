#include "intake/Extraction.h"

#include "intake/SequenceLineClassifier.h"

#include <memory>

TExtraction ExtractSequence(std::string_view ASourceText) {
  TExtraction Result;
  const TSourceLines SourceLines = SplitSourceLines(ASourceText);
  Result.Format = DetectSourceFormat(SourceLines);
  Result.WorkingLines = File2Seq(SourceLines);
  TSequenceStrings Strings = BuildSequenceStrings(Result.WorkingLines);
  Result.WholeSequence = std::move(Strings.WholeSequence);
  Result.Frames = std::move(Strings.Frames);
  Result.SizeReport = std::move(Strings.SizeReport);
  return Result;
}

std::string SourceToWholeSequence(std::string_view ASourceText) {
  // Room for every byte from the first sequence line on, as PackNucleotides needs, allocated once
  // that line is met. The buffer is left uninitialised: only the pages that letters are packed
  // into are ever touched.
  std::unique_ptr<char[]> Buffer;
  char* Out = nullptr;
  TSequenceLineClassifier Classifier;
  ForEachSourceLine(ASourceText, [&](std::string_view ALine) {
    switch (Classifier.Classify(ALine)) {
    case lrSkip:
      return true;
    case lrSequence:
      if (!Buffer) {
        Buffer.reset(new char[ASourceText.size() -
                              static_cast<std::size_t>(ALine.data() - ASourceText.data())]);
        Out = Buffer.get();
      }
      Out = PackNucleotides(ALine, Out);
      return true;
    case lrEnd:
      break;
    }
    return false;
  });
  // The letters alone are kept.
  return std::string(Buffer.get(), Out);
}
