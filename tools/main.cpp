// ralvane-export: writes a walk chart of a sequence file as SVG. See ExportUsage for the
// command line; the work is done by RunChartExport.

#include "tools/ChartExport.h"
#include "vector/SVGVectorialWriter.h"

#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
  // Standard output carries whole SVG files; it needs no sharing with C stdio.
  std::ios::sync_with_stdio(false);
  TvSVGVectorialWriter::Register();
  const std::vector<std::string_view> Args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return RunChartExport(Args, std::cout, std::cerr);
}
