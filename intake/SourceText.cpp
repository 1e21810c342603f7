#include "intake/SourceText.h"

#include "intake/GzipInflate.h"
#include "intake/SourceStream.h"
#include "intake/SourceTextBuilder.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include <unistd.h>

TSourceLines SplitSourceLines(std::string_view AText) {
  TSourceLines Lines;
  // One slot per LF (or per CR in a file with CR-only breaks) plus a last unterminated line:
  // allocated once for the usual files, grown as needed for a mix of CR-only and LF breaks.
  std::size_t Breaks = static_cast<std::size_t>(std::count(AText.begin(), AText.end(), '\n'));
  if (Breaks == 0) {
    Breaks = static_cast<std::size_t>(std::count(AText.begin(), AText.end(), '\r'));
  }
  Lines.reserve(Breaks + 1);

  ForEachSourceLine(AText, [&Lines](std::string_view ALine) {
    Lines.push_back(ALine);
    return true;
  });
  return Lines;
}

std::string ShownSourceName(const std::string& AFileName, bool AStandardInput) {
  return AStandardInput ? std::string("standard input") : "\"" + AFileName + "\"";
}

std::string EchoedValue(std::string_view AValue) {
  constexpr std::size_t Longest = 80;
  // Control characters are written as escapes, so that a message stays one line of text. Only
  // the first bytes can show; Starts[J] is where byte J's form starts in Shown.
  const std::string_view Head = AValue.substr(0, std::min(AValue.size(), Longest + 1));
  std::string Shown;
  std::vector<std::size_t> Starts;
  for (const char Char : Head) {
    Starts.push_back(Shown.size());
    const auto Byte = static_cast<unsigned char>(Char);
    if (Char == '\n' || Char == '\r' || Char == '\t') {
      Shown += Char == '\n' ? "\\n" : Char == '\r' ? "\\r" : "\\t";
    } else if (Byte < 0x20 || Byte == 0x7f) {
      constexpr char Hex[] = "0123456789abcdef";
      Shown += {'\\', 'x', Hex[Byte >> 4], Hex[Byte & 15]};
    } else {
      Shown += Char;
    }
  }
  if (Shown.size() <= Longest && Head.size() == AValue.size()) {
    return Shown;
  }
  // The bytes whose forms fit, less a UTF-8 character that the cut would split.
  std::size_t Kept = 0;
  while (Kept < Head.size() && Starts[Kept] < Longest &&
         (Kept + 1 < Starts.size() ? Starts[Kept + 1] : Shown.size()) <= Longest) {
    ++Kept;
  }
  for (int Back = 0; Back < 3 && Kept > 0 && Kept < Head.size() &&
                     (static_cast<unsigned char>(Head[Kept]) & 0xc0) == 0x80;
       ++Back) {
    --Kept;
  }
  return Shown.substr(0, Kept < Starts.size() ? Starts[Kept] : Shown.size()) + "...";
}

TOpenFileError::TOpenFileError(const std::string& AFileName, bool AStandardInput, int AErrno)
    : std::runtime_error(AStandardInput ? std::string("Unable to read standard input")
                                        : "Unable to open file \"" + AFileName + "\""),
      FErrno(AErrno) {}

std::string TOpenFileError::Reason() const {
  return FErrno != 0 ? std::string(std::strerror(FErrno)) : std::string();
}

TReadCancelled::TReadCancelled(const std::string& AFileName, bool AStandardInput)
    : std::runtime_error("Opening " + ShownSourceName(AFileName, AStandardInput) +
                         " was cancelled") {}

