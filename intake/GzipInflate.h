#pragma once

#include "intake/SourceStream.h"

#include <cstdint>
#include <string>
#include <string_view>

// True when ABytes, the first bytes of a file, start with the gzip magic 1f 8b.
bool StartsGzip(std::string_view ABytes);

// Unpacks every gzip member of AStream in turn and returns the bytes they hold, joined.
// APeeked holds the bytes already read from the stream's start (its gzip magic among them).
// A regular file written by bgzip (BGZF: every member records its packed size) is listed first
// by reads at offsets, then unpacked into a text allocated once, each batch of members shared
// between the calling thread and one helper thread (when the machine has two cores or more);
// other sources are unpacked member after member into a TSourceTextBuilder, with a first block
// reserved from the size the last member records.
// Trailing zero bytes after a member are taken for padding and ignored. Before each allocation
// of the text ANeeded is set to the size being asked for, so that a caller catching
// std::bad_alloc can say how much was needed. Throws TSourceContentError for a stream that ends
// inside a member, holds wrong data, or goes on after a member with bytes that are neither
// another member nor padding; TSourceTooLargeError for unpacked data larger than
// AStream.MaxBytes() (a BGZF file before unpacking, other data once past it); what
// TSourceStream::Read throws; std::bad_alloc.
std::string InflateGzip(TSourceStream& AStream, std::string_view APeeked, std::uint64_t& ANeeded);
