#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The letters a motif is written in, in the order messages list them: the IUPAC nucleotide codes.
inline constexpr std::string_view MotifLetters = "A C G T U R Y S W K M B D H V N";

// What a letter stands for, as a set of bits: the four nucleotides, and every other letter.
enum TLetterSet : std::uint8_t {
  lsA = 1,
  lsC = 2,
  lsG = 4,
  lsT = 8,     // T and U
  lsOther = 16 // any other letter of a sequence line: N, the ambiguity codes, X, ...
};

// The set a letter of a sequence line is in: lsA, lsC, lsG, lsT (T and U), either case, lsOther for
// any other letter A to Z or a to z; 0 for a byte that is no letter.
std::uint8_t SequenceLetterSet(char ALetter) noexcept;

// The set of sequence letters a motif letter takes: A, C, G, T and U one each (U as T), R (A G),
// Y (C T), S (C G), W (A T), K (G T), M (A C), B (C G T), D (A G T), H (A C T), V (A C G), and N
// every letter, lsOther included; either case. 0 for any other byte.
std::uint8_t MotifLetterSet(char ALetter) noexcept;

// The set of the complements of ASet's nucleotides (A and T, C and G swapped; lsOther kept).
std::uint8_t ComplementSet(std::uint8_t ASet) noexcept;

// Which input a TMotifError is about.
enum TMotifField : std::uint8_t {
  mfMotif,     // the motif's letters
  mfMismatches // the number of mismatches allowed
};

// A motif or a number of mismatches that cannot be sought. what() is one line for the user,
// "Motif: " or "Mismatches: " followed by Reason(); Reason() alone suits a message that names the
// input otherwise (ralvane-export puts the option's name before it).
class TMotifError : public std::runtime_error {
public:
  TMotifError(TMotifField AField, const std::string& AReason);
  TMotifField Field() const noexcept { return FField; }
  const std::string& Reason() const noexcept { return FReason; }

private:
  TMotifField FField;
  std::string FReason;
};

// A motif to seek on both strands of a sequence with up to Mismatches() mismatches: at each of
// its places a set of sequence letters (MotifLetterSet), a sequence letter outside the set being a
// mismatch. Made only by ParseMotif, so every TMotif is valid: at least one letter, and at most
// as many mismatches as letters.
class TMotif {
public:
  // The motif's letters in upper case, as given otherwise (U stays U).
  const std::string& Letters() const noexcept { return FLetters; }
  std::size_t Size() const noexcept { return FLetters.size(); }
  std::size_t Mismatches() const noexcept { return FMismatches; }
  // The sets of sequence letters the motif takes at each place (Forward), and those its reverse
  // complement takes (Reverse: place i is the complement of the motif's place Size() - 1 - i).
  const std::vector<std::uint8_t>& Forward() const noexcept { return FForward; }
  const std::vector<std::uint8_t>& Reverse() const noexcept { return FReverse; }

  friend bool operator==(const TMotif&, const TMotif&) = default;

private:
  friend TMotif ParseMotif(std::string_view AMotif, std::int64_t AMismatches);
  TMotif() = default;

  std::string FLetters;
  std::size_t FMismatches = 0;
  std::vector<std::uint8_t> FForward;
  std::vector<std::uint8_t> FReverse;
};

// The motif written AMotif (letters of MotifLetters, either case, nothing else: no blanks) with
// up to AMismatches mismatches. Throws TMotifError, whose reasons are:
//  mfMotif      empty motif (give IUPAC letters: A C G T U R Y S W K M B D H V N)
//               letter P of the motif, "X", is not one of A C G T U R Y S W K M B D H V N
//                 (for the first letter that is none, P counting from 1; X the whole UTF-8
//                 character as EchoedValue shows it, or \xNN for a byte that starts none)
//  mfMismatches K is out of range (0 to M, the motif's length)
TMotif ParseMotif(std::string_view AMotif, std::int64_t AMismatches = 0);

// The same with the number of mismatches as text, plain decimal digits with an optional "-".
// Besides ParseMotif's reasons, for mfMismatches: "T" is not a number (T as EchoedValue shows
// it); a number too large for 64 bits is out of range as above. The motif is checked first.
TMotif ParseMotifText(std::string_view AMotif, std::string_view AMismatches);
