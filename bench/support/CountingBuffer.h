#pragma once

#include <cstdint>
#include <streambuf>

// A stream buffer that counts the bytes written and keeps none, for timing a writer without
// the cost of storing its output.
class TCountingBuffer : public std::streambuf {
public:
  std::int64_t Bytes = 0;

protected:
  std::streamsize xsputn(const char*, std::streamsize ACount) override {
    Bytes += ACount;
    return ACount;
  }
  int_type overflow(int_type ACh) override {
    ++Bytes;
    return traits_type::not_eof(ACh);
  }
};
