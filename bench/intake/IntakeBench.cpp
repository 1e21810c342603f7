// Intake speed at genome scale: the E. coli K-12 MG1655 chromosome as a GenBank text (11.9 MB,
// 4,639,675 letters), unpacked once with zcat at start-up.

#include "intake/Extraction.h"
#include "intake/FeatureTable.h"
#include "intake/Nucleotides.h"
#include "intake/SourceFormat.h"
#include "intake/SourceText.h"
#include "tests/support/EColiGenome.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

const std::string& GenomeText() {
  static const std::string Text = UnpackedEColiGenome();
  return Text;
}

// The genome's letters laid out again, 60 to a line, after the first line AFirstLine: the other
// two formats at the same scale.
std::string RewrappedGenome(std::string AFirstLine) {
  const std::string Letters = SourceToWholeSequence(GenomeText());
  std::string Text = std::move(AFirstLine);
  for (std::size_t At = 0; At < Letters.size(); At += 60) {
    Text.append(Letters, At, 60);
    Text += '\n';
  }
  return Text;
}

const std::string& GenomeAsFasta() {
  static const std::string Text = RewrappedGenome(">NC_000913.3 Escherichia coli K-12 MG1655\n");
  return Text;
}

const std::string& GenomeAsText() {
  static const std::string Text = RewrappedGenome("Escherichia coli K-12 MG1655\n");
  return Text;
}

bool HaveGenome(benchmark::State& AState) {
  if (GenomeText().empty()) {
    AState.SkipWithError("E_coli_K12_MG1655.gbk.gz is absent or zcat failed; nothing measured");
    return false;
  }
  return true;
}

void Finish(benchmark::State& AState) {
  AState.SetBytesProcessed(static_cast<std::int64_t>(AState.iterations()) *
                           static_cast<std::int64_t>(GenomeText().size()));
}

// The chain as the window runs it on a redraw: the named steps one after the other.
void BM_NamedSteps(benchmark::State& AState) {
  if (!HaveGenome(AState)) {
    return;
  }
  for (auto _ : AState) {
    const TSourceLines Lines = SplitSourceLines(GenomeText());
    const TWorkingLines Working = File2Seq(Lines);
    const TFrameStrings Frames = Seq2Trio(Working);
    const std::string Report = SizeReport(Frames);
    const std::string Whole = Seq2Mono(Working);
    benchmark::DoNotOptimize(Frames.data());
    benchmark::DoNotOptimize(Report.data());
    benchmark::DoNotOptimize(Whole.data());
  }
  Finish(AState);
}
BENCHMARK(BM_NamedSteps)->Unit(benchmark::kMillisecond);

// The same chain through the one-call entry, which filters the letters once.
void BM_ExtractSequence(benchmark::State& AState) {
  if (!HaveGenome(AState)) {
    return;
  }
  for (auto _ : AState) {
    const TExtraction Result = ExtractSequence(GenomeText());
    benchmark::DoNotOptimize(Result.Frames.data());
  }
  Finish(AState);
}
BENCHMARK(BM_ExtractSequence)->Unit(benchmark::kMillisecond);

// The letters alone in one pass over the text, as the command-line exporter takes them.
void BM_SourceToWholeSequence(benchmark::State& AState) {
  if (!HaveGenome(AState)) {
    return;
  }
  for (auto _ : AState) {
    const std::string Whole = SourceToWholeSequence(GenomeText());
    benchmark::DoNotOptimize(Whole.data());
  }
  Finish(AState);
}
BENCHMARK(BM_SourceToWholeSequence)->Unit(benchmark::kMillisecond);

// The parts, for finding where the time goes.
void BM_SplitSourceLines(benchmark::State& AState) {
  if (!HaveGenome(AState)) {
    return;
  }
  for (auto _ : AState) {
    const TSourceLines Lines = SplitSourceLines(GenomeText());
    benchmark::DoNotOptimize(Lines.data());
  }
  Finish(AState);
}
BENCHMARK(BM_SplitSourceLines)->Unit(benchmark::kMillisecond);

