// Fuzz target of the intake: the bytes are a source file. They go through ReadSourceFile (from
// a file in memory, so the gzip and bgzip paths run as for a file on disk, and from a pipe as
// standard input), and the text read is split, classified and extracted; every result is checked
// against a plain recomputation here and against the other ways the intake offers to reach it.

#include "FuzzBytes.h"

#include "intake/Extraction.h"
#include "intake/Nucleotides.h"
#include "intake/SourceFormat.h"
#include "intake/SourceRecord.h"
#include "intake/SourceText.h"

#include <stdio_ext.h>
#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using TLines = std::vector<std::string_view>;

// A file that lives in memory only, reopened by its /proc name as any file would be.
class TMemoryFile {
public:
  TMemoryFile() : FDescriptor(memfd_create("ralvane-intake-fuzz", 0)) {
    if (FDescriptor < 0) {
      FuzzFail("memfd_create");
    }
    FName = "/proc/self/fd/" + std::to_string(FDescriptor);
  }
  TMemoryFile(const TMemoryFile&) = delete;
  TMemoryFile& operator=(const TMemoryFile&) = delete;
  ~TMemoryFile() { close(FDescriptor); }

  void Write(std::string_view ABytes) {
    if (ftruncate(FDescriptor, 0) != 0 || pwrite(FDescriptor, ABytes.data(), ABytes.size(), 0) !=
                                              static_cast<ssize_t>(ABytes.size())) {
      FuzzFail("writing the memory file");
    }
  }

  const std::string& Name() const { return FName; }

private:
  int FDescriptor;
  std::string FName;
};

// The lines as the intake documents them: a break is CR LF, a lone LF or a lone CR; a last line
// without a break counts; a break at the very end opens no further line.
TLines PlainLines(std::string_view AText) {
  TLines Lines;
  std::size_t Begin = 0;
  std::size_t At = 0;
  while (At < AText.size()) {
    const char Byte = AText[At];
    if (Byte != '\n' && Byte != '\r') {
      ++At;
      continue;
    }
    Lines.push_back(AText.substr(Begin, At - Begin));
    At += Byte == '\r' && At + 1 < AText.size() && AText[At + 1] == '\n' ? 2 : 1;
    Begin = At;
  }
  if (Begin < AText.size()) {
    Lines.push_back(AText.substr(Begin));
  }
  return Lines;
}

TSourceFormat PlainFormat(const TLines& ALines) {
  if (ALines.empty()) {
    return sfText;
  }
  if (ALines[0].starts_with("LOCUS")) {
    return sfGenBank;
  }
  return ALines[0].starts_with(">") ? sfFasta : sfText;
}

// The sequence lines by the rules of each format, written out without the classifier.
TLines PlainWorkingLines(const TLines& ALines) {
  TLines Working;
  switch (PlainFormat(ALines)) {
  case sfText:
    for (std::size_t I = 1; I < ALines.size(); ++I) {
      Working.push_back(ALines[I]);
    }
    break;
  case sfFasta:
    for (std::size_t I = 1; I < ALines.size(); ++I) {
      if (!ALines[I].starts_with(">")) {
        Working.push_back(ALines[I]);
      }
    }
    break;
  case sfGenBank: {
    std::size_t I = 1;
    while (I < ALines.size() && !ALines[I].starts_with("ORIGIN")) {
      ++I;
    }
    for (++I; I < ALines.size() && !ALines[I].starts_with("//"); ++I) {
      Working.push_back(ALines[I]);
    }
    break;
  }
  }
  return Working;
}

bool IsNucleotide(char AByte) {
  return std::string_view("ACGTUacgtu").find(AByte) != std::string_view::npos;
}

std::string PlainLetters(const TLines& AWorking) {
  std::string Letters;
  for (const std::string_view Line : AWorking) {
    for (const char Byte : Line) {
      if (IsNucleotide(Byte)) {
        Letters += Byte;
      }
    }
  }
  return Letters;
}

TFrameStrings PlainFrames(std::string_view AWhole) {
  TFrameStrings Frames;
  for (std::size_t I = 0; I < AWhole.size(); ++I) {
    Frames[I % 3] += AWhole[I];
  }
  return Frames;
}

std::string PlainSizeReport(const TFrameStrings& AFrames) {
  return "Size: " + std::to_string(AFrames[0].size() + AFrames[1].size() + AFrames[2].size()) +
         " = " + std::to_string(AFrames[0].size()) + " + " + std::to_string(AFrames[1].size()) +
         " + " + std::to_string(AFrames[2].size());
}

