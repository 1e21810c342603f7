/*
 * Keeps the writer table and carries a document out as text. WriteToFile calls WriteToStream,
 * which calls WriteToStrings, so a writer overriding only the last gets all three outputs. The
 * whole line list is in memory before the first byte is written.
 */
#include "vector/VectorialWriter.h"

#include "vector/AtomicFile.h"
#include "vector/VectorialTypes.h"

#include <ostream>

std::vector<TvVectorialFormatData> GvVectorialFormats;

void RegisterVectorialWriter(TvVectorialWriterClass AWriterClass, TvVectorialFormat AFormat) {
  for (TvVectorialFormatData& Record : GvVectorialFormats) {
    if (Record.Format == AFormat) {
      if (Record.WriterRegistered) {
        throw EvVectorialError(
            "RegisterVectorialWriter: Writer class for format  already registered.");
      }
      // A record without a writer is completed in place, so its reader fields survive and the
      // format keeps one record.
      Record.WriterRegistered = true;
      Record.WriterClass = AWriterClass;
      return;
    }
  }
  GvVectorialFormats.push_back({nullptr, AWriterClass, false, true, AFormat});
}

void TvCustomVectorialWriter::WriteToFile(const std::string& AFileName,
                                          const TvVectorialDocument& AData) {
  TAtomicFile File(AFileName);
  WriteToStream(File.Stream(), AData);
  // An exception from WriteToStream skips this call, leaving the new text uncommitted.
  File.Commit();
}

void TvCustomVectorialWriter::WriteToStream(std::ostream& AStream,
                                            const TvVectorialDocument& AData) {
  TvStringList Strings;
  WriteToStrings(Strings, AData);
  for (const std::string& Line : Strings) {
    AStream.write(Line.data(), static_cast<std::streamsize>(Line.size()));
    AStream.write("\r\n", 2);
  }
  AStream.flush();
}

void TvCustomVectorialWriter::WriteToStrings(TvStringList&, const TvVectorialDocument&) {}

void TvStringListSink::EndLine() {
  FStrings.push_back(std::move(FLine));
  // A moved-from string has unspecified content; clearing it makes the next line start empty.
  FLine.clear();
}

void TvStreamLineSink::Append(std::string_view AText) {
  FStream.write(AText.data(), static_cast<std::streamsize>(AText.size()));
}

void TvStreamLineSink::EndLine() {
  FStream.write("\r\n", 2);
}
