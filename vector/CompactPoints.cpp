/*
 * Stores a path's points as one absolute first point plus a one-byte code per further point, each
 * code indexing the table of differences FDeltas. An append looks its difference up in the hash
 * table FSlots, adds it to both tables when new, then writes the code and moves the cached last
 * point. Codes are positions in FDeltas, which is only ever appended to, so codes already written
 * keep their meaning while FSlots is rebuilt. Reading a point back means summing differences from
 * the first one.
 */
#include "vector/CompactPoints.h"

#include "vector/SegmentStorage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

TCompactPoints::TCompactPoints(TSegmentType AFirstType, std::int64_t AX, std::int64_t AY)
    : FFirstType(AFirstType), FFirstX(AX), FFirstY(AY), FLastX(AX), FLastY(AY),
      FSlots(std::make_unique<TSlot[]>(FirstSlotCount)), FSlotCount(FirstSlotCount) {
  // Zeroed slots would pass for the valid difference (0, 0) with code 0, so each is marked empty
  // explicitly.
  std::fill_n(FSlots.get(), FSlotCount, TSlot{EmptyDX, 0, 0});
}

TCompactPoints::~TCompactPoints() {
  std::free(FCodes);
}

bool TCompactPoints::TryAppend(std::int64_t AX, std::int64_t AY) {
  // N points need N - 1 codes. A new store has 0 codes and capacity 0, so its first append makes
  // room for 64, and the 66th point doubles that to 128. Growing comes before any change to the
  // points, so a failed allocation leaves them intact.
  if (FCount - 1 == FCapacity) {
    Grow(std::max(FirstCapacity, FCapacity * 2));
  }
  std::uint8_t Code = 0;
  if (!CodeOf(AX - FLastX, AY - FLastY, Code)) {
    return false;
  }
  FCodes[FCount - 1] = Code;
  ++FCount;
  FLastX = AX;
  FLastY = AY;
  return true;
}

// All 256 symbols are coded, whether or not they will occur; symbols with equal steps share a
// code.
bool TCompactPoints::CodesOfSteps(const TvSymbolSteps& ASteps,
                                  std::array<std::uint8_t, 256>& ACodes) {
  for (std::size_t Symbol = 0; Symbol < ACodes.size(); ++Symbol) {
    if (!CodeOf(ASteps.DX[Symbol], ASteps.DY[Symbol], ACodes[Symbol])) {
      return false;
    }
  }
  return true;
}

void TCompactPoints::AppendSteps(const unsigned char* ASymbols, std::size_t ACount,
                                 const TvSymbolSteps& ASteps,
                                 const std::array<std::uint8_t, 256>& ACodes,
                                 TvWholeBox& ABox) noexcept {
  std::uint8_t* const Codes = FCodes + (FCount - 1);
  // Locals matter here: a write through a std::uint8_t pointer may alias the members, which would
  // force them to be reloaded at each step.
  std::int64_t X = FLastX;
  std::int64_t Y = FLastY;
  TvWholeBox Box = ABox;
  for (std::size_t Index = 0; Index < ACount; ++Index) {
    const unsigned char Symbol = ASymbols[Index];
    X += ASteps.DX[Symbol];
    Y += ASteps.DY[Symbol];
    Codes[Index] = ACodes[Symbol];
    Box.Include(X, Y);
  }
  FCount += ACount;
  FLastX = X;
  FLastY = Y;
  ABox = Box;
}

void TCompactPoints::Reserve(std::size_t APoints) {
  // Written without subtracting from APoints, so 0 asks for nothing instead of wrapping round.
  if (APoints > FCapacity + 1) {
    Grow(APoints - 1);
  }
}

void TCompactPoints::Grow(std::size_t ACodes) {
  std::size_t Size = ACodes;
  std::byte* Block = AllocateBulkMemory(Size);
  // With a single point there are no codes and FCodes may still be null, which memcpy must not be
  // given.
  if (FCount > 1) {
    std::memcpy(Block, FCodes, FCount - 1);
  }
  std::free(FCodes);
  FCodes = reinterpret_cast<std::uint8_t*>(Block);
  FCapacity = Size;
}

