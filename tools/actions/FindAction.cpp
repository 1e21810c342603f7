// --find MOTIF: the table of a motif's hits on both strands.

#include "tools/actions/ActionSupport.h"

#include "charts/Motif.h"
#include "charts/MotifSearch.h"
#include "intake/LocusLine.h"

// Searches the shown record for a motif and writes one table row per hit. The motif is parsed
// first, then the input is read and its record chosen, and the rows are streamed straight to
// standard output or to an atomic file. The number of hits comes back from the writer and decides
// whether a warning follows.
void ExportMotifHits(const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr) {
  // Parsed outside the try and before any reading, so an error in the motif does not wait for a
  // large input.
  const TMotif Motif = ParseMotif(AOptions.Motif, static_cast<std::int64_t>(AOptions.Mismatches));
  std::uint64_t SourceBytes = 0;
  try {
    TSourceOpener Source = ReadInput(AOptions);
    SourceBytes = Source.Text().size();
    Source.ChooseByNumberOrName(AOptions.Record);
    // This has to follow the choice of record, since ShownText is what the search below reads too.
    NoteOfProtein(ShownLocus(Source.ShownText()).Protein, AOptions, AStderr);
    // The search reads the shown text's sequence lines in place, and the table goes out as it is
    // made: a motif of N alone has a row at every position.
    std::uint64_t Hits = 0;
    if (AOptions.Output == "-") {
      Hits = WriteMotifTable(AStdout, Motif, Source.ShownText());
      EndStandardOutput(AStdout);
    } else {
      TAtomicFile File(AOptions.Output);
      Hits = WriteMotifTable(File.Stream(), Motif, Source.ShownText());
      // Rows are already in the temporary file by now, but a regular target is replaced only by
      // this call; an exception during the search leaves it as it was.
      File.Commit();
    }
    // The table is complete by now, so a search without hits still leaves its output behind.
    // Source was never moved, unlike in the actions that take letters, and can still be asked for
    // the reason.
    if (Hits == 0) {
      WarnOfNoLetters(Source.WhyNoLetters(), AOptions, AStderr);
    }
  } catch (const std::bad_alloc&) {
    throw TNotEnoughMemoryError(AOptions.Input, SourceBytes, ReadsStandardInput(AOptions));
  }
}

TExportActionRow FindAction() {
  return {
      .Action = eaFind,
      .Option = "--find",
      .Value = &TExportOptions::Motif,
      .Stem = ".find",
      .Run = [](const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr,
                const TExportDrawers&) { ExportMotifHits(AOptions, AStdout, AStderr); },
      .Header = "start\tend\tstrand\tmatch\n",
      .Synopsis = "ralvane-export --find MOTIF [--mismatches K] [--record N|NAME] INPUT [OUTPUT]\n",
      .Paragraph =
          "With --find it writes instead a tab-separated table of the hits of MOTIF (IUPAC codes\n"
          "A C G T U R Y S W K M B D H V N; other letters of the sequence match N alone) with at\n"
          "most K mismatches: start, end, strand (+, or - for the reverse complement) and the\n"
          "letters there, by start. Without OUTPUT, or with -, it goes to standard output.\n",
      .ParagraphRank = 3,
      .OptionHelp =
          "  --find MOTIF               write the table of MOTIF's hits instead\n"
          "  --mismatches K             mismatches --find allows, 0 (default) to MOTIF's length\n",
      .HelpEnding = ".find.tsv",
      .EndingRank = 4};
}