void BM_File2Seq(benchmark::State& AState) {
  if (!HaveGenome(AState)) {
    return;
  }
  const TSourceLines Lines = SplitSourceLines(GenomeText());
  for (auto _ : AState) {
    const TWorkingLines Working = File2Seq(Lines);
    benchmark::DoNotOptimize(Working.data());
  }
}
BENCHMARK(BM_File2Seq)->Unit(benchmark::kMillisecond);

// File2Seq on the same letters as a FASTA file and as plain text.
void BM_File2SeqOf(benchmark::State& AState, const std::string& (*ASource)()) {
  if (!HaveGenome(AState)) {
    return;
  }
  const TSourceLines Lines = SplitSourceLines(ASource());
  for (auto _ : AState) {
    const TWorkingLines Working = File2Seq(Lines);
    benchmark::DoNotOptimize(Working.data());
  }
}
BENCHMARK_CAPTURE(BM_File2SeqOf, Fasta, &GenomeAsFasta)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_File2SeqOf, Text, &GenomeAsText)->Unit(benchmark::kMillisecond);

void BM_Seq2Mono(benchmark::State& AState) {
  if (!HaveGenome(AState)) {
    return;
  }
  const TSourceLines Lines = SplitSourceLines(GenomeText());
  const TWorkingLines Working = File2Seq(Lines);
  for (auto _ : AState) {
    const std::string Whole = Seq2Mono(Working);
    benchmark::DoNotOptimize(Whole.data());
  }
}
BENCHMARK(BM_Seq2Mono)->Unit(benchmark::kMillisecond);

// Working lines to the whole sequence, frames and size report, the letter filter run once.
void BM_BuildSequenceStrings(benchmark::State& AState) {
  if (!HaveGenome(AState)) {
    return;
  }
  const TSourceLines Lines = SplitSourceLines(GenomeText());
  const TWorkingLines Working = File2Seq(Lines);
  for (auto _ : AState) {
    const TSequenceStrings Strings = BuildSequenceStrings(Working);
    benchmark::DoNotOptimize(Strings.Frames.data());
  }
}
BENCHMARK(BM_BuildSequenceStrings)->Unit(benchmark::kMillisecond);

void BM_DealFrames(benchmark::State& AState) {
  if (!HaveGenome(AState)) {
    return;
  }
  const TSourceLines Lines = SplitSourceLines(GenomeText());
  const std::string Whole = Seq2Mono(File2Seq(Lines));
  for (auto _ : AState) {
    const TFrameStrings Frames = DealFrames(Whole);
    benchmark::DoNotOptimize(Frames.data());
  }
}
BENCHMARK(BM_DealFrames)->Unit(benchmark::kMillisecond);

// The feature table (8,877 features, 6 MB of table before the sequence), as the window and
// --features read it from the whole GenBank text: up to ORIGIN.
void BM_ReadFeatureTable(benchmark::State& AState) {
  if (!HaveGenome(AState)) {
    return;
  }
  std::size_t Features = 0;
  for (auto _ : AState) {
    const TFeatureTable Table = ReadFeatureTable(GenomeText());
    Features = Table.Features.size();
    benchmark::DoNotOptimize(Table.Features.data());
  }
  AState.counters["Features"] = static_cast<double>(Features);
}
BENCHMARK(BM_ReadFeatureTable)->Unit(benchmark::kMillisecond);

// The --features table of those features.
void BM_FeatureListTable(benchmark::State& AState) {
  if (!HaveGenome(AState)) {
    return;
  }
  const TFeatureTable Table = ReadFeatureTable(GenomeText());
  for (auto _ : AState) {
    const std::string Text = FeatureListTable(Table.Features);
    benchmark::DoNotOptimize(Text.data());
  }
}
BENCHMARK(BM_FeatureListTable)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
