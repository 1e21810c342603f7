#pragma once

#include "intake/SourceText.h"

#include <string_view>
#include <vector>

// The lines that carry the sequence, copied out of the source lines in order. Like the source
// lines they are views into the source text and live only as long as it does.
using TWorkingLines = std::vector<std::string_view>;

// What the first source line says the source is.
enum TSourceFormat {
  sfText,   // anything else, including an empty source and a blank first line
  sfFasta,  // line 0 starts with ">"
  sfGenBank // line 0 starts with "LOCUS"
};

// The markers that tell the formats apart, each counted only at a line's first character.
inline constexpr std::string_view GenBankMarker = "LOCUS"; // line 0 of a GenBank file
inline constexpr std::string_view FastaMarker = ">";       // a FASTA header line
inline constexpr std::string_view OriginMarker = "ORIGIN"; // GenBank: the sequence follows
inline constexpr std::string_view EndMarker = "//";        // GenBank: the record ends

// The format that a source whose line 0 is FirstLine has.
TSourceFormat FormatOfFirstLine(std::string_view FirstLine);

// Tells the format by source line 0 alone: "LOCUS" or ">" exactly at its first character
// (case-sensitive; a leading blank defeats it). A source without lines is sfText.
TSourceFormat DetectSourceFormat(const TSourceLines& SourceLines);

// The working lines of the source: those of Gbk2Seq, Fasta2Seq or Text2Seq as DetectSourceFormat
// decides. An empty source gives no working lines.
TWorkingLines File2Seq(const TSourceLines& SourceLines);

// GenBank flat file: the lines strictly between the first line from index 1 on that starts with
// "ORIGIN" and the first line after it that starts with "//" (or the end of the source), kept
// whole with their position numbers and blanks. Only the first record is taken; no "ORIGIN"
// gives no lines. Line 0 is never looked at.
TWorkingLines Gbk2Seq(const TSourceLines& SourceLines);

// FASTA: every line after line 0 except the header lines (those starting with ">"), so the
// records of a file with several follow one another in order.
TWorkingLines Fasta2Seq(const TSourceLines& SourceLines);

// Plain text: every line after line 0; line 0 is never copied.
TWorkingLines Text2Seq(const TSourceLines& SourceLines);
