// Edit, Find in the real window, offscreen, on the E. coli K-12 MG1655 chromosome (4,639,675
// letters, 8,876 features, unpacked once with zcat):
//   BM_FindKeystroke  one keystroke in the Find field, the list of features found filtered and
//                     shown again: the keystrokes of "dnaA" typed, then of "protein" (a word
//                     that finds thousands), each iteration one keystroke;
//   BM_FindMotif      Find Motif of the DnaA box TTATCCACA with 0 or 1 mismatches: the search on
//                     both strands, the hits listed and marked, both pages painted again.

#include "app/Command.h"
#include "app/FindCommands.h"
#include "bench/app/BenchWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// The window with the genome open and the Find dialog shown; null when the genome is absent.
TBenchWindow* OpenWindow() {
  static TBenchWindow* Window = []() -> TBenchWindow* {
    const QString Genome = UnpackToTemporaryFile(RALVANE_DATA_DIR "/E_coli_K12_MG1655.gbk.gz",
                                                 QStringLiteral("E_coli_K12_MG1655.gbk"));
    if (Genome.isEmpty()) {
      return nullptr;
    }
    auto* Opened = new TBenchWindow;
    if (!Opened->Open(Genome)) {
      return nullptr;
    }
    Opened->Form().EditFind1->trigger();
    QApplication::processEvents();
    return Opened;
  }();
  return Window;
}

TFindDialog& Dialog(TBenchWindow& AWindow) {
  return *AWindow.Form().FindCommands().Dialog();
}

void BM_FindKeystroke(benchmark::State& AState) {
  TBenchWindow* Window = OpenWindow();
  if (Window == nullptr) {
    AState.SkipWithError("E_coli_K12_MG1655.gbk.gz is absent or could not be opened");
    return;
  }
  std::vector<QString> Texts;
  for (const QString& Word : {QStringLiteral("dnaA"), QStringLiteral("protein")}) {
    for (qsizetype Length = 1; Length <= Word.size(); ++Length) {
      Texts.push_back(Word.left(Length));
    }
  }
  std::size_t Next = 0;
  std::size_t Rows = 0;
  for (auto _ : AState) {
    Dialog(*Window).Field()->setText(Texts[Next]);
    Rows = std::max<std::size_t>(Rows, Window->Form().FindCommands().Results());
    Next = (Next + 1) % Texts.size();
  }
  AState.counters["MostFound"] = static_cast<double>(Rows);
}
BENCHMARK(BM_FindKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FindMotif(benchmark::State& AState) {
  TBenchWindow* Window = OpenWindow();
  if (Window == nullptr) {
    AState.SkipWithError("E_coli_K12_MG1655.gbk.gz is absent or could not be opened");
    return;
  }
  TFindDialog& Find = Dialog(*Window);
  Find.Field()->setText(QStringLiteral("TTATCCACA"));
  Find.Mismatches()->setValue(static_cast<int>(AState.range(0)));
  for (auto _ : AState) {
    Find.MotifButton()->click();
  }
  AState.counters["Hits"] = static_cast<double>(Window->Form().FindCommands().Results());
}
BENCHMARK(BM_FindMotif)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
  return RunWindowBenchmarks(argc, argv);
}
