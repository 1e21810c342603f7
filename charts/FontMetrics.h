#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The font that figures write their text in, and its metrics read without Qt, so that the core
// can measure a title to wrap it and keep labels apart. The SVG names the font with a generic
// fallback, the PDF embeds it and the PNG draws it, all through the system's copy of it:
// DejaVu Sans (Debian's fonts-dejavu-core).

// The family figures name, and what an SVG renderer takes when it lacks it.
inline constexpr std::string_view FigureFontFamily = "DejaVu Sans";
inline constexpr std::string_view FigureFontFallback = "sans-serif";
// Where Debian keeps the font's file.
inline constexpr std::string_view DebianFigureFontFile =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The advance widths and the height of the capitals of one font, in ems (the font's size). A
// character the font lacks is measured as ApproximateAdvance gives, as a renderer draws it from
// another font.
class TFontMetrics {
public:
  // The figures' font: Debian's file of it, else the file fontconfig finds for the family (when
  // built with fontconfig), else the approximate metrics. Throws only std::bad_alloc.
  static TFontMetrics FigureFont();
  // The metrics of the TrueType or OpenType font in AFile, read with FreeType; the approximate
  // metrics when it cannot be read. Throws only std::bad_alloc.
  static TFontMetrics OfFile(const std::string& AFile);
  // Without a font: every character as ApproximateAdvance gives, capitals 0.73 em high (DejaVu
  // Sans's proportions, a little wider than most of its letters).
  static TFontMetrics Approximate() { return TFontMetrics(); }

  // The file read; empty for the approximate metrics.
  const std::string& File() const noexcept { return FFile; }
  double CapHeight() const noexcept { return FCapHeight; }
  double Advance(char32_t ACodePoint) const noexcept;
  // The width of the UTF-8 text AText (read as DecodeUtf8 reads it) at ASize.
  double TextWidth(std::string_view AText, double ASize) const;

private:
  TFontMetrics() = default;

  std::string FFile;
  std::vector<std::pair<char32_t, float>> FAdvances; // sorted by code point
  double FCapHeight = 0.73;
};

// The approximate advance of ACodePoint, in ems: 1 for the wide characters of East Asian
// scripts, 0.6 for any other.
double ApproximateAdvance(char32_t ACodePoint) noexcept;
