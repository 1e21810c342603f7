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

std::byte* AllocateBlock(std::size_t ASize) {
  void* data = nullptr;
  if (ASize == HugeBlockSize) {
    // Aligned to the huge-page size so that the kernel can back it with one huge page,
    // which saves hundreds of page faults per block on a long walk.
    data = std::aligned_alloc(HugeBlockSize, ASize);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (data != nullptr) {
      madvise(data, ASize, MADV_HUGEPAGE);
    }
#endif
  } else {
    data = std::malloc(ASize);
  }
  if (data == nullptr) {
    throw std::bad_alloc();
  }
  return static_cast<std::byte*>(data);
}

} // namespace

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
  auto address = reinterpret_cast<std::uintptr_t>(FNext);
  std::uintptr_t aligned = (address + AAlign - 1) & ~(std::uintptr_t{AAlign} - 1);
  if (FNext == nullptr || aligned + ASize > reinterpret_cast<std::uintptr_t>(FEnd)) {
    AddBlock(ASize + AAlign);
    address = reinterpret_cast<std::uintptr_t>(FNext);
    aligned = (address + AAlign - 1) & ~(std::uintptr_t{AAlign} - 1);
  }
  FNext = reinterpret_cast<std::byte*>(aligned + ASize);
  return reinterpret_cast<void*>(aligned);
}

void TSegmentStorage::AddBlock(std::size_t AMinSize) {
  // Each block doubles the last one up to the huge-page size, so short paths stay small.
  std::size_t size =
      FBlocks.empty() ? FirstBlockSize : std::min(FBlocks.back().Size * 2, HugeBlockSize);
  size = std::max(size, AMinSize);
  FBlocks.reserve(FBlocks.size() + 1);
  std::byte* data = AllocateBlock(size);
  FBlocks.push_back({data, size});
  FNext = data;
  FEnd = data + size;
}

void TSegmentStorage::Release() noexcept {
  for (const TBlock& block : FBlocks) {
    std::free(block.Data);
  }
  FBlocks.clear();
  FNext = nullptr;
  FEnd = nullptr;
}

std::size_t TSegmentStorage::ReservedBytes() const noexcept {
  std::size_t total = 0;
  for (const TBlock& block : FBlocks) {
    total += block.Size;
  }
  return total;
}