namespace {

std::string Megabytes(std::uint64_t ABytes) {
  return std::to_string(std::max<std::uint64_t>(1, (ABytes + 500'000) / 1'000'000));
}

// How many bytes of a byte order mark to drop from the start of a text that begins with
// AStart (its first four bytes or fewer): 3 for UTF-8. Throws TSourceContentError for the
// marks of UTF-16 and UTF-32, which Ralvane does not read.
std::size_t ByteOrderMarkSize(std::string_view AStart, const std::string& AShownName) {
  using namespace std::string_view_literals;
  if (AStart.starts_with("\xef\xbb\xbf"sv)) {
    return 3;
  }
  const char* Encoding = nullptr;
  if (AStart.starts_with("\xff\xfe\0\0"sv) || AStart.starts_with("\0\0\xfe\xff"sv)) {
    Encoding = "UTF-32";
  } else if (AStart.starts_with("\xff\xfe"sv) || AStart.starts_with("\xfe\xff"sv)) {
    Encoding = "UTF-16";
  }
  if (Encoding != nullptr) {
    throw TSourceContentError(AShownName + " is " + Encoding +
                              " text; Ralvane reads ASCII or UTF-8 text");
  }
  return 0;
}

// Reads the rest of AStream into AText, which holds the text so far.
void ReadToEnd(TSourceStream& AStream, TSourceTextBuilder& AText) {
  for (;;) {
    const std::span<char> Room = AText.Room();
    const std::size_t Got = AStream.Read(Room.data(), Room.size());
    AText.Commit(Got);
    if (Got < Room.size()) {
      return;
    }
  }
}

// The bytes of a file that is not packed, APeeked being those already read from its start.
std::string ReadPlain(TSourceStream& AStream, std::string_view APeeked, std::uint64_t& ANeeded) {
  const std::size_t Skip = ByteOrderMarkSize(APeeked, AStream.ShownName());
  const std::string_view Start = APeeked.substr(Skip);
  TSourceTextBuilder Builder(AStream, ANeeded);
  // The size a regular file reports is read in one go (in blocks, for the progress calls). Pipes,
  // devices and the files of /proc report none, and a file may grow meanwhile, so whatever
  // follows is read in blocks until the end.
  const std::uint64_t Reported = AStream.Size();
  const std::uint64_t Expected = Reported > Skip ? Reported - Skip : 0;
  if (Expected > AStream.MaxBytes()) {
    throw TSourceTooLargeError(AStream.FileName(), AStream.MaxBytes(), AStream.StandardInput());
  }
  if (Expected <= Start.size()) {
    Builder.Append(Start.data(), Start.size());
    ReadToEnd(AStream, Builder);
    return Builder.Finish();
  }
  ANeeded = Expected;
  std::string Text;
  ReserveText(Text, static_cast<std::size_t>(Expected));
  Text.resize(static_cast<std::size_t>(Expected));
  std::copy(Start.begin(), Start.end(), Text.begin());
  const std::size_t Used =
      Start.size() + AStream.Read(Text.data() + Start.size(), Text.size() - Start.size());
  if (Used < Text.size()) {
    Text.resize(Used);
    return Text;
  }
  // Usually nothing follows: a small read tells, without making room for more.
  char Chunk[1 << 12];
  const std::size_t Got = AStream.Read(Chunk, sizeof Chunk);
  if (Got == 0) {
    return Text;
  }
  Builder.Adopt(std::move(Text));
  Builder.Append(Chunk, Got);
  ReadToEnd(AStream, Builder);
  return Builder.Finish();
}

std::string ReadSource(TSourceStream& AStream, std::uint64_t& ANeeded) {
  // Four bytes tell a gzip file and every byte order mark.
  char Start[4];
  const std::size_t Peeked = AStream.Read(Start, sizeof Start);
  const std::string_view Peek(Start, Peeked);
  std::string Text;
  if (StartsGzip(Peek)) {
    Text = InflateGzip(AStream, Peek, ANeeded);
    if (const std::size_t Skip =
            ByteOrderMarkSize(std::string_view(Text).substr(0, 4), AStream.ShownName());
        Skip > 0) {
      Text.erase(0, Skip);
    }
  } else {
    Text = ReadPlain(AStream, Peek, ANeeded);
  }
  AStream.ReportEnd();
  return Text;
}

} // namespace

TSourceTooLargeError::TSourceTooLargeError(const std::string& AFileName, std::uint64_t AMaxBytes,
                                           bool AStandardInput)
    : std::runtime_error(ShownSourceName(AFileName, AStandardInput) +
                         " is larger than Ralvane can hold in this machine's memory (over " +
                         Megabytes(AMaxBytes) + " MB)") {}

std::uint64_t SourceSizeLimit() {
  // Unknown: no limit of its own, but one that leaves room to count past it.
  std::uint64_t Limit = std::uint64_t{1} << 62;
  const long Pages = sysconf(_SC_PHYS_PAGES);
  const long PageSize = sysconf(_SC_PAGESIZE);
  if (Pages > 0 && PageSize > 0) {
    Limit = std::min(Limit,
                     static_cast<std::uint64_t>(Pages) * static_cast<std::uint64_t>(PageSize) / 2);
  }
  if (const char* Lowered = std::getenv("RALVANE_MAX_SOURCE_MB"); Lowered != nullptr) {
    const std::string_view Text(Lowered);
    std::uint64_t Megabytes = 0;
    const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), Megabytes);
    if (!Text.empty() && error == std::errc() && end == Text.data() + Text.size() &&
        Megabytes < Limit / 1'000'000) {
      Limit = Megabytes * 1'000'000;
    }
  }
  return Limit;
}

TNotEnoughMemoryError::TNotEnoughMemoryError(const std::string& AFileName, std::uint64_t ABytes,
                                             bool AStandardInput)
    : std::runtime_error("Not enough memory to open " + ShownSourceName(AFileName, AStandardInput) +
                         " (" + Megabytes(ABytes) + " MB of letters)") {}

std::string ReadSourceFile(const std::string& AFileName, const TReadOptions& AOptions) {
  const bool StandardInput = AOptions.DashIsStandardInput && AFileName == "-";
  std::uint64_t Needed = 0;
  try {
    TSourceStream Stream(AFileName, AOptions);
    return ReadSource(Stream, Needed);
  } catch (const std::bad_alloc&) {
    // The partly read text is gone by now, so the message itself has room.
    throw TNotEnoughMemoryError(AFileName, Needed, StandardInput);
  }
}
