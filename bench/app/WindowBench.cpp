// The real main window, offscreen, on the whole E. coli K-12 MG1655 chromosome (4,639,675
// letters, unpacked once with zcat): File, Open until both charts are painted, then full
// redraws as the user starts them (a scroll step on either page, a Position or Scale arrow).
// Peak memory of the process (getrusage) is reported as the counter PeakRSS_MB.

#include "app/Command.h"
#include "app/PageControl.h"
#include "app/PairedSpinner.h"
#include "app/SDIApp.h"
#include "app/ScrollBarControl.h"
#include "vector/SVGVectorialWriter.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <QToolButton>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>

namespace {

struct TBenchDialogs : TFileDialogs {
  std::optional<QString> Chosen;
  std::optional<QString> OpenFileName(const QString&) override { return Chosen; }
  std::optional<QString> SaveFileName(const QString&) override { return std::nullopt; }
};

struct TNoLauncher : TProcessLauncher {
  int StartDetached(const std::string&) override { return 0; }
};

// The unpacked genome in a temporary folder, or empty when the packed file is absent.
QString GenomeFile() {
  static QTemporaryDir Folder;
  static const QString Path = [] {
    const std::string Packed = RALVANE_DATA_DIR "/E_coli_K12_MG1655.gbk.gz";
    if (!std::filesystem::exists(Packed) || !Folder.isValid()) {
      return QString();
    }
    const QString Unpacked = Folder.filePath("E_coli_K12_MG1655.gbk");
    const std::string Command = "zcat '" + Packed + "' > '" + Unpacked.toStdString() + "'";
    return std::system(Command.c_str()) == 0 ? Unpacked : QString();
  }();
  return Path;
}

double PeakRssMb() {
  rusage Usage{};
  getrusage(RUSAGE_SELF, &Usage);
  return static_cast<double>(Usage.ru_maxrss) / 1024.0;
}

// A shown window; Dialogs answers its open dialog.
struct TWindow {
  TBenchDialogs* Dialogs;
  std::unique_ptr<TSDIAppForm> Form;

  TWindow() {
    auto Owned = std::make_unique<TBenchDialogs>();
    Dialogs = Owned.get();
    Form = std::make_unique<TSDIAppForm>(
        TWindowServices{std::move(Owned), std::make_unique<TNoLauncher>(), nullptr});
    Form->show();
    QApplication::processEvents();
  }

  // File, Open of the genome, and the paint events it causes.
  void OpenGenome() {
    Dialogs->Chosen = GenomeFile();
    Form->FileOpen1->trigger();
    QApplication::processEvents();
  }
};

// The window with the genome open, shared by the redraw benchmarks.
TWindow& OpenWindow() {
  static TWindow* Window = [] {
    auto* Opened = new TWindow;
    Opened->OpenGenome();
    return Opened;
  }();
  return *Window;
}

bool SkipWithoutGenome(benchmark::State& State) {
  if (GenomeFile().isEmpty()) {
    State.SkipWithError("E_coli_K12_MG1655.gbk.gz not found");
    return true;
  }
  return false;
}

// A fresh window for each open (made outside the timing); the first repetition is the first
// open in a fresh process, whose memory is all touched for the first time.
void BM_FileOpenUntilBothPainted(benchmark::State& State) {
  if (SkipWithoutGenome(State)) {
    return;
  }
  for (auto _ : State) {
    State.PauseTiming();
    auto Window = std::make_unique<TWindow>();
    State.ResumeTiming();
    Window->OpenGenome();
    State.PauseTiming();
    Window.reset();
    State.ResumeTiming();
  }
  State.counters["PeakRSS_MB"] = PeakRssMb();
}
BENCHMARK(BM_FileOpenUntilBothPainted)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A step of a scroll bar, as an arrow click makes it: one full redraw.
void ScrollSteps(benchmark::State& State, bool Selvane) {
  if (SkipWithoutGenome(State)) {
    return;
  }
  TWindow& Window = OpenWindow();
  TSDIAppForm& Form = *Window.Form;
  Form.PageControl->setCurrentWidget(Selvane ? static_cast<QWidget*>(Form.TabSheetSelvane)
                                             : Form.TabSheetRalvane);
  QApplication::processEvents();
  TScrollBarControl* Bar = Selvane ? Form.ScrollBarHM : Form.ScrollBarH;
  int Direction = 1;
  for (auto _ : State) {
    Bar->triggerAction(Direction > 0 ? QAbstractSlider::SliderSingleStepAdd
                                     : QAbstractSlider::SliderSingleStepSub);
    QApplication::processEvents();
    Direction = -Direction;
  }
  State.counters["PeakRSS_MB"] = PeakRssMb();
}

void BM_ScrollStepRalvanePage(benchmark::State& State) {
  ScrollSteps(State, false);
}
BENCHMARK(BM_ScrollStepRalvanePage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScrollStepSelvanePage(benchmark::State& State) {
  ScrollSteps(State, true);
}
BENCHMARK(BM_ScrollStepSelvanePage)->Unit(benchmark::kMillisecond)->UseRealTime();

// One click on a spinner's up or down arrow, alternately from its start-up value: the
// changing handler redraws the three-frame chart with the old value, then the rewritten field
// redraws with the new one. MaxClick_ms is the slowest single click.
void SpinnerArrows(benchmark::State& State, TPairedSpinner* TSDIAppForm::*Spinner, int From) {
  if (SkipWithoutGenome(State)) {
    return;
  }
  TWindow& Window = OpenWindow();
  TSDIAppForm& Form = *Window.Form;
  Form.PageControl->setCurrentWidget(Form.TabSheetRalvane);
  (Form.*Spinner)->SetPosition(From);
  QApplication::processEvents();
  int Direction = 1;
  double Slowest = 0;
  for (auto _ : State) {
    const auto Start = std::chrono::steady_clock::now();
    QToolButton* Arrow =
        Direction > 0 ? (Form.*Spinner)->UpButton() : (Form.*Spinner)->DownButton();
    Arrow->click();
    QApplication::processEvents();
    Slowest = std::max(
        Slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start)
                     .count());
    Direction = -Direction;
  }
  (Form.*Spinner)->SetPosition(From);
  QApplication::processEvents();
  State.counters["MaxClick_ms"] = Slowest;
  State.counters["PeakRSS_MB"] = PeakRssMb();
}

void BM_PositionArrow(benchmark::State& State) {
  SpinnerArrows(State, &TSDIAppForm::UpDownPosition, 1);
}
BENCHMARK(BM_PositionArrow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScaleArrow(benchmark::State& State) {
  SpinnerArrows(State, &TSDIAppForm::UpDownScale, 4);
}
BENCHMARK(BM_ScaleArrow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LengthArrow(benchmark::State& State) {
  SpinnerArrows(State, &TSDIAppForm::UpDownLength, 0);
}
BENCHMARK(BM_LengthArrow)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TvSVGVectorialWriter::Register();
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  QApplication Application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Ralvane"));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
