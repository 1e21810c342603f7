#include "intake/SourceOpener.h"

#include "intake/Extraction.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::string OrchidFile = RALVANE_REAL_DATA_DIR "/ls_orchid.fasta";
const std::string CorFile = RALVANE_REAL_DATA_DIR "/cor6_6.gb";

// A case's source: the text of the file ASource names when it is one of the files above, else
// ASource itself.
std::string TextOf(const std::string& ASource) {
  return ASource == OrchidFile || ASource == CorFile ? ReadSourceFile(ASource) : ASource;
}

// Three FASTA records; the second one's name is shared by the third, and N, R and n count as
// positions although no walk steps on them.
const std::string ThreeRecords = ">a\nNNAC\nRRCC\n>b first\nnnGG\n>b\nT\n";

// The tables' cases show as their names in gtest's messages.
template <class TCase>
requires requires(const TCase& ACase) {
  ACase.Name;
}
void PrintTo(const TCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

// The message ChooseByNumberOrName throws for ARecord, or "" when it throws nothing.
std::string ChoiceError(TSourceOpener& AOpener, std::string_view ARecord) {
  try {
    AOpener.ChooseByNumberOrName(ARecord);
  } catch (const std::runtime_error& Error) {
    return Error.what();
  }
  return "";
}

struct TPickCase {
  std::string Name;
  std::string Source;   // an inline text, or a file of tests/data/real (see TextOf)
  std::string Record;   // as given to --record
  std::size_t Expected; // the record it picks, from 0
};

class IntakeOpenerPicks : public testing::TestWithParam<TPickCase> {};

// A number from 1 or a name picks that record, whose text alone is shown; nothing is joined.
TEST_P(IntakeOpenerPicks, ShowsTheRecordAlone) {
  const TPickCase& C = GetParam();
  const std::string Text = TextOf(C.Source);
  TSourceOpener Opener(Text, "in");
  EXPECT_EQ(ChoiceError(Opener, C.Record), "");
  ASSERT_EQ(Opener.ChosenRecord(), C.Expected);
  const std::vector<TSourceRecord> Records = ListRecords(Text);
  EXPECT_EQ(Opener.ShownText(), RecordText(Text, Records[C.Expected]));
  EXPECT_FALSE(Opener.Joined());
  EXPECT_TRUE(Opener.JoinStarts().empty());
  EXPECT_TRUE(Opener.JoinedNames().empty());
  // The letters are the record's own, numbered from its own start.
  EXPECT_EQ(Opener.SequenceStrings().WholeSequence,
            SourceToWholeSequence(RecordText(Text, Records[C.Expected])));
}

INSTANTIATE_TEST_SUITE_P(Cases, IntakeOpenerPicks,
                         testing::Values(TPickCase{"FirstByNumber", ThreeRecords, "1", 0},
                                         TPickCase{"LastByNumber", ThreeRecords, "3", 2},
                                         TPickCase{"LeadingZeros", ThreeRecords, "002", 1},
                                         // Of two records named alike, the first.
                                         TPickCase{"SharedName", ThreeRecords, "b", 1},
                                         TPickCase{"GenBankByNumber", CorFile, "3", 2},
                                         TPickCase{"GenBankFirstByName", CorFile, "ATCOR66M", 0},
                                         TPickCase{"GenBankLastByName", CorFile, "AF297471", 5},
                                         TPickCase{"FastaFortiethByNumber", OrchidFile, "40", 39},
                                         TPickCase{"FastaLastByName", OrchidFile,
                                                   "gi|2765564|emb|Z78439.1|PBZ78439", 93}),
                         [](const auto& Info) { return Info.param.Name; });

struct TRefusedCase {
  std::string Name;
  std::string_view Text;
  bool StandardInput;
  std::string Record;
  std::string Message;
};

class IntakeOpenerRefuses : public testing::TestWithParam<TRefusedCase> {};

// A number out of range or a name no record has is refused with the message for the user, and
// the whole text stays shown.
TEST_P(IntakeOpenerRefuses, NamesTheSourceAndTheRecord) {
  const TRefusedCase& C = GetParam();
  TSourceOpener Opener(std::string(C.Text), "in.fa", C.StandardInput);
  EXPECT_EQ(ChoiceError(Opener, C.Record), C.Message);
  EXPECT_FALSE(Opener.ChosenRecord());
  EXPECT_EQ(Opener.ShownText(), C.Text);
}

// The ends of the two messages, for a text of three records.
const std::string OneToThree = ": its records are numbered 1 to 3";
const std::string ListsThem = "\" (--list-records lists its records)";

INSTANTIATE_TEST_SUITE_P(
    Cases, IntakeOpenerRefuses,
    testing::Values(
        TRefusedCase{"Zero", ThreeRecords, false, "0", "\"in.fa\" has no record 0" + OneToThree},
        TRefusedCase{"PastTheLast", ThreeRecords, false, "4",
                     "\"in.fa\" has no record 4" + OneToThree},
        TRefusedCase{"TooLargeForANumber", ThreeRecords, false, "99999999999999999999999",
                     "\"in.fa\" has no record 99999999999999999999999" + OneToThree},
        TRefusedCase{"NoRecords", "", false, "1", "\"in.fa\" has no record 1: it has no records"},
        TRefusedCase{"StandardInput", ThreeRecords, true, "7",
                     "standard input has no record 7" + OneToThree},
        // A name is matched whole and with its case, and echoed on one line.
        TRefusedCase{"UnknownName", ThreeRecords, false, "B",
                     "\"in.fa\" has no record named \"B" + ListsThem},
        TRefusedCase{"NameIsTheFirstWordOnly", ThreeRecords, false, "b first",
                     "\"in.fa\" has no record named \"b first" + ListsThem},
        TRefusedCase{"EchoedName", ThreeRecords, false, "a\tb\n",
                     "\"in.fa\" has no record named \"a\\tb\\n" + ListsThem}),
    [](const auto& Info) { return Info.param.Name; });

// No --record value shows the whole text without listing the records.
TEST(IntakeOpener, EmptyRecordShowsTheWholeText) {
  TSourceOpener Opener(ThreeRecords);
  Opener.ChooseByNumberOrName("2");
  Opener.ChooseByNumberOrName("");
  EXPECT_FALSE(Opener.ChosenRecord());
  EXPECT_EQ(Opener.ShownText(), ThreeRecords);
  EXPECT_FALSE(Opener.Joined());

  TSourceOpener Unlisted(ThreeRecords);
  Unlisted.ChooseByNumberOrName("");
  EXPECT_TRUE(Unlisted.Records().empty());
}

// The usual reading of a FASTA text joins its records: the whole text is shown, and each record
// after the first begins at 1 plus the positions (letters A to Z and a to z) of those before.
TEST(IntakeOpener, UsualFastaChoiceJoinsTheRecords) {
  TSourceOpener Opener(ThreeRecords);
  Opener.ListRecords();
  EXPECT_TRUE(Opener.OffersChoice());
  EXPECT_TRUE(Opener.Joinable());
  ASSERT_EQ(Opener.UsualChoice(), TSourceOpener::AllJoined);
  Opener.Choose(Opener.UsualChoice());
  EXPECT_TRUE(Opener.Joined());
  EXPECT_FALSE(Opener.ChosenRecord());
  EXPECT_EQ(Opener.ShownText(), ThreeRecords);
  // a: NNAC RRCC (8 positions), b: nnGG (4).
  EXPECT_EQ(Opener.JoinStarts(), (std::vector<std::uint64_t>{9, 13}));
  EXPECT_EQ(Opener.JoinedNames(), (std::vector<std::string>{"a", "b", "b"}));
  const TSequenceStrings Strings = Opener.SequenceStrings();
  EXPECT_EQ(Strings.WholeSequence, "ACCCGGT");
  // The first letter of b (G, letter 5) and of the last record (T, letter 7).
  EXPECT_EQ(Strings.Positions.PositionOf(5), 11u);
  EXPECT_EQ(Strings.Positions.PositionOf(7), 13u);
}

// Every record of a real FASTA file, joined: the starts follow from the letters of each
// record's sequence lines, counted here on their own.
TEST(IntakeOpener, JoinsTheRecordsOfARealFastaFile) {
  TSourceOpener Opener = TSourceOpener::Read(OrchidFile);
  ASSERT_EQ(Opener.Records().size(), 94u);
  Opener.Choose(TSourceOpener::AllJoined);
  ASSERT_TRUE(Opener.Joined());
  ASSERT_EQ(Opener.JoinStarts().size(), 93u);
  ASSERT_EQ(Opener.JoinedNames().size(), 94u);
  EXPECT_EQ(Opener.JoinedNames().front(), "gi|2765658|emb|Z78533.1|CIZ78533");
  EXPECT_EQ(Opener.JoinedNames().back(), "gi|2765564|emb|Z78439.1|PBZ78439");
  std::vector<std::uint64_t> Starts;
  std::uint64_t Position = 1;
  ForEachSourceLine(Opener.Text(), [&](std::string_view ALine) {
    if (ALine.starts_with(">")) {
      if (Position > 1) {
        Starts.push_back(Position);
      }
      return true;
    }
    for (const char Char : ALine) {
      Position += (Char >= 'A' && Char <= 'Z') || (Char >= 'a' && Char <= 'z');
    }
    return true;
  });
  EXPECT_EQ(Opener.JoinStarts(), Starts);
  EXPECT_EQ(Opener.SequenceStrings().Positions.Positions() + 1, Position);
}

struct TChooseCase {
  std::string Name;
  std::string_view Text;
  int Choice;
  std::optional<std::size_t> Chosen; // the record shown alone; nothing: the whole text
  bool Joined;
};

class IntakeOpenerChooses : public testing::TestWithParam<TChooseCase> {};

// The record chooser's answer: the usual choice keeps the whole text (joined for FASTA), an
// index shows that record alone, anything else the whole text; a text of one record offers
// nothing and is shown whole, unjoined, whatever the answer.
TEST_P(IntakeOpenerChooses, ShowsWhatTheChooserAnswered) {
  const TChooseCase& C = GetParam();
  TSourceOpener Opener(std::string(C.Text));
  Opener.Choose(C.Choice);
  EXPECT_EQ(Opener.ChosenRecord(), C.Chosen);
  EXPECT_EQ(Opener.Joined(), C.Joined);
  EXPECT_EQ(Opener.JoinedNames().empty(), !C.Joined);
  EXPECT_EQ(Opener.ShownText(),
            C.Chosen ? RecordText(C.Text, Opener.Records()[*C.Chosen]) : C.Text);
}

constexpr std::string_view TwoGenBank =
    "LOCUS A1 5 bp\nORIGIN\n 1 acgta\n//\nLOCUS B2\nORIGIN\n 1 gg\n//\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, IntakeOpenerChooses,
    testing::Values(
        TChooseCase{"FastaJoined", ThreeRecords, TSourceOpener::AllJoined, {}, true},
        TChooseCase{"FastaFirstAlone", ThreeRecords, 0, 0, false},
        TChooseCase{"FastaLast", ThreeRecords, 2, 2, false},
        TChooseCase{"FastaPastTheEnd", ThreeRecords, 3, {}, false},
        TChooseCase{"GenBankUsual", TwoGenBank, 0, {}, false},
        TChooseCase{"GenBankSecond", TwoGenBank, 1, 1, false},
        TChooseCase{"GenBankAllJoined", TwoGenBank, TSourceOpener::AllJoined, {}, false},
        TChooseCase{"OneFastaRecord", ">a\nACGT\n", TSourceOpener::AllJoined, {}, false},
        TChooseCase{"OneFastaRecordByIndex", ">a\nACGT\n", 0, {}, false}),
    [](const auto& Info) { return Info.param.Name; });

