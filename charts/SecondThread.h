#pragma once

#include <cstddef>
#include <future>
#include <system_error>
#include <thread>
#include <utility>

// Tables of this many rows or more are worth a second thread: below it, starting one costs
// about what it saves.
inline constexpr std::size_t SecondThreadRows = std::size_t{1} << 18;

// Starts AWork on a thread of its own when there are ARows rows (at least SecondThreadRows) and
// the machine has a second core, and returns its future. The future is not valid when the work
// is to be done by the caller instead: too few rows, one core, or no thread to be had.
template <class TWork> std::future<void> OnSecondThread(std::size_t ARows, TWork&& AWork) {
  if (ARows < SecondThreadRows || std::thread::hardware_concurrency() < 2) {
    return {};
  }
  try {
    return std::async(std::launch::async, std::forward<TWork>(AWork));
  } catch (const std::system_error&) {
    return {};
  }
}
