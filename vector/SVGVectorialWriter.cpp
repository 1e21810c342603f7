#include "vector/SVGVectorialWriter.h"

#include "vector/VectorialDocument.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Appends SVGNumber(AValue) to AText without a temporary string.
void AppendSVGNumber(std::string& AText, double AValue) {
  if (AValue == 0) {
    AText += '0';
    return;
  }
  char scientific[40];
  const auto result = std::to_chars(scientific, scientific + sizeof scientific, AValue,
                                    std::chars_format::scientific, 14);
  const std::string_view text(scientific, static_cast<std::size_t>(result.ptr - scientific));
  const std::size_t ePos = text.find('e');
  if (ePos == std::string_view::npos) { // inf or nan
    AText += text;
    return;
  }
  std::string_view mantissa = text.substr(0, ePos);
  if (mantissa.front() == '-') {
    AText += '-';
    mantissa.remove_prefix(1);
  }
  int exponent = 0;
  std::from_chars(text.data() + ePos + 1 + (text[ePos + 1] == '+' ? 1 : 0),
                  text.data() + text.size(), exponent);

  // The significant digits without the point, trailing zeros dropped.
  char digits[20];
  std::size_t count = 0;
  for (const char c : mantissa) {
    if (c != '.') {
      digits[count++] = c;
    }
  }
  while (count > 1 && digits[count - 1] == '0') {
    --count;
  }

  if (exponent >= -5 && exponent <= 14) {
    if (exponent < 0) {
      AText += "0.";
      AText.append(static_cast<std::size_t>(-exponent - 1), '0');
      AText.append(digits, count);
      return;
    }
    const std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (count <= integerDigits) {
      AText.append(digits, count);
      AText.append(integerDigits - count, '0');
    } else {
      AText.append(digits, integerDigits);
      AText += '.';
      AText.append(digits + integerDigits, count - integerDigits);
    }
    return;
  }
  AText += digits[0];
  if (count > 1) {
    AText += '.';
    AText.append(digits + 1, count - 1);
  }
  AText += 'E';
  if (exponent < 0) {
    AText += '-';
  }
  AText += std::to_string(std::abs(exponent));
}

// Remembers the text of recently written numbers. A walk takes only a few distinct step
// lengths, so most relative moves repeat exactly and their text is copied, not formatted.
class TNumberTextCache {
public:
  void Append(std::string& AText, double AValue) {
    std::uint64_t bits;
    std::memcpy(&bits, &AValue, sizeof bits);
    TEntry& entry = FEntries[(bits * 0x9E3779B97F4A7C15ull) >> (64 - IndexBits)];
    if (entry.Length == 0 || entry.Bits != bits) {
      std::string text;
      AppendSVGNumber(text, AValue);
      entry.Bits = bits;
      entry.Length = static_cast<std::uint8_t>(text.size());
      std::memcpy(entry.Text, text.data(), text.size());
    }
    AText.append(entry.Text, entry.Length);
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

double ToSVGUnits(long double AMillimetres) {
  return static_cast<double>(AMillimetres / FLOAT_MILIMETERS_PER_PIXEL);
}

std::string StrokeText(const TvPen& APen) {
  return APen.Style == psClear ? "none" : "#" + ColorToRGBHexString(APen.Color);
}

std::string FillText(const TvBrush& ABrush) {
  return ABrush.Style == bsClear ? "none" : "#" + ColorToRGBHexString(ABrush.Color);
}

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

std::string EscapeXML(const std::string& AText) {
  std::string escaped;
  escaped.reserve(AText.size());
  for (const char c : AText) {
    switch (c) {
    case '&':
      escaped += "&amp;";
      break;
    case '<':
      escaped += "&lt;";
      break;
    case '>':
      escaped += "&gt;";
      break;
    default:
      escaped += c;
    }
  }
  return escaped;
}

bool IsWrittenSegmentType(TSegmentType AType) {
  return AType == st2DLine || AType == st2DLineWithPen || AType == st2DBezier || AType == stMoveTo;
}

} // namespace

std::string SVGNumber(double AValue) {
  std::string text;
  AppendSVGNumber(text, AValue);
  return text;
}

std::string ColorToRGBHexString(const TvColor& AColor) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string text;
  for (const std::uint16_t channel : {AColor.Red, AColor.Green, AColor.Blue}) {
    const unsigned high = channel >> 8;
    text += Hex[high >> 4];
    text += Hex[high & 15];
  }
  return text;
}

std::unique_ptr<TvCustomVectorialWriter> TvSVGVectorialWriter::Create() {
  return std::make_unique<TvSVGVectorialWriter>();
}

