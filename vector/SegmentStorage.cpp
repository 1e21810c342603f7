/*
 * Hands out memory by moving a pointer through large blocks. Allocate serves a request from the
 * space between FNext and FEnd and calls AddBlock when that is too small; AddBlock gets its memory
 * from AllocateBulkMemory, and Release frees every block at once. FNext and FEnd belong to the
 * last block in FBlocks, or are both null when there is none.
 */
#include "vector/SegmentStorage.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr std::size_t FirstBlockSize = 1024;
constexpr std::size_t HugeBlockSize = std::size_t{2} << 20;

} // namespace

std::byte* AllocateBulkMemory(std::size_t& ASize) {
  void* Data = nullptr;
  if (ASize >= HugeBlockSize) {
    // aligned_alloc wants a size that is a multiple of the alignment: 3 MiB becomes 4 MiB here.
    ASize = (ASize + HugeBlockSize - 1) / HugeBlockSize * HugeBlockSize;
    Data = std::aligned_alloc(HugeBlockSize, ASize);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (Data != nullptr) {
      // Only a hint: the memory is usable whatever madvise returns, so its result is ignored.
      madvise(Data, ASize, MADV_HUGEPAGE);
    }
#endif
  } else {
    Data = std::malloc(ASize);
  }
  if (Data == nullptr) {
    throw std::bad_alloc();
  }
  return static_cast<std::byte*>(Data);
}

TSegmentStorage::TSegmentStorage(TSegmentStorage&& AOther) noexcept
    : FBlocks(std::move(AOther.FBlocks)), FNext(std::exchange(AOther.FNext, nullptr)),
      FEnd(std::exchange(AOther.FEnd, nullptr)) {
  AOther.FBlocks.clear();
}

TSegmentStorage& TSegmentStorage::operator=(TSegmentStorage&& AOther) noexcept {
  if (this != &AOther) {
    Release();
    FBlocks = std::move(AOther.FBlocks);
    AOther.FBlocks.clear();
    FNext = std::exchange(AOther.FNext, nullptr);
    FEnd = std::exchange(AOther.FEnd, nullptr);
  }
  return *this;
}

TSegmentStorage::~TSegmentStorage() {
  Release();
}

void* TSegmentStorage::Allocate(std::size_t ASize, std::size_t AAlign) {
  auto Address = reinterpret_cast<std::uintptr_t>(FNext);
  // Rounds up to a multiple of AAlign, which must be a power of two: address 13 with alignment 8
  // gives 20 & ~7 = 16.
  std::uintptr_t Aligned = (Address + AAlign - 1) & ~(std::uintptr_t{AAlign} - 1);
  if (FNext == nullptr || Aligned + ASize > reinterpret_cast<std::uintptr_t>(FEnd)) {
    // The extra AAlign bytes leave room for the request after aligning.
    AddBlock(ASize + AAlign);
    Address = reinterpret_cast<std::uintptr_t>(FNext);
    Aligned = (Address + AAlign - 1) & ~(std::uintptr_t{AAlign} - 1);
  }
  FNext = reinterpret_cast<std::byte*>(Aligned + ASize);
  return reinterpret_cast<void*>(Aligned);
}

void TSegmentStorage::AddBlock(std::size_t AMinSize) {
  // Each block doubles the last one up to the huge-page size, so short paths stay small.
  std::size_t Size =
      FBlocks.empty() ? FirstBlockSize : std::min(FBlocks.back().Size * 2, HugeBlockSize);
  Size = std::max(Size, AMinSize);
  // Growing the list first means push_back cannot throw and leak the new block.
  FBlocks.reserve(FBlocks.size() + 1);
  std::byte* Data = AllocateBulkMemory(Size);
  FBlocks.push_back({Data, Size});
  FNext = Data;
  FEnd = Data + Size;
}

void TSegmentStorage::Release() noexcept {
  for (const TBlock& Block : FBlocks) {
    std::free(Block.Data);
  }
  FBlocks.clear();
  FNext = nullptr;
  FEnd = nullptr;
}

std::size_t TSegmentStorage::ReservedBytes() const noexcept {
  std::size_t Total = 0;
  for (const TBlock& Block : FBlocks) {
    Total += Block.Size;
  }
  return Total;
}
