#include "vector/VectorialWriter.h"

#include "vector/AtomicFile.h"
#include "vector/VectorialTypes.h"

#include <ostream>

std::vector<TvVectorialFormatData> GvVectorialFormats;

void RegisterVectorialWriter(TvVectorialWriterClass AWriterClass, TvVectorialFormat AFormat) {
  for (TvVectorialFormatData& record : GvVectorialFormats) {
    if (record.Format == AFormat) {
      if (record.WriterRegistered) {
        throw EvVectorialError(
            "RegisterVectorialWriter: Writer class for format  already registered.");
      }
      record.WriterRegistered = true;
      record.WriterClass = AWriterClass;
      return;
    }
  }
  GvVectorialFormats.push_back({nullptr, AWriterClass, false, true, AFormat});
}

void TvCustomVectorialWriter::WriteToFile(const std::string& AFileName,
                                          const TvVectorialDocument& AData) {
  TAtomicFile file(AFileName);
  WriteToStream(file.Stream(), AData);
  file.Commit();
}

void TvCustomVectorialWriter::WriteToStream(std::ostream& AStream,
                                            const TvVectorialDocument& AData) {
  TvStringList strings;
  WriteToStrings(strings, AData);
  for (const std::string& line : strings) {
    AStream.write(line.data(), static_cast<std::streamsize>(line.size()));
    AStream.write("\r\n", 2);
  }
  AStream.flush();
}

void TvCustomVectorialWriter::WriteToStrings(TvStringList&, const TvVectorialDocument&) {}

void TvStringListSink::EndLine() {
  FStrings.push_back(std::move(FLine));
  FLine.clear();
}

void TvStreamLineSink::Append(std::string_view AText) {
  FStream.write(AText.data(), static_cast<std::streamsize>(AText.size()));
}

void TvStreamLineSink::EndLine() {
  FStream.write("\r\n", 2);
}
