#pragma once

#include "vector/VectorialTypes.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

// The points of a path that is one first segment (a move-to or a line) followed by straight
// lines, every point with integer coordinates of magnitude at most 2^53, so that they are exact
// as doubles and their differences exact as 64-bit integers. The first point is kept whole;
// every further point as a one-byte code naming its difference from the point before, in a
// table of at most 256 differences. A walk takes five differences at most, so each of its
// segments costs one byte.
//
// Point 0 is the first segment's point; code I (0-based) leads from point I to point I + 1.
// The codes lie in one block that grows by doubling; from 2 MiB up it is made of whole huge
// pages (see AllocateBulkMemory), and Reserve makes it once when the final size is known.
class TCompactPoints {
public:
  // Largest magnitude of a coordinate kept compactly.
  static constexpr std::int64_t MaxCoordinate = std::int64_t{1} << 53;
  // Number of distinct differences one path can hold.
  static constexpr std::size_t MaxDeltas = 256;

  struct TDelta {
    std::int64_t DX;
    std::int64_t DY;
  };
  using TPoint = TvWholePoint;
  // The box of points appended by AppendRun: it widens it by each of them.
  struct TBox {
    std::int64_t MinX;
    std::int64_t MaxX;
    std::int64_t MinY;
    std::int64_t MaxY;
  };

  TCompactPoints(TSegmentType AFirstType, std::int64_t AX, std::int64_t AY);
  TCompactPoints(const TCompactPoints&) = delete;
  TCompactPoints& operator=(const TCompactPoints&) = delete;
  ~TCompactPoints();

  // AValue as a coordinate kept compactly: true for an integer of magnitude at most 2^53 other
  // than -0 (which would read back as +0); false for anything else, NaN and infinities too.
  static bool ToCoordinate(double AValue, std::int64_t& ACoordinate) noexcept {
    if (!(AValue >= -static_cast<double>(MaxCoordinate) &&
          AValue <= static_cast<double>(MaxCoordinate))) {
      return false;
    }
    const auto Whole = static_cast<std::int64_t>(AValue);
    if (static_cast<double>(Whole) != AValue || (Whole == 0 && std::signbit(AValue))) {
      return false;
    }
    ACoordinate = Whole;
    return true;
  }

  // Appends the point (AX, AY), both within MaxCoordinate, when its difference from the last
  // point already has a code whose place in the lookup table is its first choice and there is
  // room for the code: the case of nearly every step of a walk. Otherwise returns false and
  // changes nothing; TryAppend then does the rest.
  bool TryAppendFast(std::int64_t AX, std::int64_t AY) noexcept {
    const std::int64_t DX = AX - FLastX;
    const std::int64_t DY = AY - FLastY;
    const TSlot& Slot = FSlots[SlotOf(DX, DY)];
    if (Slot.DX != DX || Slot.DY != DY || FCount - 1 == FCapacity) {
      return false;
    }
    FCodes[FCount - 1] = Slot.Code;
    ++FCount;
    FLastX = AX;
    FLastY = AY;
    return true;
  }

