#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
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
// Unable to open file "NAME", with the file name as given in place of NAME; for standard input,
// Unable to read standard input. Reason() tells why, as the system puts it (strerror of AErrno,
// such as "No such file or directory"), for callers that show more; empty when AErrno is 0.
class TOpenFileError : public std::runtime_error {
public:
  explicit TOpenFileError(const std::string& AFileName, bool AStandardInput = false,
                          int AErrno = 0);
  std::string Reason() const;
  int Errno() const { return FErrno; }

private:
  int FErrno = 0;
};

// Thrown when a file was read but its bytes cannot be taken as a source text: a damaged or
// truncated gzip file, or text in UTF-16 or UTF-32. what() is the message shown to the user,
// naming the file (see ReadSourceFile).
class TSourceContentError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Thrown by ReadSourceFile when its progress callback asked it to stop. what() is
// Opening "NAME" was cancelled (Opening standard input was cancelled).
class TReadCancelled : public std::runtime_error {
public:
  explicit TReadCancelled(const std::string& AFileName, bool AStandardInput = false);
};

// Memory ran out while reading a source or while extracting its letters. what() is
// Not enough memory to open "NAME" (N MB of letters), N being ABytes in megabytes of 10^6 bytes,
// rounded to the nearest, at least 1. ReadSourceFile gives as ABytes the size the text was to
// reach when an allocation failed (the bytes read or unpacked so far with those it was making
// room for, or the whole unpacked size when that is known beforehand); a caller whose later
// extraction runs out of memory passes the size of the source text it holds.
class TNotEnoughMemoryError : public std::runtime_error {
public:
  TNotEnoughMemoryError(const std::string& AFileName, std::uint64_t ABytes,
                        bool AStandardInput = false);
};

// Thrown when a source holds more bytes than Ralvane takes (TReadOptions::MaxBytes, by default
// SourceSizeLimit()): a file larger than that, or a stream (a pipe, a device such as /dev/zero,
// gzip data) that goes on past it. what() is the message shown to the user:
// "NAME" is larger than Ralvane can hold in this machine's memory (over N MB), N being AMaxBytes
// in megabytes of 10^6 bytes, rounded to the nearest, at least 1; standard input is named so,
// unquoted.
class TSourceTooLargeError : public std::runtime_error {
public:
  TSourceTooLargeError(const std::string& AFileName, std::uint64_t AMaxBytes,
                       bool AStandardInput = false);
};

// The most bytes of source text ReadSourceFile takes by default: half the machine's physical
// memory (sysconf's _SC_PHYS_PAGES times the page size), as the text, its letters and the charts
// built from them all need room at once; unlimited where the system does not tell. The
// environment variable RALVANE_MAX_SOURCE_MB, a plain decimal number of megabytes (10^6 bytes),
// lowers it (tests use it to meet the limit without filling the memory); it never raises it.
std::uint64_t SourceSizeLimit();

// How the messages above name a source: the file name as given in double quotes, or the words
// standard input (unquoted) when AStandardInput is true.
std::string ShownSourceName(const std::string& AFileName, bool AStandardInput = false);

// A value the user gave (a command-line value, the number or name of a record asked for) as the
// messages echo it, on one line: line breaks, tabs and other control characters as the escapes
// \n, \r, \t and \xNN; whole when that has at most 80 bytes, else its first 80 bytes (fewer,
// so as not to cut a UTF-8 character in two) followed by "...".
std::string EchoedValue(std::string_view AValue);

// Told about a read's progress: AConsumed bytes of the file (as stored, so packed bytes for a
// gzip file) taken so far out of ATotal, the file's size, 0 when it is not known (a pipe).
// Returning false stops the read, which then throws TReadCancelled.
using TReadProgress = std::function<bool(std::uint64_t AConsumed, std::uint64_t ATotal)>;

// How ReadSourceFile reads.
struct TReadOptions {
  // Called on the reading thread after about every MiB of the file and once more at the end
  // (with every byte consumed) unless the last call already said so; an empty file gives one
  // call (0, 0). Empty: no calls.
  TReadProgress Progress;
  // The file name "-" means standard input. Off (the default, the window's way), "-" is a file
  // of that name.
  bool DashIsStandardInput = false;
  // The most bytes of source text taken (after unpacking); 0: SourceSizeLimit().
  std::uint64_t MaxBytes = 0;
};

// The size in bytes of the blocks ReadSourceFile reads, and so the step of its progress calls.
inline constexpr std::size_t SourceReadBlock = std::size_t{1} << 20;

// Returns the source text of the file AFileName (a path in the file system's own encoding):
//  - a file whose first two bytes are the gzip magic 1f 8b is unpacked, all of its gzip members
//    in turn (as bgzip and cat of .gz files make them), streaming with no temporary file (a
//    regular file in bgzip's format is unpacked by the calling thread and one short-lived helper
//    thread, see InflateGzip); trailing zero bytes after the last member (padding) are ignored,
//    any other trailing bytes throw TSourceContentError "NAME" is a damaged gzip file (bytes that
//    are not gzip data follow its end), where gzip itself would warn and go on: a file that goes
//    on after its gzip data is more likely joined by mistake than padded;
//  - any other file is taken byte for byte, unchanged;
//  - then a UTF-8 byte order mark (EF BB BF) at the very start of the text is dropped.
// A source whose size is not known beforehand (a pipe, a device, a file in /proc, gzip data) is
// read in blocks that are joined once at its end, so that it needs little more than its own size;
// a FIFO is waited on until its writer opens it, as cat does.
// Throws TOpenFileError when the file is missing, cannot be opened or read, or is a folder (with
// the system's reason); TSourceTooLargeError when the text would be larger than
// AOptions.MaxBytes (a regular file of known size before any of it is read, any other source once
// it has gone past the limit);
// TSourceContentError "NAME" is not a complete gzip file (unexpected end of data) for a gzip file
// that ends early, "NAME" is a damaged gzip file (data error: REASON) when its data are wrong
// (REASON is zlib's), and "NAME" is UTF-16 text; Ralvane reads ASCII or UTF-8 text (or UTF-32)
// for a text that starts with such a byte order mark; TReadCancelled when AOptions.Progress
// returned false; TNotEnoughMemoryError when memory ran out. Whatever the progress callback
// throws goes through unchanged (but std::bad_alloc, which becomes TNotEnoughMemoryError).
std::string ReadSourceFile(const std::string& AFileName, const TReadOptions& AOptions = {});
