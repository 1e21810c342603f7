#pragma once

#include "vector/Entity.h"
#include "vector/Path.h"
#include "vector/VectorialWriter.h"

#include <string>

class TvVectorialPage;

// Millimetres per SVG user unit, in extended precision; coordinates are divided by it in
// long double and the quotient is stored as double.
inline constexpr long double FLOAT_MILIMETERS_PER_PIXEL = 0.2822L;

// A number as the SVG writer prints it, independent of the process locale: rounded to 15
// significant digits, positional for decimal exponents -5 to 14, else d.dddE[-]x; trailing
// zeros dropped; "0" for zero. Examples: 3.5435861091424523 -> "3.54358610914245",
// 0.0000015 -> "1.5E-6", 1e15 -> "1E15".
// Every number written reads back (strtod, from_chars) finite and within half a unit of its 15th
// digit, but for these: numbers above 1.79769313486231E308 in size, which would round up past the
// largest double (to infinity for a reader), are written as 1.79769313486231E308 with their sign
// (less than a unit of the last digit off), and so are the infinities; NaN is written as "0", as
// SVG has no word for either. Denormal numbers keep 15 digits too (4.94065645841247E-324 for the
// smallest), and none reads back as 0.
std::string SVGNumber(double AValue);

// Six uppercase hexadecimal digits of the high bytes of red, green and blue ("FF8000").
std::string ColorToRGBHexString(const TvColor& AColor);

// Writes the first page of a document as SVG 1.1, one list entry per line.
//
// The svg element gives the document's size in millimetres (width, height) and, on the line
// after height, the viewBox: the box of user units shown, one user unit being
// FLOAT_MILIMETERS_PER_PIXEL millimetres, so a page point (x, y) lies at the user point
// (x / 0.2822, (page Height - y) / 0.2822). A document with a size of its own (Width or Height
// not 0) is written at that size, its viewBox from (0, 0). A document of size 0 x 0 takes the
// size of its drawing: the box of every point the page's paths are written with (curves'
// control points included), its circles and an estimate of its texts, widened on every side
// by the widest pen (in user units, as the strokes are written), so that nothing drawn is
// cut; a page that draws nothing gives 0 mm by 0 mm and the viewBox "0 0 0 0".
class TvSVGVectorialWriter : public TvCustomVectorialWriter {
public:
  static std::unique_ptr<TvCustomVectorialWriter> Create();
  // Registers this writer for vfSVG; done once at start-up.
  static void Register();

  void WriteToStrings(TvStringList& AStrings, const TvVectorialDocument& AData) override;
  // Streams the same lines as WriteToStrings without holding the text in memory.
  void WriteToStream(std::ostream& AStream, const TvVectorialDocument& AData) override;

private:
  // Decimal and thousands separators of the numbers written; the formatting of SVGNumber
  // never groups digits.
  struct TFormatSettings {
    char DecimalSeparator = '.';
    char ThousandSeparator = '#';
  };

  void WriteDocument(TvLineSink& AStrings, const TvVectorialDocument& AData);
  void WriteDocumentSize(TvLineSink& AStrings, const TvVectorialDocument& AData,
                         const TvVectorialPage* APage) const;
  void WriteDocumentName(TvLineSink& AStrings, const TvVectorialDocument& AData) const;
  void WriteEntities(TvLineSink& AStrings, const TvVectorialPage& APage,
                     const TvVectorialDocument& AData) const;
  void WritePath(int AIndex, const TPath& APath, TvLineSink& AStrings, const TvVectorialPage& APage,
                 const TvVectorialDocument& AData) const;
  void WriteText(TvLineSink& AStrings, const TvText& AText, const TvVectorialPage& APage) const;
  void WriteCircle(TvLineSink& AStrings, const TvCircle& ACircle,
                   const TvVectorialPage& APage) const;
  static void ConvertVectorialCoordinatesToSVGCoordinates(const TvVectorialPage& APage, double AX,
                                                          double AY, double& ASVGX, double& ASVGY);

  TFormatSettings FPointSeparator;
};
