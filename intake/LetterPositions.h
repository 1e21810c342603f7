#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The letters of some bytes: those a walk steps on (A, C, G, T, U in either case) and the other
// letters A to Z and a to z (N and the other codes), which count as positions too.
struct TLetterCounts {
  std::uint64_t Walked = 0;
  std::uint64_t Other = 0;
  std::uint64_t Positions() const noexcept { return Walked + Other; }
  friend bool operator==(const TLetterCounts&, const TLetterCounts&) = default;
};

// The letters of ABytes by kind, in one pass with one table look-up a byte.
TLetterCounts CountLetterKinds(std::string_view ABytes) noexcept;

// Where the walked letters stand in the shown sequence.
//
// A walk steps on the letters A, C, G, T and U alone, numbered 1, 2, 3, ... in the whole
// sequence string. Users quote positions instead: a letter's place among every letter of the
// sequence lines (A to Z and a to z, so that N and the other ambiguity codes count although no
// walk steps on them; digits, blanks and other bytes do not), records joined end to end in file
// order when several are shown. Where the sequence lines hold no other letters, the two
// numberings are the same.
//
// The map keeps one entry per run of walked letters that follows letters no walk steps on, so a
// chromosome with a few hundred N runs costs a few kilobytes; both look-ups are binary searches.
class TLetterPositions {
public:
  // Counts the letters of the next sequence line, in order. Linear in the line's length.
  void AddLine(std::string_view ALine);

  // The position of the walked letter ALetter (from 1); 0 for 0 (the start, before any letter).
  // A number past the last walked letter is shifted as the last one is.
  std::uint64_t PositionOf(std::uint64_t ALetter) const noexcept;
  // The walked letter at APosition or, where the letter there is not walked, the first walked
  // letter after it; Letters() + 1 when there is none; 0 for 0.
  std::uint64_t LetterAt(std::uint64_t APosition) const noexcept;

  // The walked letters and the positions counted so far.
  std::uint64_t Letters() const noexcept { return FLetters; }
  std::uint64_t Positions() const noexcept { return FPositions; }
  // True when every position holds a walked letter up to the last one (positions and letter
  // numbers agree).
  bool Identity() const noexcept { return FShifts.empty(); }

  friend bool operator==(const TLetterPositions&, const TLetterPositions&) = default;

private:
  // From walked letter First on, a letter's position is its number plus Offset. Offsets only
  // grow, and so do the positions where the runs begin.
  struct TShift {
    std::uint64_t First = 0;
    std::uint64_t Offset = 0;
    friend bool operator==(const TShift&, const TShift&) = default;
  };
  // The shift in force for the walked letter counted last.
  std::uint64_t CurrentOffset() const noexcept {
    return FShifts.empty() ? 0 : FShifts.back().Offset;
  }

  std::vector<TShift> FShifts;
  std::uint64_t FLetters = 0;
  std::uint64_t FPositions = 0;
};
