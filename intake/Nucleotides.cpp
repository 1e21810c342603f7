/*
 * Turns working lines into the strings the charts use: the letters are filtered once into one
 * whole sequence, and the three frames and the size report are derived from that string.
 * BuildSequenceStrings walks the lines twice, once to count letter positions and once to pack the
 * letters, and hands both results to SequenceStringsOf, which a caller with an already packed
 * sequence can enter directly. Nothing is kept between calls.
 */
#include "intake/Nucleotides.h"

#include <utility>

std::string Seq2Mono(std::span<const std::string_view> AWorkingLines) {
  std::size_t Bytes = 0;
  for (const std::string_view Line : AWorkingLines) {
    Bytes += Line.size();
  }
  // Room for every byte, as PackNucleotides needs.
  std::string Whole(Bytes, '\0');
  char* const Begin = Whole.data();
  char* Out = Begin;
  for (const std::string_view Line : AWorkingLines) {
    Out = PackNucleotides(Line, Out);
  }
  // Out stands just past the last kept letter, so this cuts off the undefined bytes: the lines "1
  // ac" and "gt" take a buffer of 6 bytes and leave the 4 letters "acgt".
  Whole.resize(static_cast<std::size_t>(Out - Begin));
  return Whole;
}

TFrameStrings Seq2Trio(std::span<const std::string_view> AWorkingLines) {
  return DealFrames(Seq2Mono(AWorkingLines));
}

TFrameStrings DealFrames(std::string_view AWholeSequence) {
  const std::size_t N = AWholeSequence.size();
  const std::size_t Triples = N / 3;
  TFrameStrings Frames;
  // Rounding up makes room for the leftover letters: N = 10 gives lengths 4, 3 and 3, N = 11 gives
  // 4, 4 and 3.
  Frames[0].resize((N + 2) / 3);
  Frames[1].resize((N + 1) / 3);
  Frames[2].resize(Triples);
  char* const Frame1 = Frames[0].data();
  char* const Frame2 = Frames[1].data();
  char* const Frame3 = Frames[2].data();
  const char* In = AWholeSequence.data();
  for (std::size_t I = 0; I < Triples; ++I, In += 3) {
    Frame1[I] = In[0];
    Frame2[I] = In[1];
    Frame3[I] = In[2];
  }
  // One or two letters left over go to frame 1, then frame 2.
  if (N % 3 >= 1) {
    Frame1[Triples] = In[0];
  }
  if (N % 3 == 2) {
    Frame2[Triples] = In[1];
  }
  return Frames;
}

std::string SizeReport(const TFrameStrings& AFrames) {
  const std::size_t N1 = AFrames[0].size();
  const std::size_t N2 = AFrames[1].size();
  const std::size_t N3 = AFrames[2].size();
  return "Size: " + std::to_string(N1 + N2 + N3) + " = " + std::to_string(N1) + " + " +
         std::to_string(N2) + " + " + std::to_string(N3);
}

TSequenceStrings BuildSequenceStrings(std::span<const std::string_view> AWorkingLines) {
  // The frames come from the whole sequence, so the letter filter runs once.
  TLetterPositions Positions;
  for (const std::string_view Line : AWorkingLines) {
    Positions.AddLine(Line);
  }
  return SequenceStringsOf(Seq2Mono(AWorkingLines), std::move(Positions));
}

TSequenceStrings SequenceStringsOf(std::string AWholeSequence, TLetterPositions APositions) {
  TSequenceStrings Strings;
  Strings.WholeSequence = std::move(AWholeSequence);
  Strings.Positions = std::move(APositions);
  // Dealt from the member, since the parameter has been moved from by now.
  Strings.Frames = DealFrames(Strings.WholeSequence);
  Strings.SizeReport = SizeReport(Strings.Frames);
  return Strings;
}
