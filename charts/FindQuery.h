#pragma once

#include "intake/FeatureTable.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// What the text of Edit, Find asks for, and the features a word finds.

// A text that asks for a position the sequence does not have, or a record it does not hold.
// what() is one line for the user.
class TFindError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The records of the sequence, as the window joins them: where each record after the first
// begins (its first position, ascending) and each record's name; both empty for one record,
// whose name, when it has one, is Single.
struct TFindRecords {
  std::vector<std::uint64_t> Starts;
  std::vector<std::string> Names;
  std::string Single;
};

// What a text of Find asks for.
enum TFindKind : std::uint8_t {
  fkNothing,  // blanks alone
  fkPosition, // a position: "3923620", "3,923,620", or NAME:POSITION
  fkRange,    // a stretch of positions: "START-END" or "START..END", or NAME:START-END
  fkWord      // a word: a gene name, locus tag or product word, or a motif
};

struct TFindQuery {
  TFindKind Kind = fkNothing;
  // fkPosition: the position in the whole sequence shown (records joined), from 1; fkRange: its
  // first position, End its last (at or after Position).
  std::uint64_t Position = 0;
  std::uint64_t End = 0;
  // fkWord: the text without its leading and trailing blanks.
  std::string Word;
  // fkWord: the word is written in IUPAC letters alone, so it may be sought as a motif too.
  bool MotifLetters = false;
};

// Reads AText: a number of decimal digits, bare or grouped by commas in threes, is a position;
// two of them joined by "-" or "..", a range; NAME:NUMBER (NAME:FIRST-LAST), NAME one of
// ARecords' names or the one record's, the position (range) counted in that record; anything
// else a word. A name is taken exactly, else without regard to case, else without a leading
// "chr" on either side ("chr20" names the record "20"). APositions is the number of positions in
// the sequence. Throws TFindError for a position out of 1..APositions (or beyond its record), a
// range that runs backwards, and a NAME naming no record.
TFindQuery ParseFindQuery(std::string_view AText, const TFindRecords& ARecords,
                          std::uint64_t APositions);

// The features of a table looked up by a word: the word is sought, without regard to case, in
// each feature's type and the values of all its qualifiers but /translation (/gene, /locus_tag,
// /product, /note, /standard_name, ...); the source feature, the record itself, is never found.
// Features whose gene or locus tag is the word come
// first, then those where it stands as a whole word ("dif" in a note "dif site", not in
// "modifies"), then the others, each in the table's order. Kept as one lower-case text a feature,
// so a look-up over a genome's table costs well under a millisecond.
class TFeatureSearch {
public:
  TFeatureSearch() = default;
  explicit TFeatureSearch(const std::vector<TFeature>& AFeatures);

  // The indices in AFeatures of the features AWord finds; none for an empty word.
  std::vector<std::size_t> Find(std::string_view AWord) const;

private:
  struct TEntry {
    std::size_t Feature = 0;
    std::string Names; // "gene\nlocus_tag\n" in lower case
    std::string Text;  // Names, then the product, in lower case
  };
  std::vector<TEntry> FEntries;
};

// The location of a feature as a list shows it: "3,923,620..3,925,020 (+)".
std::string FeatureWhere(const TFeature& AFeature);
