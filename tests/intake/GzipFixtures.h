#pragma once

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// Packed test inputs made with zlib: one gzip member, and BGZF (bgzip's format: members of at
// most 64 KiB each with their packed size in a "BC" extra field, then an empty member at the
// end). For the intake and tool tests, which link zlib.

// The raw deflate stream of AText.
inline std::string Deflated(std::string_view AText) {
  z_stream Z{};
  if (deflateInit2(&Z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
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

// A gzip member holding AText; with ABgzf its header carries the BC field of a BGZF block.
inline std::string GzipMember(std::string_view AText, bool ABgzf = false) {
  const std::string Data = Deflated(AText);
  std::string Member("\x1f\x8b\x08", 3);
  Member.push_back(ABgzf ? '\x04' : '\0'); // FEXTRA
  Member.append(4, '\0');                  // no time
  Member.push_back('\0');
  Member.push_back('\x03'); // Unix
  if (ABgzf) {
    AppendLittleEndian(Member, 6, 2);
    Member += "BC";
    AppendLittleEndian(Member, 2, 2);
    AppendLittleEndian(Member, static_cast<std::uint32_t>(18 + Data.size() + 8 - 1), 2);
  }
  Member += Data;
  const auto* Bytes = reinterpret_cast<const Bytef*>(AText.data());
  AppendLittleEndian(
      Member, static_cast<std::uint32_t>(crc32(0, Bytes, static_cast<uInt>(AText.size()))), 4);
  AppendLittleEndian(Member, static_cast<std::uint32_t>(AText.size()), 4);
  return Member;
}

// AText as bgzip writes it: blocks of ABlock bytes (at most 65280), then the empty end block.
inline std::string Bgzf(std::string_view AText, std::size_t ABlock = 65280) {
  std::string Out;
  for (std::size_t At = 0; At < AText.size(); At += ABlock) {
    Out += GzipMember(AText.substr(At, ABlock), true);
  }
  return Out + GzipMember("", true);
}