// The usual reading of a GenBank file shows the whole text, which reads as its first record.
TEST(IntakeOpener, UsualGenBankChoiceReadsTheFirstRecord) {
  TSourceOpener Opener = TSourceOpener::Read(CorFile);
  ASSERT_EQ(Opener.Records().size(), 6u);
  EXPECT_EQ(Opener.Format(), sfGenBank);
  EXPECT_FALSE(Opener.Joinable());
  ASSERT_EQ(Opener.UsualChoice(), 0);
  Opener.Choose(Opener.UsualChoice());
  EXPECT_FALSE(Opener.ChosenRecord());
  EXPECT_FALSE(Opener.Joined());
  EXPECT_EQ(Opener.ShownText(), Opener.Text());
  const TSequenceStrings Strings = Opener.SequenceStrings();
  EXPECT_EQ(Strings.WholeSequence.size(), 513u);
  EXPECT_EQ(Strings.WholeSequence,
            SourceToWholeSequence(RecordText(Opener.Text(), Opener.Records().front())));
}

struct TNoLettersCase {
  std::string Name;
  std::string_view Text;
  std::string Record; // as given to --record
  std::string Why;
};

class IntakeOpenerNoLetters : public testing::TestWithParam<TNoLettersCase> {};

// A shown text without letters tells why, on both ways of taking its letters; the reason is
// that of the shown text, not of the whole.
TEST_P(IntakeOpenerNoLetters, TellsWhy) {
  const TNoLettersCase& C = GetParam();
  TSourceOpener Opener(std::string(C.Text));
  Opener.ChooseByNumberOrName(C.Record);
  EXPECT_TRUE(Opener.SequenceStrings().WholeSequence.empty());
  EXPECT_EQ(Opener.WhyNoLetters(), C.Why);
  const TSourceLetters Letters = std::move(Opener).TakeLetters();
  EXPECT_EQ(Letters.Whole, "");
  EXPECT_EQ(Letters.NoLetters, C.Why);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntakeOpenerNoLetters,
    testing::Values(TNoLettersCase{"Empty", "", "", "The file is empty."},
                    TNoLettersCase{"GenBankWithoutOrigin", "LOCUS a\nFEATURES\n//\n", "",
                                   "The GenBank record has no sequence: it has no ORIGIN line."},
                    TNoLettersCase{
                        "EmptyFastaRecord", ">a\nACGT\n>b\n>c\nGG\n", "b",
                        "There is no A, C, G, T or U in the lines that hold the sequence."}),
    [](const auto& Info) { return Info.param.Name; });

