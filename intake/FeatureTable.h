#pragma once

#include "intake/FeatureLocation.h"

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

  // The smallest and the largest position of its parts (a site's two numbers included).
  std::uint64_t Start() const noexcept;
  std::uint64_t End() const noexcept;
  // '+' or '-' when every part lies on that strand, else '.'.
  char StrandSign() const noexcept;
  // The value of the first qualifier named AName that has one; nothing when none has.
  std::optional<std::string_view> FirstValue(std::string_view AName) const noexcept;

  friend bool operator==(const TFeature&, const TFeature&) = default;
};

// The features of a record, and what could not be read of them.
struct TFeatureTable {
  std::vector<TFeature> Features; // in the order of the table
  // Features left out because their location is malformed (see ParseFeatureLocation).
  std::uint64_t MalformedLocations = 0;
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
// The table runs from a line that starts with "FEATURES" to the next line that starts with
// neither a blank nor a tab (ORIGIN, BASE COUNT, CONTIG, //, LOCUS, ...). In it, a line indented
// by fewer than 21 blanks starts a feature: its key, then its location, which the following lines
// indented by 21 blanks or more continue (joined without blanks) up to the first qualifier, a line
// whose text starts with "/". A qualifier's value continues on the following lines up to the next
// qualifier or feature, each line joined to the value with one blank, and inside an open quote
// a line starting with "/" continues it too. A value in double quotes loses them, a doubled quote
// inside it standing for one; a value without a closing quote keeps what follows the opening one.
// Blank lines and blanks at line ends are ignored; line ends are those of ForEachSourceLine.
//
// A feature whose location is malformed is left out and counted; one whose location only refers
// to other entries is left out too, uncounted. Linear in the size of the text up to the end of
// the table; never throws but for std::bad_alloc.
TFeatureTable ReadFeatureTable(std::string_view AText);

// The features as ralvane-export --features writes them: tab-separated with LF line ends, the
// header "type\tstart\tend\tstrand\tparts\tgene\tlocus_tag\tproduct", then a line per feature
// other than "source", in order: its key, Start, End, StrandSign, its parts sorted by First (then
// Last) as a..b (a site as a^b) joined by ",", and the FirstValue of /gene, /locus_tag and
// /product (empty when there is none). A tab in a key or value is written as a blank.
std::string FeatureListTable(const std::vector<TFeature>& AFeatures);
