#include "intake/GzipInflate.h"

#include "intake/SourceTextBuilder.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include <unistd.h>
#include <zlib.h>

namespace {

// The gzip trailer's size field and other little-endian numbers of the format.
std::uint32_t LittleEndian(const unsigned char* ABytes, std::size_t ACount) {
  std::uint32_t Value = 0;
  for (std::size_t I = ACount; I-- > 0;) {
    Value = (Value << 8) | ABytes[I];
  }
  return Value;
}

bool ReadAt(int ADescriptor, unsigned char* AOut, std::size_t ASize, std::uint64_t AOffset) {
  return pread(ADescriptor, AOut, ASize, static_cast<off_t>(AOffset)) ==
         static_cast<ssize_t>(ASize);
}

// Deflate cannot unpack more than 1032 bytes from one packed byte (a length of 258 in one bit of
// code or less, at best, plus its block's framing), so a recorded size beyond that is damage.
constexpr std::uint64_t MostUnpackedPerPacked = 1032;

// BGZF blocks hold at most 64 KiB each, packed or unpacked.
constexpr std::uint32_t BgzfBlockLimit = std::uint32_t{1} << 16;

// One member of a BGZF file: its packed and unpacked sizes.
struct TBgzfBlock {
  std::uint32_t Packed = 0;
  std::uint32_t Unpacked = 0;
};

// The members of a BGZF file (as bgzip writes): each carries, in a "BC" extra subfield, its own
// packed size, and ends with its unpacked size, so two small reads a member list them all.
// Empty when the file is not BGZF throughout, up to its very end, or when a block records an
// unpacked size that it cannot hold: the text is allocated from these sizes before any data is
// seen, so a damaged small file must not claim gigabytes. The file is then unpacked as plain
// gzip, whose text grows only with what the data really gives.
std::vector<TBgzfBlock> BgzfBlocks(int ADescriptor, std::uint64_t AFileSize) {
  std::vector<TBgzfBlock> Blocks;
  std::uint64_t Offset = 0;
  while (Offset < AFileSize) {
    unsigned char Header[18];
    // Magic, deflate, FEXTRA set, XLEN of at least 6, and the BC subfield first (as bgzip
    // writes it) holding the member's size less one.
    if (!ReadAt(ADescriptor, Header, sizeof Header, Offset) || Header[0] != 0x1f ||
        Header[1] != 0x8b || Header[2] != 8 || (Header[3] & 4) == 0 ||
        LittleEndian(Header + 10, 2) < 6 || Header[12] != 'B' || Header[13] != 'C' ||
        LittleEndian(Header + 14, 2) != 2) {
      return {};
    }
    const std::uint32_t Packed = LittleEndian(Header + 16, 2) + 1;
    unsigned char Size[4];
    if (Packed < 26 || !ReadAt(ADescriptor, Size, sizeof Size, Offset + Packed - 4)) {
      return {};
    }
    const std::uint32_t Unpacked = LittleEndian(Size, 4);
    if (Unpacked > BgzfBlockLimit || Unpacked > MostUnpackedPerPacked * Packed) {
      return {};
    }
    Blocks.push_back({Packed, Unpacked});
    Offset += Packed;
  }
  return Blocks;
}

// Ends the inflater however the unpacking ends.
class TInflater {
public:
  TInflater() {
    const int Result = inflateInit2(&FStream, 16 + MAX_WBITS); // gzip wrapper only
    if (Result == Z_MEM_ERROR) {
      throw std::bad_alloc();
    }
    if (Result != Z_OK) {
      throw std::runtime_error("zlib cannot start unpacking");
    }
  }
  ~TInflater() { inflateEnd(&FStream); }
  TInflater(const TInflater&) = delete;
  TInflater& operator=(const TInflater&) = delete;

  z_stream& Stream() { return FStream; }

private:
  z_stream FStream{};
};

// The packed bytes: one block of the stream at a time, with the unconsumed tail kept in front
// when more bytes are needed to decide something.
class TInput {
public:
  TInput(TSourceStream& AStream, std::string_view APeeked)
      : FStream(AStream), FBuffer(new unsigned char[SourceReadBlock]) {
    std::memcpy(FBuffer.get(), APeeked.data(), APeeked.size());
    FEnd = APeeked.size();
  }

  unsigned char* Begin() { return FBuffer.get() + FBegin; }
  std::size_t Available() const { return FEnd - FBegin; }
  void Consume(std::size_t ACount) { FBegin += ACount; }

