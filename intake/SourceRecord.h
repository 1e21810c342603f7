#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One record of a source text: a FASTA record (its header line and the lines up to the next
// header), a GenBank record (its LOCUS line and the lines up to the next LOCUS line), or the
// whole of a plain text.
struct TSourceRecord {
  // FASTA: the header's first word, without ">"; GenBank: the name on the LOCUS line (its word
  // after LOCUS); plain text: the title's first word. Words end at a blank (space or tab); the
  // name may be empty, and two records may share one.
  std::string Name;
  // The letters that RecordText(AText, *this) gives by the usual rules: CountLetters of it.
  std::uint64_t Letters = 0;
  // The position (from 1) where the record begins in the sequence that all the records joined
  // in order would give: 1 plus the Positions of the records before it. (A FASTA text is read
  // that way; of a GenBank text the usual rules take the first record alone.)
  std::uint64_t Start = 1;
  // Its bytes in the text, [Begin, End): from the start of its first line to the start of the
  // next record's first line (the text's end for the last). The records follow one another
  // without gaps and cover the whole text.
  std::size_t Begin = 0;
  std::size_t End = 0;
  // The positions of its sequence: CountSequenceLetters(...).Positions() of its text (Letters and
  // the letters no walk steps on, such as N).
  std::uint64_t Positions = 0;
  // What the record says it holds, for a list of records: a FASTA header's words after the name,
  // a GenBank record's DEFINITION (its lines joined), a plain text's title after its first word;
  // blanks trimmed, at most MaxDescription bytes (cut at a character's start). May be empty.
  std::string Description;
  static constexpr std::size_t MaxDescription = 200;
};

// The records of AText, in order, told apart by its format (FormatOfFirstLine of its first
// line): FASTA records start at every line that starts with ">", GenBank records at every line
// that starts with "LOCUS"; a plain text is one record (Begin 0, End its size), and an empty text
// has none. A GenBank record without ORIGIN gives 0 letters here, even though the usual rules on
// the whole text would look on into the next record for one. Linear in the size of the text;
// never fails but for std::bad_alloc.
std::vector<TSourceRecord> ListRecords(std::string_view AText);

// The bytes of ARecord in AText, a view into AText: itself a source text whose usual reading
// gives that record's letters alone. ARecord should come from ListRecords(AText); offsets past
// the text's end are cut back to it.
std::string_view RecordText(std::string_view AText, const TSourceRecord& ARecord);