// Same views: the same bytes at the same places of the text.
bool SameViews(const TLines& AOne, const TLines& AOther) {
  return AOne.size() == AOther.size() && std::equal(AOne.begin(), AOne.end(), AOther.begin(),
                                                    [](std::string_view AA, std::string_view AB) {
                                                      return AA.data() == AB.data() &&
                                                             AA.size() == AB.size();
                                                    });
}

void CheckNoLettersReason(std::string_view AText, bool AHasLetters) {
  const std::optional<std::string> Why = WhyNoLetters(AText);
  FUZZ_CHECK(Why.has_value() != AHasLetters, Shown(AText));
  if (!Why) {
    return;
  }
  static const std::array<std::string_view, 6> Reasons{
      "The file is empty.",
      "The file holds nothing but blanks and line breaks.",
      "The GenBank record has no sequence: no letters follow its ORIGIN line.",
      "The GenBank record has no sequence: it has no ORIGIN line.",
      "Everything is on the first line, which a plain-text file uses as its title: put the "
      "sequence on the lines after it.",
      "There is no A, C, G, T or U in the lines that hold the sequence."};
  FUZZ_CHECK(std::find(Reasons.begin(), Reasons.end(), *Why) != Reasons.end(), *Why);
  FUZZ_CHECK(AText.empty() == (*Why == Reasons[0]), *Why);
  const bool Blank = AText.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
  FUZZ_CHECK(!AText.empty() && Blank ? *Why == Reasons[1] : *Why != Reasons[1], *Why);
}

// Records: consecutive, covering the text, each starting where its format says, with letters
// and start numbers that add up.
void CheckRecords(std::string_view AText, TSourceFormat AFormat, std::size_t ALetters) {
  const std::vector<TSourceRecord> Records = ListRecords(AText);
  FUZZ_CHECK(Records.empty() == AText.empty(), Shown(AText));
  if (Records.empty()) {
    return;
  }
  FUZZ_CHECK(AFormat != sfText || Records.size() == 1, Shown(AText));
  std::string Joined;
  std::uint64_t Start = 1;
  std::uint64_t Letters = 0;
  for (std::size_t I = 0; I < Records.size(); ++I) {
    const TSourceRecord& Record = Records[I];
    FUZZ_CHECK(Record.Begin == (I == 0 ? 0 : Records[I - 1].End), Shown(AText));
    FUZZ_CHECK(Record.Begin < Record.End, Shown(AText));
    const std::string_view Text = RecordText(AText, Record);
    FUZZ_CHECK(Text.data() == AText.data() + Record.Begin, Shown(AText));
    Joined += Text;
    if (I > 0) {
      // A later record starts at a line's start with its format's marker.
      const char Before = AText[Record.Begin - 1];
      FUZZ_CHECK(Before == '\n' || Before == '\r', Shown(AText));
      FUZZ_CHECK(Text.starts_with(AFormat == sfFasta ? ">" : "LOCUS"), Shown(Text));
    }
    FUZZ_CHECK(Record.Name.find_first_of(" \t\r\n") == std::string::npos, Record.Name);
    FUZZ_CHECK(Record.Letters == CountLetters(Text), Shown(Text));
    // A record begins at the position after every letter of the records before it.
    TLetterPositions Positions;
    SourceToWholeSequence(Text, &Positions);
    FUZZ_CHECK(Record.Positions == Positions.Positions(), Shown(Text));
    FUZZ_CHECK(Record.Letters == Positions.Letters(), Shown(Text));
    FUZZ_CHECK(Record.Start == Start, Shown(AText));
    Start += Record.Positions;
    Letters += Record.Letters;
  }
  FUZZ_CHECK(Records.back().End == AText.size(), Shown(AText));
  FUZZ_CHECK(Joined == AText, Shown(AText));
  // FASTA records joined give the letters of the whole text, as does the one record of a text.
  if (AFormat != sfGenBank) {
    FUZZ_CHECK(Letters == ALetters, Shown(AText));
  }
}

