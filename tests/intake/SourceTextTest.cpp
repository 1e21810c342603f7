#include "intake/SourceText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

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
    FFolder = std::filesystem::temp_directory_path() /
              ("ralvane_intake_" + std::to_string(getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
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

TEST_F(IntakeReadSourceFile, UnreadableNamesFailWithTheUserMessage) {
  const std::string Missing = (FFolder / "no such file.gb").string();
  const std::string Folder = FFolder.string();
  for (const std::string& Name : {Missing, Folder, std::string()}) {
    SCOPED_TRACE(Name);
    try {
      ReadSourceFile(Name);
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& Error) {
      EXPECT_NE(dynamic_cast<const TOpenFileError*>(&Error), nullptr);
      EXPECT_EQ(Error.what(), "Unable to open file \"" + Name + "\"");
    }
  }
}

} // namespace
