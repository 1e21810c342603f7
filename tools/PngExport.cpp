#include "tools/PngExport.h"

#include "app/surface/ChartPicture.h"
#include "app/surface/FigurePainter.h"
#include "app/surface/QImageSurface.h"
#include "vector/VectorialPage.h"

#include <QGuiApplication>

#include <algorithm>
#include <clocale>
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

// Writes AImage, made at ASize (null when its memory could not be had), as PNG.
void WriteExportPng(const QImage& AImage, QSize ASize, const TExportOptions& AOptions,
                    std::ostream& AStdout) {
  const QImage& Image = AImage;
  if (Image.isNull()) {
    throw std::runtime_error("Not enough memory for an image of " + std::to_string(ASize.width()) +
                             " x " + std::to_string(ASize.height()) + " pixels");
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
  WriteExportPng(WholeWalkImage(AChart, Size, AOptions.Chart == ckRalvane, {}, AOverlays), Size,
                 AOptions, AStdout);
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
  WriteExportPng(Image, QSize(AOptions.ImageWidth, AOptions.ImageHeight), AOptions, AStdout);
}

void ExportFigureImage(const TFigure& AFigure, const TExportOptions& AOptions,
                       std::ostream& AStdout) {
  if (AOptions.Format == efPNG) {
    WriteExportPng(FigureImage(AFigure), FigureImageSize(AFigure), AOptions, AStdout);
    return;
  }
  const QByteArray Bytes = FigurePdfBytes(AFigure);
  if (AOptions.Output == "-") {
    WriteStandardOutput(Bytes, AStdout);
  } else {
    WriteFileBytes(Bytes, AOptions.Output);
  }
}

namespace {

// Qt's notes on its platform (such as the runtime folder it takes) are not the exporter's to
// print; its errors reach the user as exceptions.
void DropQtMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

// Qt's messages dropped while it lives.
struct TQuietQt {
  QtMessageHandler Previous = qInstallMessageHandler(&DropQtMessage);
  ~TQuietQt() { qInstallMessageHandler(Previous); }
  TQuietQt() = default;
  TQuietQt(const TQuietQt&) = delete;
  TQuietQt& operator=(const TQuietQt&) = delete;
};

} // namespace

struct TFigureFonts::TApplication {
  TQuietQt Quiet; // first made, last gone
  int Argc = 3;
  char Name[15] = "ralvane-export";
  char PlatformOption[10] = "-platform";
  char Platform[10] = "offscreen";
  char* Argv[4] = {Name, PlatformOption, Platform, nullptr};
  QGuiApplication Application{Argc, Argv};
};

TFigureFonts::TFigureFonts(std::span<const std::string_view> AArgs) {
  if (QCoreApplication::instance() == nullptr &&
      std::find(AArgs.begin(), AArgs.end(), "--figure") != AArgs.end()) {
    FApplication = std::make_unique<TApplication>();
    // Qt takes the environment's locale; the exporter reads and writes numbers in "C".
    std::setlocale(LC_ALL, "C");
  }
}

TFigureFonts::~TFigureFonts() = default;