  // Appends points from APoints on, at most ACount of them, for as long as each is what
  // TryAppendFast takes (and within MaxCoordinate); returns how many it appended, 0 when the
  // first is not. ABox widens by each. The loop keeps its state in registers, so a walk's steps
  // cost a few instructions each.
  std::size_t AppendRun(const TPoint* APoints, std::size_t ACount, TBox& ABox) noexcept {
    const std::size_t Room = FCapacity - (FCount - 1);
    const std::size_t Limit = ACount < Room ? ACount : Room;
    const TSlot* const Slots = FSlots.get();
    const std::size_t Mask = FSlotCount - 1;
    std::uint8_t* const Codes = FCodes + (FCount - 1);
    std::int64_t LastX = FLastX;
    std::int64_t LastY = FLastY;
    TBox Box = ABox;
    std::size_t Done = 0;
    for (; Done < Limit; ++Done) {
      const std::int64_t X = APoints[Done].X;
      const std::int64_t Y = APoints[Done].Y;
      // Both within -MaxCoordinate .. MaxCoordinate, tested as one unsigned range each.
      if (static_cast<std::uint64_t>(X) + MaxCoordinate > 2 * MaxCoordinate ||
          static_cast<std::uint64_t>(Y) + MaxCoordinate > 2 * MaxCoordinate) {
        break;
      }
      const std::int64_t DX = X - LastX;
      const std::int64_t DY = Y - LastY;
      const TSlot& Slot = Slots[HashOf(DX, DY) & Mask];
      if (Slot.DX != DX || Slot.DY != DY) {
        break;
      }
      Codes[Done] = Slot.Code;
      LastX = X;
      LastY = Y;
      Box.MinX = X < Box.MinX ? X : Box.MinX;
      Box.MaxX = X > Box.MaxX ? X : Box.MaxX;
      Box.MinY = Y < Box.MinY ? Y : Box.MinY;
      Box.MaxY = Y > Box.MaxY ? Y : Box.MaxY;
    }
    FCount += Done;
    FLastX = LastX;
    FLastY = LastY;
    ABox = Box;
    return Done;
  }

  // The code of each symbol's step of ASteps, in ACodes; false when the table of differences
  // cannot take them all (it may have taken some, which costs nothing). Throws std::bad_alloc.
  bool CodesOfSteps(const TvSymbolSteps& ASteps, std::array<std::uint8_t, 256>& ACodes);
  // Appends ACount points: the last point moved by the step (of ASteps, coded as ACodes says) of
  // each symbol of ASymbols in turn. Room for them must have been made (Reserve), and the caller
  // makes sure they stay within MaxCoordinate. ABox widens by each point. A step costs a few
  // instructions: no point is made to be taken apart again.
  void AppendSteps(const unsigned char* ASymbols, std::size_t ACount, const TvSymbolSteps& ASteps,
                   const std::array<std::uint8_t, 256>& ACodes, TvWholeBox& ABox) noexcept;
  // How many more codes fit without growing.
  std::size_t Room() const noexcept { return FCapacity - (FCount - 1); }

  // Appends the point (AX, AY), both within MaxCoordinate. Returns false and changes nothing
  // when its difference is new and the table is full. Throws std::bad_alloc, the points
  // unchanged.
  bool TryAppend(std::int64_t AX, std::int64_t AY);

  // Makes room for APoints points in all, so that appending up to them allocates nothing.
  void Reserve(std::size_t APoints);

  // A new store holding the first ACount points (1 <= ACount <= Count()).
  std::shared_ptr<TCompactPoints> Clone(std::size_t ACount) const;

  // Moves every point by (ADX, ADY); the caller makes sure they stay within MaxCoordinate.
  void Shift(std::int64_t ADX, std::int64_t ADY) noexcept;

  // Moves point AIndex (below Count()) to (AX, AY), within MaxCoordinate; APrevious and ANext
  // are the points before and after it (ignored where there is none). Returns false and
  // changes nothing when a difference it needs is new and the table is full.
  bool SetPoint(std::size_t AIndex, std::int64_t AX, std::int64_t AY, const TPoint& APrevious,
                const TPoint& ANext);

  std::size_t Count() const noexcept { return FCount; }
  TSegmentType FirstType() const noexcept { return FFirstType; }
  std::int64_t FirstX() const noexcept { return FFirstX; }
  std::int64_t FirstY() const noexcept { return FFirstY; }
  std::int64_t LastX() const noexcept { return FLastX; }
  std::int64_t LastY() const noexcept { return FLastY; }
  const std::uint8_t* Codes() const noexcept { return FCodes; }
  const TDelta* Deltas() const noexcept { return FDeltas.data(); }

  // Point AIndex (below Count()), found by adding up the codes before it.
  TPoint PointAt(std::size_t AIndex) const noexcept;