bool TCompactPoints::CodeOf(std::int64_t ADX, std::int64_t ADY, std::uint8_t& ACode) {
  // Probing ends at the difference or at an empty slot. The mask works as a modulo only because
  // the slot count is a power of two.
  for (std::size_t Place = SlotOf(ADX, ADY);; Place = (Place + 1) & (FSlotCount - 1)) {
    const TSlot& Slot = FSlots[Place];
    if (Slot.DX == ADX && Slot.DY == ADY) {
      ACode = Slot.Code;
      return true;
    }
    if (Slot.DX == EmptyDX) {
      break;
    }
  }
  // Checked after the lookup, so a full table still serves the differences it knows.
  if (FDeltas.size() == MaxDeltas) {
    return false;
  }
  // A lookup table that cannot be made leaves the new difference out of it, which only costs
  // a second code for it later; the table always keeps empty places.
  FDeltas.push_back({ADX, ADY});
  ACode = static_cast<std::uint8_t>(FDeltas.size() - 1);
  // The table grows until every difference sits in its first choice, so that the fast path
  // finds it with one look, or until it is as large as it gets; it stays at most a quarter full.
  std::size_t SlotCount = FSlotCount;
  // A fifth difference needs 20 places, so 16 become 32; 256 differences need exactly 1024.
  while (SlotCount < FDeltas.size() * 4) {
    SlotCount *= 2;
  }
  // PlaceAll runs at least once even when the size is unchanged, as this is what enters the new
  // difference. Those still displaced at 1024 places are found by the probing above.
  while (PlaceAll(SlotCount) != 0 && SlotCount < MaxSlotCount) {
    SlotCount *= 2;
  }
  return true;
}

std::size_t TCompactPoints::PlaceAll(std::size_t ASlotCount) {
  auto Slots = std::make_unique<TSlot[]>(ASlotCount);
  std::fill_n(Slots.get(), ASlotCount, TSlot{EmptyDX, 0, 0});
  // Slots and count change together, before SlotOf is used, because it masks with FSlotCount.
  FSlots = std::move(Slots);
  FSlotCount = ASlotCount;
  std::size_t Displaced = 0;
  for (std::size_t Code = 0; Code < FDeltas.size(); ++Code) {
    const TDelta& Delta = FDeltas[Code];
    std::size_t Place = SlotOf(Delta.DX, Delta.DY);
    if (FSlots[Place].DX != EmptyDX) {
      ++Displaced;
      while (FSlots[Place].DX != EmptyDX) {
        Place = (Place + 1) & (FSlotCount - 1);
      }
    }
    FSlots[Place] = {Delta.DX, Delta.DY, static_cast<std::uint8_t>(Code)};
  }
  return Displaced;
}

std::shared_ptr<TCompactPoints> TCompactPoints::Clone(std::size_t ACount) const {
  auto Copy = std::make_shared<TCompactPoints>(FFirstType, FFirstX, FFirstY);
  if (ACount > 1) {
    Copy->Grow(ACount - 1);
    std::memcpy(Copy->FCodes, FCodes, ACount - 1);
  }
  Copy->FCount = ACount;
  // Summed from the start, since only the last point of the whole path is cached.
  const TPoint Last = PointAt(ACount - 1);
  Copy->FLastX = Last.X;
  Copy->FLastY = Last.Y;
  // The whole table is copied, even differences the shorter path does not use, so the copied codes
  // stay valid. PlaceAll needs it in place first.
  Copy->FDeltas = FDeltas;
  Copy->PlaceAll(FSlotCount);
  return Copy;
}

// Codes hold differences, so moving the two absolute points moves the whole path.
void TCompactPoints::Shift(std::int64_t ADX, std::int64_t ADY) noexcept {
  FFirstX += ADX;
  FFirstY += ADY;
  FLastX += ADX;
  FLastY += ADY;
}

bool TCompactPoints::SetPoint(std::size_t AIndex, std::int64_t AX, std::int64_t AY,
                              const TPoint& APrevious, const TPoint& ANext) {
  std::uint8_t Before = 0;
  std::uint8_t After = 0;
  const bool HasAfter = AIndex + 1 < FCount;
  // Both codes are found before either is stored. Moving the middle of (0,0), (10,0), (20,0) to
  // (10,5) needs (10,5) and (10,-5); later points stay put because the two still add up to (20,0).
  if ((AIndex > 0 && !CodeOf(AX - APrevious.X, AY - APrevious.Y, Before)) ||
      (HasAfter && !CodeOf(ANext.X - AX, ANext.Y - AY, After))) {
    return false;
  }
  if (AIndex == 0) {
    FFirstX = AX;
    FFirstY = AY;
  } else {
    FCodes[AIndex - 1] = Before;
  }
  if (HasAfter) {
    FCodes[AIndex] = After;
  } else {
    FLastX = AX;
    FLastY = AY;
  }
  return true;
}

// Takes time proportional to AIndex, so visiting points in sequence is better done with Walk.
TCompactPoints::TPoint TCompactPoints::PointAt(std::size_t AIndex) const noexcept {
  std::int64_t X = FFirstX;
  std::int64_t Y = FFirstY;
  if (AIndex > 0) {
    Walk(1, AIndex + 1, X, Y, [](std::int64_t, std::int64_t) {});
  }
  return {X, Y};
}

std::size_t TCompactPoints::Bytes() const noexcept {
  return sizeof(*this) + FCapacity + FDeltas.capacity() * sizeof(TDelta) +
         FSlotCount * sizeof(TSlot);
}
