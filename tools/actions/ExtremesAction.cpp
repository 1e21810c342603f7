// --extremes: the table of the least and greatest points each walk of the chart reaches.

#include "tools/actions/ActionSupport.h"

namespace {

// Both entry points below end here, so the string that BuildExtremesTable returns and the file
// that ExportExtremes writes come from the same two steps. The extremes are found on
// ALetters.Whole alone. ALetters.Positions joins only when the table is made, because the places
// reported count every letter of the sequence lines, those that no walk steps on included.
std::string ExtremesTableOfLetters(const TSourceLetters& ALetters, const TExportOptions& AOptions) {
  return ExtremesTable(ExtremesOfLetters(ALetters.Whole, AOptions), ALetters.Positions);
}

} // namespace

std::string BuildExtremesTable(std::string_view ASourceText, const TExportOptions& AOptions) {
  return ExtremesTableOfLetters(LettersOf(ASourceText), AOptions);
}

void ExportExtremes(const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr) {
  // Declared outside the try so that the handler can still tell the input's size. It stays 0 when
  // memory runs out while the input is being read.
  std::uint64_t SourceBytes = 0;
  try {
    std::string Table;
    {
      // The inner block ends the life of the source before the table is written, so that only the
      // finished text is held during output.
      TSourceOpener Source = ReadInput(AOptions);
      // Taken before the next statement moves Source away.
      SourceBytes = Source.Text().size();
      Table = ExtremesTableOfLetters(TakeLetters(std::move(Source), AOptions, AStderr), AOptions);
    }
    WriteTable(Table, AOptions, AStdout);
  } catch (const std::bad_alloc&) {
    throw TNotEnoughMemoryError(AOptions.Input, SourceBytes, ReadsStandardInput(AOptions));
  }
}

TExportActionRow ExtremesAction() {
  // Designated initializers must follow the order in which TExportActionRow declares its members,
  // and a member left out keeps its default.
  return {
      .Action = eaExtremes,
      .Option = "--extremes",
      .Stem = ".extremes",
      .Run = [](const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr,
                const TExportDrawers&) { ExportExtremes(AOptions, AStdout, AStderr); },
      .Header = "walk\tletters\tend_x\tend_y\tmin_x\tmin_x_at\tmax_x\tmax_x_at\tmin_y\tmin_y_at\t"
                "max_y\tmax_y_at\n",
      .Synopsis = "ralvane-export --extremes [options] INPUT [OUTPUT]\n",
      .Paragraph =
          "With --extremes it writes instead a tab-separated table of the chart's walks, one line\n"
          "per walk after a header line: the walk (frame 1, 2, 3 or whole), the letters walked,\n"
          "the end point, and the least and greatest x and y reached, in steps, each with the\n"
          "position of the letter that first reached it, 0 for the start point. Without OUTPUT,\n"
          "or with -, the table goes to standard output.\n"
          "\n"
          "Positions count every letter of the sequence lines from 1, N and the other codes that\n"
          "no walk steps on included, the records one after the other when several are read.\n",
      .ParagraphRank = 1,
      .OptionHelp =
          "  --extremes                 write the walk extremes table instead of the chart\n",
      .HelpEnding = ".extremes.tsv",
      .EndingRank = 1};
}
