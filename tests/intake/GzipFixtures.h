#pragma once

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Packed test inputs made with zlib: one gzip member, and BGZF (bgzip's format: members of at
// most 64 KiB each with their packed size in a "BC" extra field, then an empty member at the
// end). For the tests that link zlib: the intake's, the tools' and the window's.

// The raw deflate stream of AText, packed at ALevel (0 to 9).
inline std::string Deflated(std::string_view AText, int ALevel = 6) {
  z_stream Z{};
  if (deflateInit2(&Z, ALevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  std::string Out(deflateBound(&Z, static_cast<uLong>(AText.size())), '\0');
  Z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(AText.data()));
  Z.avail_in = static_cast<uInt>(AText.size());
  Z.next_out = reinterpret_cast<Bytef*>(Out.data());
  Z.avail_out = static_cast<uInt>(Out.size());
  const int Result = deflate(&Z, Z_FINISH);
  Out.resize(Z.total_out);
  deflateEnd(&Z);
  if (Result != Z_STREAM_END) {
    throw std::runtime_error("deflate");
  }
  return Out;
}

inline void AppendLittleEndian(std::string& AOut, std::uint32_t AValue, int ABytes) {
  for (int I = 0; I < ABytes; ++I) {
    AOut.push_back(static_cast<char>((AValue >> (8 * I)) & 0xff));
  }
}

// The bytes a BGZF member of GzipMember has before and after its deflate stream.
inline constexpr std::size_t BgzfHeaderSize = 18;
inline constexpr std::size_t GzipTrailerSize = 8;

// A gzip member holding AText packed at ALevel; with ABgzf its header carries the BC field of a
// BGZF block.
inline std::string GzipMember(std::string_view AText, bool ABgzf = false, int ALevel = 6) {
  const std::string Data = Deflated(AText, ALevel);
  std::string Member("\x1f\x8b\x08", 3);
  Member.push_back(ABgzf ? '\x04' : '\0'); // FEXTRA
  Member.append(4, '\0');                  // no time
  Member.push_back('\0');
  Member.push_back('\x03'); // Unix
  if (ABgzf) {
    AppendLittleEndian(Member, 6, 2);
    Member += "BC";
    AppendLittleEndian(Member, 2, 2);
    AppendLittleEndian(
        Member, static_cast<std::uint32_t>(BgzfHeaderSize + Data.size() + GzipTrailerSize - 1), 2);
  }
  Member += Data;
  const auto* Bytes = reinterpret_cast<const Bytef*>(AText.data());
  AppendLittleEndian(
      Member, static_cast<std::uint32_t>(crc32(0, Bytes, static_cast<uInt>(AText.size()))), 4);
  AppendLittleEndian(Member, static_cast<std::uint32_t>(AText.size()), 4);
  return Member;
}

// AText as bgzip writes it: blocks of ABlock bytes (at most 65280), then the empty end block.
// ADeflated, when given, gets the place (offset, length) of each block's deflate stream, which a
// test may damage without touching the sizes the blocks record.
inline std::string Bgzf(std::string_view AText, std::size_t ABlock = 65280,
                        std::vector<std::pair<std::size_t, std::size_t>>* ADeflated = nullptr) {
  std::string Out;
  const auto Append = [&](std::string_view APart) {
    const std::string Member = GzipMember(APart, true);
    if (ADeflated != nullptr) {
      ADeflated->emplace_back(Out.size() + BgzfHeaderSize,
                              Member.size() - BgzfHeaderSize - GzipTrailerSize);
    }
    Out += Member;
  };
  for (std::size_t At = 0; At < AText.size(); At += ABlock) {
    Append(AText.substr(At, ABlock));
  }
  Append({});
  return Out;
}
