/*
 * Turns the first page of a vectorial document into SVG text, line by line, into a string list or
 * a stream. Both entry points wrap their target in a sink and share one routine, which writes the
 * opening tag, the size, the name and then the page's entities in order. Page coordinates are
 * millimetres with y upwards; they become user units with y downwards. A document without a size
 * gets one from an estimate of its drawing, so the measuring helpers must follow the same rules as
 * the methods that write paths, texts and circles. Path data is relative, and its numbers go
 * through a small text cache.
 */
#include "vector/SVGVectorialWriter.h"

#include "vector/VectorialDocument.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Appends SVGNumber(AValue) to AText without a temporary string.
void AppendSVGNumber(std::string& AText, double AValue) {
  // SVG has no words for these: NaN is written as 0, infinity as the largest number.
  if (AValue == 0 || std::isnan(AValue)) {
    // Negative zero also compares equal to 0, so it is written without a sign.
    AText += '0';
    return;
  }
  // The largest 15-digit number that reads back finite. Above it, rounding to 15 digits can give
  // 1.79769313486232E308, beyond the largest double, which readers take for infinity; every such
  // number is written as this one, less than a unit of its last digit away.
  constexpr double LargestWritten = 1.79769313486231e308;
  if (std::fabs(AValue) > LargestWritten) {
    AText += AValue < 0 ? "-1.79769313486231E308" : "1.79769313486231E308";
    return;
  }
  // Fourteen decimals in scientific form make 15 significant digits. The exponent is read from
  // this text and not computed from the value, so a rounding carry is already in it:
  // 9.999999999999999 comes out as 1.00000000000000e+01.
  char Scientific[40];
  const auto Result = std::to_chars(Scientific, Scientific + sizeof Scientific, AValue,
                                    std::chars_format::scientific, 14);
  const std::string_view Text(Scientific, static_cast<std::size_t>(Result.ptr - Scientific));
  const std::size_t EPos = Text.find('e');
  std::string_view Mantissa = Text.substr(0, EPos);
  if (Mantissa.front() == '-') {
    AText += '-';
    Mantissa.remove_prefix(1);
  }
  // from_chars accepts a minus sign but no plus sign, so a plus is stepped over.
  int Exponent = 0;
  std::from_chars(Text.data() + EPos + 1 + (Text[EPos + 1] == '+' ? 1 : 0),
                  Text.data() + Text.size(), Exponent);

  // The significant digits without the point, trailing zeros dropped.
  char Digits[20];
  std::size_t Count = 0;
  for (const char C : Mantissa) {
    if (C != '.') {
      Digits[Count++] = C;
    }
  }
  // At least one digit stays.
  while (Count > 1 && Digits[Count - 1] == '0') {
    --Count;
  }

  // Exponents from -5 to 14 give plain notation; beyond 14 the integer part would need more digits
  // than the 15 there are. For example, 1234.5 has the digits 12345 and exponent 3, so four digits
  // go before the point.
  if (Exponent >= -5 && Exponent <= 14) {
    if (Exponent < 0) {
      // 0.00012 has the digits 12 and exponent -4: three zeros follow the point, then the digits.
      AText += "0.";
      AText.append(static_cast<std::size_t>(-Exponent - 1), '0');
      AText.append(Digits, Count);
      return;
    }
    const std::size_t IntegerDigits = static_cast<std::size_t>(Exponent) + 1;
    // A whole number gets its dropped zeros back: 1500 has the digits 15 and needs four integer
    // digits, so two zeros are added.
    if (Count <= IntegerDigits) {
      AText.append(Digits, Count);
      AText.append(IntegerDigits - Count, '0');
    } else {
      AText.append(Digits, IntegerDigits);
      AText += '.';
      AText.append(Digits + IntegerDigits, Count - IntegerDigits);
    }
    return;
  }
  // The exponent has no plus sign and no leading zeros: 2.5e20 becomes 2.5E20.
  AText += Digits[0];
  if (Count > 1) {
    AText += '.';
    AText.append(Digits + 1, Count - 1);
  }
  AText += 'E';
  if (Exponent < 0) {
    AText += '-';
  }
  AText += std::to_string(std::abs(Exponent));
}

