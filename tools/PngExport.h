#pragma once

#include "tools/ChartExport.h"

#include <iosfwd>
#include <memory>
#include <span>
#include <string_view>

// ralvane-export's TPngExport, for a build with Qt: the whole walk of AChart fitted into an
// image of AOptions.ImageWidth x AOptions.ImageHeight pixels (WholeWalkImage, with the frame
// legend for the ralvane chart) with AOverlays over it, written as PNG to AOptions.Output through
// TAtomicFile, or to AStdout for "-". Needs no QGuiApplication and no display. Throws
// std::runtime_error "Not enough memory for an image of W x H pixels" when the image cannot be
// made, WriteImagePng's errors for the file, and "Unable to write to standard output".
void ExportChartPng(const TWalkChart& AChart, const TChartOverlays& AOverlays,
                    const TExportOptions& AOptions, std::ostream& AStdout);

// ralvane-export's TDocumentPngExport: the first page of ADocument painted at one pixel a page
// unit, y upwards from the foot of an image of AOptions.ImageWidth x AOptions.ImageHeight pixels
// on white, written as ExportChartPng writes, with its errors.
void ExportDocumentPng(const TvVectorialDocument& ADocument, const TExportOptions& AOptions,
                       std::ostream& AStdout);

// ralvane-export's TFigureExport: AFigure painted (PaintFigure) onto an image of its page's size
// in pixels (FigureImageSize) for efPNG, written as ExportChartPng writes, or
// onto a PDF page of AFigure's size in millimetres (FigurePdfBytes) for efPDF, written through
// TAtomicFile or to AStdout for "-", with the same errors. Its text needs TFigureFonts.
void ExportFigureImage(const TFigure& AFigure, const TExportOptions& AOptions,
                       std::ostream& AStdout);

// Qt lays out a figure's text with its fonts, which come with a QGuiApplication: for a run whose
// arguments AArgs hold --figure (and while no application exists) this makes one on the offscreen
// platform, which needs no display, and keeps it while it lives. The C library's locale stays
// "C", and Qt's notes go unprinted. Other runs draw lines alone and make none.
class TFigureFonts {
public:
  explicit TFigureFonts(std::span<const std::string_view> AArgs);
  ~TFigureFonts();
  TFigureFonts(const TFigureFonts&) = delete;
  TFigureFonts& operator=(const TFigureFonts&) = delete;

private:
  struct TApplication;
  std::unique_ptr<TApplication> FApplication;
};