void TvSVGVectorialWriter::Register() {
  RegisterVectorialWriter(&Create, vfSVG);
}

void TvSVGVectorialWriter::WriteToStrings(TvStringList& AStrings,
                                          const TvVectorialDocument& AData) {
  TvStringListSink sink(AStrings);
  WriteDocument(sink, AData);
}

void TvSVGVectorialWriter::WriteToStream(std::ostream& AStream, const TvVectorialDocument& AData) {
  TvStreamLineSink sink(AStream);
  WriteDocument(sink, AData);
  AStream.flush();
}

void TvSVGVectorialWriter::WriteDocument(TvLineSink& AStrings, const TvVectorialDocument& AData) {
  FPointSeparator = TFormatSettings{};
  // Looked up first, so that a document without pages fails before any line is written.
  const TvVectorialPage* page = AData.GetPageAsVectorial(0);
  AStrings.AddLine(R"(<?xml version="1.0" encoding="UTF-8" standalone="no"?>)");
  AStrings.AddLine("<!-- Created with Ralvane -->");
  AStrings.AddLine("");
  AStrings.AddLine("<svg");
  AStrings.AddLine(R"(  xmlns:dc="http://purl.org/dc/elements/1.1/")");
  AStrings.AddLine(R"(  xmlns:cc="http://creativecommons.org/ns#")");
  AStrings.AddLine(R"(  xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#")");
  AStrings.AddLine(R"(  xmlns:svg="http://www.w3.org/2000/svg")");
  AStrings.AddLine(R"(  xmlns="http://www.w3.org/2000/svg")");
  AStrings.AddLine(R"(  xmlns:sodipodi="http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd")");
  WriteDocumentSize(AStrings, AData);
  AStrings.AddLine(R"(  id="svg2")");
  AStrings.AddLine(R"(  version="1.1")");
  WriteDocumentName(AStrings, AData);
  AStrings.AddLine(R"(  <g id="layer1">)");
  if (page != nullptr) {
    WriteEntities(AStrings, *page, AData);
  }
  AStrings.AddLine("  </g>");
  AStrings.AddLine("</svg>");
}

void TvSVGVectorialWriter::WriteDocumentSize(TvLineSink& AStrings,
                                             const TvVectorialDocument& AData) const {
  AStrings.AddLine("  width=\"" + SVGNumber(AData.Width) + "mm\"");
  AStrings.AddLine("  height=\"" + SVGNumber(AData.Height) + "mm\"");
}

void TvSVGVectorialWriter::WriteDocumentName(TvLineSink& AStrings,
                                             const TvVectorialDocument&) const {
  AStrings.AddLine(R"(  sodipodi:docname="New document 1">)");
}

void TvSVGVectorialWriter::WriteEntities(TvLineSink& AStrings, const TvVectorialPage& APage,
                                         const TvVectorialDocument& AData) const {
  const std::int32_t count = APage.GetEntitiesCount();
  for (std::int32_t i = 0; i < count; ++i) {
    const TvEntity* entity = APage.GetEntity(static_cast<std::uint32_t>(i));
    if (const auto* path = dynamic_cast<const TPath*>(entity)) {
      WritePath(i, *path, AStrings, APage, AData);
    } else if (const auto* text = dynamic_cast<const TvText*>(entity)) {
      WriteText(AStrings, *text, APage);
    } else if (const auto* circle = dynamic_cast<const TvCircle*>(entity)) {
      WriteCircle(AStrings, *circle, APage);
    }
  }
}

void TvSVGVectorialWriter::ConvertVectorialCoordinatesToSVGCoordinates(const TvVectorialPage& APage,
                                                                       double AX, double AY,
                                                                       double& ASVGX,
                                                                       double& ASVGY) {
  ASVGX = ToSVGUnits(AX);
  ASVGY = ToSVGUnits(static_cast<long double>(APage.Height) - AY);
}

void TvSVGVectorialWriter::WritePath(int AIndex, const TPath& APath, TvLineSink& AStrings,
                                     const TvVectorialPage& APage,
                                     const TvVectorialDocument&) const {
  const std::int32_t penWidth = APath.Pen.Width < 1 ? 1 : APath.Pen.Width;
  AStrings.AddLine("  <path");
  AStrings.AddLine("    style=\"fill:" + FillText(APath.Brush) + ";stroke:" +
                   StrokeText(APath.Pen) + ";stroke-width:" + std::to_string(penWidth) +
                   "px;stroke-linecap:butt;stroke-linejoin:miter;stroke-opacity:1;" +
                   DashText(APath.Pen.Style) + "\"");

  // The path data of a walk runs to tens of megabytes on one line: it is formatted into a
  // buffer that goes to the sink in pieces.
  constexpr std::size_t PieceSize = 1 << 16;
  std::string data;
  data.reserve(PieceSize + 256);
  data += "    d=\"";
  TNumberTextCache numbers;
  const auto appendPoint = [&data, &numbers](double AX, double AY) {
    numbers.Append(data, AX);
    data += ',';
    numbers.Append(data, AY);
    data += ' ';
  };

  double previousX = 0;
  double previousY = 0;
  const TPathSegment* segment = APath.Points;
  for (std::int32_t i = 0; i < APath.Len && segment != nullptr; ++i, segment = segment->Next) {
    double x = 0;
    double y = 0;
    if (!IsWrittenSegmentType(segment->SegmentType) || !segment->GetEndPoint(x, y)) {
      break;
    }
    double svgX = 0;
    double svgY = 0;
    ConvertVectorialCoordinatesToSVGCoordinates(APage, x, y, svgX, svgY);
    const double dx = svgX - previousX;
    const double dy = svgY - previousY;
    switch (segment->SegmentType) {
    case stMoveTo:
      data += "m ";
      break;
    case st2DBezier: {
      const auto* bezier = dynamic_cast<const T2DBezierSegment*>(segment);
      double c1x = svgX;
      double c1y = svgY;
      double c2x = svgX;
      double c2y = svgY;
      if (bezier != nullptr) {
        ConvertVectorialCoordinatesToSVGCoordinates(APage, bezier->X2, bezier->Y2, c1x, c1y);
        ConvertVectorialCoordinatesToSVGCoordinates(APage, bezier->X3, bezier->Y3, c2x, c2y);
      }
      data += "c ";
      appendPoint(c1x - previousX, c1y - previousY);
      appendPoint(c2x - previousX, c2y - previousY);
      break;
    }
    default:
      data += "l ";
    }
    appendPoint(dx, dy);
    previousX += dx;
    previousY += dy;
    if (data.size() >= PieceSize) {
      AStrings.Append(data);
      data.clear();
    }
  }
  data += '"';
  AStrings.Append(data);
  AStrings.EndLine();
  AStrings.AddLine("  id=\"path" + std::to_string(AIndex) + "\" />");
}

void TvSVGVectorialWriter::WriteText(TvLineSink& AStrings, const TvText& AText,
                                     const TvVectorialPage& APage) const {
  double tx = 0;
  double ty = 0;
  ConvertVectorialCoordinatesToSVGCoordinates(APage, AText.X, AText.Y, tx, ty);
  const std::int32_t size = AText.Font.Size;
  const long double fontSize =
      std::ceil(static_cast<long double>(size) / FLOAT_MILIMETERS_PER_PIXEL);
  AStrings.AddLine("  <text ");
  AStrings.AddLine("    x=\"" + SVGNumber(tx + size * 0.5) + "\"");
  AStrings.AddLine("    y=\"" + SVGNumber(ty - size * 6.0) + "\"");
  AStrings.AddLine("    font-family=\"Arial, sans-serif\">");
  AStrings.AddLine("    <tspan ");
  AStrings.AddLine("      style=\"font-size:" + std::to_string(static_cast<long long>(fontSize)) +
                   "\" ");
  AStrings.AddLine("      fill=\"#" + ColorToRGBHexString(AText.Font.Color) + "\" ");
  AStrings.AddLine("    >");
  std::string lines;
  for (const std::string& line : AText.Value) {
    lines += EscapeXML(line);
    lines += "\r\n";
  }
  AStrings.AddLine(lines + "</tspan></text>");
}

void TvSVGVectorialWriter::WriteCircle(TvLineSink& AStrings, const TvCircle& ACircle,
                                       const TvVectorialPage& APage) const {
  double cx = 0;
  double cy = 0;
  ConvertVectorialCoordinatesToSVGCoordinates(APage, ACircle.X, ACircle.Y, cx, cy);
  std::string line = "<circle cx=\"" + SVGNumber(cx) + "\" cy=\"" + SVGNumber(cy) + "\" r=\"" +
                     SVGNumber(ToSVGUnits(ACircle.Radius)) + "\"";
  line += " stroke=\"" + StrokeText(ACircle.Pen) + "\"";
  line += " stroke-width=\"" + std::to_string(ACircle.Pen.Width) + "\"";
  line += " fill=\"" + FillText(ACircle.Brush) + "\"";
  line += "/>";
  AStrings.AddLine(line);
}