TEST(IntakeOpener, LettersGiveNoReason) {
  TSourceOpener Opener(ThreeRecords);
  EXPECT_EQ(Opener.WhyNoLetters(), std::nullopt);
  EXPECT_EQ(std::move(Opener).TakeLetters().NoLetters, std::nullopt);
}

struct TPackCase {
  std::string Name;
  std::string Source; // see TextOf
  std::string Record; // as given to --record
};

class IntakeOpenerPacks : public testing::TestWithParam<TPackCase> {};

// Packing in place gives the letters and positions that the copying way gives, and those agree
// with the line-by-line reference route on the shown text.
TEST_P(IntakeOpenerPacks, AsTheCopyingWay) {
  const TPackCase& C = GetParam();
  TSourceOpener Opener(TextOf(C.Source));
  Opener.ChooseByNumberOrName(C.Record);
  const std::string Shown(Opener.ShownText());
  const TSequenceStrings Copied = Opener.SequenceStrings();
  const TExtraction Reference = ExtractSequence(Shown);
  EXPECT_EQ(Copied.WholeSequence, Reference.WholeSequence);
  EXPECT_EQ(Copied.Frames, Reference.Frames);
  EXPECT_EQ(Copied.SizeReport, Reference.SizeReport);
  EXPECT_EQ(Copied.Positions, Reference.Positions);
  const TSourceLetters Packed = std::move(Opener).TakeLetters();
  EXPECT_EQ(Packed.Whole, Copied.WholeSequence);
  EXPECT_EQ(Packed.Positions, Copied.Positions);
  EXPECT_TRUE(Opener.Text().empty());
  EXPECT_TRUE(Opener.ShownText().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, IntakeOpenerPacks,
                         testing::Values(TPackCase{"FastaWhole", ThreeRecords, ""},
                                         TPackCase{"FastaMiddleRecord", ThreeRecords, "2"},
                                         TPackCase{"FastaLastRecord", ThreeRecords, "3"},
                                         TPackCase{"PlainText", "title ACGT\nAC GT\r\nNNu\n", ""},
                                         TPackCase{"GenBankWhole", CorFile, ""},
                                         TPackCase{"GenBankFourthRecord", CorFile, "ARU237582"},
                                         TPackCase{"RealFastaWhole", OrchidFile, ""},
                                         TPackCase{"RealFastaRecord", OrchidFile, "57"}),
                         [](const auto& Info) { return Info.param.Name; });

// The letters of one long line are packed over the text's own bytes, taking no other memory.
TEST(IntakeOpener, PacksOverTheTextItself) {
  std::string Text = ">one\n";
  Text.reserve(Text.size() + 500000);
  for (int I = 0; I < 100000; ++I) {
    Text += "ACGTN";
  }
  TSourceOpener Opener(std::move(Text));
  const char* const Bytes = Opener.Text().data();
  const TSourceLetters Letters = std::move(Opener).TakeLetters();
  EXPECT_EQ(Letters.Whole.data(), Bytes);
  EXPECT_EQ(Letters.Whole.size(), 400000u);
  EXPECT_EQ(Letters.Positions.Positions(), 500000u);
}

// The shown text is taken out whole, or as the chosen record's text alone.
TEST(IntakeOpener, TakesTheShownText) {
  TSourceOpener Whole(ThreeRecords);
  Whole.Choose(TSourceOpener::AllJoined);
  EXPECT_EQ(std::move(Whole).TakeShownText(), ThreeRecords);
  EXPECT_TRUE(Whole.Text().empty());
  EXPECT_EQ(Whole.JoinStarts(), (std::vector<std::uint64_t>{9, 13}));

  for (int Choice = 0; Choice < 3; ++Choice) {
    TSourceOpener Opener(ThreeRecords);
    Opener.Choose(Choice);
    const std::string Expected(Opener.ShownText());
    EXPECT_EQ(std::move(Opener).TakeShownText(), Expected);
    EXPECT_TRUE(Opener.ShownText().empty());
  }
}

// Reading passes the read options on; ReadText lists no records until a choice needs them.
TEST(IntakeOpener, ReadsWithTheOptionsGiven) {
  std::uint64_t Calls = 0;
  TReadOptions Options;
  Options.Progress = [&Calls](std::uint64_t, std::uint64_t) {
    ++Calls;
    return true;
  };
  TSourceOpener Opener = TSourceOpener::ReadText(OrchidFile, Options);
  EXPECT_GT(Calls, 0u);
  EXPECT_EQ(Opener.Text(), ReadSourceFile(OrchidFile));
  EXPECT_EQ(Opener.ShownName(), "\"" + OrchidFile + "\"");
  EXPECT_TRUE(Opener.Records().empty());
  EXPECT_FALSE(Opener.OffersChoice());
  Opener.ChooseByNumberOrName("40");
  EXPECT_EQ(Opener.Records().size(), 94u);

  Options.Progress = [](std::uint64_t, std::uint64_t) { return false; };
  EXPECT_THROW(TSourceOpener::Read(OrchidFile, Options), TReadCancelled);
  EXPECT_THROW(TSourceOpener::Read(RALVANE_REAL_DATA_DIR "/absent.fasta"), TOpenFileError);
}

} // namespace
