#include "intake/SourceTextBuilder.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// A block's size grows within its capacity in steps of this many bytes: resizing fills the new
// bytes, so a step ahead of the reading touches little memory that will not be used.
constexpr std::size_t GrowthStep = std::size_t{8} << 20;

// New blocks are as large as the text so far, from one read block up to this size, so a text
// needs few blocks, and joining them holds at most one such block beyond the text.
constexpr std::uint64_t LargestBlock = std::uint64_t{64} << 20;

} // namespace

TSourceTextBuilder::TSourceTextBuilder(const TSourceStream& AStream, std::uint64_t& ANeeded)
    : FStream(AStream), FNeeded(ANeeded) {}

void TSourceTextBuilder::Adopt(std::string&& AText) {
  if (!FBlocks.empty()) {
    Append(AText.data(), AText.size());
    return;
  }
  FSize = AText.size();
  FUsed = AText.size();
  FBlocks.push_back(std::move(AText));
}

void TSourceTextBuilder::ReserveFirst(std::uint64_t ABytes) {
  // One byte past the limit is room enough to tell that a text is too large.
  const std::uint64_t Bytes = std::min(ABytes, FStream.MaxBytes() + 1);
  if (!FBlocks.empty() || Bytes == 0 || Bytes >= std::string().max_size()) {
    return;
  }
  try {
    FNeeded = Bytes;
    std::string Block;
    ReserveText(Block, static_cast<std::size_t>(Bytes));
    FBlocks.push_back(std::move(Block));
    FUsed = 0;
  } catch (const std::bad_alloc&) {
    // Only a guess: the blocks come as the text grows.
  }
}

std::span<char> TSourceTextBuilder::Room() {
  if (FBlocks.empty() ||
      (FUsed == FBlocks.back().size() && FBlocks.back().size() == FBlocks.back().capacity())) {
    // Commit has kept the size within the limit, and one byte more tells a text too large.
    const std::uint64_t Left = FStream.MaxBytes() - FSize + 1;
    const std::uint64_t Wanted =
        std::min(std::clamp<std::uint64_t>(FSize, SourceReadBlock, LargestBlock), Left);
    FNeeded = FSize + Wanted;
    std::string Block;
    ReserveText(Block, static_cast<std::size_t>(Wanted));
    FBlocks.push_back(std::move(Block));
    FUsed = 0;
  }
  std::string& Last = FBlocks.back();
  if (FUsed == Last.size()) {
    Last.resize(std::min(Last.capacity(), Last.size() + GrowthStep));
  }
  return {Last.data() + FUsed, Last.size() - FUsed};
}

void TSourceTextBuilder::Commit(std::size_t ACount) {
  FUsed += ACount;
  FSize += ACount;
  if (FSize > FStream.MaxBytes()) {
    throw TSourceTooLargeError(FStream.FileName(), FStream.MaxBytes(), FStream.StandardInput());
  }
}

void TSourceTextBuilder::Append(const char* AData, std::size_t ASize) {
  while (ASize > 0) {
    const std::span<char> Free = Room();
    const std::size_t Count = std::min(Free.size(), ASize);
    std::memcpy(Free.data(), AData, Count);
    Commit(Count);
    AData += Count;
    ASize -= Count;
  }
}

std::string TSourceTextBuilder::Finish() {
  if (FBlocks.empty()) {
    return std::string();
  }
  FBlocks.back().resize(FUsed);
  if (FBlocks.size() == 1) {
    std::string Text = std::move(FBlocks.front());
    FBlocks.clear();
    // A short text in a first block of a megabyte, or below a guess far too high, gives the room
    // back (a copy of the text, when it is at most half the room).
    if (Text.size() < Text.capacity() / 2) {
      FNeeded = Text.size();
      Text.shrink_to_fit();
    }
    return Text;
  }
  FNeeded = FSize;
  std::string Text;
  ReserveText(Text, static_cast<std::size_t>(FSize));
  for (std::string& Block : FBlocks) {
    Text.append(Block);
    std::string().swap(Block);
  }
  FBlocks.clear();
  return Text;
}
