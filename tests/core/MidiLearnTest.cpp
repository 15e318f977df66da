// MIDI learn: learning, relearning, unlearning and the 5 s timeout, the learn popup and
// the click handling, and the per-user table file shared by instances.
#include "SettingsTestFolder.h"
#include "common/KoTestMessageLoop.h"
#include "core/KoMidiLearnHandler.h"

#include <thread>

namespace
{
const juce::StringArray testIds { "vardelo_row1_step1note", "vardelo_lfo1_rate", "vardelo_lfo1_depth",
                                       "vardelo_row2_seqspd", "vardelo_row3_seqspd" };

// The handler with a stand-in for the popup.
struct TestLearnHandler : KoMidiLearnHandler
{
    TestLearnHandler()
    {
        for (const auto& id : testIds)
            addLearnableId (id);

        loadMidiTable();

        // As the processor does once it is built: a write that fails is tried again.
        startTableRetries();
    }

    juce::StringArray menusShown;
    juce::Rectangle<int> menuBounds;

    void learn (const juce::String& id, int controller)
    {
        armLearn (id);
        ASSERT_TRUE (claimArmedLearn());
        assignController (controller);
    }

protected:
    void showLearnMenu (juce::Component&, juce::Rectangle<int> bounds, const juce::String& id) override
    {
        menusShown.add (id);
        menuBounds = bounds;
    }
};

struct MidiLearn : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
    SettingsTestFolder dir;

    using Attributes = std::vector<std::pair<juce::String, juce::String>>;
    Attributes tableFile() const { return SettingsTestFolder::attributes (dir.tableFile()); }

    static juce::String assignedText (const KoMidiLearnHandler& h, const juce::String& id)
    {
        const auto menu = h.buildLearnMenu (id);

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().itemID == KoMidiLearnHandler::assignedItem)
                return it.getItem().text;

        return {};
    }
};
} // namespace

TEST_F (MidiLearn, LearnRelearnAndReplace)
{
    TestLearnHandler h;

    h.learn ("vardelo_lfo1_rate", 74);
    EXPECT_FALSE (h.isArmed());
    EXPECT_FALSE (h.isTimerRunning());
    EXPECT_EQ (h.getAssignedId (74), "vardelo_lfo1_rate");
    EXPECT_EQ (tableFile(), (Attributes { { "vardelo_lfo1_rate", "74" } }));
    EXPECT_EQ (assignedText (h, "vardelo_lfo1_rate"), "Assigned CC: 74");

    // Learning the same parameter again moves it.
    h.learn ("vardelo_lfo1_rate", 10);
    EXPECT_EQ (h.getAssignedId (74), "");
    EXPECT_EQ (h.findAssignedController ("vardelo_lfo1_rate"), 10);

    // Another parameter on the same controller takes its place.
    h.learn ("vardelo_row1_step1note", 1);
    h.learn ("vardelo_lfo1_depth", 10);
    EXPECT_EQ (h.getAssignedId (10), "vardelo_lfo1_depth");
    EXPECT_EQ (h.findAssignedController ("vardelo_lfo1_rate"), -1);
    EXPECT_EQ (assignedText (h, "vardelo_lfo1_rate"), "Assigned CC: ---");
    EXPECT_EQ (tableFile(), (Attributes { { "vardelo_row1_step1note", "1" }, { "vardelo_lfo1_depth", "10" } }));

    // A controller number out of range binds nothing but still disarms.
    h.armLearn ("vardelo_row2_seqspd");
    h.assignController (200);
    EXPECT_FALSE (h.isArmed());
    EXPECT_EQ (h.findAssignedController ("vardelo_row2_seqspd"), -1);
    EXPECT_EQ (tableFile().size(), 2u);
}

