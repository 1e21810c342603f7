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

bool SkipWithoutGenome(benchmark::State& AState) {
  if (GenomeFile().isEmpty()) {
    AState.SkipWithError("E_coli_K12_MG1655.gbk.gz not found");
    return true;
  }
  return false;
}

// A fresh window for each open (made outside the timing); the first repetition is the first
// open in a fresh process, whose memory is all touched for the first time.
void BM_FileOpenUntilBothPainted(benchmark::State& AState) {
  if (SkipWithoutGenome(AState)) {
    return;
  }
  for (auto _ : AState) {
    AState.PauseTiming();
    auto Window = std::make_unique<TWindow>();
    AState.ResumeTiming();
    Window->OpenGenome();
    AState.PauseTiming();
    Window.reset();
    AState.ResumeTiming();
  }
  AState.counters["PeakRSS_MB"] = PeakRssMb();
}
BENCHMARK(BM_FileOpenUntilBothPainted)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A step of a scroll bar, as an arrow click makes it: one full redraw.
void ScrollSteps(benchmark::State& AState, bool ASelvane) {
  if (SkipWithoutGenome(AState)) {
    return;
  }
  TWindow& Window = OpenWindow();
  TSDIAppForm& Form = *Window.Form;
  Form.PageControl->setCurrentWidget(ASelvane ? static_cast<QWidget*>(Form.TabSheetSelvane)
                                              : Form.TabSheetRalvane);
  QApplication::processEvents();
  TScrollBarControl* Bar = ASelvane ? Form.ScrollBarHM : Form.ScrollBarH;
  int Direction = 1;
  for (auto _ : AState) {
    Bar->triggerAction(Direction > 0 ? QAbstractSlider::SliderSingleStepAdd
                                     : QAbstractSlider::SliderSingleStepSub);
    QApplication::processEvents();
    Direction = -Direction;
  }
  AState.counters["PeakRSS_MB"] = PeakRssMb();
}

void BM_ScrollStepRalvanePage(benchmark::State& AState) {
  ScrollSteps(AState, false);
}
BENCHMARK(BM_ScrollStepRalvanePage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScrollStepSelvanePage(benchmark::State& AState) {
  ScrollSteps(AState, true);
}
BENCHMARK(BM_ScrollStepSelvanePage)->Unit(benchmark::kMillisecond)->UseRealTime();

// One click on a spinner's up or down arrow, alternately from its start-up value: the
// changing handler redraws the three-frame chart with the old value, then the rewritten field
// redraws with the new one. MaxClick_ms is the slowest single click.
void SpinnerArrows(benchmark::State& AState, TPairedSpinner* TSDIAppForm::*ASpinner, int AFrom) {
  if (SkipWithoutGenome(AState)) {
    return;
  }
  TWindow& Window = OpenWindow();
  TSDIAppForm& Form = *Window.Form;
  Form.PageControl->setCurrentWidget(Form.TabSheetRalvane);
  (Form.*ASpinner)->SetPosition(AFrom);
  QApplication::processEvents();
  int Direction = 1;
  double Slowest = 0;
  for (auto _ : AState) {
    const auto Start = std::chrono::steady_clock::now();
    QToolButton* Arrow =
        Direction > 0 ? (Form.*ASpinner)->UpButton() : (Form.*ASpinner)->DownButton();
    Arrow->click();
    QApplication::processEvents();
    Slowest = std::max(
        Slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start)
                     .count());
    Direction = -Direction;
  }
  (Form.*ASpinner)->SetPosition(AFrom);
  QApplication::processEvents();
  AState.counters["MaxClick_ms"] = Slowest;
  AState.counters["PeakRSS_MB"] = PeakRssMb();
}

void BM_PositionArrow(benchmark::State& AState) {
  SpinnerArrows(AState, &TSDIAppForm::UpDownPosition, 1);
}
BENCHMARK(BM_PositionArrow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScaleArrow(benchmark::State& AState) {
  SpinnerArrows(AState, &TSDIAppForm::UpDownScale, 4);
}
BENCHMARK(BM_ScaleArrow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LengthArrow(benchmark::State& AState) {
  SpinnerArrows(AState, &TSDIAppForm::UpDownLength, 0);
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
