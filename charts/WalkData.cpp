#include "charts/WalkData.h"

#include "charts/BranchDraw.h"
#include "charts/WalkExtremes.h"
#include "charts/WalkStep.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <ostream>

namespace {

// Collects rows in a block of about a megabyte and hands each full block to the stream in one
// write; a genome's table runs to a hundred megabytes.
class TRowWriter {
public:
  explicit TRowWriter(std::ostream& AOut)
      : FOut(AOut), FBlock(std::make_unique<char[]>(BlockBytes + RowRoom)), FAt(FBlock.get()) {}
  TRowWriter(const TRowWriter&) = delete;
  TRowWriter& operator=(const TRowWriter&) = delete;

  // False once the stream has failed: nothing more is worth writing.
  bool Good() const { return FGood; }

  void Text(std::string_view AText) {
    for (std::size_t At = 0; At < AText.size();) {
      const std::size_t Piece = std::min(AText.size() - At, RowRoom);
      std::memcpy(FAt, AText.data() + At, Piece);
      FAt += Piece;
      At += Piece;
      Drain(BlockBytes);
    }
  }

  // One row; AName is the walk's name followed by a tab (at most 8 characters).
  void Row(std::string_view AName, std::int64_t ALetter, std::int64_t AX, std::int64_t AY) {
    std::memcpy(FAt, AName.data(), AName.size());
    FAt += AName.size();
    FAt = std::to_chars(FAt, FAt + 20, ALetter).ptr;
    *FAt++ = '\t';
    FAt = std::to_chars(FAt, FAt + 20, AX).ptr;
    *FAt++ = '\t';
    FAt = std::to_chars(FAt, FAt + 20, AY).ptr;
    *FAt++ = '\n';
    Drain(BlockBytes);
  }

  // Writes what is left.
  void Finish() { Drain(1); }

private:
  static constexpr std::size_t BlockBytes = std::size_t{1} << 20;
  // Room for the longest row: a name of 8, three numbers of 20 and four separators.
  static constexpr std::size_t RowRoom = 128;

  // Writes the block once it holds at least AAtLeast bytes.
  void Drain(std::size_t AAtLeast) {
    const auto Pending = static_cast<std::size_t>(FAt - FBlock.get());
    if (Pending >= AAtLeast) {
      if (FGood) {
        FOut.write(FBlock.get(), static_cast<std::streamsize>(Pending));
        FGood = static_cast<bool>(FOut);
      }
      FAt = FBlock.get();
    }
  }

  std::ostream& FOut;
  std::unique_ptr<char[]> FBlock;
  char* FAt;
  bool FGood = true;
};

// The rows of one walk of St: AFrame 1 to 3 for a frame string, 0 for the whole sequence.
void WriteWalk(TRowWriter& AWriter, std::string_view AName, std::string_view St, int AFrame,
               const TChartSettings& Settings, std::uint64_t AEvery,
               const TLetterPositions& APositions) {
  const TWalkWindow Window = GetWalkWindow(St, Settings);
  const TWalkStepTable Steps = WalkStepTable(Settings.Magnitude);
  const auto Every = static_cast<std::size_t>(std::max<std::uint64_t>(AEvery, 1));
  AWriter.Row(AName, 0, 0, 0);
  const auto* Letter = reinterpret_cast<const unsigned char*>(St.data()) + Window.Offset;
  const auto* const End = Letter + Window.Count;
  // The index in St of the last letter walked so far.
  auto Index = static_cast<std::int64_t>(Window.Offset) - 1;
  std::int64_t X = 0;
  std::int64_t Y = 0;
  while (Letter != End && AWriter.Good()) {
    const std::size_t Run = std::min(Every, static_cast<std::size_t>(End - Letter));
    for (const auto* const RunEnd = Letter + Run; Letter != RunEnd; ++Letter) {
      const TWalkStep& Step = Steps[*Letter];
      X += Step.DX;
      Y += Step.DY;
    }
    Index += static_cast<std::int64_t>(Run);
    const auto Number = static_cast<std::uint64_t>(WholeLetterNumber(AFrame, Index));
    AWriter.Row(AName, static_cast<std::int64_t>(APositions.PositionOf(Number)), X, Y);
  }
}

constexpr std::string_view Header = "walk\tletter\tx\ty\n";

} // namespace

void WriteRalvaneWalkData(std::ostream& AOut, const std::array<std::string_view, 3>& AFrames,
                          const TChartSettings& Settings, std::uint64_t AEvery,
                          const TLetterPositions& APositions) {
  static constexpr std::array<std::string_view, 3> Names{"1\t", "2\t", "3\t"};
  TRowWriter Writer(AOut);
  Writer.Text(Header);
  for (std::size_t Frame = 0; Frame < AFrames.size(); ++Frame) {
    if (Settings.FramesShown[Frame] && !AFrames[Frame].empty()) {
      WriteWalk(Writer, Names[Frame], AFrames[Frame], static_cast<int>(Frame + 1), Settings, AEvery,
                APositions);
    }
  }
  Writer.Finish();
}

void WriteSelvaneWalkData(std::ostream& AOut, std::string_view AWholeSequence,
                          const TChartSettings& Settings, std::uint64_t AEvery,
                          const TLetterPositions& APositions) {
  TRowWriter Writer(AOut);
  Writer.Text(Header);
  if (!AWholeSequence.empty()) {
    WriteWalk(Writer, "whole\t", AWholeSequence, 0, Settings, AEvery, APositions);
  }
  Writer.Finish();
}
