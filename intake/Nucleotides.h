#pragma once

#include "intake/LetterPositions.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

// A set of byte values, looked up in one table read. Built at compile time.
class TNuc {
public:
  constexpr explicit TNuc(std::string_view AMembers) : FMember{} {
    for (const char Member : AMembers) {
      FMember[static_cast<unsigned char>(Member)] = true;
    }
  }

  // True when the byte AByte is in the set; any byte value may be asked about.
  constexpr bool Contains(char AByte) const { return FMember[static_cast<unsigned char>(AByte)]; }

private:
  std::array<bool, 256> FMember;
};

// The nucleotide alphabet: exactly A, C, G, T, U, a, c, g, t, u. Every other byte (digits,
// blanks, ambiguity codes such as N, bytes above 127) is not a nucleotide.
inline constexpr TNuc NUC{"ACGTUacgtu"};

// Packs the NUC letters of ABytes, in order, from AOut on and returns the end of the packed
// letters. Every byte is stored before it is known whether to keep it and the write position moves
// on only past a nucleotide, so there is no branch per byte: AOut needs room for ABytes.size()
// bytes, of which the bytes past the returned end are left undefined.
inline char* PackNucleotides(std::string_view ABytes, char* AOut) {
  const char* In = ABytes.data();
  const char* const End = In + ABytes.size();
  // Four bytes a turn share the loop's own steps, which also keeps its speed from hanging on where
  // the code happens to be placed.
  for (; End - In >= 4; In += 4) {
    AOut[0] = In[0];
    AOut += NUC.Contains(In[0]);
    AOut[0] = In[1];
    AOut += NUC.Contains(In[1]);
    AOut[0] = In[2];
    AOut += NUC.Contains(In[2]);
    AOut[0] = In[3];
    AOut += NUC.Contains(In[3]);
  }
  for (; In != End; ++In) {
    *AOut = *In;
    AOut += NUC.Contains(*In);
  }
  return AOut;
}

// The three codon-position frame strings. Element 0 holds frame 1 (letters 1, 4, 7, ... of the
// whole-sequence string), element 1 frame 2 (letters 2, 5, 8, ...), element 2 frame 3 (3, 6, 9,
// ...). Their lengths N1, N2, N3 satisfy N1 >= N2 >= N3 >= N1 - 1.
using TFrameStrings = std::array<std::string, 3>;

// The whole-sequence string: every NUC letter of the working lines in order, across line
// boundaries, with its case kept. Never fails on any bytes.
std::string Seq2Mono(std::span<const std::string_view> AWorkingLines);

// The three frame strings of the working lines' NUC letters: the letters are dealt to frames 1,
// 2, 3, 1, ... in order, the dealing running on across line boundaries and skipped bytes not
// advancing it. Equal to DealFrames(Seq2Mono(AWorkingLines)), so it runs the letter filter
// itself: a caller that also wants the whole sequence calls BuildSequenceStrings instead.
// Never fails on any bytes.
TFrameStrings Seq2Trio(std::span<const std::string_view> AWorkingLines);

// The three frame strings of an already built whole-sequence string: its letters at positions
// 1, 4, 7, ... to frame 1 and so on. Every byte of AWholeSequence is dealt, none is filtered.
TFrameStrings DealFrames(std::string_view AWholeSequence);

// The size report "Size: N = N1 + N2 + N3" of the frames, N1 to N3 their lengths and N their sum,
// each in plain decimal. Example: "Size: 10 = 4 + 3 + 3".
std::string SizeReport(const TFrameStrings& AFrames);

// The four sequence strings and the size report that the charts and the status bar show, all
// owned copies: they outlive the working lines they were built from.
struct TSequenceStrings {
  std::string WholeSequence;  // Seq2Mono of the working lines
  TFrameStrings Frames;       // Seq2Trio of the working lines
  std::string SizeReport;     // SizeReport of the frames
  TLetterPositions Positions; // where each letter of WholeSequence stands in the sequence lines
};

// Everything the working lines give in one call, the letter filter running once: the whole
// sequence is Seq2Mono(AWorkingLines), the frames are dealt from it with DealFrames, the report
// is SizeReport of the frames. The results equal those of Seq2Mono, Seq2Trio and SizeReport
// called one by one. Never fails on any bytes but for std::bad_alloc; no working lines give four
// empty strings and "Size: 0 = 0 + 0 + 0".
TSequenceStrings BuildSequenceStrings(std::span<const std::string_view> AWorkingLines);

// The sequence strings of an already made whole sequence: AWholeSequence itself, its frames
// dealt with DealFrames and their SizeReport, with APositions (counted over the lines the letters
// came from; left out, the letters are taken to be all the sequence lines held). Every byte is
// dealt, none is filtered.
TSequenceStrings SequenceStringsOf(std::string AWholeSequence, TLetterPositions APositions = {});
