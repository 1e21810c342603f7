#include "vector/SVGVectorialWriter.h"

#include "vector/VectorialDocument.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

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
  FPointSeparator = TFormatSettings{};
  AStrings.push_back(R"(<?xml version="1.0" encoding="UTF-8" standalone="no"?>)");
  AStrings.push_back("<!-- Created with Ralvane -->");
  AStrings.push_back("");
  AStrings.push_back("<svg");
  AStrings.push_back(R"(  xmlns:dc="http://purl.org/dc/elements/1.1/")");
  AStrings.push_back(R"(  xmlns:cc="http://creativecommons.org/ns#")");
  AStrings.push_back(R"(  xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#")");
  AStrings.push_back(R"(  xmlns:svg="http://www.w3.org/2000/svg")");
  AStrings.push_back(R"(  xmlns="http://www.w3.org/2000/svg")");
  AStrings.push_back(R"(  xmlns:sodipodi="http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd")");
  WriteDocumentSize(AStrings, AData);
  AStrings.push_back(R"(  id="svg2")");
  AStrings.push_back(R"(  version="1.1")");
  WriteDocumentName(AStrings, AData);
  AStrings.push_back(R"(  <g id="layer1">)");
  const TvVectorialPage* page = AData.GetPageAsVectorial(0);
  if (page != nullptr) {
    WriteEntities(AStrings, *page, AData);
  }
  AStrings.push_back("  </g>");
  AStrings.push_back("</svg>");
}

void TvSVGVectorialWriter::WriteDocumentSize(TvStringList& AStrings,
                                             const TvVectorialDocument& AData) const {
  AStrings.push_back("  width=\"" + SVGNumber(AData.Width) + "mm\"");
  AStrings.push_back("  height=\"" + SVGNumber(AData.Height) + "mm\"");
}

void TvSVGVectorialWriter::WriteDocumentName(TvStringList& AStrings,
                                             const TvVectorialDocument&) const {
  AStrings.push_back(R"(  sodipodi:docname="New document 1">)");
}

void TvSVGVectorialWriter::WriteEntities(TvStringList& AStrings, const TvVectorialPage& APage,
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

void TvSVGVectorialWriter::WritePath(int AIndex, const TPath& APath, TvStringList& AStrings,
                                     const TvVectorialPage& APage,
                                     const TvVectorialDocument&) const {
  std::string data;
  // A walk step is written as "l " and two numbers of up to about 20 characters each.
  data.reserve(static_cast<std::size_t>(APath.Len) * 24 + 16);
  double previousX = 0;
  double previousY = 0;
  const auto appendPoint = [&data](double AX, double AY) {
    AppendSVGNumber(data, AX);
    data += ',';
    AppendSVGNumber(data, AY);
    data += ' ';
  };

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
  }

  const std::int32_t penWidth = APath.Pen.Width < 1 ? 1 : APath.Pen.Width;
  AStrings.push_back("  <path");
  AStrings.push_back("    style=\"fill:" + FillText(APath.Brush) + ";stroke:" +
                     StrokeText(APath.Pen) + ";stroke-width:" + std::to_string(penWidth) +
                     "px;stroke-linecap:butt;stroke-linejoin:miter;stroke-opacity:1;" +
                     DashText(APath.Pen.Style) + "\"");
  std::string dLine;
  dLine.reserve(data.size() + 8);
  dLine += "    d=\"";
  dLine += data;
  dLine += '"';
  data = std::string();
  AStrings.push_back(std::move(dLine));
  AStrings.push_back("  id=\"path" + std::to_string(AIndex) + "\" />");
}

void TvSVGVectorialWriter::WriteText(TvStringList& AStrings, const TvText& AText,
                                     const TvVectorialPage& APage) const {
  double tx = 0;
  double ty = 0;
  ConvertVectorialCoordinatesToSVGCoordinates(APage, AText.X, AText.Y, tx, ty);
  const std::int32_t size = AText.Font.Size;
  const long double fontSize =
      std::ceil(static_cast<long double>(size) / FLOAT_MILIMETERS_PER_PIXEL);
  AStrings.push_back("  <text ");
  AStrings.push_back("    x=\"" + SVGNumber(tx + size * 0.5) + "\"");
  AStrings.push_back("    y=\"" + SVGNumber(ty - size * 6.0) + "\"");
  AStrings.push_back("    font-family=\"Arial, sans-serif\">");
  AStrings.push_back("    <tspan ");
  AStrings.push_back("      style=\"font-size:" + std::to_string(static_cast<long long>(fontSize)) +
                     "\" ");
  AStrings.push_back("      fill=\"#" + ColorToRGBHexString(AText.Font.Color) + "\" ");
  AStrings.push_back("    >");
  std::string lines;
  for (const std::string& line : AText.Value) {
    lines += EscapeXML(line);
    lines += "\r\n";
  }
  AStrings.push_back(lines + "</tspan></text>");
}

void TvSVGVectorialWriter::WriteCircle(TvStringList& AStrings, const TvCircle& ACircle,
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
  AStrings.push_back(std::move(line));
}
