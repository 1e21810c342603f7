#include "intake/SourceText.h"
#include "tests/intake/GzipFixtures.h"
#include "tests/support/LargeData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace std::literals;

namespace {

struct TSplitCase {
  std::string Name;
  std::string_view Text;
  std::vector<std::string_view> Lines;

  // Names the case in test listings instead of dumping its bytes.
  friend void PrintTo(const TSplitCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class IntakeSplitSourceLines : public testing::TestWithParam<TSplitCase> {};

TEST_P(IntakeSplitSourceLines, SplitsAtEveryKindOfBreak) {
  const auto Lines = SplitSourceLines(GetParam().Text);
  EXPECT_EQ(std::vector<std::string_view>(Lines.begin(), Lines.end()), GetParam().Lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntakeSplitSourceLines,
    testing::Values(TSplitCase{"Empty", "", {}}, TSplitCase{"OneLineNoBreak", "ACGT", {"ACGT"}},
                    TSplitCase{"FinalBreakOpensNoLine", "ACGT\n", {"ACGT"}},
                    TSplitCase{"OnlyABreak", "\n", {""}},
                    TSplitCase{"Lf", "A\nB\nC", {"A", "B", "C"}},
                    TSplitCase{"CrLf", "A\r\nB\r\n", {"A", "B"}},
                    TSplitCase{"LoneCr", "A\rB\rC\r", {"A", "B", "C"}},
                    TSplitCase{"EmptyLinesKept", "A\n\n\r\n\rB", {"A", "", "", "", "B"}},
                    // LF CR is two breaks, CR CR LF is a lone CR then CR LF.
                    TSplitCase{"LfCrIsTwoBreaks", "A\n\rB", {"A", "", "B"}},
                    TSplitCase{"CrCrLf", "A\r\r\nB", {"A", "", "B"}},
                    TSplitCase{"MixedBreaks", "A\rB\nC\r\nD", {"A", "B", "C", "D"}},
                    TSplitCase{"CrBeforeLaterLf", "A\rB\rC\nD", {"A", "B", "C", "D"}},
                    TSplitCase{"OtherBytesKept",
                               "\0A\xff\n\xc3\xa9\t \x7f"sv,
                               {"\0A\xff"sv, "\xc3\xa9\t \x7f"}}),
    [](const auto& Info) { return Info.param.Name; });

class IntakeReadSourceFile : public testing::Test {
protected:
  void SetUp() override {
    // A parameterised test's name holds a "/", which must not open a subfolder.
    std::string Name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(Name.begin(), Name.end(), '/', '_');
    FFolder = std::filesystem::temp_directory_path() /
              ("ralvane_intake_" + std::to_string(getpid()) + "_" + Name);
    std::filesystem::create_directories(FFolder);
  }
  void TearDown() override { std::filesystem::remove_all(FFolder); }

  std::string Write(const std::string& AName, const std::string& ABytes) {
    const std::string Path = (FFolder / AName).string();
    std::ofstream(Path, std::ios::binary)
        .write(ABytes.data(), static_cast<std::streamsize>(ABytes.size()));
    return Path;
  }

  std::filesystem::path FFolder;
};

TEST_F(IntakeReadSourceFile, ReturnsEveryByteUnchanged) {
  std::string Bytes;
  // Every byte value, CR, LF and NUL among them, over several read chunks.
  for (int Repeat = 0; Repeat < 1000; ++Repeat) {
    for (int Value = 0; Value < 256; ++Value) {
      Bytes.push_back(static_cast<char>(Value));
    }
  }
  EXPECT_EQ(ReadSourceFile(Write("all bytes.bin", Bytes)), Bytes);
  EXPECT_EQ(ReadSourceFile(Write("empty.txt", "")), "");
}

// The message is the window's; the reason, for callers that show more, is the system's.
TEST_F(IntakeReadSourceFile, UnreadableNamesFailWithTheUserMessage) {
  const std::string Missing = (FFolder / "no such file.gb").string();
  const std::string Folder = FFolder.string();
  const std::pair<std::string, std::string> Cases[] = {{Missing, "No such file or directory"},
                                                       {Folder, "Is a directory"},
                                                       {"", "No such file or directory"}};
  for (const auto& [Name, Reason] : Cases) {
    SCOPED_TRACE(Name);
    try {
      ReadSourceFile(Name);
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& Error) {
      const auto* OpenError = dynamic_cast<const TOpenFileError*>(&Error);
      ASSERT_NE(OpenError, nullptr);
      EXPECT_EQ(Error.what(), "Unable to open file \"" + Name + "\"");
      EXPECT_EQ(OpenError->Reason(), Reason);
    }
  }
}

// A text of ASize bytes in 60-letter lines, unlike itself from block to block.
std::string SequenceText(std::size_t ASize) {
  std::string Text;
  Text.reserve(ASize);
  std::uint32_t State = 12345;
  while (Text.size() < ASize) {
    State = State * 1103515245 + 12345;
    Text.push_back((Text.size() + 1) % 61 == 0 ? '\n' : "ACGT"[(State >> 16) & 3]);
  }
  return Text;
}

// ASize bytes of any value, as hard to pack as can be, starting with "A" (no gzip magic or byte
// order mark).
std::string RandomBytes(std::size_t ASize) {
  std::string Bytes(ASize, 'A');
  std::uint64_t State = 88172645463325252u;
  for (std::size_t I = 1; I < ASize; ++I) {
    State ^= State << 13;
    State ^= State >> 7;
    State ^= State << 17;
    Bytes[I] = static_cast<char>(State & 0xff);
  }
  return Bytes;
}

const std::string Sample = ">x\nACGT\nacgu\n";
const std::string Large = SequenceText(300000);

std::string Damaged(std::string ABytes, std::size_t AFromEnd) {
  ABytes[ABytes.size() - AFromEnd] ^= 0x55;
  return ABytes;
}

// Each case's bytes are written to a file and read back: either the text, or the message of the
// error, {F} standing for the quoted file name.
struct TReadCase {
  std::string Name;
  std::string Bytes;
  std::string Text;
  std::string Error;

  friend void PrintTo(const TReadCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

const std::string Truncated = "{F} is not a complete gzip file (unexpected end of data)";
const std::string BadCheck = "{F} is a damaged gzip file (data error: incorrect data check)";

class IntakeReadCases : public IntakeReadSourceFile,
                        public testing::WithParamInterface<TReadCase> {};

TEST_P(IntakeReadCases, GivesTheTextOrTheMessage) {
  const TReadCase& C = GetParam();
  const std::string Path = Write("source", C.Bytes);
  if (C.Error.empty()) {
    EXPECT_EQ(ReadSourceFile(Path), C.Text);
    return;
  }
  std::string Expected = C.Error;
  Expected.replace(Expected.find("{F}"), 3, "\"" + Path + "\"");
  try {
    ReadSourceFile(Path);
    ADD_FAILURE() << "no exception";
  } catch (const TSourceContentError& Error) {
    EXPECT_EQ(Error.what(), Expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntakeReadCases,
    testing::Values(
        TReadCase{"Gzip", GzipMember(Sample), Sample, ""},
        TReadCase{"GzipOfNothing", GzipMember(""), "", ""},
        TReadCase{"Members", GzipMember(">x\nAC") + GzipMember("") + GzipMember("GT\n"),
                  ">x\nACGT\n", ""},
        // bgzip's layout, listed and unpacked in batches by two threads; blocks of 1000 bytes
        // make 301 of them.
        TReadCase{"Bgzf", Bgzf(Large, 1000), Large, ""},
        TReadCase{"BgzfLargeBlocks", Bgzf(Large), Large, ""},
        TReadCase{"BgzfOfNothing", Bgzf(""), "", ""},
        TReadCase{"ZeroPadding", GzipMember(Sample) + std::string(1000, '\0'), Sample, ""},
        TReadCase{"BgzfZeroPadding", Bgzf(Large) + std::string(3, '\0'), Large, ""},
        TReadCase{"TrailingGarbage", GzipMember(Sample) + "\0\0junk"s, "",
                  "{F} is a damaged gzip file (bytes that are not gzip data follow its end)"},
        TReadCase{"TrailingOneByte", GzipMember(Sample) + "\x1f", "",
                  "{F} is a damaged gzip file (bytes that are not gzip data follow its end)"},
        TReadCase{"MagicAlone", "\x1f\x8b", "", Truncated},
        TReadCase{"CutInData", GzipMember(Large).substr(0, 5000), "", Truncated},
        TReadCase{"CutInTrailer", GzipMember(Sample).substr(0, GzipMember(Sample).size() - 3), "",
                  Truncated},
        TReadCase{"BgzfLastBlockCut", Bgzf(Large).substr(0, Bgzf(Large).size() - 40), "",
                  Truncated},
        // The CRC of the member (the eighth byte from the end).
        TReadCase{"WrongCheck", Damaged(GzipMember(Sample), 8), "", BadCheck},
        // The CRC of the last data block of a BGZF file, ahead of its 28-byte end block.
        TReadCase{"BgzfWrongCheck", Damaged(Bgzf(Large, 1000), 28 + 8), "", BadCheck},
        TReadCase{"BadBlockType", "\x1f\x8b\x08\0\0\0\0\0\0\x03\x07"s + std::string(20, '\0'), "",
                  "{F} is a damaged gzip file (data error: invalid block type)"},
        TReadCase{"NotGzipMagic", "\x1f\x8c rest", "\x1f\x8c rest", ""},
        TReadCase{"OneMagicByte", "\x1f", "\x1f", ""},
        // Byte order marks.
        TReadCase{"Utf8Mark", "\xef\xbb\xbf" + Sample, Sample, ""},
        TReadCase{"Utf8MarkAlone", "\xef\xbb\xbf", "", ""},
        TReadCase{"Utf8MarkPacked", GzipMember("\xef\xbb\xbf" + Sample), Sample, ""},
        TReadCase{"Utf8MarkOnlyAtStart", "A\xef\xbb\xbf", "A\xef\xbb\xbf", ""},
        TReadCase{"PartMark", "\xef\xbb", "\xef\xbb", ""},
        TReadCase{"Utf16Le", "\xff\xfe>\0x\0", "",
                  "{F} is UTF-16 text; Ralvane reads ASCII or UTF-8 text"},
        TReadCase{"Utf16Be", "\xfe\xff\0>", "",
                  "{F} is UTF-16 text; Ralvane reads ASCII or UTF-8 text"},
        TReadCase{"Utf16Packed", GzipMember("\xff\xfe>\0x\0"s), "",
                  "{F} is UTF-16 text; Ralvane reads ASCII or UTF-8 text"},
        TReadCase{"Utf32Le", "\xff\xfe\0\0>\0\0\0"s, "",
                  "{F} is UTF-32 text; Ralvane reads ASCII or UTF-8 text"}),
    [](const auto& Info) { return Info.param.Name; });

// A small bgzip file whose last data block records gigabytes (the top byte of its ISIZE): the
// recorded sizes must not size the text before the data is seen, so the damage is told, not the
// size of what the file claims (which, allocated, would take 1.4 GB here).
TEST_F(IntakeReadSourceFile, DoesNotTrustADamagedBlockSize) {
  const std::string Path = Write("claims.gz", Damaged(Bgzf(Large, 1000), 28 + 1));
  TReadOptions Options;
  Options.MaxBytes = 100 * Large.size();
  try {
    ReadSourceFile(Path, Options);
    ADD_FAILURE() << "no exception";
  } catch (const TSourceContentError& Error) {
    EXPECT_EQ(Error.what(),
              "\"" + Path + "\" is a damaged gzip file (data error: incorrect length check)");
  }
}

// The shared chromosome, bgzip's 983 members: the letters the file's README gives.
TEST_F(IntakeReadSourceFile, UnpacksTheSharedBgzipFile) {
  const std::string Path = LargeDataFile(Chromosome20File);
  if (!std::filesystem::exists(Path)) {
    GTEST_SKIP() << LargeDataAbsent(Chromosome20File);
  }
  const std::string Text = ReadSourceFile(Path);
  EXPECT_EQ(Text.size(), 64075950u);
  EXPECT_TRUE(Text.starts_with(">20\n"));
}

// What the progress calls see and what a "stop" does, on each way of reading.
TEST_F(IntakeReadSourceFile, ReportsProgressAndStopsWhenAsked) {
  // Packed, random bytes stay as large, so every way of reading makes several calls.
  const std::string Big = RandomBytes(3 * SourceReadBlock + 12345);
  const std::pair<std::string, std::string> Files[] = {
      {"plain", Big}, {"gzip", GzipMember(Big)}, {"bgzf", Bgzf(Big)}, {"empty", ""}};
  for (const auto& [Name, Bytes] : Files) {
    SCOPED_TRACE(Name);
    const std::string Path = Write(Name, Bytes);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> Calls;
    TReadOptions Options;
    Options.Progress = [&Calls](std::uint64_t AConsumed, std::uint64_t ATotal) {
      Calls.emplace_back(AConsumed, ATotal);
      return true;
    };
    EXPECT_EQ(ReadSourceFile(Path, Options), Name == "empty" ? "" : Big);
    ASSERT_FALSE(Calls.empty());
    EXPECT_EQ(Calls.back(),
              std::make_pair(std::uint64_t{Bytes.size()}, std::uint64_t{Bytes.size()}));
    for (std::size_t I = 1; I < Calls.size(); ++I) {
      EXPECT_LT(Calls[I - 1].first, Calls[I].first);
      EXPECT_LE(Calls[I].first - Calls[I - 1].first, 2 * SourceReadBlock);
    }
    EXPECT_EQ(Calls.size(), Bytes.size() / SourceReadBlock + (Bytes.size() % SourceReadBlock != 0) +
                                (Bytes.empty() ? 1 : 0));

    if (Calls.size() > 1) {
      std::size_t Asked = 0;
      Options.Progress = [&Asked](std::uint64_t, std::uint64_t) { return ++Asked < 2; };
      try {
        ReadSourceFile(Path, Options);
        ADD_FAILURE() << "not cancelled";
      } catch (const TReadCancelled& Error) {
        EXPECT_EQ(Error.what(), "Opening \"" + Path + "\" was cancelled");
      }
      EXPECT_EQ(Asked, 2u);
    }
  }
}

// A text of exactly the limit is read; one byte more is refused, however it comes: a plain file
// (whose size is known, so that none of it is read), gzip data of unknown unpacked size, a bgzip
// file (whose blocks tell the size), or a FIFO.
TEST_F(IntakeReadSourceFile, RefusesATextLargerThanTheLimit) {
  // A FIFO's reader that stops early must not end the test through its writer.
  std::signal(SIGPIPE, SIG_IGN);
  const std::string Text = SequenceText(3 * SourceReadBlock + 777);
  const std::string Bomb = std::string(20'000'000, 'A');
  struct TCase {
    const char* Name;
    std::string Bytes;
    std::uint64_t MaxBytes;
    bool Fifo;
  };
  const TCase Cases[] = {
      {"plain", Text, Text.size(), false},
      {"gzip", GzipMember(Text), Text.size(), false},
      {"members", GzipMember(Text.substr(0, 1000)) + GzipMember(Text.substr(1000)), Text.size(),
       false},
      {"bgzf", Bgzf(Text, 5000), Text.size(), false},
      {"fifo", Text, Text.size(), true},
      {"gzip fifo", GzipMember(Text), Text.size(), true},
      // Twenty megabytes packed into a few kilobytes: refused after a megabyte.
      {"gzip bomb", GzipMember(Bomb), Bomb.size(), false},
  };
  for (const TCase& C : Cases) {
    for (const bool Over : {false, true}) {
      SCOPED_TRACE(std::string(C.Name) + (Over ? " over" : " at the limit"));
      const std::string Path = (FFolder / "source").string();
      std::filesystem::remove(Path);
      std::thread Writer;
      if (C.Fifo) {
        ASSERT_EQ(::mkfifo(Path.c_str(), 0600), 0);
        Writer = std::thread([&Path, &C] {
          // Opening waits for the reader; a reader that stops early makes the writes fail.
          std::ofstream(Path, std::ios::binary)
              .write(C.Bytes.data(), static_cast<std::streamsize>(C.Bytes.size()));
        });
      } else {
        Write("source", C.Bytes);
      }
      TReadOptions Options;
      Options.MaxBytes =
          Over ? (C.Name == std::string("gzip bomb") ? 1'000'000 : C.MaxBytes - 1) : C.MaxBytes;
      std::uint64_t Consumed = 0;
      Options.Progress = [&Consumed](std::uint64_t AConsumed, std::uint64_t) {
        Consumed = AConsumed;
        return true;
      };
      try {
        const std::string Read = ReadSourceFile(Path, Options);
        EXPECT_FALSE(Over) << "not refused";
        EXPECT_TRUE(Read == (C.Name == std::string("gzip bomb") ? Bomb : Text));
      } catch (const TSourceTooLargeError& Error) {
        EXPECT_TRUE(Over);
        EXPECT_EQ(Error.what(), "\"" + Path + "\" is larger than Ralvane can hold in this " +
                                    "machine's memory (over " +
                                    (C.Name == std::string("gzip bomb") ? "1" : "3") + " MB)");
        if (C.Name == std::string("plain")) {
          EXPECT_EQ(Consumed, 0u) << "read before it was refused";
        }
      }
      if (Writer.joinable()) {
        Writer.join();
      }
    }
  }
}

// An endless device stops at the limit, with the same message.
TEST_F(IntakeReadSourceFile, EndlessDeviceStopsAtTheLimit) {
  if (!std::filesystem::exists("/dev/zero")) {
    GTEST_SKIP() << "no /dev/zero";
  }
  TReadOptions Options;
  Options.MaxBytes = 5'000'000;
  try {
    ReadSourceFile("/dev/zero", Options);
    ADD_FAILURE() << "no exception";
  } catch (const TSourceTooLargeError& Error) {
    EXPECT_STREQ(Error.what(), "\"/dev/zero\" is larger than Ralvane can hold in this machine's "
                               "memory (over 5 MB)");
  }
}

// The default limit is half the physical memory; RALVANE_MAX_SOURCE_MB may only lower it.
TEST(IntakeSourceSizeLimit, HalfThePhysicalMemoryUnlessLowered) {
  const char* Saved = std::getenv("RALVANE_MAX_SOURCE_MB");
  const std::optional<std::string> Kept = Saved ? std::optional<std::string>(Saved) : std::nullopt;
  ::unsetenv("RALVANE_MAX_SOURCE_MB");
  const std::uint64_t Half = static_cast<std::uint64_t>(::sysconf(_SC_PHYS_PAGES)) *
                             static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)) / 2;
  EXPECT_EQ(SourceSizeLimit(), Half);
  const std::pair<const char*, std::uint64_t> Cases[] = {
      {"64", 64'000'000}, {"0", 0},   {"99999999999999", Half},
      {"12x", Half},      {"", Half}, {"-5", Half}};
  for (const auto& [Value, Limit] : Cases) {
    ::setenv("RALVANE_MAX_SOURCE_MB", Value, 1);
    EXPECT_EQ(SourceSizeLimit(), Limit) << Value;
  }
  if (Kept) {
    ::setenv("RALVANE_MAX_SOURCE_MB", Kept->c_str(), 1);
  } else {
    ::unsetenv("RALVANE_MAX_SOURCE_MB");
  }
}

// Sources that report no size, or a wrong one, are read whole: the files of /proc (compared with
// what a plain stream reads), and a FIFO holding several blocks, plain or packed, whose reader
// waits for the writer to open it.
TEST_F(IntakeReadSourceFile, ReadsSourcesOfUnknownSize) {
  for (const char* Proc : {"/proc/self/cmdline", "/proc/self/environ", "/proc/version"}) {
    if (!std::filesystem::exists(Proc)) {
      continue;
    }
    std::ifstream In(Proc, std::ios::binary);
    const std::string Expected{std::istreambuf_iterator<char>(In), {}};
    EXPECT_FALSE(Expected.empty()) << Proc;
    EXPECT_EQ(ReadSourceFile(Proc), Expected) << Proc;
  }
  const std::string Text = SequenceText(5 * SourceReadBlock + 4321);
  for (const std::string& Bytes : {Text, GzipMember(Text)}) {
    const std::string Path = (FFolder / "fifo").string();
    std::filesystem::remove(Path);
    ASSERT_EQ(::mkfifo(Path.c_str(), 0600), 0);
    std::thread Writer([&Path, &Bytes] {
      std::ofstream(Path, std::ios::binary)
          .write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    });
    EXPECT_TRUE(ReadSourceFile(Path) == Text);
    Writer.join();
  }
}

// Standard input is read only when asked for; "-" is otherwise a file name like any other.
TEST_F(IntakeReadSourceFile, DashIsAFileUnlessStandardInputIsAskedFor) {
  try {
    ReadSourceFile("-");
    ADD_FAILURE() << "no exception";
  } catch (const TOpenFileError& Error) {
    EXPECT_STREQ(Error.what(), "Unable to open file \"-\"");
  }
}

TEST(IntakeReadErrors, MessagesNameTheSource) {
  EXPECT_STREQ(TNotEnoughMemoryError("chr1.fa.gz", 248'956'422).what(),
               "Not enough memory to open \"chr1.fa.gz\" (249 MB of letters)");
  EXPECT_STREQ(TNotEnoughMemoryError("-", 64'400'000, true).what(),
               "Not enough memory to open standard input (64 MB of letters)");
  EXPECT_STREQ(TNotEnoughMemoryError("a", 1000).what(),
               "Not enough memory to open \"a\" (1 MB of letters)");
  EXPECT_STREQ(TReadCancelled("-", true).what(), "Opening standard input was cancelled");
  EXPECT_STREQ(TOpenFileError("-", true).what(), "Unable to read standard input");
  EXPECT_EQ(TOpenFileError("-", true, EBADF).Reason(), "Bad file descriptor");
  EXPECT_EQ(TOpenFileError("a").Reason(), "");
  EXPECT_STREQ(TSourceTooLargeError("-", 12'637'500'000, true).what(),
               "standard input is larger than Ralvane can hold in this machine's memory "
               "(over 12638 MB)");
}

} // namespace
