/*
 * Runs the application's main window for benchmarks without a user: a dialog object answers with a
 * preset path, and errors reported by handlers land in one slot shared by the whole process. Open
 * empties that slot, triggers the command and judges success by whether the slot is still empty.
 * RunWindowBenchmarks has to set up the platform, the application and the error report before a
 * benchmark makes a window. Peak memory is read from the kernel, with a flag that tells which
 * figure applies.
 */
#include "bench/app/BenchWindow.h"

#include "app/Command.h"
#include "app/EventBoundary.h"
#include "vector/SVGVectorialWriter.h"

#include <QApplication>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <utility>

// Stands outside the unnamed namespace because the header declares it for TBenchWindow's pointer.
class TBenchDialogs : public TFileDialogs {
public:
  std::optional<QString> Chosen;
  std::optional<QString> OpenFileName(const QString&) override { return Chosen; }
  std::optional<QString> SaveFileName(const QString&, const QString&) override {
    return std::nullopt;
  }
};

namespace {

// Starts no process and answers 0.
struct TNoLauncher : TProcessLauncher {
  int StartDetached(const std::string&, const std::vector<std::string>&) override { return 0; }
};

std::optional<std::string>& WindowError() {
  static std::optional<std::string> Error;
  return Error;
}

// Made at the first call and removed with its contents when the program ends. Creation can fail,
// so callers test isValid before they use the path.
QTemporaryDir& TemporaryFolder() {
  static QTemporaryDir Folder;
  return Folder;
}

bool PeakWasReset = false;

// The kernel's peak resident memory of the process (VmHWM) in kB, or -1.
long KernelPeakKb() {
  std::ifstream Status("/proc/self/status");
  std::string Line;
  while (std::getline(Status, Line)) {
    // Tests that the line starts with the label. From "VmHWM: 204800 kB" the six characters of the
    // label are cut off and 204800 is read.
    if (Line.rfind("VmHWM:", 0) == 0) {
      std::istringstream Fields(Line.substr(6));
      long Kb = -1;
      Fields >> Kb;
      return Kb;
    }
  }
  return -1;
}

// With RALVANE_BENCH_SCREEN=WIDTHxHEIGHT and the offscreen platform: one screen of that size
// (Qt's offscreen platform reads it from a configuration file), so that a window of a real
// screen's size is not kept within the platform's small default screen.
void SizeOffscreenScreen() {
  // "1920x1080" gives two parts; an unset variable gives one empty part and is turned away by the
  // count.
  const QStringList Size = qEnvironmentVariable("RALVANE_BENCH_SCREEN").split(u'x');
  if (Size.size() != 2 || Size[0].toInt() <= 0 || Size[1].toInt() <= 0 ||
      qEnvironmentVariable("QT_QPA_PLATFORM") != QLatin1String("offscreen") ||
      !TemporaryFolder().isValid()) {
    return;
  }
  const QString Config = TemporaryFolder().filePath(QStringLiteral("screen.json"));
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the platform variable names it.
  std::ofstream(Config.toStdString())
      << "{\"screens\": [{\"name\": \"Screen\", \"x\": 0, \"y\": 0, \"width\": " << Size[0].toInt()
      << ", \"height\": " << Size[1].toInt()
      << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n";
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + Config).toLocal8Bit());
}

} // namespace

TBenchWindow::TBenchWindow() {
  auto Owned = std::make_unique<TBenchDialogs>();
  // The pointer is taken before ownership moves away, because Open sets the answer through it
  // later.
  FDialogs = Owned.get();
  FForm = std::make_unique<TSDIAppForm>(
      TWindowServices{std::move(Owned), std::make_unique<TNoLauncher>(), nullptr, nullptr});
  FForm->show();
  // The window's first events are handled here, so they do not fall into the time of a later Open.
  QApplication::processEvents();
}

TBenchWindow::~TBenchWindow() = default;

bool TBenchWindow::Open(const QString& APath) {
  FDialogs->Chosen = APath;
  // An error left from earlier would otherwise make this open look failed.
  WindowError().reset();
  FForm->FileOpen1->trigger();
  QApplication::processEvents();
  return !WindowError().has_value();
}

std::optional<std::string> TakeWindowError() {
  return std::exchange(WindowError(), std::nullopt);
}

QString BenchTemporaryFolder() {
  return TemporaryFolder().isValid() ? TemporaryFolder().path() : QString();
}

QString UnpackToTemporaryFile(const std::string& APacked, const QString& AName) {
  if (!std::filesystem::exists(APacked) || !TemporaryFolder().isValid()) {
    return QString();
  }
  const QString Unpacked = TemporaryFolder().filePath(AName);
  const std::string Command = "zcat '" + APacked + "' > '" + Unpacked.toStdString() + "'";
  return std::system(Command.c_str()) == 0 ? Unpacked : QString();
}

double PeakRssMb() {
  if (PeakWasReset) {
    // If the kernel's figure cannot be read after all, the peak since the start is returned
    // instead.
    const long Kb = KernelPeakKb();
    if (Kb >= 0) {
      return static_cast<double>(Kb) / 1024.0;
    }
  }
  rusage Usage{};
  getrusage(RUSAGE_SELF, &Usage);
  // Linux gives ru_maxrss in kB: 204800 becomes 200.
  return static_cast<double>(Usage.ru_maxrss) / 1024.0;
}

bool ResetPeakRss() {
  std::ofstream ClearRefs("/proc/self/clear_refs");
  ClearRefs << "5";
  // The write reaches the kernel only with the flush, so a refusal shows in the stream's state
  // only after it.
  ClearRefs.flush();
  PeakWasReset = ClearRefs.good() && KernelPeakKb() >= 0;
  return PeakWasReset;
}

double MillisecondsSince(std::chrono::steady_clock::time_point AStart) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - AStart)
      .count();
}

int RunWindowBenchmarks(int argc, char** argv, const std::function<void()>& ARegister) {
  // The last argument 0 keeps a platform the caller has already set. This and the screen size must
  // come before QApplication is constructed, which reads the variable.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  SizeOffscreenScreen();
  TvSVGVectorialWriter::Register();
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  QApplication Application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Ralvane"));
  // An error in a handler is printed and kept: the benchmark that caused it skips instead of
  // reporting the time of a failed open.
  TEventBoundary::SetReport([](const std::exception& AError) {
    std::fprintf(stderr, "Window error: %s\n", AError.what());
    WindowError() = std::string(AError.what());
  });
  benchmark::Initialize(&argc, argv);
  if (ARegister) {
    ARegister();
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TEventBoundary::SetReport(nullptr);
  return 0;
}