void CheckText(std::string_view AText) {
  const TLines Lines = SplitSourceLines(AText);
  FUZZ_CHECK(SameViews(Lines, PlainLines(AText)), Shown(AText));
  std::size_t Visited = 0;
  ForEachSourceLine(AText, [&](std::string_view ALine) {
    FUZZ_CHECK(Visited < Lines.size() && ALine.data() == Lines[Visited].data() &&
                   ALine.size() == Lines[Visited].size(),
               Shown(AText));
    ++Visited;
    return true;
  });
  FUZZ_CHECK(Visited == Lines.size(), Shown(AText));

  const TSourceFormat Format = DetectSourceFormat(Lines);
  FUZZ_CHECK(Format == PlainFormat(Lines), Shown(AText));
  const TWorkingLines Working = File2Seq(Lines);
  FUZZ_CHECK(SameViews(Working, PlainWorkingLines(Lines)), Shown(AText));
  // The format's own chain gives the same lines once the format is known.
  const TWorkingLines ByFormat = Format == sfGenBank ? Gbk2Seq(Lines)
                                 : Format == sfFasta ? Fasta2Seq(Lines)
                                                     : Text2Seq(Lines);
  FUZZ_CHECK(SameViews(Working, ByFormat), Shown(AText));

  const std::string Whole = Seq2Mono(Working);
  FUZZ_CHECK(Whole == PlainLetters(Working), Shown(AText));
  // The one-pass reader agrees with the line-list chain.
  FUZZ_CHECK(SourceToWholeSequence(AText) == Whole, Shown(AText));
  FUZZ_CHECK(CountLetters(AText) == Whole.size(), Shown(AText));
  // The same letters packed into a buffer of the text's size, and in place: from the text's first
  // byte, or from a few bytes before it in the same buffer, leaving a text without letters as it
  // was.
  {
    std::string Out(AText.size(), '\0');
    const char* End = PackWholeSequence(AText, Out.data());
    FUZZ_CHECK(std::string_view(Out.data(), static_cast<std::size_t>(End - Out.data())) == Whole,
               Shown(AText));
    const std::size_t Before = AText.size() % 4;
    std::string Buffer = std::string(Before, '#') + std::string(AText);
    End = PackWholeSequence(std::string_view(Buffer).substr(Before), Buffer.data());
    FUZZ_CHECK(std::string_view(Buffer.data(), static_cast<std::size_t>(End - Buffer.data())) ==
                   Whole,
               Shown(AText));
    FUZZ_CHECK(!Whole.empty() || std::string_view(Buffer).substr(Before) == AText, Shown(AText));
  }

  const TFrameStrings Frames = PlainFrames(Whole);
  FUZZ_CHECK(Seq2Trio(Working) == Frames, Shown(AText));
  FUZZ_CHECK(DealFrames(Whole) == Frames, Shown(AText));
  FUZZ_CHECK(SizeReport(Frames) == PlainSizeReport(Frames), SizeReport(Frames));
  const TSequenceStrings Strings = BuildSequenceStrings(Working);
  FUZZ_CHECK(Strings.WholeSequence == Whole && Strings.Frames == Frames &&
                 Strings.SizeReport == PlainSizeReport(Frames),
             Shown(AText));
  const TSequenceStrings FromWhole = SequenceStringsOf(Whole);
  FUZZ_CHECK(FromWhole.WholeSequence == Whole && FromWhole.Frames == Frames &&
                 FromWhole.SizeReport == Strings.SizeReport,
             Shown(AText));

  const TExtraction Extraction = ExtractSequence(AText);
  FUZZ_CHECK(Extraction.Format == Format, Shown(AText));
  FUZZ_CHECK(SameViews(Extraction.WorkingLines, Working), Shown(AText));
  FUZZ_CHECK(Extraction.WholeSequence == Whole && Extraction.Frames == Frames &&
                 Extraction.SizeReport == Strings.SizeReport,
             Shown(AText));

  CheckNoLettersReason(AText, !Whole.empty());
  CheckRecords(AText, Format, Whole.size());
}

bool StartsWithBytes(std::string_view AText, std::string_view APrefix) {
  return AText.substr(0, APrefix.size()) == APrefix;
}

// What the byte order mark at the start of a text makes of it: the number of bytes to drop, or
// the encoding named in the error for UTF-16 and UTF-32.
struct TMark {
  std::size_t Drop = 0;
  const char* Refused = nullptr;
};

TMark MarkOf(std::string_view AText) {
  using namespace std::string_view_literals;
  if (StartsWithBytes(AText, "\xef\xbb\xbf"sv)) {
    return {3, nullptr};
  }
  if (StartsWithBytes(AText, "\xff\xfe\0\0"sv) || StartsWithBytes(AText, "\0\0\xfe\xff"sv)) {
    return {0, "UTF-32"};
  }
  if (StartsWithBytes(AText, "\xff\xfe"sv) || StartsWithBytes(AText, "\xfe\xff"sv)) {
    return {0, "UTF-16"};
  }
  return {};
}

bool StartsGzipMagic(std::string_view ABytes) {
  return ABytes.size() >= 2 && static_cast<unsigned char>(ABytes[0]) == 0x1f &&
         static_cast<unsigned char>(ABytes[1]) == 0x8b;
}

