#pragma once

#include "charts/ChartOverlay.h"
#include "charts/ViewTransform.h"
#include "vector/VectorialTypes.h"

#include <QByteArray>
#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <vector>

class TWalkChart;

// Pictures of a chart: the one painter that the window's chart views, File, Export Image and
// ralvane-export's PNG all paint through, so an image holds the pixels a view of that size shows
// for the same transform. Nothing here needs a display; only the labels of ring marks are text,
// which needs a QGuiApplication (offscreen will do). The legend draws its digits as lines.

// The margin View, Whole Walk leaves around a chart, in pixels.
inline constexpr int WholeWalkMarginPixels = 8;

// What a chart picture shows: the current page of a chart, with the chart's own multiplier
// (1, or the whole-sequence chart's zoom setting), optionally some entities in pen colours of
// their own (element k for entity k; the document is not changed), and overlays on top.
struct TChartPicture {
  const TWalkChart* Chart = nullptr;
  double PageScale = 1.0;
  std::vector<std::optional<TvColor>> EntityPens;
  TChartOverlays Overlays;
};

// The radius of a ring mark, in pixels.
inline constexpr double RingRadius = 4.5;

// A ring mark as a picture shows it: its centre in pixels, its label (the labels of the marks of
// its colour on that spot, joined by ", "), its colour, and the label's box: beside the ring when
// there is room that hides no other ring or label, else moved (kept in the picture, below what it
// would hide) with a leader line to its ring.
struct TRingLabel {
  QPointF Ring;
  QString Text;
  QColor Ink;
  QRectF Box;
  bool Leader = false;
};

// The ring marks of AMarks that show in a picture of ASize at AView, and where their labels go,
// measured with AMetrics. A ring outside the picture has no label in it.
std::vector<TRingLabel> PlaceRingLabels(const std::vector<TOverlayMark>& AMarks,
                                        const TViewTransform& AView, QSize ASize,
                                        const QFontMetrics& AMetrics);

// Paints APicture onto ACanvas at AView (whose Height should be the canvas's), over what the
// canvas holds: the page (a page point (x, y) at the pixel (S * x - XShift,
// Height - YShift - S * y), S = AView.PixelsPerUnit()), then the overlays: stretches along their
// walks, crosses, then rings with their labels (PlaceRingLabels). Nothing is painted
// without a chart or on a null canvas.
void PaintPicture(QImage& ACanvas, const TChartPicture& APicture, const TViewTransform& AView);

// A new white image of ASize (QImage::Format_RGB32, as the views' canvases) with APicture painted
// at AView, the image's height standing for AView.Height. A null image for an empty ASize or when
// its memory cannot be had.
QImage PictureImage(const TChartPicture& APicture, const TViewTransform& AView, QSize ASize);

// PictureImage of AChart alone, with AEntityPens.
QImage ChartViewImage(const TWalkChart& AChart, const TViewTransform& AView, QSize ASize,
                      const std::vector<std::optional<TvColor>>& AEntityPens = {});

// The view of View, Whole Walk in an image of ASize: AChart.Extent() (the walks and the origin
// they start from; the axes are cut at the edges) fitted with WholeWalkMarginPixels pixels free
// on every side, with the page scale of AFrom (1 by default).
TViewTransform WholeWalkView(const TWalkChart& AChart, QSize ASize,
                             const TViewTransform& AFrom = TViewTransform{});

// PictureImage at WholeWalkView of AChart with AEntityPens and AOverlays, with the frame legend
// (DrawFrameLegend, black) when ALegend is set; the legend belongs to the three-frame chart
// only, so the caller sets ALegend for it alone.
QImage WholeWalkImage(const TWalkChart& AChart, QSize ASize, bool ALegend,
                      const std::vector<std::optional<TvColor>>& AEntityPens = {},
                      const TChartOverlays& AOverlays = {});

// Draws the legend of AChart's frames onto AImage: a white box with a one-pixel border holding,
// for each frame the chart walks (Walks()[k] set: frame k + 1), in frame order, its number and a
// 24-pixel line of the walk's pen width, as the window's legend shows them, in AColours[k]. The
// box, 44 pixels wide and 14 per frame plus 5 high, goes 4 pixels in from the corner of the image
// where it covers the fewest drawn (not white) pixels, the top left first among equals. Nothing
// is drawn for a chart without walks, nor on an image too small to hold the box; an image of
// another format than QImage::Format_RGB32 is converted to it first.
void DrawFrameLegend(QImage& AImage, const TWalkChart& AChart,
                     const std::array<TvColor, 3>& AColours = {colBlack, colBlack, colBlack});

// The image as a PNG file's bytes. Throws std::runtime_error "Unable to make a PNG image" for a
// null image or when the encoder fails.
QByteArray PngBytes(const QImage& AImage);

// Writes the image as PNG to AFileName through TAtomicFile: an existing file is replaced only
// once the new one is completely written. Throws PngBytes' error before the file is touched,
// and TAtomicFile's (EvVectorialError, "Unable to open file "NAME"", ...) when it cannot be
// written.
void WriteImagePng(const QImage& AImage, const std::string& AFileName);
