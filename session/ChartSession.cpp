/*
 * Answers each redraw from a chart's cache, or builds the chart from the store's present strings,
 * and carries the running bounds from one chart into the next. A request becomes a key,
 * KeptOrBuilt looks it up, and both outcomes leave through Drawn. A chart traced ahead is put into
 * the cache first, so the ordinary lookup finds it.
 */
#include "session/ChartSession.h"

#include <array>
#include <string_view>

TDrawnChart TChartSession::Drawn(std::shared_ptr<const TWalkChart> AChart) {
  const TPicRect Start = FPicRect;
  FPicRect = AChart->AxesSpan();
  return TDrawnChart{std::move(AChart), Start};
}

template <class TBuild>
TDrawnChart TChartSession::KeptOrBuilt(TChartCache& ACache, const TChartKey& AKey,
                                       TBuild&& ABuild) {
  // Find also returns null for an equal key when the axes must change while someone else holds the
  // chart; the same walks are then traced again.
  if (std::shared_ptr<const TWalkChart> Kept = ACache.Find(AKey, FPicRect)) {
    return Drawn(std::move(Kept));
  }
  // A genome chart takes hundreds of megabytes: the old one goes before the new one comes.
  ACache.Release();
  // If the build throws, the cache stays empty and the running bounds keep their value, as Drawn
  // has not run.
  auto Chart = std::make_shared<TWalkChart>(ABuild());
  ACache.Keep(AKey, Chart);
  return Drawn(std::move(Chart));
}

TDrawnChart TChartSession::RalvaneChart(std::int32_t AXScale, std::int32_t AYScale,
                                        const TChartSettings& ASettings) {
  return KeptOrBuilt(FRalvane, TChartKey{FStore.Revision(), AXScale, AYScale, ASettings}, [&] {
    const TSequences& Strings = *FStore.Sequences();
    const std::array<std::string_view, 3> Frames{Strings.Frames[0], Strings.Frames[1],
                                                 Strings.Frames[2]};
    return DrawMetaRalvane(Frames, ASettings, AXScale, AYScale, FPicRect);
  });
}

TChartKey TChartSession::SelvaneKey(std::int32_t AXScale, std::int32_t AYScale,
                                    const TChartSettings& ASettings) const {
  TChartKey Key{FStore.Revision(), AXScale, AYScale, ASettings};
  Key.Settings.FramesShown = TChartSettings{}.FramesShown; // the whole sequence has no frames
  return Key;
}

TDrawnChart TChartSession::SelvaneChart(std::int32_t AXScale, std::int32_t AYScale,
                                        const TChartSettings& ASettings) {
  const TChartKey Key = SelvaneKey(AXScale, AYScale, ASettings);
  // Take waits for a running trace and empties the tracer, so a chart traced for another key is
  // dropped here.
  if (std::optional<TTracedChart> Ahead = FTracer.Take();
      Ahead && Ahead->Key == Key && !FSelvane.Holds(Key)) {
    FSelvane.Keep(Key, std::move(Ahead->Chart));
  }
  return KeptOrBuilt(FSelvane, Key, [&] {
    return DrawMetaSelvane(FStore.Sequences()->WholeSequence, ASettings, AXScale, AYScale,
                           FPicRect);
  });
}

void TChartSession::TraceSelvaneAhead(std::int32_t AXScale, std::int32_t AYScale,
                                      const TChartSettings& ASettings) {
  const TChartKey Key = SelvaneKey(AXScale, AYScale, ASettings);
  // Started stays true after the worker finishes, until SelvaneChart takes the result; a request
  // with other settings is ignored till then.
  if (FTracer.Started() || FSelvane.Holds(Key)) {
    return;
  }
  FTracer.Start(FStore.Sequences(), Key, FSelvane.Release());
}
