#pragma once

#include "intake/SourceStream.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Collects a source text whose size is not known beforehand (a pipe, a device, gzip data) as it
// is read or unpacked. The bytes go into blocks that never move, and the blocks are joined once
// at the end, each freed as soon as it is copied: one string grown by reallocation would copy the
// text again and again and hold the old and the new copy at once, up to three times the text. A
// text that fits its first block is handed back without a copy. Refuses to grow past the
// stream's MaxBytes(). Used by ReadSourceFile; one builder, one thread.
class TSourceTextBuilder {
public:
  // AStream names the source in messages and gives the limit. Before each allocation ANeeded is
  // set to the size the text reaches with it, so that a caller catching std::bad_alloc can say
  // how much was needed.
  TSourceTextBuilder(const TSourceStream& AStream, std::uint64_t& ANeeded);

  // Takes AText as the text so far, when nothing has been added yet; its capacity beyond its
  // size is used before another block is started.
  void Adopt(std::string&& AText);

  // Asks for a first block of ABytes (cut to the limit): a guess at the whole size. When the
  // memory cannot be had, blocks are allocated as the text grows instead.
  void ReserveFirst(std::uint64_t ABytes);

  // Room for the next bytes: at least one byte, at the end of the text. Valid until the next
  // call of Room, Commit, Append or Finish. Throws std::bad_alloc.
  std::span<char> Room();

  // ACount bytes of the last Room were written. Throws TSourceTooLargeError once the text is
  // larger than the limit.
  void Commit(std::size_t ACount);

  // Copies ASize bytes to the end of the text, as Room and Commit would.
  void Append(const char* AData, std::size_t ASize);

  std::uint64_t Size() const { return FSize; }

  // The whole text, the builder left empty. Throws std::bad_alloc.
  std::string Finish();

private:
  const TSourceStream& FStream;
  std::uint64_t& FNeeded;
  std::vector<std::string> FBlocks; // every block but the last is full to its size
  std::size_t FUsed = 0;            // the bytes written into the last block
  std::uint64_t FSize = 0;          // the bytes written in all blocks
};
