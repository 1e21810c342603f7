/*
 * Exports several inputs in one call, in one of two ways. Without an output folder, the tables are
 * joined into one stream through a buffer that adds the "file" column, and a target file is
 * committed only if every input succeeded. With a folder, a plan of all outputs is made and
 * checked before the first is written, then each input is exported to its own file. Both ways hand
 * one input at a time to ExportInput and return the highest status of all.
 */
#include "tools/BatchExport.h"

#include "intake/SourceText.h"
#include "tools/OutputPlan.h"
#include "tools/actions/ActionSupport.h"
#include "vector/AtomicFile.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <ostream>
#include <streambuf>

#include <sys/stat.h>

namespace {

const char* FormatName(TExportFormat AFormat) {
  switch (AFormat) {
  case efTSV:
    return "tsv";
  case efPNG:
    return "png";
  case efPDF:
    return "pdf";
  case efSVG:
    break;
  }
  return "svg";
}

// Passes a table on to another stream with a first column "file": the header of the first input
// led by "file", each line after a header led by the input's name; the headers of the later
// inputs are left out.
class TFileColumnBuffer : public std::streambuf {
public:
  explicit TFileColumnBuffer(std::ostream& AOut) : FOut(AOut) {}

  // The lines from now on are AInput's; the first of them is its header.
  void StartInput(const std::string& AInput, bool AKeepHeader) {
    FLead = AInput + '\t';
    FKeepHeader = AKeepHeader;
    FLine = 0;
    FAtLineStart = true;
  }

protected:
  // Single characters take the same route as blocks, so the column is added in one place. An
  // end-of-file argument carries no character and counts as success.
  int_type overflow(int_type AChar) override {
    if (traits_type::eq_int_type(AChar, traits_type::eof())) {
      return traits_type::not_eof(AChar);
    }
    const char Char = traits_type::to_char_type(AChar);
    return xsputn(&Char, 1) == 1 ? AChar : traits_type::eof();
  }

  // Works line by line however the text is cut into calls. The lead is written with the first byte
  // of a line, so nothing dangles after the last line break. For input x.log, "a\n1\n" becomes
  // "file\ta\nx.log\t1\n"; for a later input the header is dropped and just its led lines remain.
  std::streamsize xsputn(const char* AText, std::streamsize ACount) override {
    const char* At = AText;
    const char* const End = AText + ACount;
    while (At < End) {
      const auto* Break =
          static_cast<const char*>(std::memchr(At, '\n', static_cast<std::size_t>(End - At)));
      const char* const PieceEnd = Break != nullptr ? Break + 1 : End;
      const bool Header = FLine == 0;
      if (!Header || FKeepHeader) {
        if (FAtLineStart) {
          FOut << (Header ? std::string("file\t") : FLead);
        }
        FOut.write(At, PieceEnd - At);
      }
      // Kept between calls: a line that arrives in two pieces gets its lead once.
      FAtLineStart = Break != nullptr;
      FLine += Break != nullptr ? 1 : 0;
      At = PieceEnd;
    }
    // Reporting 0 makes the stream in front of this buffer go bad, so a failed target is noticed
    // by whoever writes the table.
    return FOut ? ACount : 0;
  }