TEST_F (MidiLearn, TimeoutDisarmsAndOnlyOneControllerClaimsTheLearn)
{
    TestLearnHandler h;
    h.armLearn ("vardelo_lfo1_rate");

    EXPECT_TRUE (h.isArmed());
    EXPECT_TRUE (h.isTimerRunning());
    EXPECT_EQ (h.getTimerInterval(), 5000);

    // Arming again restarts the timeout.
    h.armLearn ("vardelo_lfo1_depth");
    EXPECT_EQ (h.getArmedId(), "vardelo_lfo1_depth");

    h.timerCallback();   // 5 s without a controller
    EXPECT_FALSE (h.isArmed());
    EXPECT_FALSE (h.isTimerRunning());
    EXPECT_FALSE (h.claimArmedLearn());
    EXPECT_EQ (h.getArmedId(), "vardelo_lfo1_depth");

    h.armLearn ("vardelo_lfo1_rate");
    EXPECT_TRUE (h.claimArmedLearn());
    EXPECT_FALSE (h.claimArmedLearn());
}

TEST_F (MidiLearn, PopupItemsAndTheirResults)
{
    TestLearnHandler h;
    const auto before = dir.tableFile().loadFileAsString();

    struct Item { int id; juce::String text; bool enabled; bool separator; };
    std::vector<Item> items;

    const auto menu = h.buildLearnMenu ("vardelo_lfo1_rate");

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        items.push_back ({ it.getItem().itemID, it.getItem().text, it.getItem().isEnabled, it.getItem().isSeparator });

    ASSERT_EQ (items.size(), 4u);
    EXPECT_EQ (items[0].id, 1);  EXPECT_EQ (items[0].text, "Midi Learn");    EXPECT_TRUE (items[0].enabled);
    EXPECT_EQ (items[1].id, 2);  EXPECT_EQ (items[1].text, "Midi UnLearn");  EXPECT_TRUE (items[1].enabled);
    EXPECT_TRUE (items[2].separator);
    EXPECT_EQ (items[3].id, 3);  EXPECT_EQ (items[3].text, "Assigned CC: ---");  EXPECT_FALSE (items[3].enabled);

    // "Midi UnLearn" without a binding changes nothing, learning stays armed.
    h.handleLearnMenuResult ("vardelo_lfo1_depth", KoMidiLearnHandler::learnItem);
    h.handleLearnMenuResult ("vardelo_lfo1_rate", KoMidiLearnHandler::unlearnItem);
    EXPECT_TRUE (h.isArmed());
    EXPECT_EQ (h.getArmedId(), "vardelo_lfo1_depth");
    EXPECT_EQ (dir.tableFile().loadFileAsString(), before);

    // Dismissed menu and the informing item do nothing.
    h.handleLearnMenuResult ("vardelo_lfo1_rate", 0);
    h.handleLearnMenuResult ("vardelo_lfo1_rate", KoMidiLearnHandler::assignedItem);
    EXPECT_EQ (h.getArmedId(), "vardelo_lfo1_depth");

    ASSERT_TRUE (h.claimArmedLearn());
    h.assignController (7);
    h.armLearn ("vardelo_lfo1_rate");
    h.handleLearnMenuResult ("vardelo_lfo1_depth", KoMidiLearnHandler::unlearnItem);
    EXPECT_EQ (h.findAssignedController ("vardelo_lfo1_depth"), -1);
    EXPECT_FALSE (h.isArmed());   // unlearning disarms
    EXPECT_TRUE (tableFile().empty());
}

TEST_F (MidiLearn, ARightPressFindsTheParameterOfTheControlForThePopup)
{
    juce::Component editor, depth, knob, knobPart, unlearnable, other;
    editor.setBounds (0, 0, 1000, 600);
    depth.setComponentID ("vardelo_lfo1_depth");
    knob.setName ("vardelo_lfo1_rate");           // found through the clicked part's parent
    knob.addAndMakeVisible (knobPart);
    unlearnable.setName ("not a parameter");
    unlearnable.addAndMakeVisible (other);
    other.setComponentID ("vardelo_lfo1"); // comparisons are exact

    TestLearnHandler h;

    for (auto* c : { &depth, &knobPart, &other })
        h.openLearnMenu (*c, editor.getLocalBounds());

    EXPECT_EQ (h.menusShown, (juce::StringArray { "vardelo_lfo1_depth", "vardelo_lfo1_rate" }));
    EXPECT_EQ (h.menuBounds, editor.getLocalBounds());
}

