#pragma once

#include "session/ChartCache.h"
#include "session/SequenceStore.h"

#include <future>
#include <memory>
#include <optional>

// A whole-sequence chart traced on the worker, with the key it was traced for. Its axes span
// its own walk only (it was traced from zeroed bounds).
struct TTracedChart {
  TChartKey Key;
  std::shared_ptr<TWalkChart> Chart;
};

// Traces the whole-sequence chart on a worker thread while the caller's thread does other work
// (a full redraw traces the three-frame chart meanwhile: the two take two cores). The worker
// reads only what it was handed, the sequence strings by a share of their ownership and the
// key by copy, so the caller may extract new strings while a trace runs. One trace at a time.
class TWholeSequenceTracer {
public:
  TWholeSequenceTracer() = default;
  TWholeSequenceTracer(const TWholeSequenceTracer&) = delete;
  TWholeSequenceTracer& operator=(const TWholeSequenceTracer&) = delete;
  // Waits for a trace still running.
  ~TWholeSequenceTracer();

  // Starts tracing the whole-sequence chart of ASequences->WholeSequence with AKey's scale and
  // settings. A trace still running is waited for and dropped first. AOld, when given, is
  // released on the worker before the trace starts, so the memory of a chart that can no
  // longer serve is returned before the new one takes its own. Throws std::system_error when
  // no thread can be started (nothing is traced then).
  void Start(std::shared_ptr<const TSequences> ASequences, const TChartKey& AKey,
             std::shared_ptr<TWalkChart> AOld = nullptr);
  // Whether a trace was started and not yet taken.
  bool Started() const noexcept { return FTrace.valid(); }
  // Waits for the trace and hands it over; empty when none was started. Rethrows what the
  // trace threw (std::bad_alloc).
  std::optional<TTracedChart> Take();

private:
  std::future<TTracedChart> FTrace;
};
