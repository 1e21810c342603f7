// The point of a walk nearest the pointer, as the window reads it out: the whole walk of human
// chromosome 20 (59.5 M points, one path), at the radius of a few pixels at zoom 1 (5 page
// units) and with the walk fitted into 500 pixels (5 x extent / 500).
#include "bench/support/Chromosome20.h"
#include "vector/Path.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

namespace {

struct TQuery {
  double X;
  double Y;
};

enum TQueryKind { qkOnWalk, qkNearWalk, qkAnywhere, qkFarAway };
constexpr std::array<const char*, 4> KindNames = {"on the walk", "near the walk",
                                                  "anywhere in the view", "far away"};
constexpr std::size_t QueryCount = 256;

const TPath* Chromosome20Walk() {
  const std::optional<TWalkChart>& Chart = Chromosome20Chart();
  return Chart ? dynamic_cast<const TPath*>(Chart->Document().GetPageAsVectorial(0)->GetEntity(0))
               : nullptr;
}

double Chromosome20Extent() {
  const TPicRect& Extent = Chromosome20Chart()->Extent();
  return static_cast<double>(std::max(Extent.XMax - Extent.XMin, Extent.YMax - Extent.YMin));
}

// QueryCount points of the walk at random indices, read once.
const std::vector<TQuery>& WalkSamples() {
  static const std::vector<TQuery> Samples = [] {
    const TPath& Walk = *Chromosome20Walk();
    std::mt19937 Random(20);
    std::vector<std::int32_t> Indices(QueryCount);
    for (std::int32_t& Index : Indices) {
      Index = static_cast<std::int32_t>(Random() % static_cast<std::uint32_t>(Walk.Len));
    }
    std::sort(Indices.begin(), Indices.end());
    std::vector<TQuery> Points;
    Points.reserve(QueryCount);
    TPathReader Reader(Walk);
    std::int32_t Index = 0;
    for (const TPathSegment* Segment = Reader.Next();
         Segment != nullptr && Points.size() < Indices.size(); Segment = Reader.Next(), ++Index) {
      double X = 0;
      double Y = 0;
      Segment->GetEndPoint(X, Y);
      while (Points.size() < Indices.size() && Indices[Points.size()] == Index) {
        Points.push_back({X, Y});
      }
    }
    return Points;
  }();
  return Samples;
}

// QueryCount query points of a kind: points of the walk; those moved by 0.6 x ARadius in a
// random direction; anywhere in the bounds the fitted view shows; beyond the walk's extent by
// a fifth of it to once it.
std::vector<TQuery> MakeQueries(TQueryKind AKind, double ARadius) {
  std::mt19937 Random(7 + static_cast<unsigned>(AKind));
  std::uniform_real_distribution<double> Unit(0, 1);
  const TPicRect& Span = Chromosome20Chart()->AxesSpan();
  const TPicRect& Extent = Chromosome20Chart()->Extent();
  std::vector<TQuery> Queries;
  for (std::size_t I = 0; I < QueryCount; ++I) {
    switch (AKind) {
    case qkOnWalk:
      Queries.push_back(WalkSamples()[I]);
      break;
    case qkNearWalk: {
      const double Angle = Unit(Random) * 2 * std::numbers::pi;
      Queries.push_back({WalkSamples()[I].X + 0.6 * ARadius * std::cos(Angle),
                         WalkSamples()[I].Y + 0.6 * ARadius * std::sin(Angle)});
      break;
    }
    case qkAnywhere:
      Queries.push_back({static_cast<double>(Span.XMin) +
                             Unit(Random) * static_cast<double>(Span.XMax - Span.XMin),
                         static_cast<double>(Span.YMin) +
                             Unit(Random) * static_cast<double>(Span.YMax - Span.YMin)});
      break;
    case qkFarAway:
      Queries.push_back(
          {static_cast<double>(Extent.XMax) + (0.2 + 0.8 * Unit(Random)) * Chromosome20Extent(),
           static_cast<double>(Extent.YMin) +
               Unit(Random) * static_cast<double>(Extent.YMax - Extent.YMin)});
    }
  }
  return Queries;
}

// The time of the slowest of AQueries, each timed as the fastest of three tries so that a
// try the machine interrupted does not count.
double SlowestQueryUs(const TPath& AWalk, const std::vector<TQuery>& AQueries, double ARadius) {
  double Slowest = 0;
  for (const TQuery& Query : AQueries) {
    double Fastest = std::numeric_limits<double>::infinity();
    for (int Try = 0; Try < 3; ++Try) {
      const auto Start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(NearestVertex(AWalk, Query.X, Query.Y, ARadius));
      const auto End = std::chrono::steady_clock::now();
      Fastest = std::min(Fastest, std::chrono::duration<double, std::micro>(End - Start).count());
    }
    Slowest = std::max(Slowest, Fastest);
  }
  return Slowest;
}

// One query an iteration, going round QueryCount points of a kind (argument 1) at the radius
// of zoom 1 (argument 0 = 0) or of the fitted view (1). Counters: Slowest_us, the slowest of
// the points (see SlowestQueryUs); Found, the share of them that found a point; Radius in page
// units; Points of the walk.
void BM_NearestVertexChromosome20(benchmark::State& AState) {
  const TPath* Walk = Chromosome20Walk();
  if (Walk == nullptr) {
    AState.SkipWithError("human_chr20.fa.gz not found");
    return;
  }
  const double Radius = AState.range(0) == 0 ? 5 : 5 * Chromosome20Extent() / 500;
  const auto Kind = static_cast<TQueryKind>(AState.range(1));
  // Google Benchmark calls this function several times while it settles the iteration count.
  static std::map<std::pair<std::int64_t, std::int64_t>, std::vector<TQuery>> Made;
  std::vector<TQuery>& Queries = Made[{AState.range(0), AState.range(1)}];
  if (Queries.empty()) {
    Queries = MakeQueries(Kind, Radius);
  }
  std::size_t Next = 0;
  for (auto _ : AState) {
    const TQuery& Query = Queries[Next++ % Queries.size()];
    benchmark::DoNotOptimize(NearestVertex(*Walk, Query.X, Query.Y, Radius));
  }
  const auto Found = std::count_if(Queries.begin(), Queries.end(), [&](const TQuery& AQuery) {
    return NearestVertex(*Walk, AQuery.X, AQuery.Y, Radius).has_value();
  });
  AState.SetLabel(KindNames[static_cast<std::size_t>(Kind)]);
  AState.counters["Slowest_us"] = SlowestQueryUs(*Walk, Queries, Radius);
  AState.counters["Found"] = static_cast<double>(Found) / static_cast<double>(Queries.size());
  AState.counters["Radius"] = Radius;
  AState.counters["Points"] = Walk->Len;
}
BENCHMARK(BM_NearestVertexChromosome20)
    ->ArgsProduct({{0, 1}, {qkOnWalk, qkNearWalk, qkAnywhere, qkFarAway}})
    ->ArgNames({"fitted", "kind"})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
