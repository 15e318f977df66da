// The "Midi" tab: its settings menus and the settings file, the transposition keyboard,
// fixed colours, and its layout.

#include "KoChildLabel.h"
#include "KoEditorHarness.h"

#include "gui/panels/KoVARDELO_MidiSettingPanel.h"

namespace
{
// The five MIDI settings the processor keeps in its settings file; a retrigger note of -1 means
// none, as "---" stores it.
struct MidiSettings
{
    int baseNote, centreNote, retrigger1, retrigger2, retrigger3;
};

// Reads the settings through the processor's getters; retrigger slots 0 to 2 fill retrigger1 to
// retrigger3, in the field order of the struct.
MidiSettings readSettings (KovardeloAudioProcessor& p)
{
    return { p.getBaseMidiNote(), p.getTransposeAssignedNote(), p.getRetriggerNote (0), p.getRetriggerNote (1),
             p.getRetriggerNote (2) };
}

// Writes each setting through its setter; used by SetUp and TearDown, and to seed a case before
// the editor opens.
void writeSettings (KovardeloAudioProcessor& p, const MidiSettings& s)
{
    p.setBaseMidiNote (s.baseNote);
    p.setTransposeAssignedNote (s.centreNote);
    p.setRetriggerNote (0, s.retrigger1);
    p.setRetriggerNote (1, s.retrigger2);
    p.setRetriggerNote (2, s.retrigger3);
}
} // namespace

// SetUp writes the defaults before each test; TearDown closes the editor and then writes them
// again.
class MidiTabTest : public KoEditorFixture
{
protected:
    // The settings file is shared by every processor of this program: start from and leave
    // the defaults.
    void SetUp() override       { writeSettings (*processor, defaults); }
    // The defaults go to whichever processor the test left in place, which may be a new one, as
    // the settings-file test makes.
    void TearDown() override    { closeEditor(); writeSettings (*processor, defaults); }

    // Looks up a combo box by its component id through findAs.
    juce::ComboBox& menu (const char* id)    { return findAs<juce::ComboBox> (id); }

    // Reaches the MIDI panel through the main panel and the mode panel, so it needs an open
    // editor.
    KoVARDELO_MidiSettingPanel& midiPanel()  { return editor->getMainPanel().getModePanel().getMidiPanel(); }

    // Base note 36, centre note 60, and no retrigger notes.
    const MidiSettings defaults { 36, 60, -1, -1, -1 };
};

TEST_F (MidiTabTest, ChoicesSurviveANewProcessorThroughTheSettingsFile)
{
    openEditor();
    // The menus store their choices through sync notifications. The centre menu's id k is C(k-1),
    // at 12 × k: id 4 gives 48. A retrigger menu's id is the note plus 2, with id 1 for "---": id
    // 62 gives 60, id 2 gives 0, and id 129 gives 127.
    menu ("basemidinote").setSelectedId (5, juce::sendNotificationSync);                 // 60
    menu ("miditransp_assignmenu").setSelectedId (4, juce::sendNotificationSync);        // C3 = 48
    menu ("midiReTrigger_assignedNote1").setSelectedId (62, juce::sendNotificationSync); // C4 = 60
    menu ("midiReTrigger_assignedNote2").setSelectedId (2, juce::sendNotificationSync);  // C-1 = 0
    menu ("midiReTrigger_assignedNote3").setSelectedId (129, juce::sendNotificationSync); // G9 = 127
    pump (20);
    closeEditor();

    // A new processor, so the readings below come only from what the settings file kept.
    processor = std::make_unique<KovardeloAudioProcessor>();
    const auto s = readSettings (*processor);
    EXPECT_EQ (s.baseNote, 60);
    EXPECT_EQ (s.centreNote, 48);
    EXPECT_EQ (s.retrigger1, 60);
    EXPECT_EQ (s.retrigger2, 0);
    EXPECT_EQ (s.retrigger3, 127);

    // The reopened editor preselects its menus from the stored notes; the retrigger menus are
    // checked by the text they show.
    openEditor();
    EXPECT_EQ (menu ("basemidinote").getSelectedId(), 5);
    EXPECT_EQ (menu ("miditransp_assignmenu").getSelectedId(), 4);
    EXPECT_EQ (menu ("midiReTrigger_assignedNote1").getText(), "C4");
    EXPECT_EQ (menu ("midiReTrigger_assignedNote3").getText(), "G9");

    // "---" stores no note.
    menu ("midiReTrigger_assignedNote1").setSelectedId (1, juce::sendNotificationSync);
    // With a sync notification, the -1 is stored before setSelectedId returns.
    EXPECT_EQ (processor->getRetriggerNote (0), -1);
}

