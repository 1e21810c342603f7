#include "session/SequenceStore.h"

#include "intake/Extraction.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The store's strings are those of one extraction of the text it took.
void ExpectExtractionOf(const TSequenceStore& AStore, const std::string& AText) {
  const TExtraction Expected = ExtractSequence(std::string_view(AText));
  EXPECT_EQ(AStore.WorkingLines(), Expected.WorkingLines);
  EXPECT_EQ(AStore.Sequences()->WholeSequence, Expected.WholeSequence);
  EXPECT_EQ(AStore.Sequences()->Frames, Expected.Frames);
  EXPECT_EQ(AStore.Sequences()->SizeReport, Expected.SizeReport);
}

void Extract(TSequenceStore& AStore) {
  AStore.MakeSequences();
}

TEST(SequenceStoreTest, StartsEmpty) {
  TSequenceStore Store;
  EXPECT_TRUE(Store.WorkingLines().empty());
  EXPECT_EQ(Store.Sequences()->SizeReport, "Size: 0 = 0 + 0 + 0");
  Extract(Store);
  ExpectExtractionOf(Store, "");
  EXPECT_FALSE(Store.SourceEditedSinceTaken());
}

// Each format, with the strings made once per text: extracting again without a new text keeps
// the very same strings and revision.
TEST(SequenceStoreTest, ExtractsEachTextOnce) {
  TSequenceStore Store;
  const std::string Texts[] = {"LOCUS x\nORIGIN\n 1 acgt tt\n//\n 1 ggg\n",
                               ">a\nACGTU\n>b\nNNCC\n",
                               "first line\r\nAC GT\rTTT\n",
                               "",
                               std::string(100'000, '\n'),
                               "x\n" + std::string(50'000, '\r') + "GATTACA"};
  std::uint64_t Revision = Store.Revision();
  for (const std::string& Text : Texts) {
    Store.TakeSourceText(Text);
    Extract(Store);
    ExpectExtractionOf(Store, Text);
    EXPECT_GT(Store.Revision(), Revision);
    Revision = Store.Revision();
    const TSequences* Made = Store.Sequences().get();
    Extract(Store);
    EXPECT_EQ(Store.Sequences().get(), Made);
    EXPECT_EQ(Store.Revision(), Revision);
  }
}

// The editor's changes are counted; the store asks for the text only after one.
TEST(SequenceStoreTest, FollowsTheEditorsChanges) {
  TSequenceStore Store;
  Store.TakeSourceText(">x\nAC\n");
  Store.NoteSourceEdit(); // the editor was given the text
  Store.AcceptSourceEdits();
  EXPECT_FALSE(Store.SourceEditedSinceTaken());
  Store.NoteSourceEdit();
  Store.NoteSourceEdit();
  EXPECT_TRUE(Store.SourceEditedSinceTaken());
  Store.TakeSourceText(">x\nACGG\n");
  Store.AcceptSourceEdits();
  EXPECT_FALSE(Store.SourceEditedSinceTaken());
  Extract(Store);
  EXPECT_EQ(Store.Sequences()->WholeSequence, "ACGG");
}

// Strings handed out stay whole while the store moves on to another text.
TEST(SequenceStoreTest, HandedOutStringsOutliveTheNextExtraction) {
  TSequenceStore Store;
  Store.TakeSourceText(">x\nACGTACGT\n");
  Extract(Store);
  const std::shared_ptr<const TSequences> Held = Store.Sequences();
  Store.TakeSourceText(">y\nGG\n");
  Extract(Store);
  EXPECT_EQ(Held->WholeSequence, "ACGTACGT");
  EXPECT_EQ(Store.Sequences()->WholeSequence, "GG");
}

} // namespace
