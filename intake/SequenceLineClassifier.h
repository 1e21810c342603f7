#pragma once

#include <string_view>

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

// The format that a source whose line 0 is AFirstLine has: "LOCUS" or ">" exactly at its first
// character (case-sensitive; a leading blank defeats it), anything else plain text.
TSourceFormat FormatOfFirstLine(std::string_view AFirstLine);

// What one source line is to the sequence.
enum TLineRole {
  lrSkip,     // no sequence: line 0, a FASTA header, GenBank lines up to and with ORIGIN
  lrSequence, // a sequence-bearing line, to be kept whole
  lrEnd       // the sequence has ended: neither this line nor any later one carries sequence
};

// The one place where the per-format rules of sequence lines live. Fed the source lines in
// order, from line 0, it tells each line's role:
//  - plain text: every line after line 0 is sequence;
//  - FASTA: every line after line 0 is sequence unless it starts with ">";
//  - GenBank: lines are skipped up to and including the first line from index 1 on that starts
//    with "ORIGIN"; the lines after it are sequence up to the first one that starts with "//",
//    which ends the sequence. Without such a line the sequence runs to the end of the source;
//    without "ORIGIN" there is none. A "//" before "ORIGIN" ends nothing.
// Once a line has been told lrEnd, every later line is lrEnd too. The classifier keeps no line
// and looks at each line's first bytes only, so a caller may stream lines through it.
class TSequenceLineClassifier {
public:
  // The format is told by line 0 with FormatOfFirstLine.
  TSequenceLineClassifier() = default;

  // The format is known beforehand: line 0 is skipped without being looked at.
  explicit TSequenceLineClassifier(TSourceFormat AFormat)
      : FState(stKnownFirstLine), FFormat(AFormat) {}

  // The role of the next source line ALine.
  TLineRole Classify(std::string_view ALine) {
    switch (FState) {
    case stFirstLine:
      FFormat = FormatOfFirstLine(ALine);
      FState = StateOf(FFormat);
      return lrSkip;
    case stKnownFirstLine:
      FState = StateOf(FFormat);
      return lrSkip;
    case stText:
      return lrSequence;
    case stFasta:
      return ALine.starts_with(FastaMarker) ? lrSkip : lrSequence;
    case stBeforeOrigin:
      if (ALine.starts_with(OriginMarker)) {
        FState = stInSequence;
      }
      return lrSkip;
    case stInSequence:
      if (!ALine.starts_with(EndMarker)) {
        return lrSequence;
      }
      FState = stEnded;
      return lrEnd;
    case stEnded:
      break;
    }
    return lrEnd;
  }

  // True when every line from the next one on is sequence, whatever it holds: plain text once
  // line 0 has gone by. A caller may then take the rest of the lines without asking line by line.
  bool RestIsSequence() const { return FState == stText; }

  // The format of the source: the one given, or the one line 0 told (sfText before any line).
  TSourceFormat Format() const { return FFormat; }

private:
  enum TState : unsigned char {
    stFirstLine,      // line 0 comes next and decides the format
    stKnownFirstLine, // line 0 comes next and is skipped unread
    stText,
    stFasta,
    stBeforeOrigin, // GenBank, before the ORIGIN line
    stInSequence,   // GenBank, after the ORIGIN line
    stEnded
  };

  // Where the lines after line 0 start in a source of format AFormat.
  static constexpr TState StateOf(TSourceFormat AFormat) {
    switch (AFormat) {
    case sfGenBank:
      return stBeforeOrigin;
    case sfFasta:
      return stFasta;
    case sfText:
      break;
    }
    return stText;
  }

  TState FState = stFirstLine;
  TSourceFormat FFormat = sfText;
};
