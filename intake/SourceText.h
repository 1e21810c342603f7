#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The lines of a source text, in order, each without its line break. Every line is a view into
// the text it was split from: it stays valid only while that text is alive and unchanged.
using TSourceLines = std::vector<std::string_view>;

// Splits Text into its own lines. A line ends at CR LF, at a lone LF or at a lone CR; the break
// is not part of the line. A last line without a break still counts, and a break at the very end
// does not open a further empty line, so an empty text has no lines. Every byte other than CR
// and LF (NUL and bytes above 127 included) stays in its line unchanged. Never throws except
// std::bad_alloc.
TSourceLines SplitSourceLines(std::string_view Text);

// A temporary text would leave the lines pointing into freed memory.
TSourceLines SplitSourceLines(std::string&& Text) = delete;

// For a NUL-terminated text such as a string literal, which the caller keeps alive.
inline TSourceLines SplitSourceLines(const char* Text) {
  return SplitSourceLines(std::string_view(Text));
}

// Thrown when a source file cannot be read. what() is the message shown to the user:
// Unable to open file "NAME", with the file name as given in place of NAME.
class TOpenFileError : public std::runtime_error {
public:
  explicit TOpenFileError(const std::string& FileName);
};

// Returns every byte of the file FileName (a path in the file system's own encoding), unchanged.
// Throws TOpenFileError when the file is missing, cannot be opened or read, or is a folder.
std::string ReadSourceFile(const std::string& FileName);
