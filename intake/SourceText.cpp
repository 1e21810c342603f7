#include "intake/SourceText.h"

#include "intake/GzipInflate.h"
#include "intake/SourceStream.h"

#include <algorithm>
#include <new>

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

TOpenFileError::TOpenFileError(const std::string& AFileName, bool AStandardInput)
    : std::runtime_error(AStandardInput ? std::string("Unable to read standard input")
                                        : "Unable to open file \"" + AFileName + "\"") {}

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

// The bytes of a file that is not packed, APeeked being those already read from its start.
std::string ReadPlain(TSourceStream& AStream, std::string_view APeeked, std::uint64_t& ANeeded) {
  const std::size_t Skip = ByteOrderMarkSize(APeeked, AStream.ShownName());
  std::string Text;
  // The size the file reports is read in one go (in blocks, for the progress calls); pipes and
  // devices report none, and a file may grow meanwhile, so whatever follows is read in blocks
  // until the end.
  const std::uint64_t Reported = AStream.Size();
  const std::uint64_t Expected = Reported > Skip ? Reported - Skip : 0;
  std::size_t Used = APeeked.size() - Skip;
  ANeeded = std::max<std::uint64_t>(Expected, Used);
  if (ANeeded >= Text.max_size()) {
    throw std::bad_alloc();
  }
  ReserveText(Text, static_cast<std::size_t>(ANeeded));
  Text.resize(static_cast<std::size_t>(ANeeded));
  std::copy(APeeked.begin() + static_cast<std::ptrdiff_t>(Skip), APeeked.end(), Text.begin());
  Used += AStream.Read(Text.data() + Used, Text.size() - Used);
  if (Used < Text.size()) {
    Text.resize(Used);
    return Text;
  }
  for (;;) {
    char Chunk[1 << 16];
    const std::size_t Got = AStream.Read(Chunk, sizeof Chunk);
    if (Got == 0) {
      break;
    }
    ANeeded = Text.size() + std::uint64_t{Got};
    Text.append(Chunk, Got);
  }
  return Text;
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
