#pragma once

#include <QString>

#include <cstddef>
#include <string_view>

// How a source text is laid out in the Source page's memo. The memo lays out each line as one
// block: wrapped at word boundaries, a line without blanks costs time growing with the square
// of its length (a second at 100,000 letters, minutes at a million), and any line, however
// wrapped, is laid out whole as soon as part of it shows.

// Lines up to this long wrap at word boundaries as usual; a text with a longer line wraps
// anywhere, which costs time in proportion to the length.
constexpr std::size_t MemoWordWrapLimit = 4096;

// A text with a line longer than this is shown with its long lines in pieces of this many
// characters, one to a memo line, so that only the pieces in sight are laid out. The memo is
// then read-only: the breaks are the memo's own, not the file's.
constexpr qsizetype MemoPieceLength = 65536;

// The length in bytes of AText's longest line, lines ending at CR, LF or CR LF.
std::size_t LongestLineLength(std::string_view AText);

// AText with a line break after every APieceLength characters of any line longer than that,
// never between the two halves of a surrogate pair.
QString InMemoPieces(const QString& AText, qsizetype APieceLength);
