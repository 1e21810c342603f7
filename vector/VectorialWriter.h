#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TvVectorialDocument;

enum TvVectorialFormat : std::uint8_t {
  vfUnknown = 0,
  vfPDF = 1,
  vfSVG = 2,
  vfSVGZ = 3,
  vfCorelDrawCDR = 4,
  vfWindowsMetafileWMF = 5,
  vfODG = 6,
  vfDXF = 7,
  vfLAS = 8,
  vfLAZ = 9,
  vfPostScript = 10,
  vfEncapsulatedPostScript = 11,
  vfGCodeAvisoCNCPrototipoV5 = 12,
  vfGCodeAvisoCNCPrototipoV6 = 13,
  vfMathML = 14,
  vfODT = 15,
  vfDOCX = 16,
  vfRAW = 17,
};

// The text of a file as lines; a writer appends one entry per line, without line breaks.
using TvStringList = std::vector<std::string>;

// Receives the lines of a text file one at a time; a line may arrive in several pieces, so
// a line of many megabytes never needs to exist as one string.
class TvLineSink {
public:
  virtual ~TvLineSink() = default;
  virtual void Append(std::string_view AText) = 0;
  virtual void EndLine() = 0;
  void AddLine(std::string_view ALine) {
    Append(ALine);
    EndLine();
  }
};

// Collects the lines as entries of a string list.
class TvStringListSink : public TvLineSink {
public:
  explicit TvStringListSink(TvStringList& AStrings) : FStrings(AStrings) {}
  void Append(std::string_view AText) override { FLine.append(AText); }
  void EndLine() override;

private:
  TvStringList& FStrings;
  std::string FLine;
};

// Writes the lines to a stream, each followed by CR LF.
class TvStreamLineSink : public TvLineSink {
public:
  explicit TvStreamLineSink(std::ostream& AStream) : FStream(AStream) {}
  void Append(std::string_view AText) override;
  void EndLine() override;

private:
  std::ostream& FStream;
};

// Base of every writer. A writer lives for one save and keeps nothing between saves.
class TvCustomVectorialWriter {
public:
  TvCustomVectorialWriter() = default;
  TvCustomVectorialWriter(const TvCustomVectorialWriter&) = delete;
  TvCustomVectorialWriter& operator=(const TvCustomVectorialWriter&) = delete;
  virtual ~TvCustomVectorialWriter() = default;

  // Writes the document to the file. The text goes to a temporary file beside it, which
  // replaces the file only once everything is written and flushed; on any failure the
  // temporary file is removed and an existing file keeps its content.
  // Throws EvVectorialError "Unable to open file "<name>"" when the file cannot be written.
  virtual void WriteToFile(const std::string& AFileName, const TvVectorialDocument& AData);
  // Writes the document's lines to the stream, each followed by CR LF, as raw bytes.
  virtual void WriteToStream(std::ostream& AStream, const TvVectorialDocument& AData);
  // Appends the document's lines to AStrings, after the entries already there.
  // The base writer appends nothing.
  virtual void WriteToStrings(TvStringList& AStrings, const TvVectorialDocument& AData);
};

// How the registry makes a writer of a registered kind.
using TvVectorialWriterClass = std::unique_ptr<TvCustomVectorialWriter> (*)();
using TvVectorialReaderClass = void* (*)();

struct TvVectorialFormatData {
  TvVectorialReaderClass ReaderClass = nullptr;
  TvVectorialWriterClass WriterClass = nullptr;
  bool ReaderRegistered = false;
  bool WriterRegistered = false;
  TvVectorialFormat Format = vfUnknown;
};

// The writer registry: at most one record per format. Filled once at start-up.
extern std::vector<TvVectorialFormatData> GvVectorialFormats;

// Records AWriterClass as the writer of AFormat. Throws EvVectorialError
// "RegisterVectorialWriter: Writer class for format  already registered." when the format
// has a writer already, leaving the registry unchanged.
void RegisterVectorialWriter(TvVectorialWriterClass AWriterClass, TvVectorialFormat AFormat);
