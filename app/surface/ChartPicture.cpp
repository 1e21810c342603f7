#include "app/surface/ChartPicture.h"

#include "app/surface/ChartImage.h"
#include "app/surface/QImageSurface.h"
#include "charts/ChartAssembly.h"
#include "vector/AtomicFile.h"
#include "vector/Path.h"
#include "vector/VectorialPage.h"

#include <QBuffer>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {

// Shifts are 64-bit; surface offsets hold 32 bits and saturate, as in the chart views.
std::int32_t Saturated(std::int64_t AValue) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      AValue, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The legend's measures, in pixels.
constexpr int LegendInset = 4;   // from the image's edges
constexpr int LegendPadding = 5; // inside the border
constexpr int DigitWidth = 5;
constexpr int DigitHeight = 9;
constexpr int DigitGap = 5; // between a digit and its line
constexpr int SwatchLength = 24;
constexpr int RowPitch = 14;
constexpr int LegendWidth = LegendPadding + DigitWidth + DigitGap + SwatchLength + LegendPadding;

struct TStroke {
  int X1, Y1, X2, Y2;
};

// The digits 1 to 3 as strokes in a cell of DigitWidth x DigitHeight pixels, y downwards.
constexpr std::array<TStroke, 3> DigitOne{{{1, 1, 2, 0}, {2, 0, 2, 8}, {1, 8, 3, 8}}};
constexpr std::array<TStroke, 6> DigitTwo{
    {{0, 1, 1, 0}, {1, 0, 3, 0}, {3, 0, 4, 1}, {4, 1, 4, 3}, {4, 3, 0, 8}, {0, 8, 4, 8}}};
constexpr std::array<TStroke, 9> DigitThree{{{0, 0, 3, 0},
                                             {3, 0, 4, 1},
                                             {4, 1, 4, 3},
                                             {4, 3, 3, 4},
                                             {3, 4, 1, 4},
                                             {3, 4, 4, 5},
                                             {4, 5, 4, 7},
                                             {4, 7, 3, 8},
                                             {3, 8, 0, 8}}};

void DrawDigit(TQImageSurface& ASurface, int ADigit, int ALeft, int ATop) {
  const auto Draw = [&](const auto& AStrokes) {
    for (const TStroke& Stroke : AStrokes) {
      ASurface.Line(ALeft + Stroke.X1, ATop + Stroke.Y1, ALeft + Stroke.X2, ATop + Stroke.Y2);
    }
  };
  if (ADigit == 1) {
    Draw(DigitOne);
  } else if (ADigit == 2) {
    Draw(DigitTwo);
  } else {
    Draw(DigitThree);
  }
}

// The pixels of the box at (ALeft, ATop) that are not white.
int DrawnPixels(const QImage& AImage, int ALeft, int ATop, int AWidth, int AHeight) {
  int Count = 0;
  for (int Y = ATop; Y < ATop + AHeight; ++Y) {
    const auto* Row = reinterpret_cast<const QRgb*>(AImage.constScanLine(Y));
    Count += static_cast<int>(std::count_if(Row + ALeft, Row + ALeft + AWidth, [](QRgb APixel) {
      return (APixel & 0xFFFFFF) != 0xFFFFFF;
    }));
  }
  return Count;
}

} // namespace

QImage ChartViewImage(const TWalkChart& AChart, const TViewTransform& AView, QSize ASize,
                      const std::vector<std::optional<TvColor>>& AEntityPens) {
  if (ASize.isEmpty()) {
    return {};
  }
  QImage Image(ASize, QImage::Format_RGB32);
  if (Image.isNull()) {
    return Image;
  }
  Image.fill(Qt::white);
  if (const TvVectorialPage* Page = AChart.Document().GetCurrentPageAsVectorial()) {
    RenderChartPage(Image, *Page, AEntityPens, Saturated(-AView.XShift),
                    Saturated(static_cast<std::int64_t>(ASize.height()) - AView.YShift),
                    AView.PixelsPerUnit());
  }
  return Image;
}

TViewTransform WholeWalkView(const TWalkChart& AChart, QSize ASize) {
  return TViewTransform{}.Fitted(AChart.AxesSpan(), ASize.width(), ASize.height(),
                                 WholeWalkMarginPixels);
}

QImage WholeWalkImage(const TWalkChart& AChart, QSize ASize, bool ALegend,
                      const std::vector<std::optional<TvColor>>& AEntityPens) {
  QImage Image = ChartViewImage(AChart, WholeWalkView(AChart, ASize), ASize, AEntityPens);
  if (ALegend && !Image.isNull()) {
    DrawFrameLegend(Image, AChart);
  }
  return Image;
}