// Remembers the text of recently written numbers. A walk takes only a few distinct step
// lengths, so most relative moves repeat exactly and their text is copied, not formatted.
class TNumberTextCache {
public:
  // Each value has exactly one possible entry, and a different value that falls on the same entry
  // replaces it. A collision therefore costs one more formatting but cannot give wrong text,
  // because the full bit pattern is compared.
  void Append(std::string& AText, double AValue) {
    std::uint64_t Bits;
    std::memcpy(&Bits, &AValue, sizeof Bits);
    // The top 10 bits of the product choose one of 1024 entries.
    TEntry& Entry = FEntries[(Bits * 0x9E3779B97F4A7C15ull) >> (64 - IndexBits)];
    // The length must be tested too: an unused entry has Bits 0, which is also the pattern of the
    // value 0.
    if (Entry.Length == 0 || Entry.Bits != Bits) {
      std::string Text;
      AppendSVGNumber(Text, AValue);
      Entry.Bits = Bits;
      Entry.Length = static_cast<std::uint8_t>(Text.size());
      std::memcpy(Entry.Text, Text.data(), Text.size());
    }
    AText.append(Entry.Text, Entry.Length);
  }

private:
  static constexpr int IndexBits = 10;
  struct TEntry {
    std::uint64_t Bits = 0;
    std::uint8_t Length = 0; // 0: empty; a number's text is 1 to 24 characters
    char Text[31] = {};
  };
  std::vector<TEntry> FEntries = std::vector<TEntry>(std::size_t{1} << IndexBits);
};

// The division is done in long double and rounded to double once, at the end.
double ToSVGUnits(long double AMillimetres) {
  return static_cast<double>(AMillimetres / FLOAT_MILIMETERS_PER_PIXEL);
}

std::string StrokeText(const TvPen& APen) {
  return APen.Style == psClear ? "none" : "#" + ColorToRGBHexString(APen.Color);
}

std::string FillText(const TvBrush& ABrush) {
  return ABrush.Style == bsClear ? "none" : "#" + ColorToRGBHexString(ABrush.Color);
}

// Each non-empty result ends with a semicolon, so it can be added to the end of a style list as it
// is. Styles without a pattern, such as a solid line, add nothing.
const char* DashText(TvPenStyle AStyle) {
  switch (AStyle) {
  case psDash:
    return "stroke-dasharray: 9, 5;";
  case psDot:
    return "stroke-dasharray: 3, 5;";
  case psDashDot:
    return "stroke-dasharray: 9, 5, 3, 5;";
  case psDashDotDot:
    return "stroke-dasharray: 9, 5, 3, 5, 3, 5;";
  default:
    return "";
  }
}

// Works character by character, so the ampersands it inserts are not escaped again. Quotes stay as
// they are: the result is used as element content, where they need no escaping, and would not do
// inside an attribute.
std::string EscapeXML(const std::string& AText) {
  std::string Escaped;
  Escaped.reserve(AText.size());
  for (const char C : AText) {
    switch (C) {
    case '&':
      Escaped += "&amp;";
      break;
    case '<':
      Escaped += "&lt;";
      break;
    case '>':
      Escaped += "&gt;";
      break;
    default:
      Escaped += C;
    }
  }
  return Escaped;
}

// The kinds that path data is written for. Measuring and writing both stop at the first segment of
// another kind, so they must share this test, or the view box would no longer fit the drawing.
bool IsWrittenSegmentType(TSegmentType AType) {
  return AType == st2DLine || AType == st2DLineWithPen || AType == st2DBezier || AType == stMoveTo;
}

// The box, in user units with y downwards, of what a page draws, and the widest pen it draws
// with; points that are not finite numbers are left out.
struct TDrawingBox {
  double Left = std::numeric_limits<double>::infinity();
  double Top = std::numeric_limits<double>::infinity();
  double Right = -std::numeric_limits<double>::infinity();
  double Bottom = -std::numeric_limits<double>::infinity();
  std::int32_t WidestPen = 0;

  // The sides start inverted, so the box is empty until a finite point comes in. A single point
  // makes Left equal to Right, which already counts as not empty.
  bool Empty() const { return !(Left <= Right); }

