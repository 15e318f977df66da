// The colour palettes, the panel base's theme operations, the shared poll ticker and the
// note and scale name lists.

#include "KoEditorHarness.h"

#include "gui/KoUiTicker.h"
#include "gui/KoVARDELO_ComboBox_MenuItemHandler.h"
#include "gui/KoVARDELO_GuiCommon.h"

namespace
{
// ProbePanel counts the base's calls to its two hooks, so a test can see how many times
// setColourTheme applied a theme and how many ticks reached this panel's poll.
struct ProbePanel : KoVARDELO_GuiCommon
{
    int applied = 0;
    int polls = 0;
    void applyColourTheme() override { ++applied; }
    void timerCallback() override    { ++polls; }
};
} // namespace

TEST (PaletteTest, ThemesAndFallbackAsDesigned)
{
    ProbePanel panel;

    // Before any theme: the fallback column with its construction exceptions.
    EXPECT_EQ (panel.getThemeId(), 0);
    // A freshly built panel reports theme id 0, and in that state slots 35 to 38 are fully
    // transparent (alpha 0).
    for (int slot = 35; slot <= 38; ++slot)
        EXPECT_EQ (panel.getPaletteArgb (slot), 0x00000000u) << slot;
    EXPECT_EQ (panel.getPaletteArgb (21), 0xff858585u);
    EXPECT_EQ (panel.getPaletteArgb (45), 0xff909090u);
    EXPECT_EQ (panel.getPaletteArgb (46), 0xff121212u);
    EXPECT_EQ (panel.getPaletteArgb (0), 0xff747474u);

    // setColourTheme stores 3000 plus the requested number as the id and calls applyColourTheme
    // once, so the counter goes from 0 to 1.
    panel.setColourTheme (2);
    EXPECT_EQ (panel.getThemeId(), 3002);
    EXPECT_EQ (panel.applied, 1);
    EXPECT_EQ (panel.getPaletteArgb (0), 0xff0f0b0bu);
    EXPECT_EQ (panel.getPaletteArgb (71), 0xff000000u);

    // Outside 0..4: the fallback column, which differs from Default in these slots only.
    KoVARDELO_Palette::Slots defaults {};
    // Theme id 3000 is filled into a separate array so that the fallback column can be compared
    // with it slot by slot.
    KoVARDELO_Palette::fill (defaults, 3000);
    panel.setColourTheme (7);
    EXPECT_EQ (panel.getThemeId(), 3007);
    const std::set<int> differing { 9, 20, 21, 22, 23, 24, 25, 38, 45, 46, 52, 71, 75 };
    // The check runs both ways: a slot must differ from theme 3000 exactly when it is in the
    // differing set, and must match it otherwise.
    for (int slot = 0; slot < KoVARDELO_Palette::numSlots; ++slot)
        EXPECT_EQ (panel.getPaletteArgb (slot) != defaults[(size_t) slot], differing.count (slot) == 1) << slot;
    EXPECT_EQ (panel.getPaletteArgb (75), 0x0ff21212u);
    EXPECT_EQ (panel.getPaletteArgb (45), 0x0ff02020u);

    // The id is 3000 plus n even for negative or out-of-range numbers (for example -3 gives 2997),
    // and slots 73 and 74 are the same in every case tried.
    for (int n : { -3, 0, 1, 2, 3, 4, 9 })
    {
        panel.setColourTheme (n);
        EXPECT_EQ (panel.getThemeId(), 3000 + n);
        EXPECT_EQ (panel.getPaletteArgb (73), 0xffffffffu);
        EXPECT_EQ (panel.getPaletteArgb (74), 0xffeeeeeeu);
    }

    // A few cells of each theme, with the odd alpha bytes.
    EXPECT_EQ (KoVARDELO_Palette::colourFor (3001, 32), 0xf0202002u);
    // colourFor is static and reads the table by theme id, so single cells can be checked without
    // a panel.
    EXPECT_EQ (KoVARDELO_Palette::colourFor (3003, 70), 0xff12496du);
    EXPECT_EQ (KoVARDELO_Palette::colourFor (3004, 9), 0xff5eedd8u);
    EXPECT_EQ (KoVARDELO_Palette::colourFor (3000, 36), 0x00252525u);
    EXPECT_EQ (KoVARDELO_Palette::colourFor (3000, 77), 0u);
}

