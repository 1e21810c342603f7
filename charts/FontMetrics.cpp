#include "charts/FontMetrics.h"

#include "charts/XmlText.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#if RALVANE_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

struct TLibraryDone {
  void operator()(FT_Library ALibrary) const { FT_Done_FreeType(ALibrary); }
};
struct TFaceDone {
  void operator()(FT_Face AFace) const { FT_Done_Face(AFace); }
};

#if RALVANE_HAVE_FONTCONFIG
// The file of the font fontconfig gives for the figures' family; empty when it gives none.
std::string FontconfigFile() {
  const std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> Config(FcInitLoadConfigAndFonts(),
                                                                     &FcConfigDestroy);
  if (!Config) {
    return {};
  }
  const std::string Family(FigureFontFamily);
  const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> Pattern(
      FcNameParse(reinterpret_cast<const FcChar8*>(Family.c_str())), &FcPatternDestroy);
  if (!Pattern) {
    return {};
  }
  FcConfigSubstitute(Config.get(), Pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(Pattern.get());
  FcResult Result = FcResultNoMatch;
  const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> Match(
      FcFontMatch(Config.get(), Pattern.get(), &Result), &FcPatternDestroy);
  FcChar8* File = nullptr;
  if (!Match || FcPatternGetString(Match.get(), FC_FILE, 0, &File) != FcResultMatch) {
    return {};
  }
  return reinterpret_cast<const char*>(File);
}
#endif

bool Wide(char32_t ACodePoint) {
  return (ACodePoint >= 0x1100 && ACodePoint <= 0x115F) ||
         (ACodePoint >= 0x2E80 && ACodePoint <= 0xA4CF) ||
         (ACodePoint >= 0xAC00 && ACodePoint <= 0xD7A3) ||
         (ACodePoint >= 0xF900 && ACodePoint <= 0xFAFF) ||
         (ACodePoint >= 0xFE30 && ACodePoint <= 0xFE4F) ||
         (ACodePoint >= 0xFF00 && ACodePoint <= 0xFF60) ||
         (ACodePoint >= 0xFFE0 && ACodePoint <= 0xFFE6) ||
         (ACodePoint >= 0x20000 && ACodePoint <= 0x3FFFD);
}

} // namespace

double ApproximateAdvance(char32_t ACodePoint) noexcept {
  return Wide(ACodePoint) ? 1.0 : 0.6;
}

TFontMetrics TFontMetrics::FigureFont() {
  std::error_code Error;
  if (std::filesystem::is_regular_file(DebianFigureFontFile, Error)) {
    return OfFile(std::string(DebianFigureFontFile));
  }
#if RALVANE_HAVE_FONTCONFIG
  if (const std::string File = FontconfigFile(); !File.empty()) {
    return OfFile(File);
  }
#endif
  return Approximate();
}

TFontMetrics TFontMetrics::OfFile(const std::string& AFile) {
  FT_Library RawLibrary = nullptr;
  if (FT_Init_FreeType(&RawLibrary) != 0) {
    return Approximate();
  }
  const std::unique_ptr<FT_LibraryRec_, TLibraryDone> Library(RawLibrary);
  FT_Face RawFace = nullptr;
  if (FT_New_Face(Library.get(), AFile.c_str(), 0, &RawFace) != 0) {
    return Approximate();
  }
  const std::unique_ptr<FT_FaceRec_, TFaceDone> Face(RawFace);
  if (Face->units_per_EM == 0 || FT_Select_Charmap(Face.get(), FT_ENCODING_UNICODE) != 0) {
    return Approximate();
  }
  const double Em = Face->units_per_EM;
  TFontMetrics Metrics;
  Metrics.FFile = AFile;
  FT_UInt Glyph = 0;
  for (FT_ULong CodePoint = FT_Get_First_Char(Face.get(), &Glyph); Glyph != 0;
       CodePoint = FT_Get_Next_Char(Face.get(), CodePoint, &Glyph)) {
    FT_Fixed Advance = 0;
    if (FT_Get_Advance(Face.get(), Glyph, FT_LOAD_NO_SCALE, &Advance) == 0) {
      Metrics.FAdvances.emplace_back(static_cast<char32_t>(CodePoint),
                                     static_cast<float>(static_cast<double>(Advance) / Em));
    }
  }
  std::sort(Metrics.FAdvances.begin(), Metrics.FAdvances.end());
  if (FT_Load_Char(Face.get(), 'H', FT_LOAD_NO_SCALE) == 0 && Face->glyph->metrics.height > 0) {
    Metrics.FCapHeight = static_cast<double>(Face->glyph->metrics.height) / Em;
  }
  return Metrics;
}

double TFontMetrics::Advance(char32_t ACodePoint) const noexcept {
  const auto Found = std::lower_bound(
      FAdvances.begin(), FAdvances.end(), ACodePoint,
      [](const std::pair<char32_t, float>& AEntry, char32_t AKey) { return AEntry.first < AKey; });
  return Found != FAdvances.end() && Found->first == ACodePoint ? Found->second
                                                                : ApproximateAdvance(ACodePoint);
}

double TFontMetrics::TextWidth(std::string_view AText, double ASize) const {
  double Width = 0;
  for (const char32_t CodePoint : DecodeUtf8(AText)) {
    Width += Advance(CodePoint);
  }
  return Width * ASize;
}
