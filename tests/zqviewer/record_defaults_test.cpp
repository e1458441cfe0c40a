// A new file's bytes a line in each byte mode, following the mode until the user picks one.
#include "commands.h"
#include "viewer_fixture.h"

namespace {

using RecordDefaults = zqvt::ViewerTest;

TEST_F(RecordDefaults, ANewFileTakesEachModesLengthUntilOneIsPicked) {
    zqvt::Session s;
    MoveWindow(s.Frame()->hWnd, 0, 0, 1024, 768, TRUE); // whatever screen a batch run left
    s.Settle();
    DocClient* d = s.Open(dir.Write("new.bin", zqvt::Counting(4096)));
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->CurrentMode(), Mode::Hex);
    EXPECT_EQ(d->RequestedRecord(), 16);
    EXPECT_EQ(zqvt::Rows(d)[1].substr(0, 10), "0000000010");
    const struct {
        WORD key;
        Mode mode;
        WORD record;
    } steps[] = {
        {'3', Mode::Dump, 64},
        {'4', Mode::Binary, 8},
        {'5', Mode::Fixed, 80},
        {'2', Mode::Hex, 16},
    };
    for (const auto& step : steps) {
        s.Key(step.key, false, true);
        ASSERT_EQ(d->CurrentMode(), step.mode);
        EXPECT_EQ(d->RequestedRecord(), step.record) << ModeWord(step.mode);
    }
    EXPECT_EQ(+d->Settings().recordLength, 16u);
    // A length the user picked stays through the modes.
    d->ApplyOptions(32, 0, 16, 1, d->FontSize(), "");
    s.Key('4', false, true);
    EXPECT_EQ(d->RequestedRecord(), 32);
    s.Key('2', false, true);
    EXPECT_EQ(d->RequestedRecord(), 32);
    // And "as many as fit" is still an Options choice.
    d->ApplyOptions(0, 0, 16, 1, d->FontSize(), "");
    s.Settle();
    EXPECT_GT(+d->Settings().recordLength, 16u);
}

TEST_F(RecordDefaults, ATextFileComesToHexAtSixteen) {
    zqvt::Session s;
    DocClient* d = s.Open(dir.Write("notes.txt", "one\ntwo\n"));
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->CurrentMode(), Mode::Text);
    s.Key('2', false, true);
    EXPECT_EQ(d->RequestedRecord(), 16);
}

} // namespace