TEST (UiTickerTest, PollsAtTheNearestWholeTickAndStopsCleanly)
{
    juce::SharedResourcePointer<KoUiTicker> ticker;
    // The counts fit rounding to the nearest whole tick of about a thirtieth of a second, with a
    // minimum of one: 110 / 33.3 = 3.3 gives 3, and 10 rounds up to 1.
    EXPECT_EQ (KoUiTicker::ticksForPeriod (10), 1);
    EXPECT_EQ (KoUiTicker::ticksForPeriod (100), 3);
    EXPECT_EQ (KoUiTicker::ticksForPeriod (110), 3);
    EXPECT_EQ (KoUiTicker::ticksForPeriod (200), 6);
    EXPECT_EQ (KoUiTicker::ticksForPeriod (500), 15);

    ProbePanel fast, slow;
    fast.startTimer (10);
    slow.startTimer (200);
    // The ticker is a shared resource that other code may also use, so the running count is only
    // compared relative to this baseline.
    const int runningBefore = ticker->getNumRunning();

    // Over 12 ticks the 1-tick poll runs every time, and the 6-tick poll runs on ticks 6 and 12.
    for (int i = 0; i < 12; ++i)
        ticker->tick();
    EXPECT_EQ (fast.polls, 12);
    EXPECT_EQ (slow.polls, 2);

    // Restarting starts the period again; a stopped poll is not called.
    slow.startTimer (200);
    for (int i = 0; i < 5; ++i)
        ticker->tick();
    EXPECT_EQ (slow.polls, 2);
    fast.stopTimer();
    ticker->tick();
    EXPECT_EQ (fast.polls, 17);
    EXPECT_EQ (slow.polls, 3);
    EXPECT_EQ (ticker->getNumRunning(), runningBefore - 1);

    // A poll that stops itself and destroys another poll during the tick.
    struct SelfStopping : ProbePanel
    {
        std::unique_ptr<ProbePanel> other;
        // The callback stops itself and deletes the other panel while the tick is still running;
        // the ticker must not call the deleted panel, and must not call this one again on the
        // second tick.
        void timerCallback() override { ++polls; stopTimer(); other = nullptr; }
    } selfStopping;
    selfStopping.other = std::make_unique<ProbePanel>();
    selfStopping.startTimer (10);
    selfStopping.other->startTimer (10);
    ticker->tick();
    ticker->tick();
    EXPECT_EQ (selfStopping.polls, 1);
    EXPECT_EQ (selfStopping.other, nullptr);
}

TEST (NameListTest, NoteNamesAndListsWithTheirIdentifiers)
{
    using H = KoVARDELO_ComboBox_MenuItemHandler;
    // The octave number is note / 12 - 1, so note 0 is C-1 and note 60 is C4.
    const std::pair<int, const char*> names[] = { { 0, "C-1" }, { 1, "C#-1" }, { 11, "B-1" }, { 12, "C0" },
                                                  { 58, "A#3" }, { 60, "C4" }, { 126, "F#9" }, { 127, "G9" } };
    for (const auto& [note, name] : names)
        EXPECT_EQ (H::makeNoteName (note), name);

    juce::ComboBox retrigger, scales, roots;
    H::fillRetriggerNoteComboItems (retrigger);
    // The list holds a "---" entry with id 1, then notes 0 to 127 with id note + 2, so id 62 is
    // note 60, "C4".
    EXPECT_EQ (retrigger.getNumItems(), 129);
    EXPECT_EQ (retrigger.getItemText (0), "---");
    EXPECT_EQ (retrigger.getItemId (0), 1);
    EXPECT_EQ (retrigger.getItemText (128), "G9");
    EXPECT_EQ (retrigger.getItemId (128), 129);
    EXPECT_EQ (retrigger.getItemText (retrigger.indexOfItemId (62)), "C4");

    H::fillScaleComboItems (scales);
    // Scale ids are the item index plus one, so the last of the 23 entries has id 23.
    EXPECT_EQ (scales.getNumItems(), 23);
    EXPECT_EQ (scales.getItemText (0), "Chromatic");
    EXPECT_EQ (scales.getItemText (20), "Octatonic w-h");
    EXPECT_EQ (scales.getItemText (21), "Octatonic h-w");
    EXPECT_EQ (scales.getItemText (22), "Ichikosucho");
    EXPECT_EQ (scales.getItemId (22), 23);

    H::fillRootComboItems (roots);
    // The twelve roots also use index plus one as their id, so index 11 has id 12.
    EXPECT_EQ (roots.getNumItems(), 12);
    EXPECT_EQ (roots.getItemText (1), "C#");
    EXPECT_EQ (roots.getItemId (11), 12);
}
