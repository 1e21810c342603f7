#pragma once

#include "intake/SequenceLineClassifier.h"
#include "intake/SourceText.h"

#include <string_view>
#include <vector>

// The lines that carry the sequence, copied out of the source lines in order. Like the source
// lines they are views into the source text and live only as long as it does.
using TWorkingLines = std::vector<std::string_view>;

// Tells the format by source line 0 alone, with FormatOfFirstLine. A source without lines is
// sfText.
TSourceFormat DetectSourceFormat(const TSourceLines& ASourceLines);

// The working lines of the source: those of Gbk2Seq, Fasta2Seq or Text2Seq as DetectSourceFormat
// decides. An empty source gives no working lines. The same lines that SourceToWholeSequence
// takes its letters from, both being told apart by TSequenceLineClassifier.
TWorkingLines File2Seq(const TSourceLines& ASourceLines);

// GenBank flat file: the lines strictly between the first line from index 1 on that starts with
// "ORIGIN" and the first line after it that starts with "//" (or the end of the source), kept
// whole with their position numbers and blanks. Only the first record is taken; no "ORIGIN"
// gives no lines. Line 0 is never looked at.
TWorkingLines Gbk2Seq(const TSourceLines& ASourceLines);

// FASTA: every line after line 0 except the header lines (those starting with ">"), so the
// records of a file with several follow one another in order. Line 0 is never looked at.
TWorkingLines Fasta2Seq(const TSourceLines& ASourceLines);

// Plain text: every line after line 0; line 0 is never copied.
TWorkingLines Text2Seq(const TSourceLines& ASourceLines);