  void Include(double AX, double AY) {
    if (std::isfinite(AX) && std::isfinite(AY)) {
      Left = std::min(Left, AX);
      Right = std::max(Right, AX);
      Top = std::min(Top, AY);
      Bottom = std::max(Bottom, AY);
    }
  }
};

// A page point in user units, as the writer converts it.
void IncludePagePoint(TDrawingBox& ABox, const TvVectorialPage& APage, double AX, double AY) {
  ABox.Include(ToSVGUnits(AX), ToSVGUnits(static_cast<long double>(APage.Height) - AY));
}

// The points of a path as WritePath writes them: compact points, or the chain's segments up to
// the first that is not written, with the control points of curves (a curve lies within them).
void IncludePath(TDrawingBox& ABox, const TPath& APath, const TvVectorialPage& APage) {
  if (APath.Len <= 0) {
    return; // written as empty data, which draws nothing
  }
  // The minimum of 1 matches the stroke width that WritePath writes for thinner pens.
  ABox.WidestPen = std::max(ABox.WidestPen, std::max(APath.Pen.Width, std::int32_t{1}));
  if (APath.CompactPoints() != nullptr) {
    double MinX = std::numeric_limits<double>::infinity();
    double MinY = MinX;
    double MaxX = -MinX;
    double MaxY = -MinX;
    // The box is taken in page coordinates first and then converted by two opposite corners. The
    // flip of y turns MinY into the bottom side, which Include sorts out by itself.
    APath.CalculateBoundingBox(MinX, MinY, MaxX, MaxY);
    IncludePagePoint(ABox, APage, MinX, MinY);
    IncludePagePoint(ABox, APage, MaxX, MaxY);
    return;
  }
  const TPathSegment* Segment = APath.Points;
  for (std::int32_t I = 0; I < APath.Len && Segment != nullptr; ++I, Segment = Segment->Next) {
    double X = 0;
    double Y = 0;
    if (!IsWrittenSegmentType(Segment->SegmentType) || !Segment->GetEndPoint(X, Y)) {
      break;
    }
    IncludePagePoint(ABox, APage, X, Y);
    if (Segment->SegmentType == st2DBezier) {
      // A segment that has the curve type but not the curve class adds its end point only, just as
      // WritePath then draws it as a straight line.
      if (const auto* Bezier = dynamic_cast<const T2DBezierSegment*>(Segment)) {
        IncludePagePoint(ABox, APage, Bezier->X2, Bezier->Y2);
        IncludePagePoint(ABox, APage, Bezier->X3, Bezier->Y3);
      }
    }
  }
}

void IncludeCircle(TDrawingBox& ABox, const TvCircle& ACircle, const TvVectorialPage& APage) {
  const double Radius = std::abs(static_cast<double>(ToSVGUnits(ACircle.Radius)));
  const double Cx = ToSVGUnits(ACircle.X);
  const double Cy = ToSVGUnits(static_cast<long double>(APage.Height) - ACircle.Y);
  ABox.Include(Cx - Radius, Cy - Radius);
  ABox.Include(Cx + Radius, Cy + Radius);
  // Unlike a path's pen, the width has no minimum here, because WriteCircle writes it unchanged.
  ABox.WidestPen = std::max(ABox.WidestPen, ACircle.Pen.Width);
}

// A text is written on one line from its anchor (the line breaks in it are white space to a
// reader); its box is estimated from the font size: glyphs of 0.6 em on average, an ascent of
// one em and a descent of a quarter.
void IncludeText(TDrawingBox& ABox, const TvText& AText, const TvVectorialPage& APage) {
  const std::int32_t Size = AText.Font.Size;
  // The offsets and the rounding of the font size repeat those in WriteText and must change
  // together with them.
  const double X = ToSVGUnits(AText.X) + Size * 0.5;
  const double Y = ToSVGUnits(static_cast<long double>(APage.Height) - AText.Y) - Size * 6.0;
  const double FontSize =
      static_cast<double>(std::ceil(static_cast<long double>(Size) / FLOAT_MILIMETERS_PER_PIXEL));
  // Sizes are in bytes, so text with multi-byte characters is estimated too wide rather than too
  // narrow. The lines "ab" and "cde" count as 3 + 4 = 7, which at a font size of 40 gives a width
  // of 0.6 * 40 * 7 = 168.
  std::size_t Characters = 0;
  for (const std::string& Line : AText.Value) {
    Characters += Line.size() + 1;
  }
  ABox.Include(X, Y - FontSize);
  ABox.Include(X + 0.6 * FontSize * static_cast<double>(Characters), Y + 0.25 * FontSize);
}