TEST_F (MidiLearn, LoadingTheTableFile)
{
    // Values outside 0..127 give no binding, text that is no number gives controller 0,
    // unknown names are ignored, and of two names on one controller the later one wins.
    dir.write (dir.tableFile(), "<SOMETHING_ELSE vardelo_row1_step1note=\"200\" vardelo_lfo1_rate=\"-1\" vardelo_lfo1_depth=\"abc\""
                                " vardelo_row2_seqspd=\"5\" vardelo_row3_seqspd=\"5\" unknown=\"9\"/>");
    TestLearnHandler h;

    EXPECT_EQ (h.getAssignedId (0), "vardelo_lfo1_depth");
    EXPECT_EQ (h.getAssignedId (5), "vardelo_row3_seqspd");
    EXPECT_EQ (h.findAssignedController ("vardelo_row2_seqspd"), -1);
    EXPECT_EQ (h.findAssignedController ("vardelo_row1_step1note"), -1);
    EXPECT_EQ (h.getAssignedId (9), "");

    // A file that does not parse gives an empty table and is replaced by an empty one.
    dir.write (dir.tableFile(), "vardelo_lfo1_rate=3");
    TestLearnHandler broken;

    for (int c = 0; c < 128; ++c)
        EXPECT_EQ (broken.getAssignedId (c), "") << c;

    EXPECT_EQ (SettingsTestFolder::read (dir.tableFile())->getTagName(), "KOVARDELO_MIDITABLE");
    EXPECT_TRUE (tableFile().empty());
}

TEST_F (MidiLearn, InstancesKeepEachOthersBindings)
{
    TestLearnHandler a, b;   // both loaded from the same empty table

    a.learn ("vardelo_lfo1_rate", 74);
    b.learn ("vardelo_lfo1_depth", 7);
    EXPECT_EQ (tableFile(), (Attributes { { "vardelo_lfo1_depth", "7" }, { "vardelo_lfo1_rate", "74" } }));

    // b does not see a's binding until it is created again, but its changes keep it.
    EXPECT_EQ (b.getAssignedId (74), "");
    b.unlearn ("vardelo_lfo1_depth");
    EXPECT_EQ (tableFile(), (Attributes { { "vardelo_lfo1_rate", "74" } }));

    // A binding made elsewhere on this instance's controller replaces it in the file.
    b.learn ("vardelo_row1_step1note", 74);
    EXPECT_EQ (tableFile(), (Attributes { { "vardelo_row1_step1note", "74" } }));

    // With the file gone, the next change writes this instance's table.
    ASSERT_TRUE (dir.tableFile().deleteFile());
    a.learn ("vardelo_row2_seqspd", 2);
    EXPECT_EQ (tableFile(), (Attributes { { "vardelo_row2_seqspd", "2" }, { "vardelo_lfo1_rate", "74" } }));
}

TEST_F (MidiLearn, TwoInstancesLearningAtOnceKeepAllBindings)
{
    TestLearnHandler a, b;
    constexpr int rounds = 60;

    // Each instance moves its own parameter from controller to controller.
    std::thread first ([&] { for (int i = 0; i < rounds; ++i) a.learn ("vardelo_lfo1_rate", i); });
    std::thread second ([&] { for (int i = 0; i < rounds; ++i) b.learn ("vardelo_lfo1_depth", 64 + i); });
    first.join();
    second.join();

    // A binding that found the other instance holding the lock goes out with the retry.
    const Attributes expected { { "vardelo_lfo1_rate", juce::String (rounds - 1) },
                                { "vardelo_lfo1_depth", juce::String (64 + rounds - 1) } };
    koRunMessageLoop (koWaitLimitMs, [&] { return tableFile() == expected; });

    EXPECT_EQ (tableFile(), expected);
    EXPECT_EQ (dir.fileNames(), (juce::StringArray { ".KO-VARDELO.lock", "KO-VARDELO.miditable" }));
}
