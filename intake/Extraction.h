#pragma once

#include "intake/Nucleotides.h"
#include "intake/SourceFormat.h"

#include <string>
#include <string_view>

// Everything one intake run derives from a source text.
struct TExtraction {
  TSourceFormat Format = sfText;
  // Views into the source text given to ExtractSequence: valid only while that text is alive and
  // unchanged. The strings below are owned copies and outlive it.
  TWorkingLines WorkingLines;
  std::string WholeSequence; // every NUC letter of the working lines, in order
  TFrameStrings Frames;      // the whole sequence dealt into frames 1 to 3
  std::string SizeReport;    // "Size: N = N1 + N2 + N3"
};

// Runs the whole intake chain on a source text: SplitSourceLines, File2Seq, Seq2Mono and the
// frame split, each byte looked at a fixed number of times. Never fails on any bytes; an empty
// text gives no working lines, four empty strings and "Size: 0 = 0 + 0 + 0".
TExtraction ExtractSequence(std::string_view SourceText);

// A temporary text would leave the working lines pointing into freed memory.
TExtraction ExtractSequence(std::string&& SourceText) = delete;

// For a NUL-terminated text such as a string literal, which the caller keeps alive.
inline TExtraction ExtractSequence(const char* SourceText) {
  return ExtractSequence(std::string_view(SourceText));
}

// The whole-sequence string of a source text, equal to
// Seq2Mono(File2Seq(SplitSourceLines(SourceText))), found in one pass over the text without
// keeping its lines: its memory is that of the letters alone, whatever the number of lines.
// Never fails on any bytes but for std::bad_alloc.
std::string SourceToWholeSequence(std::string_view SourceText);
