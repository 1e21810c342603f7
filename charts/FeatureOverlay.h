#pragma once

#include "charts/ChartOverlay.h"
#include "charts/WalkLocator.h"
#include "intake/FeatureLetters.h"
#include "intake/FeatureTable.h"
#include "intake/LetterPositions.h"
#include "vector/VectorialPage.h"
#include "vector/VectorialTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Features of a GenBank feature table drawn over the walks: each as a stretch along every walk,
// coloured by its strand, and the features found at a position for the pointer's read-out.

// The colours of a feature's stretch by strand. Bluish green and reddish purple stay apart for
// readers with any common colour blindness, differ from the frames' blue and vermilion, and
// differ in lightness too (about 37% and 59% grey), so a grey print keeps them apart.
inline constexpr TvColor FeaturePlusColour{0x0000, 0x9E9E, 0x7373, 0xFFFF};  // #009E73
inline constexpr TvColor FeatureMinusColour{0xCCCC, 0x7979, 0xA7A7, 0xFFFF}; // #CC79A7
// A feature with parts on both strands (or none given).
inline constexpr TvColor FeatureMixedColour{0x7777, 0x7777, 0x7777, 0xFFFF};

// The width of a feature's stretch, in pixels.
inline constexpr int FeatureStretchWidth = 3;

// The feature types drawn unless others are chosen.
std::vector<std::string> DefaultFeatureTypes();

// The colour of AFeature's stretch: by its StrandSign.
TvColor FeatureColour(const TFeature& AFeature);

// What names AFeature: its /gene, else its /locus_tag, else its type.
std::string_view FeatureName(const TFeature& AFeature);

// The features of AFeatures whose Type is one of ATypes, in their order.
std::vector<TFeature> FeaturesOfTypes(const std::vector<TFeature>& AFeatures,
                                      const std::vector<std::string>& ATypes);

// A stretch on every walk of ALocator's chart for each feature of AFeatures, from the point
// before its first walked letter to the point after its last (FeatureLetters; a feature across
// the origin gives one for each of its two stretches, FeatureSpans), in the walk's own
// letters: a frame walk covers the feature's letters of its frame. The part of a feature outside a
// walk's window is left out, as is a feature the walk steps on no letter of. Labelled with
// FeatureName, coloured with FeatureColour, FeatureStretchWidth wide.
std::vector<TOverlayStretch> FeatureStretches(const TWalkLocator& ALocator,
                                              const std::vector<TFeature>& AFeatures,
                                              const TLetterPositions& APositions);

// A stretch on every walk of ALocator's chart over the walked letters ASpan, from the point
// before its first letter to the point after its last, in the walk's own letters (a frame walk
// covers the span's letters of its frame), the part outside a walk's window left out: AStyle
// with its Walk, First and Last set, added to AStretches.
void AddSpanStretches(const TWalkLocator& ALocator, const TLetterSpan& ASpan,
                      const TOverlayStretch& AStyle, std::vector<TOverlayStretch>& AStretches);

// A stretch as a line of its own: the page points of its walk from its first point to its last,
// its colour, and the pen width of its walk's path plus two, so it shows either side of the walk.
struct TStretchLine {
  std::vector<TPagePoint> Points;
  TvColor Colour;
  std::int32_t PenWidth = 1;
};

// The lines of AStretches on ALocator's chart, in their order; one pass over each walk's path.
// A stretch whose walk the page does not hold, or that holds less than a step, gives none.
std::vector<TStretchLine> StretchLines(const TWalkLocator& ALocator,
                                       const std::vector<TOverlayStretch>& AStretches);

// Adds each of ALines to APage as a path of its own, after what the page holds.
void AddStretchLines(TvVectorialPage& APage, const std::vector<TStretchLine>& ALines);

// Features looked up by position: which of them hold a position, found by a binary search over
// the features sorted by start and the largest end up to each (a pointer's read-out asks at
// every move).
class TFeatureIndex {
public:
  TFeatureIndex() = default;
  explicit TFeatureIndex(std::vector<TFeature> AFeatures);

  bool Empty() const noexcept { return FFeatures.empty() && FAcross.empty(); }
  std::size_t Size() const noexcept { return FFeatures.size() + FAcross.size(); }
  // The features from whose Start() to End() APosition lies (for one across the origin, from
  // its Start() on or up to its End()), by start.
  std::vector<const TFeature*> At(std::uint64_t APosition) const;

private:
  std::vector<TFeature> FFeatures;     // by Start(), but those across the origin
  std::vector<std::uint64_t> FReaches; // FReaches[k]: the largest End() of FFeatures[0..k]
  std::vector<TFeature> FAcross;       // the features across the origin
};

// AFeatures named for a read-out, joined by ", ": each by its gene, else the first phrase of its
// /note, else its locus tag, with its type and /product in parentheses: "dnaA (CDS, chromosomal
// replication initiator protein DnaA)", "oriC (rep_origin)"; a feature with none of them by its
// type alone.
std::string FeaturesText(const std::vector<const TFeature*>& AFeatures);
