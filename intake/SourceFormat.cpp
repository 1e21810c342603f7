#include "intake/SourceFormat.h"

namespace {

// The lines that AClassifier tells sequence, in order, up to the line that ends the sequence.
TWorkingLines CollectWorkingLines(const TSourceLines& ASourceLines,
                                  TSequenceLineClassifier AClassifier) {
  TWorkingLines Working;
  const std::size_t Count = ASourceLines.size();
  for (std::size_t Index = 0; Index < Count; ++Index) {
    const TLineRole Role = AClassifier.Classify(ASourceLines[Index]);
    if (Role == lrSequence) {
      if (Working.empty()) {
        if (AClassifier.RestIsSequence()) {
          return TWorkingLines(ASourceLines.begin() + static_cast<std::ptrdiff_t>(Index),
                               ASourceLines.end());
        }
        // At most every line from here on is kept: one allocation, sized from the first kept
        // line so that a long GenBank header costs nothing.
        Working.reserve(Count - Index);
      }
      Working.push_back(ASourceLines[Index]);
    } else if (Role == lrEnd) {
      break;
    }
  }
  return Working;
}

} // namespace

TSourceFormat DetectSourceFormat(const TSourceLines& ASourceLines) {
  return ASourceLines.empty() ? sfText : FormatOfFirstLine(ASourceLines[0]);
}

TWorkingLines File2Seq(const TSourceLines& ASourceLines) {
  // The classifier reads line 0 as DetectSourceFormat does and then follows that format's rules,
  // so the lines are those of Gbk2Seq, Fasta2Seq or Text2Seq.
  return CollectWorkingLines(ASourceLines, TSequenceLineClassifier());
}

TWorkingLines Gbk2Seq(const TSourceLines& ASourceLines) {
  return CollectWorkingLines(ASourceLines, TSequenceLineClassifier(sfGenBank));
}

TWorkingLines Fasta2Seq(const TSourceLines& ASourceLines) {
  return CollectWorkingLines(ASourceLines, TSequenceLineClassifier(sfFasta));
}

TWorkingLines Text2Seq(const TSourceLines& ASourceLines) {
  return CollectWorkingLines(ASourceLines, TSequenceLineClassifier(sfText));
}