  // Makes at least ACount bytes available unless the stream ends first; returns what is there.
  std::size_t Fill(std::size_t ACount) {
    if (Available() >= ACount) {
      return Available();
    }
    std::memmove(FBuffer.get(), Begin(), Available());
    FEnd -= FBegin;
    FBegin = 0;
    while (FEnd < ACount) {
      const std::size_t Got =
          FStream.Read(reinterpret_cast<char*>(FBuffer.get()) + FEnd, SourceReadBlock - FEnd);
      if (Got == 0) {
        break;
      }
      FEnd += Got;
    }
    return Available();
  }

private:
  TSourceStream& FStream;
  std::unique_ptr<unsigned char[]> FBuffer;
  std::size_t FBegin = 0;
  std::size_t FEnd = 0;
};

// Room after the expected size, so that an exact hint does not leave the inflater without room
// to read the last member's trailer, which would cost a second block.
constexpr std::size_t HintSlack = std::size_t{1} << 16;

std::string DataError(const std::string& AName, const char* AReason) {
  return AName + " is a damaged gzip file (data error: " + AReason + ")";
}

// Reserves room for the unpacked text ahead of unpacking members one after the other: the size
// the last member records when it is at least the file's size (one member, most likely) and
// within what deflate can give from the file, else four times the file's size. Only a guess, so
// a reservation that fails is let go.
void ReserveGuess(TSourceTextBuilder& AText, const TSourceStream& AStream) {
  const std::uint64_t FileSize = AStream.Size();
  unsigned char Size[4];
  if (AStream.RegularFileDescriptor() < 0 || FileSize < 18 ||
      !ReadAt(AStream.RegularFileDescriptor(), Size, sizeof Size, FileSize - 4)) {
    return;
  }
  const std::uint64_t Last = LittleEndian(Size, 4);
  const bool Plausible = Last >= FileSize && Last <= MostUnpackedPerPacked * FileSize;
  AText.ReserveFirst((Plausible ? Last : 4 * FileSize) + HintSlack);
}

// Unpacks the members one after the other as they come, into a text that grows as needed.
std::string InflateMembers(TSourceStream& AStream, std::string_view APeeked,
                           std::uint64_t& ANeeded) {
  const std::string& Name = AStream.ShownName();
  TInput Input(AStream, APeeked);
  TInflater Inflater;
  z_stream& Z = Inflater.Stream();
  TSourceTextBuilder Text(AStream, ANeeded);
  ReserveGuess(Text, AStream);
  for (;;) {
    if (Input.Fill(1) == 0) {
      throw TSourceContentError(Name + " is not a complete gzip file (unexpected end of data)");
    }
    const std::span<char> Room = Text.Room();
    const std::size_t In = Input.Available();
    const std::size_t Out = std::min<std::size_t>(Room.size(), std::numeric_limits<uInt>::max());
    Z.next_in = Input.Begin();
    Z.avail_in = static_cast<uInt>(In);
    Z.next_out = reinterpret_cast<Bytef*>(Room.data());
    Z.avail_out = static_cast<uInt>(Out);
    const int Result = inflate(&Z, Z_NO_FLUSH);
    Input.Consume(In - Z.avail_in);
    Text.Commit(Out - Z.avail_out);
    if (Result == Z_OK || Result == Z_BUF_ERROR) {
      continue; // more input or more room wanted
    }
    if (Result == Z_MEM_ERROR) {
      throw std::bad_alloc();
    }
    if (Result != Z_STREAM_END) {
      throw TSourceContentError(DataError(Name, Result == Z_NEED_DICT ? "needs a preset dictionary"
                                                : Z.msg != nullptr    ? Z.msg
                                                                      : "unknown"));
    }
    // A member has ended: another one, padding, or the end of the file follows.
    if (Input.Fill(2) == 0) {
      break;
    }
    if (StartsGzip(
            std::string_view(reinterpret_cast<const char*>(Input.Begin()), Input.Available()))) {
      inflateReset(&Z);
      continue;
    }
    for (std::size_t Left = Input.Available(); Left > 0; Left = Input.Fill(1)) {
      const unsigned char* Begin = Input.Begin();
      if (std::any_of(Begin, Begin + Left, [](unsigned char AByte) { return AByte != 0; })) {
        throw TSourceContentError(Name + " is a damaged gzip file (bytes that are not gzip "
                                         "data follow its end)");
      }
      Input.Consume(Left);
    }
    break;
  }
  return Text.Finish();
}

// The packed bytes read in one go and unpacked together by the threads: about this many.
constexpr std::size_t BgzfBatch = std::size_t{4} << 20;

// Unpacks the BGZF blocks [ABegin, AEnd) of a batch: their packed bytes follow one another from
// AIn, their unpacked bytes go one after the other from AOut. Returns an error message, empty
// when every block unpacked to exactly its recorded size.
std::string InflateBlocks(TInflater& AInflater, const TBgzfBlock* ABegin, const TBgzfBlock* AEnd,
                          const unsigned char* AIn, char* AOut, const std::string& AName) {
  z_stream& Z = AInflater.Stream();
  for (const TBgzfBlock* Block = ABegin; Block != AEnd; ++Block) {
    inflateReset(&Z);
    Z.next_in = const_cast<Bytef*>(AIn);
    Z.avail_in = Block->Packed;
    Z.next_out = reinterpret_cast<Bytef*>(AOut);
    Z.avail_out = Block->Unpacked;
    const int Result = inflate(&Z, Z_FINISH);
    if (Result == Z_MEM_ERROR) {
      throw std::bad_alloc();
    }
    if (Result != Z_STREAM_END || Z.avail_in != 0) {
      return DataError(AName, Result == Z_STREAM_END || Result == Z_BUF_ERROR
                                  ? "a block's size does not match its data"
                              : Result == Z_NEED_DICT ? "needs a preset dictionary"
                              : Z.msg != nullptr      ? Z.msg
                                                      : "unknown");
    }
    AIn += Block->Packed;
    AOut += Block->Unpacked;
  }
  return std::string();
}

// Unpacks a BGZF file whose blocks are known: the text is allocated once at its final size, and
// each batch of blocks read is shared between this thread and a helper, every block going
// straight to its own place in the text.
std::string InflateBgzf(TSourceStream& AStream, std::string_view APeeked,
                        const std::vector<TBgzfBlock>& ABlocks, std::uint64_t& ANeeded) {
  const std::string& Name = AStream.ShownName();
  std::uint64_t Total = 0;
  for (const TBgzfBlock& Block : ABlocks) {
    Total += Block.Unpacked;
  }
  if (Total > AStream.MaxBytes()) {
    throw TSourceTooLargeError(AStream.FileName(), AStream.MaxBytes(), AStream.StandardInput());
  }
  ANeeded = Total;
  if (Total >= std::string().max_size()) {
    throw std::bad_alloc();
  }
  std::string Text;
  ReserveText(Text, static_cast<std::size_t>(Total));
  Text.resize(static_cast<std::size_t>(Total));
  // A block is at most 64 KiB packed, so a batch always has room for one more.
  const std::size_t BufferSize = BgzfBatch + (std::size_t{1} << 16);
  std::unique_ptr<unsigned char[]> Buffer(new unsigned char[BufferSize]);
  std::memcpy(Buffer.get(), APeeked.data(), APeeked.size());
  std::size_t Peeked = APeeked.size();
  TInflater Here;
  TInflater Helper;
  const bool UseHelper = std::thread::hardware_concurrency() > 1;
  char* Out = Text.data();
  for (std::size_t First = 0; First < ABlocks.size();) {
    std::size_t Last = First;
    std::size_t Packed = 0;
    while (Last < ABlocks.size() && (Last == First || Packed + ABlocks[Last].Packed <= BgzfBatch)) {
      Packed += ABlocks[Last++].Packed;
    }
    const std::size_t Got =
        Peeked + AStream.Read(reinterpret_cast<char*>(Buffer.get()) + Peeked, Packed - Peeked);
    Peeked = 0;
    if (Got < Packed) {
      // The file was cut short after its blocks were listed.
      throw TSourceContentError(Name + " is not a complete gzip file (unexpected end of data)");
    }
    // The helper takes the second half of the packed bytes.
    std::size_t Split = First;
    std::size_t SplitIn = 0;
    std::size_t SplitOut = 0;
    while (UseHelper && Split < Last && SplitIn + ABlocks[Split].Packed <= Packed / 2) {
      SplitIn += ABlocks[Split].Packed;
      SplitOut += ABlocks[Split++].Unpacked;
    }
    const TBgzfBlock* Blocks = ABlocks.data();
    std::future<std::string> Second;
    if (Split < Last && Split > First) {
      try {
        Second = std::async(std::launch::async, InflateBlocks, std::ref(Helper), Blocks + Split,
                            Blocks + Last, Buffer.get() + SplitIn, Out + SplitOut, std::cref(Name));
      } catch (const std::system_error&) {
        // No thread to be had (short of memory or of threads): this one does all the work.
        Split = Last;
      }
    } else {
      Split = Last;
    }
    std::string Error =
        InflateBlocks(Here, Blocks + First, Blocks + Split, Buffer.get(), Out, Name);
    std::string SecondError = Second.valid() ? Second.get() : std::string();
    if (!Error.empty() || !SecondError.empty()) {
      throw TSourceContentError(Error.empty() ? SecondError : Error);
    }
    for (std::size_t Block = First; Block < Last; ++Block) {
      Out += ABlocks[Block].Unpacked;
    }
    First = Last;
  }
  return Text;
}

} // namespace

bool StartsGzip(std::string_view ABytes) {
  return ABytes.size() >= 2 && static_cast<unsigned char>(ABytes[0]) == 0x1f &&
         static_cast<unsigned char>(ABytes[1]) == 0x8b;
}

std::string InflateGzip(TSourceStream& AStream, std::string_view APeeked, std::uint64_t& ANeeded) {
  if (AStream.RegularFileDescriptor() >= 0 && AStream.Size() >= 18) {
    const std::vector<TBgzfBlock> Blocks =
        BgzfBlocks(AStream.RegularFileDescriptor(), AStream.Size());
    if (!Blocks.empty()) {
      return InflateBgzf(AStream, APeeked, Blocks, ANeeded);
    }
  }
  return InflateMembers(AStream, APeeked, ANeeded);
}
