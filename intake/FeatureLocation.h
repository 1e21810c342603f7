#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The strand a stretch of a feature lies on: the one the sequence shows, or its complement.
enum TStrand : std::uint8_t {
  snPlus, // as the sequence reads
  snMinus // the complementary strand (inside an odd number of complement(...))
};

// One stretch of a feature on the sequence of the entry it belongs to, in positions (from 1, as
// the entry numbers its sequence: every letter of the sequence lines, N included).
struct TLocationPart {
  std::uint64_t First = 0; // the smaller position, at least 1
  std::uint64_t Last = 0;  // the larger one, at least First; First + 1 for a site (but see
                           // ReadLocationOnEntry: the site across a circle's origin)
  bool Site = false;       // a^b: the point between the letters First and Last, no letter itself
  bool FuzzyFirst = false; // First is a bound, not the end itself: <a, or (a.b) before ".."
  bool FuzzyLast = false;  // the same for Last: >b, or (a.b) after ".."
  TStrand Strand = snPlus;

  friend bool operator==(const TLocationPart&, const TLocationPart&) = default;
};

// Reads a feature location as the DDBJ/ENA/GenBank feature table writes it (the location column,
// its continuation lines joined), giving its parts on this entry in the order the location reads
// them on its strand: complement(join(A,B)) gives B then A, both on the minus strand.
//
// The forms taken, nested in any way:
//  - a letter: 467; a range: 340..565; with an end beyond what is given: <345..500, 1..>888,
//    <5, >5 (a single letter); one letter of a range: 102.110 (First 102, Last 110, both
//    fuzzy); an end that is one of a range: (23.45)..600 (First 23), 1..(120.130) (Last 130);
//  - a site between two adjacent letters: 123^124 (the second number one more than the first);
//  - complement(L), which flips the strand of every part of L and reverses their order;
//    join(L,...) and order(L,...), whose parts follow one another;
//  - an end that is one of several positions, one-of(1888,1901)..2200: the outermost of them (the
//    smallest for First, the largest for Last), a bound like (a.b); one-of(a,b) alone is a..b;
//  - a part on another entry, ACCESSION.VERSION:L (such as J00194.1:100..202): left out, so a
//    location that only refers to other entries gives no parts.
// Numbers are plain decimal digits from 1 to 10^18 - 1; blanks are not allowed inside a location
// (around it they are dropped). Anything else is malformed and gives nothing: a range whose
// first number is larger than its last, a site whose numbers are not adjacent, position 0, an
// empty list, text after the location, bond(...), gap(...). Linear in the length of the text
// (its nesting depth is bounded by 256); never throws but for std::bad_alloc.
std::optional<std::vector<TLocationPart>> ParseFeatureLocation(std::string_view AText);

// The entry a location is read on, as its LOCUS line gives it.
struct TEntryShape {
  std::uint64_t Length = 0; // its positions; 0 when not known
  bool Circular = false;
};

// What keeps a location off its entry.
enum TLocationFault : std::uint8_t {
  lfNone,
  lfMalformed, // ParseFeatureLocation refuses it, and the entry's shape does not explain it
  lfPastEnd    // a part lies beyond the entry's last position
};

struct TPlacedLocation {
  std::vector<TLocationPart> Parts; // as ParseFeatureLocation gives them; none on a fault
  TLocationFault Fault = lfNone;
  // A range was written across the origin, a..b with a > b, as plasmid tools write it: read as
  // join(a..Length,1..b).
  bool OriginRange = false;
};

// Reads a location as ParseFeatureLocation does, on AEntry. On a circular entry of known length
// n, a range a..b with a > b (a at most n) is read as its two stretches a..n and 1..b, in the
// order of its strand, the first keeping a's fuzziness and the second b's; the site n^1 between
// the last and the first letter is read too, as a part with Site, First n and Last 1 (the one
// part whose First exceeds its Last). With a known length, a location with a part (or a range's
// first number) past n gives lfPastEnd. Otherwise the same as ParseFeatureLocation.
TPlacedLocation ReadLocationOnEntry(std::string_view AText, const TEntryShape& AEntry);
