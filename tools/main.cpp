// ralvane-export: writes a walk chart of a sequence file as SVG, a table of its walks' points or,
// when built with Qt, a PNG image. See ExportUsage for the command line; the work is done by
// RunChartExport.

#include "tools/ChartExport.h"
#include "vector/SVGVectorialWriter.h"

#if RALVANE_EXPORT_PNG
#include "tools/PngExport.h"
#endif

#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
  // Standard output carries whole SVG files; it needs no sharing with C stdio.
  std::ios::sync_with_stdio(false);
  TvSVGVectorialWriter::Register();
  const std::vector<std::string_view> Args(argv + (argc > 0 ? 1 : 0), argv + argc);
#if RALVANE_EXPORT_PNG
  // A chart's image is drawn on a QImage with lines only (the legend's digits too), which needs
  // no QGuiApplication, so PNG export works without a display or fonts; a figure's text takes
  // Qt's fonts, on the offscreen platform.
  const TFigureFonts Fonts(Args);
  return RunChartExport(Args, std::cout, std::cerr, &ExportChartPng, &ExportDocumentPng,
                        &ExportFigureImage);
#else
  return RunChartExport(Args, std::cout, std::cerr);
#endif
}
