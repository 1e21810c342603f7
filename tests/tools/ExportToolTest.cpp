// Runs the built ralvane-export as a separate process: exit status, standard streams and the
// files it leaves behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const fs::path DataDir = fs::path(RALVANE_TEST_DATA_DIR) / "tools";

std::string ReadBytes(const fs::path& APath) {
  std::ifstream in(APath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& APath, const std::string& ABytes) {
  std::ofstream(APath, std::ios::binary) << ABytes;
}

struct TRun {
  int Status = -1;
  std::string Out;
  std::string Err;
};

// A folder of its own for each test, removed afterwards.
class ExportToolTest : public testing::Test {
protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
      if (c == '/') {
        c = '_';
      }
    }
    FDir = fs::temp_directory_path() /
           ("ralvane-export-test-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(FDir);
    fs::create_directories(FDir);
  }
  void TearDown() override { fs::remove_all(FDir); }

  // Runs the exporter with AArgs, its standard output and error going to files (standard
  // output to AStdout when given; Out is then empty).
  TRun Run(const std::vector<std::string>& AArgs, const fs::path& AStdout = {}) {
    const fs::path out = AStdout.empty() ? FDir / "stdout" : AStdout;
    const fs::path err = FDir / "stderr";
    const pid_t child = ::fork();
    if (child == 0) {
      const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int inFd = ::open("/dev/null", O_RDONLY);
      if (outFd < 0 || errFd < 0 || inFd < 0) {
        ::_exit(127);
      }
      ::dup2(inFd, 0);
      ::dup2(outFd, 1);
      ::dup2(errFd, 2);
      std::vector<char*> argv{const_cast<char*>(RALVANE_EXPORT_EXE)};
      for (const std::string& arg : AArgs) {
        argv.push_back(const_cast<char*>(arg.c_str()));
      }
      argv.push_back(nullptr);
      ::execv(RALVANE_EXPORT_EXE, argv.data());
      ::_exit(127);
    }
    TRun run;
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
      run.Status = WEXITSTATUS(status);
    }
    if (AStdout.empty()) {
      run.Out = ReadBytes(out);
      fs::remove(out);
    }
    run.Err = ReadBytes(err);
    fs::remove(err);
    return run;
  }

  // The names in the test folder, to see that a failed run left nothing behind.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(FDir)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path FDir;
};

struct TGoldenCase {
  const char* Name;
  const char* Input;
  std::vector<std::string> Options;
  const char* Golden;
};

