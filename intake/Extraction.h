#pragma once

#include "intake/Nucleotides.h"
#include "intake/SequenceLineClassifier.h"
#include "intake/SourceFormat.h"
#include "intake/SourceText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// Everything one intake run derives from a source text.
struct TExtraction {
  TSourceFormat Format = sfText;
  // Views into the source text given to ExtractSequence: valid only while that text is alive and
  // unchanged. The strings below are owned copies and outlive it.
  TWorkingLines WorkingLines;
  std::string WholeSequence;  // every NUC letter of the working lines, in order
  TFrameStrings Frames;       // the whole sequence dealt into frames 1 to 3
  std::string SizeReport;     // "Size: N = N1 + N2 + N3"
  TLetterPositions Positions; // where each letter of WholeSequence stands in the sequence lines
};

// Runs the whole intake chain on a source text: SplitSourceLines, File2Seq, then
// BuildSequenceStrings on the working lines, each byte looked at a fixed number of times and the
// letter filter run once. Never fails on any bytes; an empty text gives no working lines, four
// empty strings and "Size: 0 = 0 + 0 + 0".
// The line-by-line route is the reference the tests and benchmarks hold the program to: the
// program itself takes the letters in one pass that keeps no lines (SourceToWholeSequence,
// PackWholeSequence, through TSourceOpener), which must give what this gives.
TExtraction ExtractSequence(std::string_view ASourceText);

// A temporary text would leave the working lines pointing into freed memory.
TExtraction ExtractSequence(std::string&& ASourceText) = delete;

// For a NUL-terminated text such as a string literal, which the caller keeps alive.
inline TExtraction ExtractSequence(const char* ASourceText) {
  return ExtractSequence(std::string_view(ASourceText));
}

// The whole-sequence string of a source text, equal to
// Seq2Mono(File2Seq(SplitSourceLines(ASourceText))), found in one pass over the text without
// keeping its lines: its memory is that of the letters alone, whatever the number of lines. The
// lines are told apart by the same TSequenceLineClassifier as File2Seq's, and reading stops at
// the line that ends the sequence. Never fails on any bytes but for std::bad_alloc.
// With APositions, the positions of the letters are counted into it in the same pass.
std::string SourceToWholeSequence(std::string_view ASourceText,
                                  TLetterPositions* APositions = nullptr);

// Writes the letters SourceToWholeSequence(ASourceText) gives from AOut on and returns their end,
// in the same one pass. AOut needs room for the bytes from the first sequence line to the end of
// the text (ASourceText.size() always suffices), of which those past the returned end are left
// undefined. The letters may be packed in place: AOut may point at the text's first byte or at
// any byte before it in the same buffer, since no letter is written ahead of the byte it is read
// from; a caller owning the text then needs no memory beyond it. When there are no letters, no
// byte of the text is changed. Never fails on any bytes.
// With APositions, the positions of the letters are counted into it in the same pass.
char* PackWholeSequence(std::string_view ASourceText, char* AOut,
                        TLetterPositions* APositions = nullptr);

// ForEachSequenceLine (below), calling ARecordStart() at each FASTA header line too (line 0
// included): where a record begins, joined end to end to those before it but never one molecule
// with them.
template <typename TVisit, typename TRecordStart>
void ForEachSequenceLineOfRecords(std::string_view ASourceText, TVisit&& AVisit,
                                  TRecordStart&& ARecordStart) {
  TSequenceLineClassifier Classifier;
  ForEachSourceLine(ASourceText, [&](std::string_view ALine) {
    switch (Classifier.Classify(ALine)) {
    case lrSkip:
      if (Classifier.Format() == sfFasta && ALine.starts_with(FastaMarker)) {
        ARecordStart();
      }
      return true;
    case lrSequence:
      if constexpr (std::is_void_v<std::invoke_result_t<TVisit&, std::string_view>>) {
        AVisit(ALine);
        return true;
      } else {
        return static_cast<bool>(AVisit(ALine));
      }
    case lrEnd:
      break;
    }
    return false;
  });
}

// Calls AVisit with each sequence line of ASourceText, in order, until the sequence ends: the
// lines SourceToWholeSequence takes its letters from. Each line is classified before AVisit sees
// it, and ForEachSourceLine looks only at bytes from the current line on, so AVisit may write over
// the text behind it. An AVisit that returns bool stops the walk by returning false.
template <typename TVisit> void ForEachSequenceLine(std::string_view ASourceText, TVisit&& AVisit) {
  ForEachSequenceLineOfRecords(ASourceText, std::forward<TVisit>(AVisit), [] {});
}

// The number of letters SourceToWholeSequence(ASourceText) holds, counted in one pass without
// making them. Never fails.
std::uint64_t CountLetters(std::string_view ASourceText);

// The letters of the lines SourceToWholeSequence takes its letters from, by kind: Walked is
// CountLetters(ASourceText), Positions() the number of positions (see TLetterPositions). One
// pass; never fails.
TLetterCounts CountSequenceLetters(std::string_view ASourceText);

// Why a source text gives no letters, as one short sentence for the user, or nullopt when it
// gives some (CountLetters > 0). The causes told apart: "The file is empty." (no bytes),
// "The file holds nothing but blanks and line breaks.", a GenBank record without sequence (no
// ORIGIN line, or no letter A to Z after it: a record of N alone gets the last sentence below,
// as any such text does), a plain-text file whose only non-blank line is its first
// one, which is read as a title; any other text gets "There is no A, C, G, T or U in the lines
// that hold the sequence.". Never fails but for std::bad_alloc.
std::optional<std::string> WhyNoLetters(std::string_view ASourceText);
