// --list-records: the records of INPUT, to standard output.

#include "tools/actions/ActionSupport.h"

// Lists the records of the input on standard output, one tab-separated line each after a header.
// The whole list is built in memory while the source is open and written once the source has been
// released. AOptions.Output is not consulted, in keeping with the ouStandard of the row below.
void ExportRecordList(const TExportOptions& AOptions, std::ostream& AStdout) {
  std::uint64_t SourceBytes = 0;
  try {
    // The same header text stands in the row's .Header, so a change to one has to be made to the
    // other.
    std::string List = "record\tletters\tstart\n";
    {
      TSourceOpener Source = ReadInput(AOptions);
      SourceBytes = Source.Text().size();
      // ListRecords comes before Records is read by the loop.
      Source.ListRecords();
      for (const TSourceRecord& Record : Source.Records()) {
        // A record named chr2 with 500 letters and start 1001 gives the fields chr2, 500 and 1001.
        List += Record.Name + '\t' + std::to_string(Record.Letters) + '\t' +
                std::to_string(Record.Start) + '\n';
      }
    }
    AStdout.write(List.data(), static_cast<std::streamsize>(List.size()));
    EndStandardOutput(AStdout);
  } catch (const std::bad_alloc&) {
    throw TNotEnoughMemoryError(AOptions.Input, SourceBytes, ReadsStandardInput(AOptions));
  }
}

TExportActionRow RecordListAction() {
  return {
      .Action = eaListRecords,
      .Option = "--list-records",
      .Output = ouStandard,
      .Stem = ".records",
      .TakesRecord = false,
      .Run = [](const TExportOptions& AOptions, std::ostream& AStdout, std::ostream&,
                const TExportDrawers&) { ExportRecordList(AOptions, AStdout); },
      .Header = "record\tletters\tstart\n",
      .Synopsis = "ralvane-export --list-records INPUT\n",
      .Paragraph =
          "With --list-records it prints the records of INPUT to standard output, tab-separated\n"
          "after the header line record, letters, start: each record's name (FASTA: the first\n"
          "word of its header; GenBank: its LOCUS name), its letters, and the position where it\n"
          "begins in all the records joined. A plain-text file is one record.\n",
      .ParagraphRank = 4,
      .OptionHelp = "  --list-records             list the records of INPUT instead\n"};
}