  int sync() override {
    FOut.flush();
    return FOut ? 0 : -1;
  }

private:
  std::ostream& FOut;
  std::string FLead;
  bool FKeepHeader = true;
  std::uint64_t FLine = 0;
  bool FAtLineStart = true;
};

// The options of one input of a batch: AInput read, AOutput written.
TExportOptions OneInput(const TExportOptions& AOptions, const std::string& AInput,
                        const std::string& AOutput) {
  TExportOptions One = AOptions;
  One.Input = AInput;
  // List and folder are reduced along with the single input, so the copy no longer describes a
  // batch.
  One.Inputs = {AInput};
  One.OutputDir.clear();
  One.Output = AOutput;
  return One;
}

std::string Quoted(std::string_view AText) {
  return "\"" + EchoedValue(AText) + "\"";
}

// Each input's output in --output-dir, or the reason there is none: a usage error.
int ExportIntoFolder(const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr,
                     const TExportDrawers& ADrawers) {
  // stat follows links, so a link to a folder is accepted as the folder.
  struct stat Status {};
  if (::stat(AOptions.OutputDir.c_str(), &Status) != 0 || !S_ISDIR(Status.st_mode)) {
    const bool Exists = ::stat(AOptions.OutputDir.c_str(), &Status) == 0;
    AStderr << "Output folder " << Quoted(AOptions.OutputDir)
            << (Exists ? " is not a folder" : " does not exist") << '\n';
    return 1;
  }
  std::map<std::string, std::string> Taken; // output name to the input that gives it
  std::vector<TPlannedOutput> Plan;
  std::vector<const TExportOptions*> PlanRuns; // the run of each planned output
  // PlanRuns points into this vector, so it must live unchanged until the last export is done.
  const std::vector<TExportOptions> Runs = TableRuns(AOptions);
  for (const std::string& Input : AOptions.Inputs) {
    if (Input == "-") {
      AStderr << "--output-dir: standard input has no name to write its output under\n"
                 "Try 'ralvane-export --help' for more information.\n";
      return 2;
    }
    for (const TExportOptions& Run : Runs) {
      const std::string Output = BatchOutputName(Run, Input);
      // emplace keeps the earlier entry when the name is taken, so the message can name both
      // inputs.
      const auto [Place, New] = Taken.emplace(Output, Input);
      if (!New) {
        AStderr << "--output-dir: INPUT " << Quoted(Place->second) << " and INPUT " << Quoted(Input)
                << " would both write " << Quoted(Output)
                << "\nTry 'ralvane-export --help' for more information.\n";
        return 2;
      }
      Plan.push_back({Input, Output});
      PlanRuns.push_back(&Run);
    }
  }
  // Nothing is written when one input's output would replace another input, or follow a link
  // that someone else may have put in DIR.
  try {
    RefuseOutputsOverOtherInputs(Plan, AOptions.Inputs, &IdentityOnDisk);
    RefuseUntrustedOutputLinks(Plan);
  } catch (const std::exception& Error) {
    AStderr << Error.what() << '\n';
    return 1;
  }
  int Worst = 0;
  for (std::size_t I = 0; I < Plan.size(); ++I) {
    // A failed input does not stop the others; the highest status wins, so one failure is still
    // reported at the end.
    Worst = std::max(Worst, ExportInput(OneInput(*PlanRuns[I], Plan[I].Input, Plan[I].Output),
                                        AStdout, AStderr, ADrawers));
  }
  return Worst;
}

// Every input's table into one stream, with the column "file".
int ExportIntoOneTable(const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr,
                       const TExportDrawers& ADrawers) {
  try {
    for (const std::string& Input : AOptions.Inputs) {
      // All inputs are compared with the output before it is opened.
      RefuseOutputOverInput(OneInput(AOptions, Input, AOptions.Output));
    }
    // Declared before the buffer and the table stream that write into it, so it is destroyed after
    // them. Stays empty when the output is standard output.
    std::optional<TAtomicFile> File;
    if (AOptions.Output != "-") {
      File.emplace(AOptions.Output);
    }
    TFileColumnBuffer Buffer(File ? File->Stream() : AStdout);
    std::ostream Table(&Buffer);
    int Worst = 0;
    for (std::size_t I = 0; I < AOptions.Inputs.size(); ++I) {
      Buffer.StartInput(AOptions.Inputs[I], I == 0);
      // The output "-" sends the export to the stream passed as standard output, which here is the
      // table.
      Worst = std::max(Worst, ExportInput(OneInput(AOptions, AOptions.Inputs[I], "-"), Table,
                                          AStderr, ADrawers));
    }
    Table.flush();
    if (File && Worst == 0) {
      // Comes after the flush, so the committed file holds the whole table.
      File->Commit();
    }
    if (!File && !AStdout) {
      throw std::runtime_error("Unable to write to standard output");
    }
    // The file-open error is caught first because it can add its reason; the general handler would
    // leave that out.
    return Worst;
  } catch (const EvFileOpenError& Error) {
    AStderr << Error.what() << ": " << Error.Reason() << '\n';
  } catch (const std::exception& Error) {
    AStderr << Error.what() << '\n';
  }
  return 1;
}

} // namespace

// The input's name without folder, .gz and last ending: "logs/run.1.log.gz" gives "run.1". Inputs
// from different folders can give the same name.
std::string BatchName(std::string_view AInput) {
  std::string_view Name = AInput.substr(AInput.find_last_of('/') + 1);
  // The length check keeps a file named just ".gz" from becoming empty.
  if (EndsWithNoCase(Name, ".gz") && Name.size() > 3) {
    Name.remove_suffix(3);
  }
  const std::size_t Dot = Name.find_last_of('.');
  // A dot in first place starts a hidden file's name, not an ending, so ".profile" stays whole.
  if (Dot != std::string_view::npos && Dot > 0) {
    Name = Name.substr(0, Dot);
  }
  // An input ending in a slash leaves no name, so the whole text is used.
  return Name.empty() ? std::string(AInput) : std::string(Name);
}

std::string BatchEnding(const TExportOptions& AOptions) {
  const TExportActionRow& Row = ActionRow(AOptions.Action);
  // Actions without a format lookup give a table whatever Format says; the others end in, for
  // example, ".figure.png" or ".png" after the stem.
  if (Row.FormatOfName == nullptr) {
    return std::string(Row.Stem) + ".tsv";
  }
  return std::string(Row.Stem) + (AOptions.Figure ? ".figure." : ".") + FormatName(AOptions.Format);
}

int ExportInputs(const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr,
                 const TExportDrawers& ADrawers) {
  return AOptions.OutputDir.empty() ? ExportIntoOneTable(AOptions, AStdout, AStderr, ADrawers)
                                    : ExportIntoFolder(AOptions, AStdout, AStderr, ADrawers);
}
