// ralvane-export never writes where it should not: through a symbolic link that another user may
// have planted, or over another input of the same run. The runs are made in a child process,
// which may take the user nobody (when the tests run as root, as they do here and in CI).

#include "tools/ChartExport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& APath) {
  std::ifstream In(APath, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& APath, const std::string& ABytes) {
  std::ofstream(APath, std::ios::binary) << ABytes;
}

struct TRun {
  int Status = -1;
  std::string Err;
};

class OutputSafetyTest : public testing::Test {
protected:
  void SetUp() override {
    FDir =
        fs::temp_directory_path() / ("ralvane-output-safety-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(FDir);
    fs::create_directories(FDir);
    // Open to every user, so that nobody may reach the folders inside.
    fs::permissions(FDir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    const std::string Sequence = ReadBytes(RALVANE_REAL_DATA_DIR "/NC_005816.gb");
    WriteBytes(FDir / "a.gb", Sequence);
    WriteBytes(FDir / "b.gb", Sequence);
  }
  void TearDown() override { fs::remove_all(FDir); }

  // The user nobody, when the test runs as root; else the test is skipped (GTEST_SKIP in the
  // caller when this is empty).
  static std::optional<passwd> Nobody() {
    const passwd* const User = ::getpwnam("nobody");
    if (::geteuid() != 0 || User == nullptr) {
      return std::nullopt;
    }
    return *User;
  }

  // Gives APath (a link itself, not its target) to AUser.
  static void GiveTo(const fs::path& APath, const passwd& AUser) {
    ASSERT_EQ(::lchown(APath.c_str(), AUser.pw_uid, AUser.pw_gid), 0) << APath;
  }

  // Runs the exporter on AArgs in the test's folder, as AUser when given.
  TRun Run(const std::vector<std::string>& AArgs, const std::optional<passwd>& AUser = {}) {
    int Pipe[2] = {-1, -1};
    if (::pipe(Pipe) != 0) {
      ADD_FAILURE() << "no pipe";
      return {};
    }
    const pid_t Child = ::fork();
    if (Child == 0) {
      ::close(Pipe[0]);
      if (::chdir(FDir.c_str()) != 0 ||
          (AUser && (::setgid(AUser->pw_gid) != 0 || ::setuid(AUser->pw_uid) != 0))) {
        ::_exit(125);
      }
      // The writer is registered by the tests' main, before the fork.
      const std::vector<std::string_view> Args(AArgs.begin(), AArgs.end());
      std::ostringstream Out;
      std::ostringstream Err;
      int Status = 127;
      try {
        Status = RunChartExport(Args, Out, Err);
      } catch (...) {
        Err << "uncaught exception\n";
      }
      const std::string Message = Err.str();
      const bool Told =
          ::write(Pipe[1], Message.data(), Message.size()) == static_cast<ssize_t>(Message.size());
      ::_exit(Told ? Status : 126);
    }
    ::close(Pipe[1]);
    TRun Result;
    char Buffer[4096];
    for (ssize_t Read; (Read = ::read(Pipe[0], Buffer, sizeof Buffer)) > 0;) {
      Result.Err.append(Buffer, static_cast<std::size_t>(Read));
    }
    ::close(Pipe[0]);
    int Status = 0;
    if (::waitpid(Child, &Status, 0) == Child && WIFEXITED(Status)) {
      Result.Status = WEXITSTATUS(Status);
    }
    return Result;
  }

  fs::path FDir;
};

// A link at an output name is followed only when the running user (or root) made it in a folder
// that no other user can write: root's run refuses the link nobody planted in nobody's folder
// (over a root-only file, or dangling into a root-only folder), and root's own link there, and
// nobody's link in root's folder; it writes nothing at all, and names the link.
TEST_F(OutputSafetyTest, RefusesLinksAnotherUserMayHavePlanted) {
  const std::optional<passwd> User = Nobody();
  if (!User) {
    GTEST_SKIP() << "runs as root only, with a user nobody (to plant links as another user)";
  }
  struct TCase {
    std::vector<std::string> Args;
    std::string Link;   // in the folder out/ or mine/
    std::string Target; // in root-only/
    bool NobodysLink;   // else root's
    bool NobodysFolder; // the link's folder, else root's (mode 755)
  };
  const TCase Cases[] = {
      {{"--output-dir", "out", "a.gb", "b.gb"}, "out/b.svg", "secret", true, true},
      {{"--skew", "a.gb", "out/single.tsv"}, "out/single.tsv", "secret", true, true},
      {{"--output-dir", "out", "a.gb", "b.gb"}, "out/a.svg", "made", true, true},
      {{"--extremes", "a.gb", "out/root.tsv"}, "out/root.tsv", "secret", false, true},
      {{"--output-dir", "mine", "a.gb"}, "mine/a.svg", "secret", true, false},
  };
  for (const TCase& C : Cases) {
    for (const char* Folder : {"out", "mine", "root-only"}) {
      fs::remove_all(FDir / Folder);
      fs::create_directory(FDir / Folder);
    }
    fs::permissions(FDir / "root-only", fs::perms::owner_all);
    WriteBytes(FDir / "root-only" / "secret", "root's secret");
    fs::create_symlink(FDir / "root-only" / C.Target, FDir / C.Link);
    if (C.NobodysLink) {
      GiveTo(FDir / C.Link, *User);
    }
    GiveTo(FDir / (C.NobodysFolder ? "out" : "mine"), *User);
    fs::permissions(FDir / "mine", fs::perms::owner_all | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
    if (!C.NobodysFolder) {
      ASSERT_EQ(::chown((FDir / "mine").c_str(), 0, 0), 0);
    }
    const TRun Result = Run(C.Args);
    EXPECT_EQ(Result.Status, 1) << C.Link;
    EXPECT_NE(Result.Err.find("symbolic link \"" + C.Link + "\""), std::string::npos) << Result.Err;
    EXPECT_EQ(ReadBytes(FDir / "root-only" / "secret"), "root's secret") << C.Link;
    EXPECT_FALSE(fs::exists(FDir / "root-only" / "made")) << C.Link;
    const fs::path LinkFolder = (FDir / C.Link).parent_path();
    EXPECT_EQ(std::distance(fs::directory_iterator(LinkFolder), fs::directory_iterator()), 1)
        << C.Link << ": something was written beside the link";
  }
}

// A link the user made in a folder of their own is written through, as before.
TEST_F(OutputSafetyTest, WritesThroughTheUsersOwnLink) {
  fs::create_directory(FDir / "mine");
  fs::create_directory(FDir / "kept");
  WriteBytes(FDir / "kept" / "table.tsv", "old");
  fs::create_symlink("../kept/table.tsv", FDir / "mine" / "a.extremes.tsv");
  const TRun Result = Run({"--extremes", "--output-dir", "mine", "a.gb"});
  EXPECT_EQ(Result.Status, 0) << Result.Err;
  EXPECT_TRUE(fs::is_symlink(FDir / "mine" / "a.extremes.tsv"));
  EXPECT_TRUE(ReadBytes(FDir / "kept" / "table.tsv").starts_with("walk\tletters\t"));
}

// One input's output that is another input of the run (through a link, or by its very name)
// refuses the whole run before anything is written, naming the pair.
TEST_F(OutputSafetyTest, RefusesARunWhoseOutputIsAnotherInput) {
  fs::create_directory(FDir / "d");
  fs::create_symlink("../b.gb", FDir / "d" / "a.svg");
  WriteBytes(FDir / "p.figure.svg", ">p\nACGTTGCA\n");
  fs::copy_file(FDir / "a.gb", FDir / "p.gb");
  struct TCase {
    std::vector<std::string> Args;
    std::string Pair;
    fs::path Kept; // the input that must stay as it was
  };
  const TCase Cases[] = {
      {{"--output-dir", "d", "a.gb", "b.gb"},
       "OUTPUT \"d/a.svg\" of INPUT \"a.gb\" is the same file as INPUT \"b.gb\"",
       "b.gb"},
      {{"--figure", "--output-dir", ".", "p.gb", "p.figure.svg"},
       "OUTPUT \"./p.figure.svg\" of INPUT \"p.gb\" is the same file as INPUT \"p.figure.svg\"",
       "p.figure.svg"},
  };
  for (const TCase& C : Cases) {
    const std::string Before = ReadBytes(FDir / C.Kept);
    const TRun Result = Run(C.Args);
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Err, C.Pair + ": writing it would destroy the sequence\n");
    EXPECT_EQ(ReadBytes(FDir / C.Kept), Before);
  }
  EXPECT_FALSE(fs::exists(FDir / "d" / "b.svg"));
  EXPECT_FALSE(fs::exists(FDir / "p.figure.figure.svg"));
}

// As nobody, with a DIR nobody cannot write, the output would be written in place through the
// link in DIR: into an input. The run is refused as above.
TEST_F(OutputSafetyTest, RefusesTheInPlaceWriteIntoAnInput) {
  const std::optional<passwd> User = Nobody();
  if (!User) {
    GTEST_SKIP() << "runs as root only, with a user nobody (for a folder it cannot write)";
  }
  fs::create_directory(FDir / "dir");
  fs::create_symlink("../b.gb", FDir / "dir" / "a.svg");
  GiveTo(FDir / "a.gb", *User);
  GiveTo(FDir / "b.gb", *User);
  const std::string Before = ReadBytes(FDir / "b.gb");
  const TRun Result = Run({"--output-dir", "dir", "a.gb", "b.gb"}, User);
  EXPECT_EQ(Result.Status, 1);
  EXPECT_EQ(Result.Err, "OUTPUT \"dir/a.svg\" of INPUT \"a.gb\" is the same file as INPUT "
                        "\"b.gb\": writing it would destroy the sequence\n");
  EXPECT_EQ(ReadBytes(FDir / "b.gb"), Before);
}

} // namespace