TEST_F (MidiTabTest, StoredNotesPreselectTheMenus)
{
    // The stored settings and the menu ids expected for them; an id of 0 means the menu selects
    // nothing.
    struct Case { MidiSettings stored; int baseId, centreId, retriggerId; };
    const Case cases[] =
    {
        { { 36, 60, -1, -1, -1 }, 3, 5, 1 },      // 36; C4; "---"
        { { 40, 61, 60, -1, -1 }, 3, 0, 62 },     // a base note between items shows the lower one; 61 is no C
        { { 11, 108, 127, -1, -1 }, 0, 9, 129 },  // below 12 selects nothing; C8
        { { 108, 12, 0, -1, -1 }, 0, 1, 2 },      // above 107 selects nothing; C0; C-1
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored.baseNote);
        // Written before the editor opens, because the menus are expected to show the stored notes
        // as soon as they appear.
        writeSettings (*processor, c.stored);
        openEditor();
        EXPECT_EQ (menu ("basemidinote").getSelectedId(), c.baseId);
        EXPECT_EQ (menu ("miditransp_assignmenu").getSelectedId(), c.centreId);
        EXPECT_EQ (menu ("midiReTrigger_assignedNote1").getSelectedId(), c.retriggerId);

        // The menus store what they show again; a note they cannot show is left alone.
        pump (20);
        // A centre note of 61 selects nothing (id 0) and still reads back as 61. The base note is
        // not checked here.
        EXPECT_EQ (processor->getTransposeAssignedNote(), c.stored.centreNote);
        EXPECT_EQ (processor->getRetriggerNote (0), c.stored.retrigger1);
        closeEditor();
    }
}

TEST_F (MidiTabTest, CentreKeyMenuListsTheCs)
{
    // Built on its own, without an editor, so only the menu's item list is under test.
    MidiTranspPanel panel (processor->getValueTreeState(), nullptr, 60);
    auto* box = dynamic_cast<juce::ComboBox*> (koFindDescendant (panel, "miditransp_assignmenu"));
    ASSERT_NE (box, nullptr);
    ASSERT_EQ (box->getNumItems(), 9);

    for (int k = 1; k <= 9; ++k)
    {
        // Ids 1 to 9 carry the texts C0 to C8, so the text is always "C" followed by the id minus
        // one.
        EXPECT_EQ (box->getItemId (k - 1), k);
        EXPECT_EQ (box->getItemText (k - 1), "C" + juce::String (k - 1));
    }
}

TEST_F (MidiTabTest, KeyboardLightsTheTransposition)
{
    openEditor();
    pump (20);
    const auto& keys = midiPanel().getTransposerPanel().getKeyboardState();
    // Right after opening, key 12 is lit.
    EXPECT_TRUE (keys.isNoteOn (1, 12));

    for (int tp : { 0, 24, 7 })
    {
        setPlainAsHost ("vardelo_row1_tp", (float) tp);
        pump (20);

        // For each transposition written as the host does, exactly one key of 0 to 24 on channel 1
        // is lit: the one with that number.
        for (int k = 0; k <= 24; ++k)
            EXPECT_EQ (keys.isNoteOn (1, k), k == tp) << "transpose " << tp << ", key " << k;
    }
}

TEST_F (MidiTabTest, RetriggerMenusKeepTheirColoursInEveryTheme)
{
    openEditor();

    // Themes 0 to 4; after each is applied, the second retrigger menu still has the same three
    // colours.
    for (int theme = 0; theme < 5; ++theme)
    {
        editor->applySkinColour (theme);
        auto& m = menu ("midiReTrigger_assignedNote2");
        EXPECT_EQ (m.findColour (juce::ComboBox::backgroundColourId).getARGB(), 0xff202020u);
        EXPECT_EQ (m.findColour (juce::ComboBox::outlineColourId).getARGB(), 0xff606060u);
        EXPECT_EQ (m.findColour (juce::ComboBox::textColourId).getARGB(), 0xffcfcfcfu);
    }
}

TEST_F (MidiTabTest, LayoutFollowsThePanelSize)
{
    struct Expected { int W, H; juce::Rectangle<int> knob, caption, lock, baseCaption, baseMenu, transposer, retrigger; };
    // The second size is exactly half the first, and so is every expected rectangle: 70, 14, 100,
    // 100 becomes 35, 7, 50, 50. The layout scales in proportion to the panel.
    const Expected sizes[] =
    {
        { 1000, 200, { 70, 14, 100, 100 }, { 70, 118, 100, 32 }, { 70, 158, 100, 32 }, { 140, 10, 80, 44 },
          { 140, 62, 80, 44 }, { 250, 10, 260, 180 }, { 540, 20, 180, 160 } },
        { 500, 100, { 35, 7, 50, 50 }, { 35, 59, 50, 16 }, { 35, 79, 50, 16 }, { 70, 5, 40, 22 },
          { 70, 31, 40, 22 }, { 125, 5, 130, 90 }, { 270, 10, 90, 80 } },
    };

    // Sized directly, with no editor around it.
    KoVARDELO_MidiSettingPanel panel (processor->getValueTreeState(), nullptr, 60, { { -1, -1, -1 } }, 36);

    for (const auto& e : sizes)
    {
        SCOPED_TRACE (e.W);
        panel.setSize (e.W, e.H);
        EXPECT_EQ (koFindDescendant (panel, "ch")->getBounds(), e.knob);
        // Found by child index 2, so a change to the order of the panel's children moves this
        // check onto another component.
        EXPECT_EQ (panel.getChildComponent (2)->getBounds(), e.caption);   // "Out CH"
        EXPECT_EQ (koFindDescendant (panel, "Lock")->getBounds(), e.lock);
        EXPECT_EQ (koFindDescendant (panel, "basemidinote")->getBounds(), e.baseMenu);
        EXPECT_EQ (panel.getTransposerPanel().getBounds(), e.transposer);
        EXPECT_EQ (panel.getRetriggerPanel().getBounds(), e.retrigger);

        // The caption is found by the text it shows, not by an id.
        auto* baseCaption = koChildLabelShowing (panel, "Base Midi Note");
        ASSERT_NE (baseCaption, nullptr);
        EXPECT_EQ (baseCaption->getBounds(), e.baseCaption);
    }
}
