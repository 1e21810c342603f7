#include "vector/AtomicFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& APath) {
  std::ifstream In(APath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), {});
}

void WriteBytes(const fs::path& APath, const std::string& ABytes) {
  std::ofstream(APath, std::ios::binary) << ABytes;
}

class AtomicFileTest : public testing::Test {
protected:
  void SetUp() override {
    std::string Name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(Name.begin(), Name.end(), '/', '_');
    FDir =
        fs::temp_directory_path() / ("ralvane-atomic-" + std::to_string(::getpid()) + "-" + Name);
    fs::remove_all(FDir);
    fs::create_directories(FDir);
  }
  void TearDown() override {
    fs::permissions(FDir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(FDir);
  }

  std::vector<std::string> Listing(const fs::path& AFolder) const {
    std::vector<std::string> Names;
    for (const auto& Entry : fs::directory_iterator(AFolder)) {
      Names.push_back(Entry.path().filename().string());
    }
    std::sort(Names.begin(), Names.end());
    return Names;
  }

  static void Write(const fs::path& APath, const std::string& AText) {
    TAtomicFile File(APath.string());
    File.Stream() << AText;
    File.Commit();
  }

  fs::path FDir;
};

// Names up to the longest a folder takes are written, the temporary file's name shortened to fit,
// without cutting a character of the name in two; nothing is left beside the file.
TEST_F(AtomicFileTest, WritesNamesOfEveryLength) {
  const long NameMax = ::pathconf(FDir.c_str(), _PC_NAME_MAX);
  ASSERT_GT(NameMax, 16);
  const std::size_t Longest = static_cast<std::size_t>(NameMax);
  for (const std::size_t Length : {std::size_t{1}, std::size_t{200}, Longest - 16, Longest - 15,
                                   Longest - 8, Longest - 7, Longest - 1, Longest}) {
    for (const std::string& Unit : {std::string("a"), std::string("\xc3\xa9"),
                                    std::string("\xe2\x82\xac"), std::string("\xff")}) {
      std::string Name;
      while (Name.size() + Unit.size() <= Length) {
        Name += Unit;
      }
      Name.append(Length - Name.size(), 'z');
      SCOPED_TRACE(std::to_string(Length) + " bytes of " + testing::PrintToString(Unit));
      const fs::path Target = FDir / Name;
      WriteBytes(Target, "old");
      Write(Target, "new " + Name);
      EXPECT_EQ(ReadBytes(Target), "new " + Name);
      EXPECT_EQ(Listing(FDir), std::vector<std::string>{Name});
      fs::remove(Target);
    }
  }
}

// An uncommitted file leaves the target as it was and no temporary file.
TEST_F(AtomicFileTest, UncommittedLeavesTheTargetAlone) {
  const fs::path Target = FDir / "chart.svg";
  WriteBytes(Target, "old");
  {
    TAtomicFile File(Target.string());
    File.Stream() << std::string(3 << 20, 'x');
    File.Stream().flush();
    EXPECT_EQ(Listing(FDir).size(), 2u);
  }
  EXPECT_EQ(ReadBytes(Target), "old");
  EXPECT_EQ(Listing(FDir), std::vector<std::string>{"chart.svg"});
}

// Temporary files that killed writers left behind are removed by the next write of the same
// target; one that a live writer holds, and files of other names, are kept.
TEST_F(AtomicFileTest, RemovesLeftoversThatNoWriterHolds) {
  const fs::path Target = FDir / "chart.svg";
  const std::vector<std::string> Leftovers = {".chart.svg.ralvane-Ab12Cd",
                                              ".chart.svg.ralvane-zzzzzz"};
  const std::vector<std::string> Others = {
      ".chart.svg.ralvane-Ab12Cde", // one character too many
      ".chart.svg.ralvane-Ab12C",   // one too few
      ".other.svg.ralvane-Ab12Cd",  // another target's
      "chart.svg.ralvane-Ab12Cd",   // not hidden
      ".chart.svg.Ab12Cd",          // not Ralvane's
  };
  for (const std::string& Name : Leftovers) {
    WriteBytes(FDir / Name, "half a chart");
  }
  for (const std::string& Name : Others) {
    WriteBytes(FDir / Name, "someone's file");
  }
  const std::string Held = ".chart.svg.ralvane-HELD00";
  WriteBytes(FDir / Held, "being written");
  const int HeldFd = ::open((FDir / Held).c_str(), O_RDONLY);
  ASSERT_GE(HeldFd, 0);
  ASSERT_EQ(::flock(HeldFd, LOCK_EX), 0);

  Write(Target, "new");
  EXPECT_EQ(ReadBytes(Target), "new");
  std::vector<std::string> Expected = Others;
  Expected.push_back(Held);
  Expected.push_back("chart.svg");
  std::sort(Expected.begin(), Expected.end());
  EXPECT_EQ(Listing(FDir), Expected);

  // Once its writer has gone, the held one is a leftover too.
  ::close(HeldFd);
  Write(Target, "newer");
  Expected.erase(std::find(Expected.begin(), Expected.end(), Held));
  EXPECT_EQ(Listing(FDir), Expected);
}

// Runs AWork in a child process, as the user nobody when this one is root (whom permissions do
// not stop); returns the child's exit status, or -1.
template <class TWork> int RunUnprivileged(TWork AWork) {
  const pid_t Child = ::fork();
  if (Child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      ::_exit(99);
    }
    ::_exit(AWork());
  }
  int Status = 0;
  if (Child < 0 || ::waitpid(Child, &Status, 0) != Child || !WIFEXITED(Status)) {
    return -1;
  }
  return WEXITSTATUS(Status);
}

