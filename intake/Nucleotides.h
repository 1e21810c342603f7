#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

// A set of byte values, looked up in one table read. Built at compile time.
class TNuc {
public:
  constexpr explicit TNuc(std::string_view Members) : FMember{} {
    for (const char Member : Members) {
      FMember[static_cast<unsigned char>(Member)] = true;
    }
  }

  // True when the byte C is in the set; any byte value may be asked about.
  constexpr bool Contains(char C) const { return FMember[static_cast<unsigned char>(C)]; }

private:
  std::array<bool, 256> FMember;
};

// The nucleotide alphabet: exactly A, C, G, T, U, a, c, g, t, u. Every other byte (digits,
// blanks, ambiguity codes such as N, bytes above 127) is not a nucleotide.
inline constexpr TNuc NUC{"ACGTUacgtu"};

// The three codon-position frame strings. Element 0 holds frame 1 (letters 1, 4, 7, ... of the
// whole-sequence string), element 1 frame 2 (letters 2, 5, 8, ...), element 2 frame 3 (3, 6, 9,
// ...). Their lengths N1, N2, N3 satisfy N1 >= N2 >= N3 >= N1 - 1.
using TFrameStrings = std::array<std::string, 3>;

// The whole-sequence string: every NUC letter of the working lines in order, across line
// boundaries, with its case kept. Never fails on any bytes.
std::string Seq2Mono(std::span<const std::string_view> WorkingLines);

// The three frame strings of the working lines' NUC letters: the letters are dealt to frames 1,
// 2, 3, 1, ... in order, the dealing running on across line boundaries and skipped bytes not
// advancing it. Equal to DealFrames(Seq2Mono(WorkingLines)). Never fails on any bytes.
TFrameStrings Seq2Trio(std::span<const std::string_view> WorkingLines);

// The three frame strings of an already built whole-sequence string: its letters at positions
// 1, 4, 7, ... to frame 1 and so on. Every byte of WholeSequence is dealt, none is filtered.
TFrameStrings DealFrames(std::string_view WholeSequence);

// The size report "Size: N = N1 + N2 + N3" of the frames, N1 to N3 their lengths and N their sum,
// each in plain decimal. Example: "Size: 10 = 4 + 3 + 3".
std::string SizeReport(const TFrameStrings& Frames);