// The most bytes of text the reads here take: a packed input of a few kilobytes can unpack to
// many megabytes, and to gigabytes by what its headers claim.
constexpr std::uint64_t TextLimit = std::uint64_t{1} << 24;

// What zlib makes of packed bytes: the text, or that they are damaged, or that they unpack to
// more than TextLimit bytes before any damage shows.
struct TReference {
  std::optional<std::string> Text;
  bool TooLarge = false;
};

// The unpacked bytes of every gzip member in turn, as zlib reads them one member after the
// other; after the last member only zero bytes may follow.
TReference ReferenceGunzip(std::string_view ABytes) {
  TReference Result;
  std::string Out;
  std::size_t At = 0;
  for (;;) {
    z_stream Z{};
    if (inflateInit2(&Z, 16 + MAX_WBITS) != Z_OK) {
      FuzzFail("inflateInit2");
    }
    Z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(ABytes.data() + At));
    Z.avail_in = static_cast<uInt>(ABytes.size() - At);
    int Status = Z_OK;
    while (Status == Z_OK && Out.size() <= TextLimit) {
      char Buffer[1 << 16];
      Z.next_out = reinterpret_cast<Bytef*>(Buffer);
      Z.avail_out = sizeof Buffer;
      Status = inflate(&Z, Z_NO_FLUSH);
      Out.append(Buffer, sizeof Buffer - Z.avail_out);
    }
    At = ABytes.size() - Z.avail_in;
    inflateEnd(&Z);
    if (Out.size() > TextLimit) {
      Result.TooLarge = true;
      return Result;
    }
    if (Status != Z_STREAM_END) {
      return Result;
    }
    const std::string_view Rest = ABytes.substr(At);
    if (StartsGzipMagic(Rest)) {
      continue;
    }
    if (Rest.find_first_not_of('\0') == std::string_view::npos) {
      Result.Text = std::move(Out);
    }
    return Result;
  }
}

// The first member carries a BGZF "BC" field, so ReadSourceFile may take the file as bgzip's and
// trust the block sizes that field records.
bool LooksBgzf(std::string_view ABytes) {
  return ABytes.size() >= 18 && (ABytes[3] & 4) != 0 && ABytes[12] == 'B' && ABytes[13] == 'C';
}

bool IsGzipError(const std::string& AMessage, const std::string& AName) {
  const std::string Damaged = AName + " is a damaged gzip file (";
  return AMessage == AName + " is not a complete gzip file (unexpected end of data)" ||
         AMessage == Damaged + "bytes that are not gzip data follow its end)" ||
         (AMessage.starts_with(Damaged + "data error: ") && AMessage.ends_with(")"));
}

// ReadSourceFile on the bytes; returns the text read, nullopt after a documented error.
std::optional<std::string> CheckRead(std::string_view ABytes) {
  static TMemoryFile File;
  File.Write(ABytes);
  const std::string Name = "\"" + File.Name() + "\"";
  const bool Packed = StartsGzipMagic(ABytes);
  TReference Reference;
  if (Packed) {
    Reference = ReferenceGunzip(ABytes);
  } else {
    Reference.Text = std::string(ABytes);
  }
  const std::optional<std::string>& Expected = Reference.Text;
  const TMark Mark = MarkOf(Expected ? std::string_view(*Expected) : std::string_view());

  std::vector<std::pair<std::uint64_t, std::uint64_t>> Calls;
  TReadOptions Options;
  Options.MaxBytes = TextLimit;
  Options.Progress = [&Calls](std::uint64_t AConsumed, std::uint64_t ATotal) {
    Calls.emplace_back(AConsumed, ATotal);
    return true;
  };
  std::optional<std::string> Text;
  try {
    Text = ReadSourceFile(File.Name(), Options);
  } catch (const TSourceTooLargeError& Error) {
    FUZZ_CHECK(std::string(Error.what()) ==
                   Name + " is larger than Ralvane can hold in this machine's memory (over 17 MB)",
               Error.what());
    // A bgzip file is refused by the sizes its blocks record, before they are unpacked.
    FUZZ_CHECK(Reference.TooLarge || LooksBgzf(ABytes), Shown(ABytes));
    return std::nullopt;
  } catch (const TSourceContentError& Error) {
    const std::string Message = Error.what();
    if (IsGzipError(Message, Name)) {
      FUZZ_CHECK(Packed, Message + "\n" + Shown(ABytes));
      // zlib reads the members as well: only block sizes recorded wrongly in a bgzip file may be
      // refused where zlib, ignoring them, goes on.
      FUZZ_CHECK(!Expected || LooksBgzf(ABytes), Message + "\n" + Shown(ABytes));
    } else {
      FUZZ_CHECK(Expected && Mark.Refused != nullptr &&
                     Message ==
                         Name + " is " + Mark.Refused + " text; Ralvane reads ASCII or UTF-8 text",
                 Message + "\n" + Shown(ABytes));
    }
    return std::nullopt;
  }
  FUZZ_CHECK(Expected.has_value(), "read what zlib refuses: " + Shown(ABytes));
  FUZZ_CHECK(Text->size() <= TextLimit, std::to_string(Text->size()) + " bytes");
  FUZZ_CHECK(Mark.Refused == nullptr, Shown(ABytes));
  FUZZ_CHECK(*Text == std::string_view(*Expected).substr(Mark.Drop),
             Shown(*Text) + "\nexpected " + Shown(*Expected));
  // Files below a MiB: one progress call, with every byte consumed.
  FUZZ_CHECK(Calls.size() == 1 && Calls[0].first == ABytes.size() &&
                 Calls[0].second == ABytes.size(),
             std::to_string(Calls.size()) + " calls");

  // A read that the progress call stops is cancelled, with the documented message.
  if (ABytes.size() % 8 == 5) {
    TReadOptions Stop;
    Stop.MaxBytes = TextLimit;
    Stop.Progress = [](std::uint64_t, std::uint64_t) { return false; };
    try {
      (void)ReadSourceFile(File.Name(), Stop);
      FuzzFail("a stopped read went on");
    } catch (const TReadCancelled& Error) {
      FUZZ_CHECK(std::string(Error.what()) == "Opening " + Name + " was cancelled", Error.what());
    }
  }
  return Text;
}

