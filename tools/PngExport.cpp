#include "tools/PngExport.h"

#include "app/surface/ChartPicture.h"
#include "app/surface/FigurePainter.h"
#include "app/surface/QImageSurface.h"
#include "vector/VectorialPage.h"

#include <ostream>
#include <stdexcept>
#include <string>

namespace {

void WriteStandardOutput(const QByteArray& ABytes, std::ostream& AStdout) {
  AStdout.write(ABytes.constData(), static_cast<std::streamsize>(ABytes.size()));
  AStdout.flush();
  if (!AStdout) {
    throw std::runtime_error("Unable to write to standard output");
  }
}

// Writes AImage, made at AOptions' size (null when its memory could not be had), as PNG.
void WriteExportPng(const QImage& AImage, const TExportOptions& AOptions, std::ostream& AStdout) {
  const QImage& Image = AImage;
  if (Image.isNull()) {
    throw std::runtime_error("Not enough memory for an image of " +
                             std::to_string(AOptions.ImageWidth) + " x " +
                             std::to_string(AOptions.ImageHeight) + " pixels");
  }
  if (AOptions.Output != "-") {
    WriteImagePng(Image, AOptions.Output);
    return;
  }
  WriteStandardOutput(PngBytes(Image), AStdout);
}

} // namespace

void ExportChartPng(const TWalkChart& AChart, const TChartOverlays& AOverlays,
                    const TExportOptions& AOptions, std::ostream& AStdout) {
  const QSize Size(AOptions.ImageWidth, AOptions.ImageHeight);
  WriteExportPng(WholeWalkImage(AChart, Size, AOptions.Chart == ckRalvane, {}, AOverlays), AOptions,
                 AStdout);
}

void ExportDocumentPng(const TvVectorialDocument& ADocument, const TExportOptions& AOptions,
                       std::ostream& AStdout) {
  QImage Image(AOptions.ImageWidth, AOptions.ImageHeight, QImage::Format_RGB32);
  if (!Image.isNull()) {
    Image.fill(Qt::white);
    TQImageSurface Surface(Image);
    // Page y runs upwards from the image's foot.
    ADocument.GetPageAsVectorial(0)->Render(Surface, 0, AOptions.ImageHeight, 1.0, -1.0);
  }
  WriteExportPng(Image, AOptions, AStdout);
}

void ExportFigureImage(const TFigure& AFigure, const TExportOptions& AOptions,
                       std::ostream& AStdout) {
  if (AOptions.Format == efPNG) {
    WriteExportPng(FigureImage(AFigure, QSize(AOptions.ImageWidth, AOptions.ImageHeight)), AOptions,
                   AStdout);
    return;
  }
  const QByteArray Bytes = FigurePdfBytes(AFigure);
  if (AOptions.Output == "-") {
    WriteStandardOutput(Bytes, AStdout);
  } else {
    WriteFileBytes(Bytes, AOptions.Output);
  }
}