// Tests for the same kinds of entity as WriteEntities; others are not written and so do not widen
// the box. A page with nothing to draw gives an empty box.
TDrawingBox DrawingBox(const TvVectorialPage& APage) {
  TDrawingBox Box;
  const std::int32_t Count = APage.GetEntitiesCount();
  for (std::int32_t I = 0; I < Count; ++I) {
    const TvEntity* Entity = APage.GetEntity(static_cast<std::uint32_t>(I));
    if (const auto* Path = dynamic_cast<const TPath*>(Entity)) {
      IncludePath(Box, *Path, APage);
    } else if (const auto* Text = dynamic_cast<const TvText*>(Entity)) {
      IncludeText(Box, *Text, APage);
    } else if (const auto* Circle = dynamic_cast<const TvCircle*>(Entity)) {
      IncludeCircle(Box, *Circle, APage);
    }
  }
  return Box;
}

// The inverse of ToSVGUnits.
double ToMillimetres(double AUserUnits) {
  return static_cast<double>(static_cast<long double>(AUserUnits) * FLOAT_MILIMETERS_PER_PIXEL);
}

} // namespace

std::string SVGNumber(double AValue) {
  std::string Text;
  AppendSVGNumber(Text, AValue);
  return Text;
}

std::string ColorToRGBHexString(const TvColor& AColor) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string Text;
  for (const std::uint16_t Channel : {AColor.Red, AColor.Green, AColor.Blue}) {
    // Channels have 16 bits and only the high byte is kept, without rounding: 0xABCD gives AB, and
    // 0x00FF gives 00.
    const unsigned High = Channel >> 8;
    Text += Hex[High >> 4];
    Text += Hex[High & 15];
  }
  return Text;
}

std::unique_ptr<TvCustomVectorialWriter> TvSVGVectorialWriter::Create() {
  return std::make_unique<TvSVGVectorialWriter>();
}

void TvSVGVectorialWriter::Register() {
  RegisterVectorialWriter(&Create, vfSVG);
}

void TvSVGVectorialWriter::WriteToStrings(TvStringList& AStrings,
                                          const TvVectorialDocument& AData) {
  TvStringListSink Sink(AStrings);
  WriteDocument(Sink, AData);
}

void TvSVGVectorialWriter::WriteToStream(std::ostream& AStream, const TvVectorialDocument& AData) {
  TvStreamLineSink Sink(AStream);
  WriteDocument(Sink, AData);
  // Pushes out what the stream still buffers; the stream itself stays open and belongs to the
  // caller.
  AStream.flush();
}