  // Walks points AFirst to ALast - 1 (1 <= AFirst <= ALast <= Count()) and calls
  // AVisit(X, Y) with each. AX and AY hold point AFirst - 1 on entry and point ALast - 1 on
  // return.
  template <class TVisit>
  void Walk(std::size_t AFirst, std::size_t ALast, std::int64_t& AX, std::int64_t& AY,
            TVisit&& AVisit) const {
    const TDelta* const DeltaTable = FDeltas.data();
    const std::uint8_t* Code = FCodes + (AFirst - 1);
    const std::uint8_t* const End = FCodes + (ALast - 1);
    std::int64_t X = AX;
    std::int64_t Y = AY;
    for (; Code != End; ++Code) {
      const TDelta& Delta = DeltaTable[*Code];
      X += Delta.DX;
      Y += Delta.DY;
      AVisit(X, Y);
    }
    AX = X;
    AY = Y;
  }

  // Walks points AFirst on (1 <= AFirst <= ALast <= Count()) while each lies in the box
  // [ALowX, AHighX] x [ALowY, AHighY], up to point ALast - 1; returns how many did. AX and AY
  // hold point AFirst - 1 on entry and the last point walked on return.
  std::size_t WalkWithin(std::size_t AFirst, std::size_t ALast, std::int64_t& AX, std::int64_t& AY,
                         std::int64_t ALowX, std::int64_t AHighX, std::int64_t ALowY,
                         std::int64_t AHighY) const noexcept {
    const TDelta* const DeltaTable = FDeltas.data();
    const std::uint8_t* const Start = FCodes + (AFirst - 1);
    const std::uint8_t* const End = FCodes + (ALast - 1);
    const std::uint8_t* Code = Start;
    std::int64_t X = AX;
    std::int64_t Y = AY;
    for (; Code != End; ++Code) {
      const TDelta& Delta = DeltaTable[*Code];
      const std::int64_t NextX = X + Delta.DX;
      const std::int64_t NextY = Y + Delta.DY;
      if (NextX < ALowX || NextX > AHighX || NextY < ALowY || NextY > AHighY) {
        break;
      }
      X = NextX;
      Y = NextY;
    }
    AX = X;
    AY = Y;
    return static_cast<std::size_t>(Code - Start);
  }

  // Bytes held: the codes' block, the table of differences and the lookup table.
  std::size_t Bytes() const noexcept;

private:
  // A place of the lookup table from differences to codes (open addressing, linear probing).
  // An empty place has DX = EmptyDX, which no difference of two coordinates can be.
  struct TSlot {
    std::int64_t DX;
    std::int64_t DY;
    std::uint8_t Code;
  };
  static constexpr std::int64_t EmptyDX = std::numeric_limits<std::int64_t>::min();
  static constexpr std::size_t FirstSlotCount = 16;
  static constexpr std::size_t MaxSlotCount = 1024;
  static constexpr std::size_t FirstCapacity = 64;

  static std::size_t HashOf(std::int64_t ADX, std::int64_t ADY) noexcept {
    const std::uint64_t Hash = static_cast<std::uint64_t>(ADX) * 0x9E3779B97F4A7C15ull ^
                               static_cast<std::uint64_t>(ADY) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<std::size_t>(Hash >> 40);
  }
  std::size_t SlotOf(std::int64_t ADX, std::int64_t ADY) const noexcept {
    return HashOf(ADX, ADY) & (FSlotCount - 1);
  }
  // The code of a difference, adding it to the table when new; false when the table is full.
  bool CodeOf(std::int64_t ADX, std::int64_t ADY, std::uint8_t& ACode);
  // Puts every difference into a new lookup table of ASlotCount places; returns how many did
  // not get their first choice. Throws std::bad_alloc, the old table kept.
  std::size_t PlaceAll(std::size_t ASlotCount);
  // Makes room for ACodes codes, keeping those there are.
  void Grow(std::size_t ACodes);

  TSegmentType FFirstType;
  std::int64_t FFirstX;
  std::int64_t FFirstY;
  std::int64_t FLastX;
  std::int64_t FLastY;
  std::size_t FCount = 1; // points
  std::uint8_t* FCodes = nullptr;
  std::size_t FCapacity = 0;   // codes the block holds
  std::vector<TDelta> FDeltas; // by code
  std::unique_ptr<TSlot[]> FSlots;
  std::size_t FSlotCount = 0;
};
