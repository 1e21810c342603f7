// Runs the built ralvane-export as a separate process: exit status, standard streams and the
// files it leaves behind.

#include "charts/SkewTable.h"
#include "intake/SourceRecord.h"
#include "intake/SourceText.h"
#include "tests/intake/GzipFixtures.h"
#include "tests/support/AddressSanitizer.h"
#include "tests/support/LargeData.h"
#include "tools/ExportOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <sstream>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The test data: the tools' own inputs and goldens, and the real records the other tests share.
const fs::path TestDataDir = RALVANE_TEST_DATA_DIR;
const fs::path DataDir = TestDataDir / "tools";
const fs::path RealDir = RALVANE_REAL_DATA_DIR;

std::string ReadBytes(const fs::path& APath) {
  std::ifstream In(APath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), {});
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
    const auto* Info = testing::UnitTest::GetInstance()->current_test_info();
    std::string Name = std::string(Info->test_suite_name()) + "." + Info->name();
    for (char& C : Name) {
      if (C == '/') {
        C = '_';
      }
    }
    FDir = fs::temp_directory_path() /
           ("ralvane-export-test-" + std::to_string(::getpid()) + "-" + Name);
    fs::remove_all(FDir);
    fs::create_directories(FDir);
  }
  void TearDown() override { fs::remove_all(FDir); }

  // How Run runs the exporter, beyond its arguments.
  struct TRunOptions {
    fs::path Stdout;                       // standard output's file, appended to; empty: a new one
    std::optional<std::string> Stdin;      // written into a pipe; else StdinFile
    fs::path StdinFile = "/dev/null";      // opened for reading
    std::uint64_t AddressSpace = 0;        // RLIMIT_AS of the child when not 0
    std::vector<std::string> Env;          // NAME=VALUE set in the child
    bool Unprivileged = false;             // as the user nobody, when the test runs as root
    fs::path WorkingDir;                   // the child's current folder, when given
    fs::path Program = RALVANE_EXPORT_EXE; // the exporter's executable
  };

  // Runs the exporter with AArgs, its standard output and error going to files (standard
  // output to AStdout when given; Out is then empty). Standard input is empty, or a pipe that
  // AStdin is written into. AAddressSpace, when not 0, limits the child's address space
  // (RLIMIT_AS) to that many bytes.
  TRun Run(const std::vector<std::string>& AArgs, const fs::path& AStdout = {},
           const std::optional<std::string>& AStdin = std::nullopt,
           std::uint64_t AAddressSpace = 0) {
    TRunOptions Options;
    Options.Stdout = AStdout;
    Options.Stdin = AStdin;
    Options.AddressSpace = AAddressSpace;
    return Run(AArgs, Options);
  }

  TRun Run(const std::vector<std::string>& AArgs, const TRunOptions& AOptions) {
    const pid_t Child = Start(AArgs, AOptions);
    return Finish(Child, AOptions);
  }

  // Runs the exporter with AArgs (INPUT last) and checks that it writes the table AExpected to
  // standard output without OUTPUT and with OUTPUT "-", and over the older bytes of the file
  // AOutput named as OUTPUT, with exit status 0 each time. Returns the run without OUTPUT.
  TRun ExpectTableWritten(std::vector<std::string> AArgs, const std::string& AExpected,
                          const fs::path& AOutput) {
    const TRun ToStdout = Run(AArgs);
    EXPECT_EQ(ToStdout.Status, 0) << ToStdout.Err;
    EXPECT_EQ(ToStdout.Out, AExpected);
    AArgs.push_back("-");
    EXPECT_EQ(Run(AArgs).Out, AExpected);
    WriteBytes(AOutput, "older and longer content than the table, older and longer content");
    AArgs.back() = AOutput.string();
    const TRun ToFile = Run(AArgs);
    EXPECT_EQ(ToFile.Status, 0) << ToFile.Err;
    EXPECT_EQ(ToFile.Out, "");
    EXPECT_EQ(ReadBytes(AOutput), AExpected);
    return ToStdout;
  }

  // Starts the exporter as Run does, and returns at once with its process id (-1 on failure).
  pid_t Start(const std::vector<std::string>& AArgs, const TRunOptions& AOptions) {
    const fs::path Out = AOptions.Stdout.empty() ? FDir / "stdout" : AOptions.Stdout;
    const fs::path Err = FDir / "stderr";
    const std::optional<std::string>& AStdin = AOptions.Stdin;
    int Pipe[2] = {-1, -1};
    if (AStdin && ::pipe(Pipe) != 0) {
      ADD_FAILURE() << "no pipe";
      return -1;
    }
    // A child that stops reading early must not end the test with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    const pid_t Child = ::fork();
    if (Child == 0) {
      std::signal(SIGPIPE, SIG_DFL);
      const int OutFd = ::open(
          Out.c_str(), O_WRONLY | O_CREAT | (AOptions.Stdout.empty() ? O_TRUNC : O_APPEND), 0644);
      const int ErrFd = ::open(Err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int InFd = AStdin ? Pipe[0] : ::open(AOptions.StdinFile.c_str(), O_RDONLY);
      if (OutFd < 0 || ErrFd < 0 || InFd < 0) {
        ::_exit(127);
      }
      if (AStdin) {
        ::close(Pipe[1]);
      }
      ::dup2(InFd, 0);
      ::dup2(OutFd, 1);
      ::dup2(ErrFd, 2);
      if (AOptions.AddressSpace != 0) {
        const rlimit Limit{AOptions.AddressSpace, AOptions.AddressSpace};
        if (::setrlimit(RLIMIT_AS, &Limit) != 0) {
          ::_exit(126);
        }
      }
      if (!AOptions.WorkingDir.empty() && ::chdir(AOptions.WorkingDir.c_str()) != 0) {
        ::_exit(124);
      }
      for (const std::string& Variable : AOptions.Env) {
        ::putenv(const_cast<char*>(Variable.c_str()));
      }
      if (AOptions.Unprivileged && ::geteuid() == 0 &&
          (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
        ::_exit(125);
      }
      std::vector<char*> Argv{const_cast<char*>(AOptions.Program.c_str())};
      for (const std::string& Arg : AArgs) {
        Argv.push_back(const_cast<char*>(Arg.c_str()));
      }
      Argv.push_back(nullptr);
      ::execv(AOptions.Program.c_str(), Argv.data());
      ::_exit(127);
    }
    if (AStdin) {
      ::close(Pipe[0]);
      for (std::size_t At = 0; At < AStdin->size();) {
        const ssize_t Wrote = ::write(Pipe[1], AStdin->data() + At, AStdin->size() - At);
        if (Wrote <= 0) {
          break; // the child has stopped reading
        }
        At += static_cast<std::size_t>(Wrote);
      }
      ::close(Pipe[1]);
    }
    return Child;
  }

  // Waits for a child that Start started and collects what it wrote.
  TRun Finish(pid_t AChild, const TRunOptions& AOptions) {
    TRun Result;
    int Status = 0;
    if (AChild > 0 && ::waitpid(AChild, &Status, 0) == AChild && WIFEXITED(Status)) {
      Result.Status = WEXITSTATUS(Status);
    }
    if (AOptions.Stdout.empty()) {
      Result.Out = ReadBytes(FDir / "stdout");
      fs::remove(FDir / "stdout");
    }
    Result.Err = ReadBytes(FDir / "stderr");
    fs::remove(FDir / "stderr");
    return Result;
  }

  // Options that run the exporter as the user nobody: as root, a copy of the exporter in the
  // test's folder, which is opened to every user, since nobody may not enter the build folder
  // (a clone in a home folder of mode 700). Run by another user, the test runs as that user and
  // the options are the usual ones. Nothing when nobody cannot run the copy (a temporary folder
  // only root may enter, a file system mounted noexec); AWhy then says why.
  std::optional<TRunOptions> AsNobody(std::string& AWhy) {
    TRunOptions Options;
    Options.Unprivileged = true;
    if (::geteuid() != 0) {
      return Options;
    }
    const fs::path Bin = FDir / "bin";
    fs::create_directory(Bin);
    Options.Program = Bin / fs::path(RALVANE_EXPORT_EXE).filename();
    fs::copy_file(RALVANE_EXPORT_EXE, Options.Program);
    const fs::perms Everyone = fs::perms::others_exec | fs::perms::others_read;
    for (const fs::path& Folder : {FDir, Bin, Options.Program}) {
      fs::permissions(Folder, Everyone, fs::perm_options::add);
    }
    const TRun Probe = Run({"--version"}, Options);
    if (Probe.Status != 0) {
      AWhy = "the user nobody cannot run the exporter copied to " + Options.Program.string() +
             " (exit status " + std::to_string(Probe.Status) + "): its temporary folder " +
             FDir.parent_path().string() + " may be closed to other users or mounted noexec";
      return std::nullopt;
    }
    return Options;
  }

  // The address space the exporter needs to start (its shared libraries, Qt's among them in a
  // build that writes PNG), to within 8 MB; 0 when it does not start within 1 GB.
  std::uint64_t StartUpAddressSpace() {
    for (std::uint64_t Megabytes = 8; Megabytes <= 1024; Megabytes += 8) {
      if (Run({"--version"}, {}, std::nullopt, Megabytes << 20).Status == 0) {
        return Megabytes << 20;
      }
    }
    return 0;
  }

  // The names in the test folder, to see that a failed run left nothing behind.
  std::vector<std::string> Listing() const {
    std::vector<std::string> Names;
    for (const auto& Entry : fs::directory_iterator(FDir)) {
      Names.push_back(Entry.path().filename().string());
    }
    std::sort(Names.begin(), Names.end());
    return Names;
  }

  fs::path FDir;
};

struct TGoldenCase {
  const char* Name;
  const char* Input; // in the tests' data folder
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
  const TGoldenCase& C = GetParam();
  const std::string Golden = ReadBytes(DataDir / C.Golden);
  ASSERT_FALSE(Golden.empty()) << C.Golden;
  const fs::path Output = FDir / "chart.svg";

  std::vector<std::string> Args = C.Options;
  Args.push_back((TestDataDir / C.Input).string());
  Args.push_back(Output.string());
  const TRun ToFile = Run(Args);
  EXPECT_EQ(ToFile.Status, 0) << ToFile.Err;
  EXPECT_EQ(ToFile.Out, "");
  EXPECT_EQ(ToFile.Err, "");
  EXPECT_TRUE(ReadBytes(Output) == Golden) << "file differs from " << C.Golden;

  Args.back() = "-";
  const TRun ToStdout = Run(Args);
  EXPECT_EQ(ToStdout.Status, 0) << ToStdout.Err;
  EXPECT_TRUE(ToStdout.Out == Golden) << "standard output differs from " << C.Golden;
}

std::vector<std::string> CrLfLines(const std::string& AText) {
  std::vector<std::string> Lines;
  for (std::size_t At = 0; At < AText.size();) {
    const std::size_t End = AText.find("\r\n", At);
    Lines.push_back(AText.substr(At, End - At));
    At = End == std::string::npos ? AText.size() : End + 2;
  }
  return Lines;
}

// The number between APrefix and ASuffix in ALine, which must have both.
double NumberIn(const std::string& ALine, const std::string& APrefix, const std::string& ASuffix) {
  EXPECT_TRUE(ALine.starts_with(APrefix) && ALine.ends_with(ASuffix)) << ALine;
  return std::stod(ALine.substr(APrefix.size(), ALine.size() - APrefix.size() - ASuffix.size()));
}

// The header's size lines, 10 to 12 of the file (width, height, viewBox), are the only ones the
// drawing's size changed: every other line is the chart as the exporter wrote it before, and the
// size holds everything drawn. The paths' points (their relative moves summed up), widened by
// the widest pen, lie within the viewBox, and width and height are the viewBox's in millimetres,
// 0.2822 to the user unit.
TEST_P(GoldenTest, HeaderSizesTheDrawingAndTheRestIsUnchanged) {
  const TGoldenCase& C = GetParam();
  std::vector<std::string> Golden = CrLfLines(ReadBytes(DataDir / C.Golden));
  std::vector<std::string> Args = C.Options;
  Args.push_back((TestDataDir / C.Input).string());
  Args.push_back("-");
  std::vector<std::string> Written = CrLfLines(Run(Args).Out);
  ASSERT_GT(Written.size(), 13u);
  ASSERT_GT(Golden.size(), 13u);
  const std::vector<std::string> Size(Written.begin() + 10, Written.begin() + 13);
  Golden.erase(Golden.begin() + 10, Golden.begin() + 13);
  Written.erase(Written.begin() + 10, Written.begin() + 13);
  EXPECT_TRUE(Written == Golden) << "beyond the size lines, the file differs from " << C.Golden;

  const double WidthMm = NumberIn(Size[0], "  width=\"", "mm\"");
  const double HeightMm = NumberIn(Size[1], "  height=\"", "mm\"");
  std::istringstream ViewBoxText(Size[2].substr(Size[2].find('"') + 1));
  double Left = 0, Top = 0, Width = 0, Height = 0;
  ViewBoxText >> Left >> Top >> Width >> Height;
  ASSERT_TRUE(ViewBoxText) << Size[2];
  EXPECT_NEAR(WidthMm, Width * 0.2822, 1e-9 * WidthMm);
  EXPECT_NEAR(HeightMm, Height * 0.2822, 1e-9 * HeightMm);

  double MinX = 1e300, MaxX = -1e300, MinY = 1e300, MaxY = -1e300;
  double WidestPen = 0;
  for (const std::string& Line : Written) {
    if (const std::size_t Pen = Line.find("stroke-width:"); Pen != std::string::npos) {
      WidestPen = std::max(WidestPen, std::stod(Line.substr(Pen + 13)));
    }
    if (!Line.starts_with("    d=\"")) {
      continue;
    }
    std::istringstream Data(Line.substr(7, Line.size() - 8));
    double X = 0, Y = 0;
    for (std::string Token; Data >> Token;) {
      if (Token == "m" || Token == "l") {
        continue;
      }
      const std::size_t Comma = Token.find(',');
      ASSERT_NE(Comma, std::string::npos) << Token;
      X += std::stod(Token.substr(0, Comma));
      Y += std::stod(Token.substr(Comma + 1));
      MinX = std::min(MinX, X);
      MaxX = std::max(MaxX, X);
      MinY = std::min(MinY, Y);
      MaxY = std::max(MaxY, Y);
    }
  }
  ASSERT_GT(WidestPen, 0);
  const double Slack = 1e-9 * std::max(Width, Height);
  EXPECT_LE(Left, MinX - WidestPen + Slack);
  EXPECT_LE(Top, MinY - WidestPen + Slack);
  EXPECT_GE(Left + Width, MaxX + WidestPen - Slack);
  EXPECT_GE(Top + Height, MaxY + WidestPen - Slack);
  // No more than the margin around the drawing.
  EXPECT_NEAR(Width, MaxX - MinX + 2 * WidestPen, Slack);
  EXPECT_NEAR(Height, MaxY - MinY + 2 * WidestPen, Slack);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoldenTest,
    testing::Values(
        TGoldenCase{"AcgtRalvane", "tools/acgt.fasta", {}, "acgt.ralvane.svg"},
        TGoldenCase{"AcgtSelvane", "tools/acgt.fasta", {"--chart", "selvane"}, "acgt.selvane.svg"},
        TGoldenCase{"PlasmidGenBank", "real/NC_005816.gb", {"--length=3000"}, "NC_005816.svg"},
        TGoldenCase{"CrLfGenBankSelvaneEqual",
                    "real/pBAD30.gb",
                    {"--chart=selvane", "--magnitude", "equal", "--scale", "2", "--frames", "13"},
                    "pBAD30.selvane.svg"},
        TGoldenCase{"RnaWindow",
                    "real/rna1.seq",
                    {"--position", "3", "--length", "7", "--frames", "13", "--scale", "10"},
                    "rna1.svg"},
        TGoldenCase{"FirstOfSixRecordsNoFrames",
                    "real/cor6_6.gb",
                    {"--frames", "none", "--scale", "1"},
                    "cor6_6.svg"}),
    [](const testing::TestParamInfo<TGoldenCase>& AInfo) { return AInfo.param.Name; });

struct TExtremesCase {
  const char* Name;
  const char* Input; // in the tests' data folder; an empty file when empty
  std::vector<std::string> Options;
  // The rows after the header, single spaces between the columns: walk letters end_x end_y
  // min_x min_x_at max_x max_x_at min_y min_y_at max_y max_y_at.
  std::vector<std::string> Rows;
};

void PrintTo(const TExtremesCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class ExtremesToolTest : public ExportToolTest,
                         public testing::WithParamInterface<TExtremesCase> {};

// The table worked out by hand goes to the file named, to standard output for "-", and to
// standard output when OUTPUT is left out.
TEST_P(ExtremesToolTest, WritesTheTable) {
  const TExtremesCase& C = GetParam();
  std::string Expected = "walk\tletters\tend_x\tend_y\tmin_x\tmin_x_at\tmax_x\tmax_x_at\t"
                         "min_y\tmin_y_at\tmax_y\tmax_y_at\n";
  for (std::string Row : C.Rows) {
    std::replace(Row.begin(), Row.end(), ' ', '\t');
    Expected += Row + "\n";
  }
  fs::path Input = TestDataDir / C.Input;
  if (std::string_view(C.Input).empty()) {
    Input = FDir / "empty";
    WriteBytes(Input, "");
  }
  std::vector<std::string> Args = C.Options;
  Args.push_back(Input.string());
  const TRun ToStdout = ExpectTableWritten(Args, Expected, FDir / "extremes.tsv");
  // A source without letters still gives the header, with a warning.
  EXPECT_EQ(ToStdout.Err, C.Rows.empty() ? "Warning: no letters in \"" + Input.string() +
                                               "\". The file is empty.\n"
                                         : "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtremesToolTest,
    testing::Values(
        // ACGT: frames AT, C, G (whole letters 1 4, 2, 3).
        TExtremesCase{
            "AcgtFrames",
            "tools/acgt.fasta",
            {"--extremes"},
            {"1 2 1 0 -1 1 1 4 0 0 0 0", "2 1 0 4 0 0 0 0 0 0 4 2", "3 1 0 -3 0 0 0 0 -3 3 0 0"}},
        TExtremesCase{"AcgtWholeAnyScale",
                      "tools/acgt.fasta",
                      {"--chart", "selvane", "--extremes", "--scale=7"},
                      {"whole 4 1 1 -1 1 1 4 0 0 4 2"}},
        // Frame 2 of rna1 is AACAAGUUUGCCU; letters 3 to 5 are C A A, whole letters 8 11 14.
        TExtremesCase{"RnaFrameTwoWindowEqual",
                      "real/rna1.seq",
                      {"--frames", "2", "--position", "3", "--length", "2", "--magnitude", "equal",
                       "--extremes"},
                      {"2 3 -2 1 -2 14 0 0 0 0 1 8"}},
        TExtremesCase{"EmptyInputHeaderOnly", "", {"--extremes"}, {}}),
    [](const testing::TestParamInfo<TExtremesCase>& AInfo) { return AInfo.param.Name; });

struct TFindCase {
  const char* Name;
  std::vector<std::string> Options;
  // The rows after the header, single spaces between the columns: start end strand match.
  std::vector<std::string> Rows;
};

void PrintTo(const TFindCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class FindToolTest : public ExportToolTest, public testing::WithParamInterface<TFindCase> {};

// The table of hits worked out by hand goes to standard output without OUTPUT or with "-", and
// to the file named.
TEST_P(FindToolTest, WritesTheTable) {
  const TFindCase& C = GetParam();
  std::string Expected = "start\tend\tstrand\tmatch\n";
  for (std::string Row : C.Rows) {
    std::replace(Row.begin(), Row.end(), ' ', '\t');
    Expected += Row + "\n";
  }
  // Positions 1 to 12 in record a, 13 to 20 in record b:
  //   N N A C g a a t t c R R | G A A U T C n n
  const fs::path Input = FDir / "two.fa";
  WriteBytes(Input, ">a\nNNACgaattcRR\n>b second\nGAAUTCnn\n");
  std::vector<std::string> Args = C.Options;
  Args.push_back(Input.string());
  EXPECT_EQ(ExpectTableWritten(Args, Expected, FDir / "hits.tsv").Err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindToolTest,
    testing::Values(
        // A palindrome: both strands, U read as T, the case of neither side counting.
        TFindCase{"PalindromeBothStrands",
                  {"--find", "gaattc"},
                  {"5 10 + GAATTC", "5 10 - GAATTC", "13 18 + GAAUTC", "13 18 - GAAUTC"}},
        // NNG on the + strand ends at each G (5 and 13); its reverse complement CNN starts at
        // each C (4, 10 and 18). R is no nucleotide and is taken by N alone. The records join
        // but are no one molecule: RRG (11 to 13) spans the join and is no hit.
        TFindCase{"CodesNotAcrossTheJoin",
                  {"--find", "NNG"},
                  {"3 5 + ACG", "4 6 - CGA", "10 12 - CRR", "18 20 - CNN"}},
        // Record b alone, positions from its start: G A A U T C n n.
        TFindCase{"RecordAlone", {"--record", "b", "--find=NNG"}, {"6 8 - CNN"}},
        // One mismatch: GAATTA (the C changed) and its reverse complement TAATTC.
        TFindCase{"OneMismatch",
                  {"--find", "GAATTA", "--mismatches", "1"},
                  {"5 10 + GAATTC", "5 10 - GAATTC", "13 18 + GAAUTC", "13 18 - GAAUTC"}},
        TFindCase{"NoHit", {"--find", "CCCCC", "--mismatches=1"}, {}}),
    [](const testing::TestParamInfo<TFindCase>& AInfo) { return AInfo.param.Name; });

// A text without letters gives the header alone and the warning of the other tables; one of N
// alone has no letters to walk, but N finds it.
TEST_F(ExportToolTest, FindWarnsOfNoLetters) {
  const fs::path Input = FDir / "gap.fa";
  WriteBytes(Input, ">gap\nNNN\n");
  const std::string Header = "start\tend\tstrand\tmatch\n";
  TRun Result = Run({"--find", "A", Input.string()});
  EXPECT_EQ(Result.Status, 0);
  EXPECT_EQ(Result.Out, Header);
  EXPECT_EQ(Result.Err,
            "Warning: no letters in \"" + Input.string() +
                "\". There is no A, C, G, T or U in the lines that hold the sequence.\n");
  Result = Run({"--find", "NN", Input.string()});
  EXPECT_EQ(Result.Out, Header + "1\t2\t+\tNN\n1\t2\t-\tNN\n2\t3\t+\tNN\n2\t3\t-\tNN\n");
  EXPECT_EQ(Result.Err, "");
}

// The perfect DnaA box TTATCCACA lies within the annotated origin of replication of E. coli,
// 3,923,767..3,923,998, on one strand or the other.
TEST_F(ExportToolTest, FindsTheDnaABoxInTheEColiOrigin) {
  const std::string Genome = LargeDataFile(EColiGenomeFile);
  if (!fs::exists(Genome)) {
    GTEST_SKIP() << LargeDataAbsent(EColiGenomeFile);
  }
  const TRun Result = Run({"--find", "TTATCCACA", Genome});
  ASSERT_EQ(Result.Status, 0) << Result.Err;
  std::istringstream Rows(Result.Out);
  std::string Line;
  std::getline(Rows, Line);
  EXPECT_EQ(Line, "start\tend\tstrand\tmatch");
  std::vector<std::string> InOrigin;
  std::uint64_t Start = 0;
  std::uint64_t End = 0;
  std::string Strand;
  std::string Match;
  while (Rows >> Start >> End >> Strand >> Match) {
    EXPECT_EQ(End - Start, 8u);
    EXPECT_EQ(Match, Strand == "+" ? "TTATCCACA" : "TGTGGATAA");
    if (Start >= 3923767 && End <= 3923998) {
      InOrigin.push_back(Strand + Match);
    }
  }
  EXPECT_FALSE(InOrigin.empty()) << Result.Out;
}

struct TWalkDataCase {
  const char* Name;
  const char* Input; // in the tests' data folder; an empty file when empty
  std::vector<std::string> Options;
  const char* Output;            // a file name in the test folder; "-" for standard output
  std::vector<std::string> Rows; // walk letter x y, single spaces between the columns
};

void PrintTo(const TWalkDataCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class WalkDataToolTest : public ExportToolTest,
                         public testing::WithParamInterface<TWalkDataCase> {};

// The table worked out by hand, to a file that it replaces or to standard output.
TEST_P(WalkDataToolTest, WritesTheTable) {
  const TWalkDataCase& C = GetParam();
  std::string Expected = "walk\tletter\tx\ty\n";
  for (std::string Row : C.Rows) {
    std::replace(Row.begin(), Row.end(), ' ', '\t');
    Expected += Row + "\n";
  }
  fs::path Input = TestDataDir / C.Input;
  if (std::string_view(C.Input).empty()) {
    Input = FDir / "empty";
    WriteBytes(Input, "");
  }
  const bool ToStdout = std::string_view(C.Output) == "-";
  const fs::path Output = FDir / C.Output;
  if (!ToStdout) {
    WriteBytes(Output, "older and longer content than the table, " + std::string(200, 'x'));
  }
  std::vector<std::string> Args = C.Options;
  Args.push_back(Input.string());
  Args.push_back(ToStdout ? "-" : Output.string());
  const TRun Result = Run(Args);
  EXPECT_EQ(Result.Status, 0) << Result.Err;
  EXPECT_EQ(ToStdout ? Result.Out : ReadBytes(Output), Expected);
  EXPECT_EQ(Result.Err, C.Rows.empty() ? "Warning: no letters in \"" + Input.string() +
                                             "\". The file is empty.\n"
                                       : "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WalkDataToolTest,
    testing::Values(
        // ACGT: frames AT, C, G (whole letters 1 4, 2, 3).
        TWalkDataCase{
            "AcgtFramesToStandardOutput",
            "tools/acgt.fasta",
            {"--format", "tsv", "--scale", "9"},
            "-",
            {"1 0 0 0", "1 1 -1 0", "1 4 1 0", "2 0 0 0", "2 2 0 4", "3 0 0 0", "3 3 0 -3"}},
        // The name tells the format; a row after letters 3 and 4 (the last).
        TWalkDataCase{"AcgtWholeEveryThirdToAFile",
                      "tools/acgt.fasta",
                      {"--chart=selvane", "--every=3"},
                      "walks.TSV",
                      {"whole 0 0 0", "whole 3 -1 1", "whole 4 1 1"}},
        // Frame 2 of rna1 is AACAAGUUUGCCU; letters 3 to 5 are C A A, whole letters 8 11 14.
        TWalkDataCase{"RnaFrameTwoWindowEqual",
                      "real/rna1.seq",
                      {"--frames", "2", "--position", "3", "--length", "2", "--magnitude", "equal"},
                      "frame2.tsv",
                      {"2 0 0 0", "2 8 0 1", "2 11 -1 1", "2 14 -2 1"}},
        TWalkDataCase{"EmptyInputHeaderOnly", "", {"--format=tsv"}, "-", {}}),
    [](const testing::TestParamInfo<TWalkDataCase>& AInfo) { return AInfo.param.Name; });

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
    for (std::size_t At; (At = AText.find(key)) != std::string::npos;) {
      AText.replace(At, key.size(), value);
    }
  }
  return AText;
}

// A failed run reports on standard error, writes nothing to standard output, and leaves an
// existing OUTPUT byte-identical; run again without OUTPUT, it creates none.
TEST_P(FailureTest, ReportsAndLeavesOutputAlone) {
  const TFailureCase& C = GetParam();
  std::vector<std::string> Args;
  for (const std::string& Arg : C.Args) {
    Args.push_back(Expand(Arg, FDir));
  }
  const fs::path Output = FDir / "out.svg";
  const std::string Before = "precious\r\nbytes\0here"s;
  for (const bool Existing : {true, false}) {
    if (Existing) {
      WriteBytes(Output, Before);
    } else {
      fs::remove(Output);
    }
    const TRun Result = Run(Args);
    EXPECT_EQ(Result.Status, C.Status);
    EXPECT_EQ(Result.Out, "");
    const std::string Expected = Expand(C.FirstErrLine, FDir) + "\n";
    EXPECT_EQ(Result.Err.substr(0, Expected.size()), Expected);
    if (C.UsageFollows) {
      EXPECT_EQ(Result.Err.substr(Expected.size()),
                "Try 'ralvane-export --help' for more information.\n");
    } else {
      EXPECT_EQ(Result.Err.size(), Expected.size());
    }
    if (Existing) {
      EXPECT_EQ(ReadBytes(Output), Before);
    } else {
      EXPECT_FALSE(fs::exists(Output));
    }
    // No temporary file is left beside the output.
    EXPECT_LE(Listing().size(), Existing ? 2u : 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailureTest,
    testing::Values(
        TFailureCase{"MissingInput",
                     {"{DIR}/absent.fa", "{DIR}/out.svg"},
                     1,
                     "Unable to open file \"{DIR}/absent.fa\": No such file or directory",
                     false},
        TFailureCase{"FolderAsInput",
                     {"{DIR}", "{DIR}/out.svg"},
                     1,
                     "Unable to open file \"{DIR}\": Is a directory",
                     false},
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
        TFailureCase{"MissingOutput", {"{IN}"}, 2, "missing OUTPUT", true},
        TFailureCase{"ExtremesMissingInput",
                     {"--extremes", "{DIR}/absent.fa", "{DIR}/out.svg"},
                     1,
                     "Unable to open file \"{DIR}/absent.fa\": No such file or directory",
                     false},
        TFailureCase{"ExtremesToAFolder",
                     {"--extremes", "{IN}", "{DIR}"},
                     1,
                     "Unable to open file \"{DIR}\": Is a directory",
                     false},
        TFailureCase{"ExtremesTakesNoValue",
                     {"--extremes=yes", "{IN}", "{DIR}/out.svg"},
                     2,
                     "--extremes takes no value",
                     true},
        TFailureCase{"ExtremesWithoutInput", {"--extremes"}, 2, "missing INPUT", true},
        TFailureCase{"RecordNumberOutOfRange",
                     {"--record", "2", "{IN}", "{DIR}/out.svg"},
                     1,
                     "\"{IN}\" has no record 2: its records are numbered 1 to 1",
                     false},
        TFailureCase{"RecordNumberZero",
                     {"--extremes", "--record=0", "{IN}", "{DIR}/out.svg"},
                     1,
                     "\"{IN}\" has no record 0: its records are numbered 1 to 1",
                     false},
        TFailureCase{"RecordNameUnknown",
                     {"--record", "y", "{IN}", "{DIR}/out.svg"},
                     1,
                     "\"{IN}\" has no record named \"y\" (--list-records lists its records)",
                     false},
        TFailureCase{"RecordEmpty",
                     {"--record=", "{IN}", "{DIR}/out.svg"},
                     2,
                     "--record: empty value (give a record number or name)",
                     true},
        TFailureCase{"ListRecordsTakesNoOutput",
                     {"--list-records", "{IN}", "out.svg"},
                     2,
                     "unexpected argument \"out.svg\"",
                     true},
        TFailureCase{"ListRecordsWithRecord",
                     {"--list-records", "--record", "1", "{IN}"},
                     2,
                     "--record cannot be given with --list-records",
                     true},
        TFailureCase{"ListRecordsMissingInput",
                     {"--list-records", "{DIR}/absent.fa"},
                     1,
                     "Unable to open file \"{DIR}/absent.fa\": No such file or directory",
                     false},
        TFailureCase{"WalkDataMissingInput",
                     {"--format", "tsv", "{DIR}/absent.fa", "{DIR}/out.svg"},
                     1,
                     "Unable to open file \"{DIR}/absent.fa\": No such file or directory",
                     false},
        TFailureCase{"WalkDataRecordUnknown",
                     {"--format=tsv", "--record", "y", "{IN}", "{DIR}/out.svg"},
                     1,
                     "\"{IN}\" has no record named \"y\" (--list-records lists its records)",
                     false},
        TFailureCase{"FormatUnknown",
                     {"--format", "gif", "{IN}", "{DIR}/out.svg"},
                     2,
                     "--format: \"gif\" is none of svg, tsv, png, pdf",
                     true},
        TFailureCase{"EveryForSvg",
                     {"--every", "2", "{IN}", "{DIR}/out.svg"},
                     2,
                     "--every applies to the tsv format only (--format tsv or OUTPUT.tsv)",
                     true},
        TFailureCase{"SizeForTsv",
                     {"--format", "tsv", "--size", "9x9", "{IN}", "{DIR}/out.svg"},
                     2,
                     "--size applies to the png format only (--format png or OUTPUT.png)",
                     true},
        TFailureCase{"SkewWindowZero",
                     {"--skew", "--window", "0", "{IN}", "{DIR}/out.svg"},
                     2,
                     "--window: 0 is out of range (1 to 2147483648)",
                     true},
        TFailureCase{"SkewStepNotANumber",
                     {"--skew", "--step", "ten", "{IN}", "{DIR}/out.svg"},
                     2,
                     "--step: \"ten\" is not a number",
                     true},
        TFailureCase{"SkewMissingInput",
                     {"--skew", "{DIR}/absent.fa", "{DIR}/out.svg"},
                     1,
                     "Unable to open file \"{DIR}/absent.fa\": No such file or directory",
                     false},
        TFailureCase{"FormatWithExtremes",
                     {"--extremes", "--format", "tsv", "{IN}", "{DIR}/out.svg"},
                     2,
                     "--format cannot be given with --extremes",
                     true},
        TFailureCase{"FindBadLetter",
                     {"--find", "TTAXCC", "{IN}", "{DIR}/out.svg"},
                     2,
                     "--find: letter 4 of the motif, \"X\", is not one of A C G T U R Y S W K M B "
                     "D H V N",
                     true},
        TFailureCase{"FindTooManyMismatches",
                     {"--find", "ACG", "--mismatches", "4", "{IN}", "{DIR}/out.svg"},
                     2,
                     "--mismatches: 4 is out of range (0 to 3, the motif's length)",
                     true},
        TFailureCase{"MismatchesWithoutFind",
                     {"--mismatches", "1", "{IN}", "{DIR}/out.svg"},
                     2,
                     "--mismatches applies to --find only",
                     true},
        TFailureCase{"FindToAFolder",
                     {"--find", "ACG", "{IN}", "{DIR}"},
                     1,
                     "Unable to open file \"{DIR}\": Is a directory",
                     false},
        TFailureCase{"FindRecordUnknown",
                     {"--find", "ACG", "--record", "y", "{IN}", "{DIR}/out.svg"},
                     1,
                     "\"{IN}\" has no record named \"y\" (--list-records lists its records)",
                     false}),
    [](const testing::TestParamInfo<TFailureCase>& AInfo) { return AInfo.param.Name; });

// An OUTPUT that cannot be written: a folder, or a name in a folder that does not exist.
TEST_F(ExportToolTest, UnwritableOutput) {
  const std::string Input = (DataDir / "acgt.fasta").string();
  fs::create_directory(FDir / "folder");
  WriteBytes(FDir / "folder" / "inside", "kept");
  TRun Result = Run({Input, (FDir / "folder").string()});
  EXPECT_EQ(Result.Status, 1);
  EXPECT_EQ(Result.Err,
            "Unable to open file \"" + (FDir / "folder").string() + "\": Is a directory\n");
  EXPECT_EQ(ReadBytes(FDir / "folder" / "inside"), "kept");

  const std::string Nowhere = (FDir / "absent" / "out.svg").string();
  Result = Run({Input, Nowhere});
  EXPECT_EQ(Result.Status, 1);
  EXPECT_EQ(Result.Err, "Unable to open file \"" + Nowhere + "\": No such file or directory\n");
  EXPECT_FALSE(fs::exists(FDir / "absent"));
}

// A successful run replaces an existing file, and an empty input still gives a chart.
TEST_F(ExportToolTest, ReplacesAnExistingFileAndTakesAnEmptyInput) {
  const fs::path Output = FDir / "chart.svg";
  WriteBytes(Output, std::string(100000, 'x'));
  WriteBytes(FDir / "empty", "");
  const TRun Result = Run({(FDir / "empty").string(), Output.string()});
  EXPECT_EQ(Result.Status, 0) << Result.Err;
  const std::string Written = ReadBytes(Output);
  EXPECT_TRUE(
      Written.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n"));
  EXPECT_TRUE(Written.ends_with("  </g>\r\n</svg>\r\n"));
}

// An OUTPUT that is a link to a file still to be made: the file is made and the link stays.
TEST_F(ExportToolTest, WritesThroughADanglingLink) {
  WriteBytes(FDir / "in.fa", ">r\nACGT\n");
  fs::create_symlink("made.svg", FDir / "link.svg");
  const TRun Result = Run({(FDir / "in.fa").string(), (FDir / "link.svg").string()});
  EXPECT_EQ(Result.Status, 0) << Result.Err;
  EXPECT_TRUE(fs::is_symlink(FDir / "link.svg"));
  EXPECT_TRUE(ReadBytes(FDir / "made.svg").ends_with("</svg>\r\n"));
}

TEST_F(ExportToolTest, StandardOutputThatCannotBeWritten) {
  if (!fs::exists("/dev/full")) {
    GTEST_SKIP() << "no /dev/full";
  }
  const TRun Result = Run({(RealDir / "NC_005816.gb").string(), "-"}, "/dev/full");
  EXPECT_EQ(Result.Status, 1);
  EXPECT_EQ(Result.Err, "Unable to write to standard output\n");
}

TEST_F(ExportToolTest, HelpAndVersion) {
  TRun Result = Run({"--help"});
  EXPECT_EQ(Result.Status, 0);
  EXPECT_TRUE(Result.Out.starts_with("Usage: ralvane-export [options] INPUT OUTPUT\n"));
  for (const char* Option : {"\n  --extremes ", "\n  --record ", "\n  --list-records ",
                             "\n  --format ", "\n  --every ", "\n  --size "}) {
    EXPECT_NE(Result.Out.find(Option), std::string::npos) << Option;
  }
  EXPECT_EQ(Result.Err, "");
  Result = Run({"--version"});
  EXPECT_EQ(Result.Status, 0);
  EXPECT_EQ(Result.Out, "ralvane-export " RALVANE_VERSION "\n");
}

enum TPacking { pkNone, pkGzip, pkBgzf };

std::string Packed(const std::string& AText, TPacking APacking) {
  switch (APacking) {
  case pkGzip:
    return GzipMember(AText);
  case pkBgzf:
    return Bgzf(AText, 4000);
  case pkNone:
    break;
  }
  return AText;
}

// The golden chart of the plasmid, whether its text comes packed or not, from a file or through
// a pipe on standard input ("-").
TEST_F(ExportToolTest, PackedAndStandardInputGiveTheSameChart) {
  const std::string Golden = ReadBytes(DataDir / "NC_005816.svg");
  const std::string Text = ReadBytes(RealDir / "NC_005816.gb");
  ASSERT_FALSE(Golden.empty());
  for (const TPacking Packing : {pkNone, pkGzip, pkBgzf}) {
    SCOPED_TRACE(Packing);
    const std::string Bytes = Packed(Text, Packing);
    const fs::path Input = FDir / "plasmid.gb.gz";
    WriteBytes(Input, Bytes);
    TRun Result = Run({"--length=3000", Input.string(), "-"});
    EXPECT_EQ(Result.Status, 0) << Result.Err;
    EXPECT_TRUE(Result.Out == Golden) << "from a file";
    Result = Run({"--length=3000", "-", "-"}, {}, Bytes);
    EXPECT_EQ(Result.Status, 0) << Result.Err;
    EXPECT_EQ(Result.Err, "");
    EXPECT_TRUE(Result.Out == Golden) << "from standard input";
  }
  // A damaged input through the pipe is named as standard input.
  const TRun Cut = Run({"-", "-"}, {}, GzipMember(Text).substr(0, 3000));
  EXPECT_EQ(Cut.Status, 1);
  EXPECT_EQ(Cut.Out, "");
  EXPECT_EQ(Cut.Err, "standard input is not a complete gzip file (unexpected end of data)\n");
}

// Packed input that cannot be unpacked: exit 1, the reader's message, no output file.
TEST_F(ExportToolTest, DamagedPackedInput) {
  const std::string Text = ReadBytes(DataDir / "acgt.fasta");
  std::string WrongCheck = GzipMember(Text);
  WrongCheck[WrongCheck.size() - 8] ^= 1;
  const std::pair<std::string, std::string> Cases[] = {
      {GzipMember(Text).substr(0, 12), "is not a complete gzip file (unexpected end of data)"},
      {WrongCheck, "is a damaged gzip file (data error: incorrect data check)"},
      {"\xff\xfe>\0", "is UTF-16 text; Ralvane reads ASCII or UTF-8 text"}};
  for (const auto& [Bytes, Message] : Cases) {
    const fs::path Input = FDir / "in.fa.gz";
    WriteBytes(Input, Bytes);
    const TRun Result = Run({Input.string(), (FDir / "out.svg").string()});
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Err, "\"" + Input.string() + "\" " + Message + "\n");
    EXPECT_FALSE(fs::exists(FDir / "out.svg"));
  }
}

TEST_F(ExportToolTest, ListsRecords) {
  const std::string Cor = ReadBytes(RealDir / "cor6_6.gb");
  // Starts are positions: ARU237582 holds two n besides its 204 letters.
  const std::string Expected = "record\tletters\tstart\n"
                               "ATCOR66M\t513\t1\n"
                               "ATKIN2\t880\t514\n"
                               "BNAKINI\t441\t1394\n"
                               "ARU237582\t204\t1835\n"
                               "BRRBIF72\t282\t2041\n"
                               "AF297471\t497\t2323\n";
  TRun Result = Run({"--list-records", (RealDir / "cor6_6.gb").string()});
  EXPECT_EQ(Result.Status, 0) << Result.Err;
  EXPECT_EQ(Result.Out, Expected);
  Result = Run({"--list-records", "-"}, {}, GzipMember(Cor));
  EXPECT_EQ(Result.Out, Expected);
  // A plain text is one record, named by its title's first word; an empty one has none.
  WriteBytes(FDir / "plain.txt", "Walk me\nACGT\nTT\n");
  EXPECT_EQ(Run({"--list-records", (FDir / "plain.txt").string()}).Out,
            "record\tletters\tstart\nWalk\t6\t1\n");
  WriteBytes(FDir / "empty", "");
  EXPECT_EQ(Run({"--list-records", (FDir / "empty").string()}).Out, "record\tletters\tstart\n");

  const fs::path Chromosome = LargeDataFile(Chromosome20File);
  if (fs::exists(Chromosome)) {
    EXPECT_EQ(Run({"--list-records", Chromosome.string()}).Out,
              "record\tletters\tstart\n20\t59505520\t1\n");
  }
}

// Letters are numbered by their positions: every letter of the sequence lines counts, N and
// the other codes included, and joined records follow one another.
TEST_F(ExportToolTest, NumbersLettersByTheirPositions) {
  // The walked letters A C C C G G stand at positions 3, 4, 7, 8, 11 and 12.
  const std::string Input = (FDir / "gaps.fa").string();
  WriteBytes(Input, ">a\nNNAC\nRRCC\n>b first\nnnGG\n");
  TRun Result = Run({"--extremes", "--chart", "selvane", Input, "-"});
  EXPECT_EQ(Result.Status, 0) << Result.Err;
  EXPECT_TRUE(Result.Out.ends_with("\nwhole\t6\t-1\t6\t-1\t3\t0\t0\t0\t0\t12\t8\n")) << Result.Out;
  Result = Run({"--format", "tsv", "--chart", "selvane", Input, "-"});
  EXPECT_EQ(Result.Out, "walk\tletter\tx\ty\nwhole\t0\t0\t0\nwhole\t3\t-1\t0\nwhole\t4\t-1\t4\n"
                        "whole\t7\t-1\t8\nwhole\t8\t-1\t12\nwhole\t11\t-1\t9\nwhole\t12\t-1\t6\n");
  EXPECT_EQ(Run({"--list-records", Input}).Out, "record\tletters\tstart\na\t4\t1\nb\t2\t9\n");
}

// The skew table counts over positions (N counts in no column, u as t, either case), to standard
// output without OUTPUT or with "-", and to a file; --record takes one record's letters alone.
TEST_F(ExportToolTest, WritesTheSkewTable) {
  const std::string Input = (FDir / "skew.fa").string();
  WriteBytes(Input, ">a\nggcNNa\ncu\n>b\nCCCG\n");
  const std::string Header =
      "start\tend\tg\tc\ta\tt\tgc_skew\tat_skew\tcumulative_gc_skew\tcumulative_at_skew\n";
  const std::string Expected = Header +
                               "1\t3\t2\t1\t0\t0\t0.333333\t0.000000\t0.333333\t0.000000\n"
                               "4\t6\t0\t0\t1\t0\t0.000000\t1.000000\t0.333333\t1.000000\n"
                               "7\t9\t0\t2\t0\t1\t-1.000000\t-1.000000\t-0.666667\t0.000000\n"
                               "10\t12\t1\t2\t0\t0\t-0.333333\t0.000000\t-1.000000\t0.000000\n";
  TRun Result = Run({"--skew", "--window", "3", Input});
  EXPECT_EQ(Result.Status, 0) << Result.Err;
  EXPECT_EQ(Result.Out, Expected);
  EXPECT_EQ(Run({"--skew", "--window=3", "--step=3", Input, "-"}).Out, Expected);
  const fs::path Output = FDir / "skew.tsv";
  Result = Run({"--skew", "--window", "3", Input, Output.string()});
  EXPECT_EQ(Result.Status, 0) << Result.Err;
  EXPECT_EQ(Result.Out, "");
  EXPECT_EQ(ReadBytes(Output), Expected);
  // The default window of 4 positions is 1; a step past the end gives one window, the rest of
  // the positions more than half a window after it.
  EXPECT_EQ(Run({"--skew", "--record", "b", "--step", "9", Input}).Out,
            Header + "1\t1\t0\t1\t0\t0\t-1.000000\t0.000000\t-1.000000\t0.000000\n");
  // The plot as SVG, to a file named so or to standard output.
  Result = Run({"--skew", "--window", "3", Input, (FDir / "skew.svg").string()});
  EXPECT_EQ(Result.Status, 0) << Result.Err;
  const std::string Svg = ReadBytes(FDir / "skew.svg");
  EXPECT_TRUE(Svg.starts_with("<?xml")) << Svg.substr(0, 100);
  EXPECT_NE(Svg.find("stroke:#D55E00"), std::string::npos);
  EXPECT_EQ(Run({"--skew", "--window=3", "--format", "svg", Input}).Out, Svg);
  // A plot of more windows than any picture shows is refused, naming the way out.
  const std::string Long = (FDir / "long.fa").string();
  WriteBytes(Long, ">x\n" + std::string(1'000'001, 'A') + "\n");
  Result = Run({"--skew", "--window", "1", Long, (FDir / "long.svg").string()});
  EXPECT_EQ(Result.Status, 1);
  EXPECT_EQ(Result.Err, "The skew plot of \"" + Long +
                            "\" would have 1000001 windows, more than 1000000: give a larger "
                            "--window or --step\n");
  EXPECT_FALSE(fs::exists(FDir / "long.svg"));
}

// A circular record's windows run on across its end into its start, as its LOCUS line or
// --topology says, and its plot marks the origin and terminus; a linear one's last window runs
// on to its end and nothing is marked.
TEST_F(ExportToolTest, SkewWindowsFollowTheRecordsTopology) {
  const std::string Input = (FDir / "skew.fa").string();
  WriteBytes(Input, ">a\nggcNNacu\n");
  const std::string First = "1\t5\t2\t1\t0\t0\t0.333333\t0.000000\t0.333333\t0.000000\n";
  EXPECT_EQ(Run({"--skew", "--window", "5", Input}).Out,
            SkewTableHeader() + First +
                "6\t8\t0\t1\t1\t1\t-1.000000\t0.000000\t-0.666667\t0.000000\n");
  EXPECT_EQ(Run({"--skew", "--window", "5", "--topology", "circular", Input}).Out,
            SkewTableHeader() + First +
                "6\t2\t2\t1\t1\t1\t0.333333\t0.000000\t0.666667\t0.000000\n");

  // pBAD30's LOCUS line says circular: 20 windows of 247 over 4,923 positions, the last running
  // on 17 positions into the start.
  const std::string Circular = (RealDir / "pBAD30.gb").string();
  const auto LastLine = [](const std::string& ATable) {
    const std::size_t Start = ATable.rfind('\n', ATable.size() - 2) + 1;
    return ATable.substr(Start, ATable.find('\t', ATable.find('\t', Start) + 1) - Start);
  };
  EXPECT_EQ(LastLine(Run({"--skew", Circular}).Out), "4694\t17");
  EXPECT_EQ(LastLine(Run({"--skew", "--topology", "linear", Circular}).Out), "4694\t4923");
  const fs::path Figure = FDir / "skew.svg";
  ASSERT_EQ(Run({"--skew", "--figure", Circular, Figure.string()}).Status, 0);
  EXPECT_NE(ReadBytes(Figure).find(">origin "), std::string::npos);
  ASSERT_EQ(Run({"--skew", "--figure", "--topology", "linear", Circular, Figure.string()}).Status,
            0);
  EXPECT_EQ(ReadBytes(Figure).find(">origin "), std::string::npos);
  EXPECT_EQ(Run({"--skew", "--topology", "round", Input}).Status, 2);
  EXPECT_NE(Run({"--extremes", "--topology", "linear", Input})
                .Err.find("--topology applies to --skew only"),
            std::string::npos);
}

struct TRecordCase {
  const char* Name;
  fs::path Input;
  std::string Record; // as given to --record
  std::size_t Index;  // the record it names, from 0
};

void PrintTo(const TRecordCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class RecordChoiceTest : public ExportToolTest, public testing::WithParamInterface<TRecordCase> {};

// --record N and --record NAME write what the record's own text, alone in a file, gives.
TEST_P(RecordChoiceTest, WritesTheRecordAlone) {
  const TRecordCase& C = GetParam();
  if (!fs::exists(C.Input)) {
    GTEST_SKIP() << C.Input << " is absent";
  }
  const std::string Text = ReadBytes(C.Input);
  const std::vector<TSourceRecord> Records = ListRecords(Text);
  ASSERT_LT(C.Index, Records.size());
  const fs::path Alone = FDir / "alone";
  WriteBytes(Alone, std::string(RecordText(Text, Records[C.Index])));
  for (const std::vector<std::string>& Options :
       {std::vector<std::string>{"--chart", "selvane"}, std::vector<std::string>{"--extremes"}}) {
    std::vector<std::string> Args = Options;
    Args.push_back(Alone.string());
    Args.push_back("-");
    const TRun Expected = Run(Args);
    ASSERT_EQ(Expected.Status, 0) << Expected.Err;
    Args.insert(Args.begin(), {"--record", C.Record});
    Args[Args.size() - 2] = C.Input.string();
    const TRun Chosen = Run(Args);
    EXPECT_EQ(Chosen.Status, 0) << Chosen.Err;
    EXPECT_EQ(Chosen.Err, "");
    EXPECT_TRUE(Chosen.Out == Expected.Out) << Options[0];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordChoiceTest,
    testing::Values(TRecordCase{"GenBankThirdByNumber", RealDir / "cor6_6.gb", "3", 2},
                    TRecordCase{"GenBankLastByName", RealDir / "cor6_6.gb", "AF297471", 5},
                    TRecordCase{"FastaFortiethByNumber",
                                fs::path(RALVANE_REAL_DATA_DIR) / "ls_orchid.fasta", "40", 39},
                    TRecordCase{"FastaByName", fs::path(RALVANE_REAL_DATA_DIR) / "ls_orchid.fasta",
                                "gi|2765564|emb|Z78439.1|PBZ78439", 93}),
    [](const testing::TestParamInfo<TRecordCase>& AInfo) { return AInfo.param.Name; });

struct TNoLettersCase {
  const char* Name;
  std::string Bytes;
  std::vector<std::string> Options;
  std::string Warning; // after "Warning: no letters in "INPUT""
};

void PrintTo(const TNoLettersCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class NoLettersTest : public ExportToolTest, public testing::WithParamInterface<TNoLettersCase> {};

// A source without letters still gives a chart, exit status 0, and a warning with the cause.
TEST_P(NoLettersTest, WritesTheChartAndWarns) {
  const TNoLettersCase& C = GetParam();
  const fs::path Input = FDir / "source";
  const fs::path Output = FDir / "chart.svg";
  WriteBytes(Input, C.Bytes);
  std::vector<std::string> Args = C.Options;
  Args.push_back(Input.string());
  Args.push_back(Output.string());
  const TRun Result = Run(Args);
  EXPECT_EQ(Result.Status, 0);
  EXPECT_EQ(Result.Err, "Warning: no letters in \"" + Input.string() + "\"" + C.Warning + "\n");
  EXPECT_TRUE(ReadBytes(Output).ends_with("</svg>\r\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoLettersTest,
    testing::Values(
        TNoLettersCase{"Empty", "", {}, ". The file is empty."},
        TNoLettersCase{"SequenceAsTitle",
                       GzipMember("ACGTTGCA\n"),
                       {},
                       ". Everything is on the first line, which a plain-text file uses as its "
                       "title: put the sequence on the lines after it."},
        TNoLettersCase{"GenBankWithoutOrigin",
                       "LOCUS a\nFEATURES\n//\n",
                       {"--chart", "selvane"},
                       ". The GenBank record has no sequence: it has no ORIGIN line."},
        TNoLettersCase{"EmptyFastaRecord",
                       ">a\nACGT\n>b\n>c\nGG\n",
                       {"--record", "b"},
                       " (record b). There is no A, C, G, T or U in the lines that hold the "
                       "sequence."}),
    [](const testing::TestParamInfo<TNoLettersCase>& AInfo) { return AInfo.param.Name; });

// Memory running out while reading or walking the letters gives one message naming the input.
// The address space is limited far below what the chromosome's 64 MB of text needs, and well
// above what the program needs to start (about 12 MB).
TEST_F(ExportToolTest, NotEnoughMemory) {
  if (UnderAddressSanitizer) {
    GTEST_SKIP() << "AddressSanitizer reserves far more address space than any limit allows";
  }
  const fs::path Chromosome = LargeDataFile(Chromosome20File);
  if (!fs::exists(Chromosome)) {
    GTEST_SKIP() << LargeDataAbsent(Chromosome20File);
  }
  // 40 MB beyond what the exporter needs to start (its shared libraries, Qt's among them in a
  // build that writes PNG), far less than the chromosome's letters.
  const std::uint64_t StartUp = StartUpAddressSpace();
  ASSERT_NE(StartUp, 0u) << "the exporter does not start within 1 GB of address space";
  const std::uint64_t Limit = StartUp + (std::uint64_t{40} << 20);
  TRun Result = Run({Chromosome.string(), (FDir / "out.svg").string()}, {}, std::nullopt, Limit);
  EXPECT_EQ(Result.Status, 1);
  EXPECT_EQ(Result.Err,
            "Not enough memory to open \"" + Chromosome.string() + "\" (64 MB of letters)\n");
  EXPECT_FALSE(fs::exists(FDir / "out.svg"));
  // Through a pipe the size is not known beforehand: the text grows until it no longer can.
  Result = Run({"--extremes", "-"}, {}, ReadBytes(Chromosome), Limit);
  EXPECT_EQ(Result.Status, 1);
  EXPECT_TRUE(Result.Err.starts_with("Not enough memory to open standard input (")) << Result.Err;
  EXPECT_TRUE(Result.Err.ends_with(" MB of letters)\n")) << Result.Err;
}

// A FASTA file of one record with ALetters random letters, in lines of 60 (one line when
// AOneLine).
std::string RandomFasta(std::size_t ALetters, bool AOneLine = false) {
  std::string Text = ">random\n";
  Text.reserve(Text.size() + ALetters + ALetters / 60 + 1);
  std::uint32_t State = 2463534242u;
  for (std::size_t I = 0; I < ALetters; ++I) {
    State ^= State << 13;
    State ^= State >> 17;
    State ^= State << 5;
    Text.push_back("ACGT"[State & 3]);
    if (!AOneLine && I % 60 == 59) {
      Text.push_back('\n');
    }
  }
  Text.push_back('\n');
  return Text;
}

struct TSameFileCase {
  const char* Name;
  // {IN} the input, {SYM} a symbolic link to it, {HARD} a hard link, {DIR} the folder with "/."
  std::vector<std::string> Args;
  bool StdinIsInput;   // standard input reads the input file
  bool StdoutIsInput;  // standard output is appended to the input file
  std::string Message; // {IN}, {SYM}, {HARD} as above
};

void PrintTo(const TSameFileCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class SameFileTest : public ExportToolTest, public testing::WithParamInterface<TSameFileCase> {};

// An output that is the input file, by any name or stream, is refused before anything is read or
// written: exit status 1, the sequence untouched, nothing left beside it.
TEST_P(SameFileTest, RefusesToWriteOverTheInput) {
  const TSameFileCase& C = GetParam();
  const fs::path Input = FDir / "in.fa";
  const std::string Sequence = ReadBytes(RealDir / "NC_005816.gb");
  WriteBytes(Input, Sequence);
  fs::create_symlink(Input, FDir / "sym.fa");
  fs::create_hard_link(Input, FDir / "hard.fa");
  const auto Expand = [this](std::string AText) {
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"{IN}", "in.fa"},
                                     {"{SYM}", "sym.fa"},
                                     {"{HARD}", "hard.fa"},
                                     {"{DIR}", "."}}) {
      for (std::size_t At; (At = AText.find(key)) != std::string::npos;) {
        AText.replace(At, key.size(), (FDir / value).string());
      }
    }
    return AText;
  };
  std::vector<std::string> Args;
  for (const std::string& Arg : C.Args) {
    Args.push_back(Expand(Arg));
  }
  TRunOptions Options;
  if (C.StdinIsInput) {
    Options.StdinFile = Input;
  }
  if (C.StdoutIsInput) {
    Options.Stdout = Input;
  }
  const TRun Result = Run(Args, Options);
  EXPECT_EQ(Result.Status, 1);
  EXPECT_EQ(Result.Err, Expand(C.Message) + "\n");
  EXPECT_TRUE(ReadBytes(Input) == Sequence) << "the input was changed";
  EXPECT_EQ(Listing(), (std::vector<std::string>{"hard.fa", "in.fa", "sym.fa"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SameFileTest,
    testing::Values(
        TSameFileCase{"SameName",
                      {"{IN}", "{IN}"},
                      false,
                      false,
                      "OUTPUT \"{IN}\" is the same file as INPUT \"{IN}\": writing it would "
                      "destroy the sequence"},
        TSameFileCase{"SymbolicLink",
                      {"{IN}", "{SYM}"},
                      false,
                      false,
                      "OUTPUT \"{SYM}\" is the same file as INPUT \"{IN}\": writing it would "
                      "destroy the sequence"},
        TSameFileCase{"HardLinkTable",
                      {"--format", "tsv", "{SYM}", "{HARD}"},
                      false,
                      false,
                      "OUTPUT \"{HARD}\" is the same file as INPUT \"{SYM}\": writing it would "
                      "destroy the sequence"},
        TSameFileCase{"ExtremesThroughAnotherPath",
                      {"--extremes", "{HARD}", "{DIR}/in.fa"},
                      false,
                      false,
                      "OUTPUT \"{DIR}/in.fa\" is the same file as INPUT \"{HARD}\": writing it "
                      "would destroy the sequence"},
        TSameFileCase{"StandardInput",
                      {"-", "{HARD}"},
                      true,
                      false,
                      "OUTPUT \"{HARD}\" is the same file as standard input: writing it would "
                      "destroy the sequence"},
        TSameFileCase{"StandardOutput",
                      {"--chart", "selvane", "{IN}", "-"},
                      false,
                      true,
                      "standard output is the same file as INPUT \"{IN}\": writing it would "
                      "destroy the sequence"},
        TSameFileCase{"RecordListToTheInput",
                      {"--list-records", "-"},
                      true,
                      true,
                      "standard output is the same file as standard input: writing it would "
                      "destroy the sequence"}),
    [](const testing::TestParamInfo<TSameFileCase>& AInfo) { return AInfo.param.Name; });

// An endless input stops at the size limit (here lowered for the test) with a message naming it,
// whatever is asked of it; under an address-space limit, memory runs out first, which is said
// the same way as for any other input.
TEST_F(ExportToolTest, EndlessInputStopsAtTheLimit) {
  if (!fs::exists("/dev/zero")) {
    GTEST_SKIP() << "no /dev/zero";
  }
  const std::string Output = (FDir / "out.svg").string();
  const std::vector<std::string> Commands[] = {{"/dev/zero", Output},
                                               {"--format", "tsv", "/dev/zero", Output},
                                               {"--extremes", "/dev/zero"},
                                               {"--list-records", "/dev/zero"}};
  TRunOptions Options;
  Options.Env = {"RALVANE_MAX_SOURCE_MB=8"};
  for (const std::vector<std::string>& Args : Commands) {
    SCOPED_TRACE(Args[0]);
    const TRun Result = Run(Args, Options);
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Out, "");
    EXPECT_EQ(Result.Err, "\"/dev/zero\" is larger than Ralvane can hold in this machine's memory "
                          "(over 8 MB)\n");
    EXPECT_FALSE(fs::exists(Output));
  }
  Options.StdinFile = "/dev/zero";
  const TRun Piped = Run({"-", Output}, Options);
  EXPECT_EQ(Piped.Status, 1);
  EXPECT_EQ(Piped.Err, "standard input is larger than Ralvane can hold in this machine's memory "
                       "(over 8 MB)\n");

  if (UnderAddressSanitizer) {
    return;
  }
  const std::uint64_t StartUp = StartUpAddressSpace();
  ASSERT_NE(StartUp, 0u) << "the exporter does not start within 1 GB of address space";
  TRunOptions Limited;
  Limited.AddressSpace = StartUp + (std::uint64_t{64} << 20);
  for (const std::vector<std::string>& Args : Commands) {
    SCOPED_TRACE(Args[0]);
    const TRun Result = Run(Args, Limited);
    EXPECT_EQ(Result.Status, 1);
    EXPECT_TRUE(Result.Err.starts_with("Not enough memory to open \"/dev/zero\" (")) << Result.Err;
    EXPECT_TRUE(Result.Err.ends_with(" MB of letters)\n")) << Result.Err;
    EXPECT_FALSE(fs::exists(Output));
  }
}

// The letters of a one-line FASTA file are packed within its own text: --extremes of 48 MB of
// letters runs in well under three times that (the text, its three frames, and the walks), where
// a copy of the letters beside the text would need more.
TEST_F(ExportToolTest, OneLineFastaNeedsNoCopyOfItsLetters) {
  if (UnderAddressSanitizer) {
    GTEST_SKIP() << "AddressSanitizer reserves far more address space than any limit allows";
  }
  const std::size_t Letters = 48'000'000;
  const fs::path Input = FDir / "one-line.fa";
  WriteBytes(Input, RandomFasta(Letters, true));
  const std::uint64_t StartUp = StartUpAddressSpace();
  ASSERT_NE(StartUp, 0u) << "the exporter does not start within 1 GB of address space";
  TRunOptions Limited;
  Limited.AddressSpace = StartUp + Letters * 23 / 10;
  const TRun Result = Run({"--extremes", "--chart", "selvane", Input.string()}, Limited);
  EXPECT_EQ(Result.Status, 0) << Result.Err;
  EXPECT_TRUE(Result.Out.starts_with("walk\tletters\t")) << Result.Out;
  EXPECT_NE(Result.Out.find("\nwhole\t48000000\t"), std::string::npos) << Result.Out;
}

// An input that cannot be read says why, as the system puts it.
TEST_F(ExportToolTest, UnreadableInputSaysWhy) {
  const fs::path Locked = FDir / "locked.fa";
  WriteBytes(Locked, ">x\nACGT\n");
  fs::permissions(Locked, fs::perms::none);
  std::string Why;
  const std::optional<TRunOptions> Nobody = AsNobody(Why);
  if (!Nobody) {
    GTEST_SKIP() << Why;
  }
  const TRun Result = Run({Locked.string(), (FDir / "out.svg").string()}, *Nobody);
  ASSERT_NE(Result.Status, 125) << "cannot become the user nobody";
  EXPECT_EQ(Result.Status, 1);
  EXPECT_EQ(Result.Err, "Unable to open file \"" + Locked.string() + "\": Permission denied\n");
  // A folder as standard input.
  TRunOptions FromFolder;
  FromFolder.StdinFile = FDir;
  const TRun Folder = Run({"-", (FDir / "out.svg").string()}, FromFolder);
  EXPECT_EQ(Folder.Status, 1);
  EXPECT_EQ(Folder.Err, "Unable to read standard input: Is a directory\n");
}

// Output names of every length up to the longest a folder takes are written (the temporary
// file's name is shortened to fit), and nothing is left beside them.
TEST_F(ExportToolTest, LongOutputNames) {
  const std::string Golden = ReadBytes(DataDir / "acgt.ralvane.svg");
  const long NameMax = ::pathconf(FDir.c_str(), _PC_NAME_MAX);
  ASSERT_GT(NameMax, 8);
  for (const long Length : {NameMax - 8, NameMax - 7, NameMax - 1, NameMax}) {
    const std::string Name = std::string(static_cast<std::size_t>(Length) - 4, 'n') + ".svg";
    const TRun Result = Run({(DataDir / "acgt.fasta").string(), (FDir / Name).string()});
    EXPECT_EQ(Result.Status, 0) << Length << ": " << Result.Err;
    EXPECT_TRUE(ReadBytes(FDir / Name) == Golden) << Length;
    EXPECT_EQ(Listing(), std::vector<std::string>{Name});
    fs::remove(FDir / Name);
  }
}

// In a folder that takes no new file, an existing writable file is written in place; a new one
// cannot be made, and the message says why.
TEST_F(ExportToolTest, ReadOnlyFolder) {
  const fs::path Folder = FDir / "read-only";
  fs::create_directory(Folder);
  const fs::path Existing = Folder / "chart.svg";
  WriteBytes(Existing, "old");
  fs::permissions(Existing, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::group_write | fs::perms::others_read |
                                fs::perms::others_write);
  fs::permissions(Folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  std::string Why;
  const std::optional<TRunOptions> Nobody = AsNobody(Why);
  if (!Nobody) {
    GTEST_SKIP() << Why;
  }
  // The input beside the test, where nobody may read it.
  const fs::path Input = FDir / "acgt.fasta";
  fs::copy_file(DataDir / "acgt.fasta", Input);
  fs::permissions(Input, fs::perms::others_read, fs::perm_options::add);
  TRun Result = Run({Input.string(), Existing.string()}, *Nobody);
  ASSERT_NE(Result.Status, 125) << "cannot become the user nobody";
  EXPECT_EQ(Result.Status, 0) << Result.Err;
  EXPECT_TRUE(ReadBytes(Existing) == ReadBytes(DataDir / "acgt.ralvane.svg"));

  const fs::path New = Folder / "new.svg";
  Result = Run({Input.string(), New.string()}, *Nobody);
  EXPECT_EQ(Result.Status, 1);
  EXPECT_EQ(Result.Err, "Unable to open file \"" + New.string() + "\": Permission denied\n");
  EXPECT_FALSE(fs::exists(New));
  fs::permissions(Folder, fs::perms::owner_all, fs::perm_options::add);
}

// --help and --version into a full device fail like any other output.
TEST_F(ExportToolTest, HelpAndVersionIntoAFullDevice) {
  if (!fs::exists("/dev/full")) {
    GTEST_SKIP() << "no /dev/full";
  }
  for (const char* Option : {"--help", "--version"}) {
    const TRun Result = Run({Option}, "/dev/full");
    EXPECT_EQ(Result.Status, 1) << Option;
    EXPECT_EQ(Result.Err, "Unable to write to standard output\n") << Option;
  }
}

// A value of any length is echoed in at most 80 bytes and "...".
TEST_F(ExportToolTest, LongValuesAreShortenedInMessages) {
  const std::string Nines(130'000, '9');
  const std::string Letters(130'000, 'x');
  const std::string Input = (DataDir / "acgt.fasta").string();
  const std::pair<std::vector<std::string>, std::string> Cases[] = {
      {{"--scale", Nines, Input, "-"},
       "--scale: " + Nines.substr(0, 80) + "... is out of range (1 to 100)"},
      {{"--chart=" + Letters, Input, "-"},
       "--chart: \"" + Letters.substr(0, 80) + "...\" is neither ralvane nor selvane"},
      {{"--" + Letters, Input, "-"}, "unknown option \"--" + Letters.substr(0, 78) + "...\""},
      {{"--record", Letters, Input, "-"},
       "\"" + Input + "\" has no record named \"" + Letters.substr(0, 80) +
           "...\" (--list-records lists its records)"},
      {{"--record", Nines, Input, "-"},
       "\"" + Input + "\" has no record " + Nines.substr(0, 80) +
           "...: its records are numbered 1 to 1"}};
  for (const auto& [Args, Line] : Cases) {
    const TRun Result = Run(Args);
    EXPECT_EQ(Result.Err.substr(0, Result.Err.find('\n')), Line);
    // The line, then for a bad command line where the usage is.
    const std::string Rest = Result.Err.substr(Result.Err.find('\n') + 1);
    EXPECT_TRUE(Rest.empty() || Rest == "Try 'ralvane-export --help' for more information.\n")
        << Rest;
  }
}

// The temporary files of the chart's target in AFolder.
std::vector<fs::path> Temporaries(const fs::path& AFolder, const std::string& ATarget) {
  std::vector<fs::path> Found;
  for (const auto& Entry : fs::directory_iterator(AFolder)) {
    if (Entry.path().filename().string().starts_with("." + ATarget + ".ralvane-")) {
      Found.push_back(Entry.path());
    }
  }
  return Found;
}

// Killed at any moment of writing a large chart over an existing file, the exporter leaves the
// old file or the whole new one, never a part; the temporary files the killed runs leave are
// removed by the next run that writes the same target.
TEST_F(ExportToolTest, KilledWhileWritingLeavesTheOldFileOrTheNew) {
  const fs::path Input = FDir / "large.fa";
  WriteBytes(Input, RandomFasta(2'000'000));
  const fs::path Reference = FDir / "reference.svg";
  ASSERT_EQ(Run({Input.string(), Reference.string()}).Status, 0);
  const std::string New = ReadBytes(Reference);
  ASSERT_GT(New.size(), 10'000'000u);
  fs::remove(Reference);

  const fs::path Target = FDir / "chart.svg";
  const std::string Old = "the chart before, " + std::string(5000, 'o');
  std::size_t Killed = 0;
  bool LeftBehind = false; // a killed run's temporary file, seen before the next run removes it
  // The part of the new file written when the kill comes: at once, on the way, and complete.
  for (const double Part : {0.0, 0.25, 0.5, 0.75, 1.0}) {
    SCOPED_TRACE(Part);
    WriteBytes(Target, Old);
    const TRunOptions Options;
    const pid_t Child = Start({Input.string(), Target.string()}, Options);
    ASSERT_GT(Child, 0);
    int Status = 0;
    while (::waitpid(Child, &Status, WNOHANG) == 0) {
      std::error_code Error;
      const std::vector<fs::path> Found = Temporaries(FDir, "chart.svg");
      if (!Found.empty() && fs::file_size(Found.front(), Error) >= Part * New.size() && !Error) {
        ::kill(Child, SIGKILL);
        ::waitpid(Child, &Status, 0);
        Killed += WIFSIGNALED(Status) ? 1 : 0;
        LeftBehind = LeftBehind || (WIFSIGNALED(Status) && !Temporaries(FDir, "chart.svg").empty());
        break;
      }
      ::usleep(200);
    }
    Finish(-1, Options);
    const std::string After = ReadBytes(Target);
    EXPECT_TRUE(After == Old || After == New)
        << "a part of " << After.size() << " bytes out of " << New.size();
  }
  ASSERT_GT(Killed, 0u) << "no run was killed while writing";
  EXPECT_TRUE(LeftBehind) << "the killed runs left nothing";
  const TRun Next = Run({Input.string(), Target.string()});
  EXPECT_EQ(Next.Status, 0) << Next.Err;
  EXPECT_TRUE(ReadBytes(Target) == New);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"chart.svg", "large.fa"}));
}

// What a run on a small file system of its own left: the exit status, standard error, the
// target's bytes and the file system's listing.
struct TSmallFsRun {
  int Status = -1;
  std::string Err;
  std::string Target;
  std::vector<std::string> Listing;
};

// Mounts a tmpfs of 1 MB at AMount in a mount namespace of a child process of its own (leaving
// the machine's mounts alone), puts AFiles in it (name, bytes), runs the exporter on AInput
// (outside) with OUTPUT AMount/chart.svg and reports through files in the test folder. Returns
// nullopt, with AWhy set, where the mount is not allowed.
std::optional<TSmallFsRun>
RunOnSmallFileSystem(const fs::path& ADir, const fs::path& AInput,
                     const std::vector<std::pair<std::string, std::string>>& AFiles,
                     std::string& AWhy) {
  const fs::path Mount = ADir / "small";
  fs::create_directories(Mount);
  const fs::path Report = ADir / "report";
  const pid_t Child = ::fork();
  if (Child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", Mount.c_str(), "tmpfs", 0, "size=1m") != 0) {
      std::ofstream(Report) << std::strerror(errno);
      ::_exit(77);
    }
    for (const auto& [name, bytes] : AFiles) {
      std::ofstream(Mount / name, std::ios::binary) << bytes;
    }
    const pid_t Exporter = ::fork();
    if (Exporter == 0) {
      const int ErrFd = ::open((ADir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(ErrFd, 2);
      const std::string In = AInput.string();
      const std::string Out = (Mount / "chart.svg").string();
      char* Argv[] = {const_cast<char*>(RALVANE_EXPORT_EXE), const_cast<char*>(In.c_str()),
                      const_cast<char*>(Out.c_str()), nullptr};
      ::execv(RALVANE_EXPORT_EXE, Argv);
      ::_exit(127);
    }
    int Status = 0;
    ::waitpid(Exporter, &Status, 0);
    fs::copy_file(Mount / "chart.svg", ADir / "target", fs::copy_options::overwrite_existing);
    {
      std::ofstream Listing(Report);
      for (const auto& Entry : fs::directory_iterator(Mount)) {
        Listing << Entry.path().filename().string() << '\n';
      }
    }
    ::_exit(WIFEXITED(Status) ? WEXITSTATUS(Status) : 126);
  }
  int Status = 0;
  if (Child < 0 || ::waitpid(Child, &Status, 0) != Child || !WIFEXITED(Status)) {
    AWhy = "the child failed";
    return TSmallFsRun{};
  }
  if (WEXITSTATUS(Status) == 77) {
    AWhy = ReadBytes(Report);
    return std::nullopt;
  }
  TSmallFsRun Result;
  Result.Status = WEXITSTATUS(Status);
  Result.Err = ReadBytes(ADir / "stderr");
  Result.Target = ReadBytes(ADir / "target");
  std::istringstream Names(ReadBytes(Report));
  for (std::string Name; std::getline(Names, Name);) {
    Result.Listing.push_back(Name);
  }
  std::sort(Result.Listing.begin(), Result.Listing.end());
  return Result;
}

// On a full file system the old file stays whole and no temporary file is left; the leftover of
// a killed run is removed before writing, so its room is there for the new chart.
TEST_F(ExportToolTest, FullFileSystem) {
  const fs::path Large = FDir / "large.fa";
  WriteBytes(Large, RandomFasta(100'000)); // a chart of about 2 MB, more than the file system
  const fs::path Small = FDir / "small.fa";
  WriteBytes(Small, RandomFasta(15'000)); // about 300 KB
  const std::string Old = std::string(300'000, 'o');
  std::string Why;
  std::optional<TSmallFsRun> Full = RunOnSmallFileSystem(FDir, Large, {{"chart.svg", Old}}, Why);
  if (!Full) {
    GTEST_SKIP() << "cannot mount a small tmpfs here (it needs CAP_SYS_ADMIN): " << Why;
  }
  EXPECT_EQ(Full->Status, 1);
  EXPECT_EQ(Full->Err, "Unable to write file \"" + (FDir / "small" / "chart.svg").string() +
                           "\": No space left on device\n");
  EXPECT_TRUE(Full->Target == Old);
  EXPECT_EQ(Full->Listing, std::vector<std::string>{"chart.svg"});

  const std::optional<TSmallFsRun> Freed = RunOnSmallFileSystem(
      FDir, Small, {{"chart.svg", Old}, {".chart.svg.ralvane-Killed", std::string(600'000, 'k')}},
      Why);
  ASSERT_TRUE(Freed) << Why;
  EXPECT_EQ(Freed->Status, 0) << Freed->Err;
  ASSERT_EQ(Run({Small.string(), (FDir / "reference.svg").string()}).Status, 0);
  EXPECT_TRUE(Freed->Target == ReadBytes(FDir / "reference.svg"));
  EXPECT_EQ(Freed->Listing, std::vector<std::string>{"chart.svg"});
}

struct TNameCase {
  const char* Name;
  std::string Input;  // the input file's name, in the test folder, which is the current one
  std::string Output; // the output file's name there
  bool EndOptions;    // "--" before INPUT and OUTPUT
};

void PrintTo(const TNameCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class FileNameTest : public ExportToolTest, public testing::WithParamInterface<TNameCase> {};

// Any bytes a file name may hold work as INPUT and OUTPUT: names that start with "-" after "--"
// or as ./-name, a file named "-" as ./-.
TEST_P(FileNameTest, WritesTheChart) {
  const TNameCase& C = GetParam();
  fs::copy_file(DataDir / "acgt.fasta", FDir / C.Input);
  TRunOptions Options;
  Options.WorkingDir = FDir;
  std::vector<std::string> Args;
  if (C.EndOptions) {
    Args.push_back("--");
  }
  Args.push_back(C.Input);
  Args.push_back(C.Output);
  const TRun Result = Run(Args, Options);
  EXPECT_EQ(Result.Status, 0) << Result.Err;
  EXPECT_EQ(Result.Err, "");
  EXPECT_TRUE(ReadBytes(FDir / C.Output) == ReadBytes(DataDir / "acgt.ralvane.svg"));
  // A message names the file as given, bytes and all.
  fs::remove(FDir / C.Input);
  const TRun Missing = Run(Args, Options);
  EXPECT_EQ(Missing.Status, 1);
  EXPECT_EQ(Missing.Err, "Unable to open file \"" + C.Input + "\": No such file or directory\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileNameTest,
    testing::Values(TNameCase{"Spaces", "a sequence .fa", " the chart.svg", false},
                    TNameCase{"LineBreaks", "line\nbreak.fa", "line\nbreak\n.svg", false},
                    TNameCase{"NotUtf8", "\xff\xfe\x80.fa", "\xc3(\xa0.svg", false},
                    TNameCase{"Utf8", "s\xc3\xa9quence.fa", "\xe2\x82\xac.svg", false},
                    TNameCase{"LeadingDashAfterEnd", "-in.fa", "--out.svg", true},
                    TNameCase{"LeadingDashAsPath", "./-in.fa", "./--help", false},
                    TNameCase{"DashFile", "./-", "./-.svg", false},
                    TNameCase{"Quotes", "\"in\".fa", "'out'.svg", false}),
    [](const testing::TestParamInfo<TNameCase>& AInfo) { return AInfo.param.Name; });

// A name that starts with "-" is an option unless "--" ends them.
TEST_F(ExportToolTest, LeadingDashIsAnOptionBeforeTheEnd) {
  TRunOptions Options;
  Options.WorkingDir = FDir;
  const TRun Result = Run({"-in.fa", "out.svg"}, Options);
  EXPECT_EQ(Result.Status, 2);
  EXPECT_EQ(Result.Err,
            "unknown option \"-in.fa\"\nTry 'ralvane-export --help' for more information.\n");
}

// Files whose size is not known beforehand: a file of /proc is read whole, and a FIFO is waited
// on until its writer comes, as cat does; a FIFO as OUTPUT is written straight.
TEST_F(ExportToolTest, ProcFilesAndFifos) {
  if (fs::exists("/proc/self/status")) {
    const TRun Status = Run({"--list-records", "/proc/self/status"});
    EXPECT_EQ(Status.Status, 0) << Status.Err;
    // The file's first line names the process; the letters come from the lines after it.
    EXPECT_TRUE(Status.Out.starts_with("record\tletters\tstart\nName:\t")) << Status.Out;
    EXPECT_EQ(Status.Out.find("\t0\t"), std::string::npos) << Status.Out;
  }
  const fs::path In = FDir / "in.fifo";
  const fs::path Out = FDir / "out.fifo";
  ASSERT_EQ(::mkfifo(In.c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(Out.c_str(), 0600), 0);
  const TRunOptions Options;
  const pid_t Child = Start({In.string(), Out.string()}, Options);
  ASSERT_GT(Child, 0);
  // Opening waits for the exporter to open the other end.
  {
    std::ofstream Writer(In, std::ios::binary);
    Writer << ReadBytes(DataDir / "acgt.fasta");
  }
  const std::string Chart = ReadBytes(Out);
  const TRun Result = Finish(Child, Options);
  EXPECT_EQ(Result.Status, 0) << Result.Err;
  EXPECT_TRUE(Chart == ReadBytes(DataDir / "acgt.ralvane.svg"));
}

} // namespace