// ReadSourceFile on the bytes as standard input from a pipe, whose size is not known beforehand
// and which is never taken for bgzip's format: it gives what zlib gives, or the documented errors
// that name standard input.
void CheckPipeRead(std::string_view ABytes) {
  // A pipe holds 64 KiB before its writer has to wait for a reader.
  if (ABytes.size() > 60000) {
    return;
  }
  int Ends[2];
  FUZZ_CHECK(pipe(Ends) == 0, "pipe");
  for (std::size_t Done = 0; Done < ABytes.size();) {
    const ssize_t Wrote = write(Ends[1], ABytes.data() + Done, ABytes.size() - Done);
    FUZZ_CHECK(Wrote > 0, "writing the pipe");
    Done += static_cast<std::size_t>(Wrote);
  }
  close(Ends[1]);
  FUZZ_CHECK(dup2(Ends[0], STDIN_FILENO) == STDIN_FILENO, "dup2");
  close(Ends[0]);
  // A read that failed halfway leaves bytes of the last pipe in the stream's buffer.
  __fpurge(stdin);
  clearerr(stdin);

  const TReference Reference =
      StartsGzipMagic(ABytes) ? ReferenceGunzip(ABytes) : TReference{std::string(ABytes), false};
  const TMark Mark =
      MarkOf(Reference.Text ? std::string_view(*Reference.Text) : std::string_view());
  TReadOptions Options;
  Options.DashIsStandardInput = true;
  Options.MaxBytes = TextLimit;
  try {
    const std::string Text = ReadSourceFile("-", Options);
    FUZZ_CHECK(Reference.Text && Mark.Refused == nullptr, Shown(ABytes));
    FUZZ_CHECK(Text == std::string_view(*Reference.Text).substr(Mark.Drop), Shown(ABytes));
  } catch (const TSourceTooLargeError& Error) {
    FUZZ_CHECK(Reference.TooLarge, Error.what() + ("\n" + Shown(ABytes)));
  } catch (const TSourceContentError& Error) {
    const std::string Message = Error.what();
    if (IsGzipError(Message, "standard input")) {
      FUZZ_CHECK(!Reference.Text && !Reference.TooLarge, Message + "\n" + Shown(ABytes));
    } else {
      FUZZ_CHECK(Reference.Text && Mark.Refused != nullptr &&
                     Message == std::string("standard input is ") + Mark.Refused +
                                    " text; Ralvane reads ASCII or UTF-8 text",
                 Message + "\n" + Shown(ABytes));
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  const std::string_view Bytes(reinterpret_cast<const char*>(AData), ASize);
  CheckText(Bytes);
  CheckPipeRead(Bytes);
  if (const std::optional<std::string> Text = CheckRead(Bytes); Text && StartsGzipMagic(Bytes)) {
    // What a packed file holds is a source text too; a bomb's first 64 KiB are enough.
    CheckText(std::string_view(*Text).substr(0, std::size_t{1} << 16));
  }
  return 0;
}
