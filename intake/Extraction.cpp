#include "intake/Extraction.h"

#include "intake/SequenceLineClassifier.h"

#include <algorithm>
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
  Result.Positions = std::move(Strings.Positions);
  return Result;
}

char* PackWholeSequence(std::string_view ASourceText, char* AOut, TLetterPositions* APositions) {
  // PackNucleotides stores every byte at the write position before it knows whether to keep it,
  // so without letters that one byte has taken the last byte looked at: it is put back.
  const char* const Start = AOut;
  const char Kept = ASourceText.empty() ? '\0' : *AOut;
  char* Out = AOut;
  // The lines are read ahead of the writing, so packing in place is safe; a line's positions are
  // counted before its letters are packed over it.
  ForEachSequenceLine(ASourceText, [&Out, APositions](std::string_view ALine) {
    if (APositions != nullptr) {
      APositions->AddLine(ALine);
    }
    Out = PackNucleotides(ALine, Out);
  });
  if (Out == Start && !ASourceText.empty()) {
    *Out = Kept;
  }
  return Out;
}

std::string SourceToWholeSequence(std::string_view ASourceText, TLetterPositions* APositions) {
  // Room for every byte from the first sequence line on, as PackNucleotides needs, allocated once
  // that line is met. The buffer is left uninitialised: only the pages that letters are packed
  // into are ever touched.
  std::unique_ptr<char[]> Buffer;
  char* Out = nullptr;
  ForEachSequenceLine(ASourceText, [&](std::string_view ALine) {
    if (!Buffer) {
      Buffer.reset(new char[ASourceText.size() -
                            static_cast<std::size_t>(ALine.data() - ASourceText.data())]);
      Out = Buffer.get();
    }
    if (APositions != nullptr) {
      APositions->AddLine(ALine);
    }
    Out = PackNucleotides(ALine, Out);
  });
  // The letters alone are kept.
  return std::string(Buffer.get(), Out);
}

TLetterCounts CountSequenceLetters(std::string_view ASourceText) {
  TLetterCounts Counts;
  ForEachSequenceLine(ASourceText, [&Counts](std::string_view ALine) {
    const TLetterCounts Line = CountLetterKinds(ALine);
    Counts.Walked += Line.Walked;
    Counts.Other += Line.Other;
  });
  return Counts;
}

std::uint64_t CountLetters(std::string_view ASourceText) {
  return CountSequenceLetters(ASourceText).Walked;
}

namespace {

bool IsBlank(std::string_view AText) {
  return AText.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

} // namespace

std::optional<std::string> WhyNoLetters(std::string_view ASourceText) {
  if (CountLetters(ASourceText) > 0) {
    return std::nullopt;
  }
  if (ASourceText.empty()) {
    return "The file is empty.";
  }
  if (IsBlank(ASourceText)) {
    return "The file holds nothing but blanks and line breaks.";
  }
  TSourceFormat Format = sfText;
  bool HasOrigin = false;
  bool LaterLinesBlank = true;
  std::size_t Index = 0;
  ForEachSourceLine(ASourceText, [&](std::string_view ALine) {
    if (Index++ == 0) {
      Format = FormatOfFirstLine(ALine);
      return true;
    }
    HasOrigin = HasOrigin || ALine.starts_with(OriginMarker);
    LaterLinesBlank = LaterLinesBlank && IsBlank(ALine);
    return true;
  });
  // A record whose lines after ORIGIN hold letters, none of them walked (N alone), has a
  // sequence: it is told as any other text of such letters.
  if (Format == sfGenBank && !(HasOrigin && CountSequenceLetters(ASourceText).Positions() > 0)) {
    return HasOrigin ? "The GenBank record has no sequence: no letters follow its ORIGIN line."
                     : "The GenBank record has no sequence: it has no ORIGIN line.";
  }
  if (Format == sfText && LaterLinesBlank) {
    return "Everything is on the first line, which a plain-text file uses as its title: put the "
           "sequence on the lines after it.";
  }
  return "There is no A, C, G, T or U in the lines that hold the sequence.";
}
