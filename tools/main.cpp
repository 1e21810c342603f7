// ralvane-export: writes a walk chart of a sequence file as SVG. See ExportUsage for the
// command line; the work is done by RunChartExport.

#include "tools/ChartExport.h"
#include "vector/SVGVectorialWriter.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

constexpr std::string_view HugePagesTunable = "glibc.malloc.hugetlb=1";

// A genome's SVG text runs to about 100 MB, built in memory in large strings. Backed by 4 KB
// pages, first touching that memory costs about as much as producing the text (tens of
// thousands of page faults at several microseconds each); with transparent huge pages it
// costs a tenth. glibc reads its tunables only at start-up, so the program runs itself once
// more with the tunable set. When that is not possible it goes on as it is, only slower.
void RestartWithHugePages(char** argv) {
  const char* current = std::getenv("GLIBC_TUNABLES");
  const std::string tunables = current == nullptr ? "" : current;
  if (tunables.find("glibc.malloc.hugetlb") != std::string::npos) {
    return;
  }
  const std::string wanted = tunables.empty() ? std::string(HugePagesTunable)
                                              : tunables + ":" + std::string(HugePagesTunable);
  if (::setenv("GLIBC_TUNABLES", wanted.c_str(), 1) != 0) {
    return;
  }
  ::execv("/proc/self/exe", argv);
  // Still here: the restart failed; carry on without huge pages and leave the environment as
  // it was.
  if (current == nullptr) {
    ::unsetenv("GLIBC_TUNABLES");
  } else {
    ::setenv("GLIBC_TUNABLES", tunables.c_str(), 1);
  }
}

} // namespace

int main(int argc, char** argv) {
  if (argc > 0) {
    RestartWithHugePages(argv);
  }
  // Standard output carries whole SVG files; it needs no sharing with C stdio.
  std::ios::sync_with_stdio(false);
  TvSVGVectorialWriter::Register();
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return RunChartExport(args, std::cout, std::cerr);
}