void DrawFrameLegend(QImage& AImage, const TWalkChart& AChart,
                     const std::array<TvColor, 3>& AColours) {
  // The frames walked and the pen of each walk: the walks come first on the page, in order.
  struct TRow {
    int Frame;
    std::int32_t PenWidth;
  };
  std::vector<TRow> Rows;
  const TvVectorialPage* Page = AChart.Document().GetCurrentPageAsVectorial();
  for (std::size_t Walk = 0; Walk < AChart.Walks().size(); ++Walk) {
    if (!AChart.Walks()[Walk]) {
      continue;
    }
    std::int32_t PenWidth = static_cast<std::int32_t>(Walk) + 1;
    if (Page != nullptr && static_cast<std::int32_t>(Rows.size()) < Page->GetEntitiesCount()) {
      if (const auto* Path = dynamic_cast<const TPath*>(
              Page->GetEntity(static_cast<std::uint32_t>(Rows.size())))) {
        PenWidth = Path->Pen.Width;
      }
    }
    Rows.push_back({static_cast<int>(Walk) + 1, PenWidth});
  }
  if (Rows.empty()) {
    return;
  }
  const int Height =
      LegendPadding + static_cast<int>(Rows.size() - 1) * RowPitch + DigitHeight + LegendPadding;
  if (AImage.isNull() || AImage.width() < LegendWidth + 2 * LegendInset ||
      AImage.height() < Height + 2 * LegendInset) {
    return;
  }
  if (AImage.format() != QImage::Format_RGB32) {
    AImage = AImage.convertToFormat(QImage::Format_RGB32);
  }
  // The corner that hides the least of the drawing.
  const int Right = AImage.width() - LegendInset - LegendWidth;
  const int Bottom = AImage.height() - LegendInset - Height;
  const std::array<QPoint, 4> Corners{QPoint(LegendInset, LegendInset), QPoint(Right, LegendInset),
                                      QPoint(LegendInset, Bottom), QPoint(Right, Bottom)};
  QPoint Place = Corners[0];
  int Least = std::numeric_limits<int>::max();
  for (const QPoint& Corner : Corners) {
    const int Drawn = DrawnPixels(AImage, Corner.x(), Corner.y(), LegendWidth, Height);
    if (Drawn < Least) {
      Least = Drawn;
      Place = Corner;
    }
  }

  TQImageSurface Surface(AImage);
  Surface.SetPenColor(colBlack);
  Surface.SetPenWidth(1);
  Surface.SetPenStyle(psSolid);
  Surface.SetBrushColor(colWhite);
  Surface.SetBrushStyle(bsSolid);
  const int Left = Place.x();
  const int Top = Place.y();
  const std::array<TvSurfacePoint, 4> Box{TvSurfacePoint{Left, Top},
                                          TvSurfacePoint{Left + LegendWidth - 1, Top},
                                          TvSurfacePoint{Left + LegendWidth - 1, Top + Height - 1},
                                          TvSurfacePoint{Left, Top + Height - 1}};
  Surface.Polygon(Box);
  for (std::size_t I = 0; I < Rows.size(); ++I) {
    const int RowTop = Top + LegendPadding + static_cast<int>(I) * RowPitch;
    const TvColor& Colour = AColours[static_cast<std::size_t>(Rows[I].Frame - 1)];
    Surface.SetPenColor(Colour);
    Surface.SetPenWidth(1);
    DrawDigit(Surface, Rows[I].Frame, Left + LegendPadding, RowTop);
    Surface.SetPenWidth(std::max(Rows[I].PenWidth, std::int32_t{1}));
    const int SwatchLeft = Left + LegendPadding + DigitWidth + DigitGap;
    const int Middle = RowTop + DigitHeight / 2;
    Surface.Line(SwatchLeft, Middle, SwatchLeft + SwatchLength - 1, Middle);
  }
}

QByteArray PngBytes(const QImage& AImage) {
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  if (AImage.isNull() || !Buffer.open(QIODevice::WriteOnly) || !AImage.save(&Buffer, "PNG")) {
    throw std::runtime_error("Unable to make a PNG image");
  }
  return Bytes;
}

void WriteImagePng(const QImage& AImage, const std::string& AFileName) {
  const QByteArray Bytes = PngBytes(AImage);
  TAtomicFile File(AFileName);
  File.Stream().write(Bytes.constData(), static_cast<std::streamsize>(Bytes.size()));
  File.Commit();
}
