#include "app/EventBoundary.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace {

int GDepth = 0;
TEventBoundary::TReport GReport;

class TDepthGuard {
public:
  TDepthGuard() { ++GDepth; }
  ~TDepthGuard() { --GDepth; }
  TDepthGuard(const TDepthGuard&) = delete;
  TDepthGuard& operator=(const TDepthGuard&) = delete;
};

void Report(const std::exception& AError) {
  if (GReport) {
    GReport(AError);
  } else {
    std::fprintf(stderr, "%s\n", AError.what());
  }
}

} // namespace

void TEventBoundary::Run(const std::function<void()>& AHandler) {
  const TDepthGuard Guard;
  if (GDepth > 1) {
    AHandler();
    return;
  }
  try {
    AHandler();
  } catch (const std::exception& Error) {
    Report(Error);
  } catch (...) {
    // Whatever else was thrown stops here too, with a message of its own.
    Report(std::runtime_error("Unknown error"));
  }
}

void TEventBoundary::SetReport(TReport AReport) {
  GReport = std::move(AReport);
}

int TEventBoundary::Depth() {
  return GDepth;
}

TEventBoundary::TModalScope::TModalScope() : FSavedDepth(std::exchange(GDepth, 0)) {}

TEventBoundary::TModalScope::~TModalScope() {
  GDepth = FSavedDepth;
}
