/*
 * Runs one chart trace at a time through a std::async future, whose validity doubles as the record
 * that a trace was started and not yet taken.
 */
#include "session/WholeSequenceTracer.h"

TWholeSequenceTracer::~TWholeSequenceTracer() {
  if (FTrace.valid()) {
    FTrace.wait();
  }
}

void TWholeSequenceTracer::Start(std::shared_ptr<const TSequences> ASequences,
                                 const TChartKey& AKey, std::shared_ptr<TWalkChart> AOld) {
  if (FTrace.valid()) {
    FTrace.wait();
    FTrace = {};
  }
  FTrace = std::async(std::launch::async, [Sequences = std::move(ASequences), AKey,
                                           Old = std::move(AOld)]() mutable {
    Old.reset();
    auto Chart = std::make_shared<TWalkChart>(DrawMetaSelvane(
        Sequences->WholeSequence, AKey.Settings, AKey.XScale, AKey.YScale, TPicRect{}));
    return TTracedChart{AKey, std::move(Chart)};
  });
}

std::optional<TTracedChart> TWholeSequenceTracer::Take() {
  if (!FTrace.valid()) {
    return std::nullopt;
  }
  // Moved out first, so that FTrace is invalid even when get throws, and a new trace can start.
  std::future<TTracedChart> Trace = std::move(FTrace);
  return Trace.get();
}
