#include "tools/PngExport.h"

#include "app/surface/ChartPicture.h"

#include <ostream>
#include <stdexcept>
#include <string>

void ExportChartPng(const TWalkChart& AChart, const TChartOverlays& AOverlays,
                    const TExportOptions& AOptions, std::ostream& AStdout) {
  const QSize Size(AOptions.ImageWidth, AOptions.ImageHeight);
  const QImage Image = WholeWalkImage(AChart, Size, AOptions.Chart == ckRalvane, {}, AOverlays);
  if (Image.isNull()) {
    throw std::runtime_error("Not enough memory for an image of " +
                             std::to_string(AOptions.ImageWidth) + " x " +
                             std::to_string(AOptions.ImageHeight) + " pixels");
  }
  if (AOptions.Output != "-") {
    WriteImagePng(Image, AOptions.Output);
    return;
  }
  const QByteArray Bytes = PngBytes(Image);
  AStdout.write(Bytes.constData(), static_cast<std::streamsize>(Bytes.size()));
  AStdout.flush();
  if (!AStdout) {
    throw std::runtime_error("Unable to write to standard output");
  }
}
