#pragma once

#include "intake/FeatureTable.h"
#include "intake/LetterPositions.h"
#include "intake/LocusLine.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Where replication of a circular chromosome starts and ends, as its whole-sequence walk with
// Equal magnitudes shows them: the walk's y is the running count of C less G, which climbs
// along the strand that leads from the origin and falls along the other, so the origin is where
// it is highest and the terminus where it is lowest.
struct TReplicationEnds {
  // The positions of the letters after which the walk first reaches its highest and its lowest
  // y (SelvaneExtremes' MaxY.At and MinY.At as positions); 0 when the start point is already
  // there, which on a circle is the place before position 1.
  std::uint64_t Origin = 0;
  std::uint64_t Terminus = 0;
  // The positions of the sequence: where the circle closes.
  std::uint64_t Length = 0;

  friend bool operator==(const TReplicationEnds&, const TReplicationEnds&) = default;
};

// The ends of the whole sequence AWholeSequence (its walked letters), whose positions APositions
// gives; nothing when it has no letters. One pass over the letters.
std::optional<TReplicationEnds> FindReplicationEnds(std::string_view AWholeSequence,
                                                    const TLetterPositions& APositions);

// One half of the chromosome, replicated from the origin to the terminus, and its coding
// sequences.
struct TReplichore {
  int Number = 1; // 1 or 2
  // Its first and last positions, read forward; a replichore that runs past the end of the
  // sequence goes on from position 1, so First > Last then.
  std::uint64_t First = 0;
  std::uint64_t Last = 0;
  // The strand that replicates continuously, leading away from the origin: '+' for replichore
  // 1 (forward from the origin), '-' for replichore 2.
  char LeadingStrand = '+';
  std::uint64_t Cds = 0;          // CDS features that start in it
  std::uint64_t CdsOnLeading = 0; // those of them whose strand (StrandSign) is LeadingStrand

  friend bool operator==(const TReplichore&, const TReplichore&) = default;
};

// The two replichores of AEnds: replichore 1 from the position after the origin forward to the
// terminus, replichore 2 from the position after the terminus forward to the origin, both
// wrapping past the end of the sequence to position 1 (an end at 0 is the last position).
// Each CDS of AFeatures (type "CDS") belongs to the replichore holding its Start() (taken round
// the circle when beyond the end); one whose strand is '.' is not on the leading strand. When
// the origin and the terminus coincide (a walk that never rises, or never falls, with C and G),
// replichore 1 is the whole circle and replichore 2 holds no CDS. One pass over the features.
std::array<TReplichore, 2> SplitReplichores(const TReplicationEnds& AEnds,
                                            const std::vector<TFeature>& AFeatures);

// Why a molecule whose ends are AEnds and whose LOCUS line gives ATopology has no replichores, as
// one or two sentences for the user; nothing when it has. A linear molecule is not replicated
// from one origin round the circle to one terminus: its forks run to its ends, often from many
// origins, so the walk's extremes do not split it into two halves. A walk that never turns (its
// origin and terminus meet on the circle: it never rises or never falls with C and G) shows
// neither end.
std::optional<std::string> WhyNoReplichores(const TReplicationEnds& AEnds, TTopology ATopology);

// The table ralvane-export --replichores writes: tab-separated with LF line ends, the header
// "replichore\tfirst\tlast\tleading_strand\tcds\tcds_on_leading" and a line per row. No rows give
// the header alone.
std::string ReplichoreTable(std::span<const TReplichore> ARows);