// A folder that takes no new file: a writable file in it is written in place; a new file cannot
// be made, and says why.
TEST_F(AtomicFileTest, WritesInPlaceWhereTheFolderTakesNoTemporaryFile) {
  const fs::path Folder = FDir / "read-only";
  fs::create_directory(Folder);
  const fs::path Target = Folder / "chart.svg";
  WriteBytes(Target, std::string(1000, 'o'));
  fs::permissions(Target, fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                              ~fs::perms::others_exec);
  fs::permissions(Folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  // FDir itself must let the user nobody through, and so must the folders above it.
  fs::permissions(FDir, fs::perms::others_exec | fs::perms::others_read, fs::perm_options::add);
  const int Reach =
      RunUnprivileged([&Target] { return ::access(Target.c_str(), W_OK) == 0 ? 0 : 1; });
  ASSERT_NE(Reach, 99) << "cannot become the user nobody";
  if (Reach != 0) {
    GTEST_SKIP() << "the user nobody cannot reach " << Target
                 << ": a folder above it is closed to other users";
  }
  const int Status = RunUnprivileged([&Target] {
    try {
      TAtomicFile File(Target.string());
      if (!File.WritesInPlace()) {
        return 2;
      }
      File.Stream() << "new";
      File.Commit();
      return 0;
    } catch (const std::exception&) {
      return 3;
    }
  });
  ASSERT_NE(Status, 99) << "cannot become the user nobody";
  EXPECT_EQ(Status, 0);
  EXPECT_EQ(ReadBytes(Target), "new");
  EXPECT_EQ(Listing(Folder), std::vector<std::string>{"chart.svg"});

  const fs::path New = Folder / "new.svg";
  const int NewStatus = RunUnprivileged([&New] {
    try {
      TAtomicFile File(New.string());
      return 2;
    } catch (const EvFileOpenError& Error) {
      return Error.what() == "Unable to open file \"" + New.string() + "\"" &&
                     Error.Reason() == "Permission denied"
                 ? 0
                 : 4;
    }
  });
  EXPECT_EQ(NewStatus, 0);
  EXPECT_FALSE(fs::exists(New));
}

} // namespace
