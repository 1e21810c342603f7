#pragma once

#include "intake/FeatureLocation.h"
#include "intake/LocusLine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A qualifier of a feature: /name="value", /name=value, or /name alone.
struct TFeatureQualifier {
  std::string Name;                 // the text between "/" and "="
  std::optional<std::string> Value; // nothing for a qualifier without "=" (/pseudo)

  friend bool operator==(const TFeatureQualifier&, const TFeatureQualifier&) = default;
};

// One feature of a GenBank record's feature table.
struct TFeature {
  std::string Type;                 // the feature key: "CDS", "gene", "source", ...
  std::vector<TLocationPart> Parts; // its parts on this entry (ParseFeatureLocation), never none
  std::vector<TFeatureQualifier> Qualifiers; // in the order of the table
  // It runs across the origin of a circular record: read along its strand, one part reaches the
  // record's last position and the next begins at position 1 (join(900..1000,1..60) on 1,000
  // letters), or it is the site between them (1000^1).
  bool AcrossOrigin = false;
  // False in a protein record, whose features lie on no strand.
  bool Stranded = true;

  // The smallest and the largest position of its parts (a site's two numbers included). Across
  // the origin, where it begins and ends read forward round the circle instead, so Start() >
  // End(): 900 and 60 for join(900..1000,1..60).
  std::uint64_t Start() const noexcept;
  std::uint64_t End() const noexcept;
  // '+' or '-' when it is Stranded and every part lies on that strand, else '.'.
  char StrandSign() const noexcept;
  // Where it begins as the cell reads it: its 5' end, End() on the minus strand, else Start().
  std::uint64_t FivePrimeEnd() const noexcept { return StrandSign() == '-' ? End() : Start(); }
  // The value of the first qualifier named AName that has one; nothing when none has.
  std::optional<std::string_view> FirstValue(std::string_view AName) const noexcept;

  friend bool operator==(const TFeature&, const TFeature&) = default;
};

// The features of a record, and what could not be read of them.
struct TFeatureTable {
  std::vector<TFeature> Features; // in the order of the table
  // The record's LOCUS line, which its locations are read on (ReadLocationOnEntry).
  TLocus Locus;
  // Features left out because their location is malformed (see ReadLocationOnEntry).
  std::uint64_t MalformedLocations = 0;
  // Features left out because a part lies past the end of the record (lfPastEnd).
  std::uint64_t PastEnd = 0;
  // Features read whose location was written as one range across the origin (OriginRange).
  std::uint64_t OriginRanges = 0;
  // Lines inside the table starting in column 1 with no record keyword: skipped.
  std::uint64_t MalformedLines = 0;
  // Keys and qualifier values holding a control byte (below 32 but tab, or 127), kept as read.
  std::uint64_t ControlValues = 0;
  // True when the text ends inside the feature table (a cut-off file): Features holds those read
  // up to there, the last of them perhaps incomplete.
  bool CutOff = false;

  friend bool operator==(const TFeatureTable&, const TFeatureTable&) = default;
};

// The feature table of the record whose sequence the usual reading of AText takes: AText being a
// GenBank text (its first line starts with "LOCUS"), the record holding its first ORIGIN line
// from line 1 on, or its first record when it has none. A text of one record (the window's or
// --record's choice) gives that record's. FASTA and plain text have none.
//
// The table runs from a line that starts with "FEATURES" to the next line that starts with a
// keyword of a record (ORIGIN, BASE COUNT, CONTIG, //, LOCUS, ...: see RecordKeywords in the
// source); any other line that starts with neither a blank nor a tab is skipped and counted in
// MalformedLines. In it, a line indented
// by fewer than 21 blanks starts a feature: its key, then its location, which the following lines
// indented by 21 blanks or more continue (joined without blanks) up to the first qualifier, a line
// whose text starts with "/". A qualifier's value continues on the following lines up to the next
// qualifier or feature, each line joined to the value with one blank, and inside an open quote
// a line starting with "/" continues it too. A value in double quotes loses them, a doubled quote
// inside it standing for one; a value without a closing quote keeps what follows the opening one.
// Blank lines and blanks at line ends are ignored; line ends are those of ForEachSourceLine, but
// that inside a quoted value a lone CR, in a text whose line 0 ends otherwise, is a byte of the
// value, which goes on after it (and counts in ControlValues), unless the text after it starts
// with LOCUS, ORIGIN or //, which the reading of records and sequence takes as a line of its own.
//
// Locations are read on the record as its LOCUS line gives it (ReadLocationOnEntry). A feature
// whose location is malformed, or lies past the record's end, is left out and counted; one whose
// location only refers to other entries is left out too, uncounted. In a protein record ("aa")
// no feature is Stranded. Linear in the size of the text up to the end of
// the table; never throws but for std::bad_alloc.
TFeatureTable ReadFeatureTable(std::string_view AText);

// The features as ralvane-export --features writes them: tab-separated with LF line ends, the
// header "type\tstart\tend\tstrand\tparts\tgene\tlocus_tag\tproduct\tnote", then a line per feature
// other than "source", in order: its key, Start, End, StrandSign, its parts sorted by First (then
// Last) as a..b (a site as a^b) joined by ",", and the FirstValue of /gene, /locus_tag, /product
// and /note (empty when there is none). A tab in a key or value is written as a blank, and no
// other control byte reaches the table: CR as \r, LF as \n, any other byte below 32 and 127 as
// \x and two lower-case hex digits (\x00). Every other byte, a backslash and UTF-8 included,
// stays as it is, so ordinary text is written unchanged.
std::string FeatureListTable(const std::vector<TFeature>& AFeatures);
