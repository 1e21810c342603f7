#pragma once

class QPlainTextEdit;

#include <QString>

#include <cstddef>
#include <string_view>

// How a source text is laid out in the Source page's memo. The memo lays out each line as one
// block: wrapped at word boundaries, a line without blanks costs time growing with the square
// of its length (a second at 100,000 letters, minutes at a million); any line, however wrapped,
// is laid out whole as soon as part of it shows; and every line costs some 450 bytes and 5 µs
// to take in, so that a file of 100 million line breaks would need 45 GB and minutes.

// Lines up to this long wrap at word boundaries as usual; a text with a longer line wraps
// anywhere, which costs time in proportion to the length.
constexpr std::size_t MemoWordWrapLimit = 4096;

// Lines longer than this are shown in pieces of this many characters, one to a memo line, so
// that only the pieces in sight are laid out.
constexpr qsizetype MemoPieceLength = 65536;

// The memo shows at most this many of the text's lines and this many of its bytes (the FASTA
// file of human chromosome 20, 1.05 million lines, fits); the rest of the text is left out.
constexpr std::size_t MemoMostLines = 1'500'000;
constexpr std::size_t MemoMostBytes = std::size_t{128} << 20;

// What the memo shows of a source text, and how.
struct TMemoText {
  QString Text;
  // A line is longer than MemoWordWrapLimit.
  bool WrapAnywhere = false;
  // Some line is shown in pieces, or the end of the text is left out: the memo's text is not
  // the source text, so the memo must be read-only.
  bool InPieces = false;
  bool Shortened = false;
  bool Editable() const { return !InPieces && !Shortened; }
};

// The memo's text for AText (UTF-8 bytes): its first MemoMostLines lines and at most
// MemoMostBytes, long lines in pieces; when shortened, a last line says so.
TMemoText MemoTextOf(std::string_view AText);

// Whether the memo may take AText as soon as a file is opened without holding up the open: a
// text larger than 1 MB, or of more than 16,384 line breaks, reaches the memo only when the
// Source page is shown (the memo lays out a block per line, which for a genome file costs the
// better part of a second of every open, and for a text of a million short lines seconds).
bool MemoTakesAtOnce(std::string_view AText);

// Puts AText into AMemo as MemoTextOf lays it out: wrapped anywhere when it has long lines,
// read-only with a tooltip saying why when what it shows is not the whole text.
void ShowInMemo(QPlainTextEdit& AMemo, std::string_view AText);

// The length in bytes of AText's longest line, lines ending at CR, LF or CR LF.
std::size_t LongestLineLength(std::string_view AText);

// AText with a line break after every APieceLength characters of any line longer than that,
// never between the two halves of a surrogate pair.
QString InMemoPieces(const QString& AText, qsizetype APieceLength);