void PrintTo(const TGoldenCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class GoldenTest : public ExportToolTest, public testing::WithParamInterface<TGoldenCase> {};

// The file written and the text sent to standard output are both exactly the golden bytes.
// The acgt goldens were checked by hand against the walk and axes of ACGT at scale 4; the
// others were written by the exporter after that check and guard against any change.
TEST_P(GoldenTest, WritesTheGoldenBytes) {
  const TGoldenCase& c = GetParam();
  const std::string golden = ReadBytes(DataDir / c.Golden);
  ASSERT_FALSE(golden.empty()) << c.Golden;
  const fs::path output = FDir / "chart.svg";

  std::vector<std::string> args = c.Options;
  args.push_back((DataDir / c.Input).string());
  args.push_back(output.string());
  const TRun toFile = Run(args);
  EXPECT_EQ(toFile.Status, 0) << toFile.Err;
  EXPECT_EQ(toFile.Out, "");
  EXPECT_EQ(toFile.Err, "");
  EXPECT_TRUE(ReadBytes(output) == golden) << "file differs from " << c.Golden;

  args.back() = "-";
  const TRun toStdout = Run(args);
  EXPECT_EQ(toStdout.Status, 0) << toStdout.Err;
  EXPECT_TRUE(toStdout.Out == golden) << "standard output differs from " << c.Golden;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoldenTest,
    testing::Values(
        TGoldenCase{"AcgtRalvane", "acgt.fasta", {}, "acgt.ralvane.svg"},
        TGoldenCase{"AcgtSelvane", "acgt.fasta", {"--chart", "selvane"}, "acgt.selvane.svg"},
        TGoldenCase{"PlasmidGenBank", "NC_005816.gb", {"--length=3000"}, "NC_005816.svg"},
        TGoldenCase{"CrLfGenBankSelvaneEqual",
                    "pBAD30.gb",
                    {"--chart=selvane", "--magnitude", "equal", "--scale", "2", "--frames", "13"},
                    "pBAD30.selvane.svg"},
        TGoldenCase{"RnaWindow",
                    "rna1.seq",
                    {"--position", "3", "--length", "7", "--frames", "13", "--scale", "10"},
                    "rna1.svg"},
        TGoldenCase{"FirstOfSixRecordsNoFrames",
                    "cor6_6.gb",
                    {"--frames", "none", "--scale", "1"},
                    "cor6_6.svg"}),
    [](const testing::TestParamInfo<TGoldenCase>& AInfo) { return AInfo.param.Name; });

struct TFailureCase {
  const char* Name;
  std::vector<std::string> Args; // {IN}: a readable input, {DIR}: the test folder
  int Status;
  std::string FirstErrLine; // {DIR} as above
  bool UsageFollows;
};

void PrintTo(const TFailureCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class FailureTest : public ExportToolTest, public testing::WithParamInterface<TFailureCase> {};

std::string Expand(std::string AText, const fs::path& ADir) {
  for (const auto& [key, value] :
       {std::pair<std::string, std::string>{"{IN}", (DataDir / "acgt.fasta").string()},
        {"{DIR}", ADir.string()}}) {
    for (std::size_t at; (at = AText.find(key)) != std::string::npos;) {
      AText.replace(at, key.size(), value);
    }
  }
  return AText;
}

// A failed run reports on standard error, writes nothing to standard output, and leaves an
// existing OUTPUT byte-identical; run again without OUTPUT, it creates none.
TEST_P(FailureTest, ReportsAndLeavesOutputAlone) {
  const TFailureCase& c = GetParam();
  std::vector<std::string> args;
  for (const std::string& arg : c.Args) {
    args.push_back(Expand(arg, FDir));
  }
  const fs::path output = FDir / "out.svg";
  const std::string before = "precious\r\nbytes\0here"s;
  for (const bool existing : {true, false}) {
    if (existing) {
      WriteBytes(output, before);
    } else {
      fs::remove(output);
    }
    const TRun run = Run(args);
    EXPECT_EQ(run.Status, c.Status);
    EXPECT_EQ(run.Out, "");
    const std::string expected = Expand(c.FirstErrLine, FDir) + "\n";
    EXPECT_EQ(run.Err.substr(0, expected.size()), expected);
    if (c.UsageFollows) {
      EXPECT_EQ(run.Err.substr(expected.size(), 7), "Usage: ");
    } else {
      EXPECT_EQ(run.Err.size(), expected.size());
    }
    if (existing) {
      EXPECT_EQ(ReadBytes(output), before);
    } else {
      EXPECT_FALSE(fs::exists(output));
    }
    // No temporary file is left beside the output.
    EXPECT_LE(Listing().size(), existing ? 2u : 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailureTest,
    testing::Values(
        TFailureCase{"MissingInput",
                     {"{DIR}/absent.fa", "{DIR}/out.svg"},
                     1,
                     "Unable to open file \"{DIR}/absent.fa\"",
                     false},
        TFailureCase{
            "FolderAsInput", {"{DIR}", "{DIR}/out.svg"}, 1, "Unable to open file \"{DIR}\"", false},
        TFailureCase{"UnknownOption",
                     {"--colour", "red", "{IN}", "{DIR}/out.svg"},
                     2,
                     "unknown option \"--colour\"",
                     true},
        TFailureCase{"ScaleOutOfRange",
                     {"--scale=0", "{IN}", "{DIR}/out.svg"},
                     2,
                     "--scale: 0 is out of range (1 to 100)",
                     true},
        TFailureCase{"PositionNotANumber",
                     {"{IN}", "{DIR}/out.svg", "--position", "ten"},
                     2,
                     "--position: \"ten\" is not a number",
                     true},
        TFailureCase{"MissingValue",
                     {"{IN}", "{DIR}/out.svg", "--frames"},
                     2,
                     "--frames: missing value",
                     true},
        TFailureCase{"MissingOutput", {"{IN}"}, 2, "missing OUTPUT", true}),
    [](const testing::TestParamInfo<TFailureCase>& AInfo) { return AInfo.param.Name; });

// An OUTPUT that cannot be written: a folder, or a name in a folder that does not exist.
TEST_F(ExportToolTest, UnwritableOutput) {
  const std::string input = (DataDir / "acgt.fasta").string();
  fs::create_directory(FDir / "folder");
  WriteBytes(FDir / "folder" / "inside", "kept");
  TRun run = Run({input, (FDir / "folder").string()});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err,
            "Unable to open file \"" + (FDir / "folder").string() + "\": Is a directory\n");
  EXPECT_EQ(ReadBytes(FDir / "folder" / "inside"), "kept");

  const std::string nowhere = (FDir / "absent" / "out.svg").string();
  run = Run({input, nowhere});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "Unable to open file \"" + nowhere + "\": No such file or directory\n");
  EXPECT_FALSE(fs::exists(FDir / "absent"));
}

// A successful run replaces an existing file, and an empty input still gives a chart.
TEST_F(ExportToolTest, ReplacesAnExistingFileAndTakesAnEmptyInput) {
  const fs::path output = FDir / "chart.svg";
  WriteBytes(output, std::string(100000, 'x'));
  WriteBytes(FDir / "empty", "");
  const TRun run = Run({(FDir / "empty").string(), output.string()});
  EXPECT_EQ(run.Status, 0) << run.Err;
  const std::string written = ReadBytes(output);
  EXPECT_TRUE(
      written.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n"));
  EXPECT_TRUE(written.ends_with("  </g>\r\n</svg>\r\n"));
}

TEST_F(ExportToolTest, StandardOutputThatCannotBeWritten) {
  if (!fs::exists("/dev/full")) {
    GTEST_SKIP() << "no /dev/full";
  }
  const TRun run = Run({(DataDir / "NC_005816.gb").string(), "-"}, "/dev/full");
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "Unable to write to standard output\n");
}

TEST_F(ExportToolTest, HelpAndVersion) {
  TRun run = Run({"--help"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_TRUE(run.Out.starts_with("Usage: ralvane-export [options] INPUT OUTPUT\n"));
  EXPECT_EQ(run.Err, "");
  run = Run({"--version"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, "ralvane-export " RALVANE_VERSION "\n");
}

} // namespace