void TvSVGVectorialWriter::WriteDocument(TvLineSink& AStrings, const TvVectorialDocument& AData) {
  FPointSeparator = TFormatSettings{};
  // Looked up first, so that a document without pages fails before any line is written.
  const TvVectorialPage* Page = AData.GetPageAsVectorial(0);
  AStrings.AddLine(R"(<?xml version="1.0" encoding="UTF-8" standalone="no"?>)");
  AStrings.AddLine("<!-- Created with Ralvane -->");
  AStrings.AddLine("");
  // The tag stays open over the following lines. WriteDocumentName writes its closing bracket, so
  // every attribute has to come before that call.
  AStrings.AddLine("<svg");
  AStrings.AddLine(R"(  xmlns:dc="http://purl.org/dc/elements/1.1/")");
  AStrings.AddLine(R"(  xmlns:cc="http://creativecommons.org/ns#")");
  AStrings.AddLine(R"(  xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#")");
  AStrings.AddLine(R"(  xmlns:svg="http://www.w3.org/2000/svg")");
  AStrings.AddLine(R"(  xmlns="http://www.w3.org/2000/svg")");
  AStrings.AddLine(R"(  xmlns:sodipodi="http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd")");
  WriteDocumentSize(AStrings, AData, Page);
  AStrings.AddLine(R"(  id="svg2")");
  AStrings.AddLine(R"(  version="1.1")");
  WriteDocumentName(AStrings, AData);
  AStrings.AddLine(R"(  <g id="layer1">)");
  // Without a page the layer is still written, but empty.
  if (Page != nullptr) {
    WriteEntities(AStrings, *Page, AData);
  }
  AStrings.AddLine("  </g>");
  AStrings.AddLine("</svg>");
}

void TvSVGVectorialWriter::WriteDocumentSize(TvLineSink& AStrings, const TvVectorialDocument& AData,
                                             const TvVectorialPage* APage) const {
  double Width = AData.Width;
  double Height = AData.Height;
  std::array<double, 4> ViewBox{0, 0, 0, 0};
  // A document size with either side set takes precedence, and the view box then starts at the
  // origin. If neither side is set and the page draws nothing, all the values stay 0.
  if (Width != 0 || Height != 0) {
    ViewBox[2] = ToSVGUnits(Width);
    ViewBox[3] = ToSVGUnits(Height);
  } else if (const TDrawingBox Box = APage != nullptr ? DrawingBox(*APage) : TDrawingBox{};
             !Box.Empty()) {
    // Half a pen would do for the strokes' sides and their miter joins at right angles; a whole
    // one leaves a little white around the drawing too.
    const double Margin = Box.WidestPen;
    // A drawing from (10, 20) to (110, 70) with a widest pen of 2 gets the view box 8 18 104 54.
    ViewBox = {Box.Left - Margin, Box.Top - Margin, Box.Right - Box.Left + 2 * Margin,
               Box.Bottom - Box.Top + 2 * Margin};
    // The size in millimetres is derived from the view box, so one user unit has the same printed
    // length as in a document with its own size.
    Width = ToMillimetres(ViewBox[2]);
    Height = ToMillimetres(ViewBox[3]);
  }
  AStrings.AddLine("  width=\"" + SVGNumber(Width) + "mm\"");
  AStrings.AddLine("  height=\"" + SVGNumber(Height) + "mm\"");
  AStrings.AddLine("  viewBox=\"" + SVGNumber(ViewBox[0]) + ' ' + SVGNumber(ViewBox[1]) + ' ' +
                   SVGNumber(ViewBox[2]) + ' ' + SVGNumber(ViewBox[3]) + '"');
}

void TvSVGVectorialWriter::WriteDocumentName(TvLineSink& AStrings,
                                             const TvVectorialDocument&) const {
  AStrings.AddLine(R"(  sodipodi:docname="New document 1">)");
}

void TvSVGVectorialWriter::WriteEntities(TvLineSink& AStrings, const TvVectorialPage& APage,
                                         const TvVectorialDocument& AData) const {
  const std::int32_t Count = APage.GetEntitiesCount();
  // The entity's position on the page becomes the path's id, so ids are unique but may have gaps:
  // a text at 0 and a path at 1 give only path1.
  for (std::int32_t I = 0; I < Count; ++I) {
    const TvEntity* Entity = APage.GetEntity(static_cast<std::uint32_t>(I));
    if (const auto* Path = dynamic_cast<const TPath*>(Entity)) {
      WritePath(I, *Path, AStrings, APage, AData);
    } else if (const auto* Text = dynamic_cast<const TvText*>(Entity)) {
      WriteText(AStrings, *Text, APage);
    } else if (const auto* Circle = dynamic_cast<const TvCircle*>(Entity)) {
      WriteCircle(AStrings, *Circle, APage);
    }
  }
}

void TvSVGVectorialWriter::ConvertVectorialCoordinatesToSVGCoordinates(const TvVectorialPage& APage,
                                                                       double AX, double AY,
                                                                       double& ASVGX,
                                                                       double& ASVGY) {
  ASVGX = ToSVGUnits(AX);
  // Page y counts from the bottom edge and SVG y from the top: on a page 100 high, y = 30 lies 70
  // below the top.
  ASVGY = ToSVGUnits(static_cast<long double>(APage.Height) - AY);
}

void TvSVGVectorialWriter::WritePath(int AIndex, const TPath& APath, TvLineSink& AStrings,
                                     const TvVectorialPage& APage,
                                     const TvVectorialDocument&) const {
  const std::int32_t PenWidth = APath.Pen.Width < 1 ? 1 : APath.Pen.Width;
  AStrings.AddLine("  <path");
  AStrings.AddLine("    style=\"fill:" + FillText(APath.Brush) + ";stroke:" +
                   StrokeText(APath.Pen) + ";stroke-width:" + std::to_string(PenWidth) +
                   "px;stroke-linecap:butt;stroke-linejoin:miter;stroke-opacity:1;" +
                   DashText(APath.Pen.Style) + "\"");

  // The path data of a walk runs to tens of megabytes on one line: it is formatted into a
  // buffer that goes to the sink in pieces.
  constexpr std::size_t PieceSize = 1 << 16;
  std::string Data;
  // A segment adds at most 152 characters: a two-character command and three points of up to 50
  // each. The spare 256 therefore hold whatever goes past PieceSize before the buffer is emptied.
  Data.reserve(PieceSize + 256);
  Data += "    d=\"";
  TNumberTextCache Numbers;
  const auto AppendPoint = [&Data, &Numbers](double AX, double AY) {
    Numbers.Append(Data, AX);
    Data += ',';
    Numbers.Append(Data, AY);
    Data += ' ';
  };

  // Starting from zero makes the first step equal to the point itself, and SVG reads a leading
  // relative move-to as absolute. The points (10, 20) and (13, 16) become "m 10,20 l 3,-4 ".
  double PreviousX = 0;
  double PreviousY = 0;
  // Every segment ends with its end point relative to the one before; full pieces go out.
  const auto EndSegment = [&](double ADx, double ADy) {
    AppendPoint(ADx, ADy);
    // The step is added, not the converted point stored, so that this follows the sum a reader
    // forms from the steps. The next step is measured from that sum and takes up the rounding of
    // this one.
    PreviousX += ADx;
    PreviousY += ADy;
    if (Data.size() >= PieceSize) {
      // Append adds no line break, so the attribute stays on one line however many pieces it
      // takes.
      AStrings.Append(Data);
      Data.clear();
    }
  };
  if (const TCompactPoints* Compact = APath.CompactPoints()) {
    // Compact points are read as they lie: a move-to or line, then lines, every point written
    // as the chain's T2DSegment of that point would be.
    const auto WritePoint = [&](const char* AKind, std::int64_t AX, std::int64_t AY) {
      double SvgX = 0;
      double SvgY = 0;
      ConvertVectorialCoordinatesToSVGCoordinates(APage, static_cast<double>(AX),
                                                  static_cast<double>(AY), SvgX, SvgY);
      Data += AKind;
      EndSegment(SvgX - PreviousX, SvgY - PreviousY);
    };
    if (APath.Len > 0) {
      std::int64_t X = Compact->FirstX();
      std::int64_t Y = Compact->FirstY();
      WritePoint(Compact->FirstType() == stMoveTo ? "m " : "l ", X, Y);
      // The walk starts at index 1, since the first point has just been written.
      Compact->Walk(1, static_cast<std::size_t>(APath.Len), X, Y,
                    [&WritePoint](std::int64_t AX, std::int64_t AY) { WritePoint("l ", AX, AY); });
    }
  }
  const TPathSegment* Segment = APath.Points;
  for (std::int32_t I = 0; I < APath.Len && Segment != nullptr; ++I, Segment = Segment->Next) {
    double X = 0;
    double Y = 0;
    if (!IsWrittenSegmentType(Segment->SegmentType) || !Segment->GetEndPoint(X, Y)) {
      // The path ends here instead of passing over the segment, because the next relative step
      // would then draw a straight line across the gap.
      break;
    }
    double SvgX = 0;
    double SvgY = 0;
    ConvertVectorialCoordinatesToSVGCoordinates(APage, X, Y, SvgX, SvgY);
    const double Dx = SvgX - PreviousX;
    const double Dy = SvgY - PreviousY;
    switch (Segment->SegmentType) {
    case stMoveTo:
      Data += "m ";
      break;
    case st2DBezier: {
      const auto* Bezier = dynamic_cast<const T2DBezierSegment*>(Segment);
      // Without the curve class both control points fall on the end point, which draws a straight
      // line.
      double C1x = SvgX;
      double C1y = SvgY;
      double C2x = SvgX;
      double C2y = SvgY;
      if (Bezier != nullptr) {
        ConvertVectorialCoordinatesToSVGCoordinates(APage, Bezier->X2, Bezier->Y2, C1x, C1y);
        ConvertVectorialCoordinatesToSVGCoordinates(APage, Bezier->X3, Bezier->Y3, C2x, C2y);
      }
      Data += "c ";
      // Both control points are relative to the start of the curve, not to each other, so the
      // previous point may move only in EndSegment. A curve from (10, 10) by (10, 20) and (20, 20)
      // to (20, 10) is written as "c 0,10 10,10 10,0 ".
      AppendPoint(C1x - PreviousX, C1y - PreviousY);
      AppendPoint(C2x - PreviousX, C2y - PreviousY);
      break;
    }
    // A line with its own pen is written like a plain one, as a path element has a single stroke
    // style.
    default:
      Data += "l ";
    }
    EndSegment(Dx, Dy);
  }
  Data += '"';
  // Sends the rest that never filled a piece, together with the closing quote; only then may the
  // line end.
  AStrings.Append(Data);
  AStrings.EndLine();
  AStrings.AddLine("  id=\"path" + std::to_string(AIndex) + "\" />");
}

void TvSVGVectorialWriter::WriteText(TvLineSink& AStrings, const TvText& AText,
                                     const TvVectorialPage& APage) const {
  double Tx = 0;
  double Ty = 0;
  ConvertVectorialCoordinatesToSVGCoordinates(APage, AText.X, AText.Y, Tx, Ty);
  const std::int32_t Size = AText.Font.Size;
  // Rounded up to a whole number, so the cast to an integer below loses nothing.
  const long double FontSize =
      std::ceil(static_cast<long double>(Size) / FLOAT_MILIMETERS_PER_PIXEL);
  AStrings.AddLine("  <text ");
  AStrings.AddLine("    x=\"" + SVGNumber(Tx + Size * 0.5) + "\"");
  // SVG y grows downwards, so subtracting moves the text up.
  AStrings.AddLine("    y=\"" + SVGNumber(Ty - Size * 6.0) + "\"");
  AStrings.AddLine("    font-family=\"Arial, sans-serif\">");
  AStrings.AddLine("    <tspan ");
  AStrings.AddLine("      style=\"font-size:" + std::to_string(static_cast<long long>(FontSize)) +
                   "\" ");
  AStrings.AddLine("      fill=\"#" + ColorToRGBHexString(AText.Font.Color) + "\" ");
  AStrings.AddLine("    >");
  // All lines go out as one string inside a single tspan, directly followed by the closing tags.
  std::string Lines;
  for (const std::string& Line : AText.Value) {
    Lines += EscapeXML(Line);
    Lines += "\r\n";
  }
  AStrings.AddLine(Lines + "</tspan></text>");
}

void TvSVGVectorialWriter::WriteCircle(TvLineSink& AStrings, const TvCircle& ACircle,
                                       const TvVectorialPage& APage) const {
  double Cx = 0;
  double Cy = 0;
  ConvertVectorialCoordinatesToSVGCoordinates(APage, ACircle.X, ACircle.Y, Cx, Cy);
  // The radius is a length, so it is only scaled, while the centre is also flipped.
  std::string Line = "<circle cx=\"" + SVGNumber(Cx) + "\" cy=\"" + SVGNumber(Cy) + "\" r=\"" +
                     SVGNumber(ToSVGUnits(ACircle.Radius)) + "\"";
  Line += " stroke=\"" + StrokeText(ACircle.Pen) + "\"";
  // A width of 0 is written as 0, which draws no outline.
  Line += " stroke-width=\"" + std::to_string(ACircle.Pen.Width) + "\"";
  Line += " fill=\"" + FillText(ACircle.Brush) + "\"";
  Line += "/>";
  AStrings.AddLine(Line);
}
