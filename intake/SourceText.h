#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The lines of a source text, in order, each without its line break. Every line is a view into
// the text it was split from: it stays valid only while that text is alive and unchanged.
using TSourceLines = std::vector<std::string_view>;

// Calls Visit(line) for each of Text's own lines in order, as SplitSourceLines cuts them,
// without keeping them; stops early when Visit returns false. Each byte is looked at a bounded
// number of times, whatever the mix of line breaks.
template <class TVisit> void ForEachSourceLine(std::string_view AText, TVisit&& AVisit) {
  const std::size_t Size = AText.size();
  std::size_t Pos = 0;
  // The next LF at or after Pos (Size when there is none). It is searched again only once Pos
  // has passed it, so files with CR-only breaks are not scanned again and again.
  std::size_t NextLf = std::min(AText.find('\n'), Size);
  while (Pos < Size) {
    if (NextLf < Pos) {
      NextLf = std::min(AText.find('\n', Pos), Size);
    }
    const std::size_t Cr = AText.substr(Pos, NextLf - Pos).find('\r');
    std::string_view Line;
    if (Cr == std::string_view::npos) {
      Line = AText.substr(Pos, NextLf - Pos);
      Pos = NextLf + 1;
    } else {
      Line = AText.substr(Pos, Cr);
      Pos += Cr + 1;
      if (Pos < Size && AText[Pos] == '\n') {
        ++Pos;
      }
    }
    if (!AVisit(Line)) {
      return;
    }
  }
}

// Splits Text into its own lines. A line ends at CR LF, at a lone LF or at a lone CR; the break
// is not part of the line. A last line without a break still counts, and a break at the very end
// does not open a further empty line, so an empty text has no lines. Every byte other than CR
// and LF (NUL and bytes above 127 included) stays in its line unchanged. Never throws except
// std::bad_alloc.
TSourceLines SplitSourceLines(std::string_view AText);

// A temporary text would leave the lines pointing into freed memory.
TSourceLines SplitSourceLines(std::string&& AText) = delete;

// For a NUL-terminated text such as a string literal, which the caller keeps alive.
inline TSourceLines SplitSourceLines(const char* AText) {
  return SplitSourceLines(std::string_view(AText));
}

// Thrown when a source file cannot be read. what() is the message shown to the user:
// Unable to open file "NAME", with the file name as given in place of NAME.
class TOpenFileError : public std::runtime_error {
public:
  explicit TOpenFileError(const std::string& AFileName);
};

// Returns every byte of the file FileName (a path in the file system's own encoding), unchanged.
// Throws TOpenFileError when the file is missing, cannot be opened or read, or is a folder.
std::string ReadSourceFile(const std::string& AFileName);
