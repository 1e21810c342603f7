#pragma once

#include <cstddef>
#include <vector>

// Memory for bulk data of at least ASize bytes. From 2 MiB up the size is rounded up to whole
// 2 MiB pieces, aligned to them and marked for huge pages, so that the kernel can back each
// piece with one huge page: a long walk then costs a few page faults instead of hundreds per
// piece. ASize becomes the size made. Free with std::free. Throws std::bad_alloc.
std::byte* AllocateBulkMemory(std::size_t& ASize);

// Bulk storage for the segments of one path. Segments are placed one after another in
// blocks that grow up to 2 MiB, so a path of millions of segments costs a few hundred
// allocations instead of millions, and its memory is touched in large pieces.
// The storage only hands out memory: constructing and destroying what lives in it is the
// path's job. Moving the storage hands every block over in constant time.
class TSegmentStorage {
public:
  TSegmentStorage() = default;
  TSegmentStorage(TSegmentStorage&& AOther) noexcept;
  TSegmentStorage& operator=(TSegmentStorage&& AOther) noexcept;
  TSegmentStorage(const TSegmentStorage&) = delete;
  TSegmentStorage& operator=(const TSegmentStorage&) = delete;
  ~TSegmentStorage();

  // Memory for one object of ASize bytes aligned to AAlign (at most alignof(std::max_align_t)).
  // Throws std::bad_alloc when memory runs out.
  void* Allocate(std::size_t ASize, std::size_t AAlign);

  // Frees every block; memory handed out before is no longer valid.
  void Release() noexcept;

  // Bytes reserved in blocks, for measuring.
  std::size_t ReservedBytes() const noexcept;

private:
  struct TBlock {
    std::byte* Data;
    std::size_t Size;
  };

  void AddBlock(std::size_t AMinSize);

  std::vector<TBlock> FBlocks;
  std::byte* FNext = nullptr;
  std::byte* FEnd = nullptr;
};
