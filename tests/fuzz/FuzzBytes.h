#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

// Reads the fuzzer's bytes from the front as settings: each value takes a fixed number of bytes,
// and a value read past the end is 0, so every input gives some settings and the letters or
// points that follow start at a fixed place for the mutator to learn.
class TFuzzBytes {
public:
  TFuzzBytes(const std::uint8_t* AData, std::size_t ASize) : FData(AData), FSize(ASize) {}

  std::uint8_t Byte() { return FAt < FSize ? FData[FAt++] : 0; }

  bool Bool() { return (Byte() & 1) != 0; }

  // sizeof(T) bytes, little-endian, as the integer type T.
  template <class T> T Integer() {
    static_assert(std::is_integral_v<T>);
    std::make_unsigned_t<T> Value = 0;
    for (std::size_t I = 0; I < sizeof(T); ++I) {
      Value = static_cast<std::make_unsigned_t<T>>(
          Value | (static_cast<std::make_unsigned_t<T>>(Byte()) << (8 * I)));
    }
    return static_cast<T>(Value);
  }

  // One byte taken into AMin .. AMax (at most 256 values apart).
  int Small(int AMin, int AMax) {
    return AMin + static_cast<int>(Byte() % static_cast<unsigned>(AMax - AMin + 1));
  }

  // Eight bytes as a double, NaN and infinities included.
  double RawDouble() {
    const std::uint64_t Bits = Integer<std::uint64_t>();
    double Value = 0;
    std::memcpy(&Value, &Bits, sizeof Value);
    return Value;
  }

  // The bytes not read yet.
  std::string_view Rest() const {
    return std::string_view(reinterpret_cast<const char*>(FData) + FAt, FSize - FAt);
  }

  bool AtEnd() const { return FAt >= FSize; }

private:
  const std::uint8_t* FData;
  std::size_t FSize;
  std::size_t FAt = 0;
};

// Stops the run with a message when a property does not hold: libFuzzer takes the abort as a
// crash and saves the input that caused it.
[[noreturn]] inline void FuzzFail(const char* AProperty, const std::string& ADetail = {}) {
  std::fprintf(stderr, "\nPROPERTY FAILED: %s\n%s\n", AProperty, ADetail.c_str());
  std::fflush(stderr);
  std::abort();
}

#define FUZZ_CHECK(ACondition, ADetail)                                                            \
  do {                                                                                             \
    if (!(ACondition)) {                                                                           \
      FuzzFail(#ACondition, ADetail);                                                              \
    }                                                                                              \
  } while (false)

// A short printable form of a byte string for failure messages: at most 200 bytes shown, the
// others escaped as \xNN.
inline std::string Shown(std::string_view AText) {
  std::string Out;
  for (std::size_t I = 0; I < AText.size() && I < 200; ++I) {
    const auto Byte = static_cast<unsigned char>(AText[I]);
    if (Byte >= 32 && Byte < 127 && Byte != '\\') {
      Out += static_cast<char>(Byte);
    } else {
      char Escaped[8];
      std::snprintf(Escaped, sizeof Escaped, "\\x%02x", Byte);
      Out += Escaped;
    }
  }
  if (AText.size() > 200) {
    Out += "... (" + std::to_string(AText.size()) + " bytes)";
  }
  return Out;
}
