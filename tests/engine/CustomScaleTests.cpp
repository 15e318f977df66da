// The custom scale: its nearest-key map, the hand-over to the tick, and row 1 under it.
#include "EngineHarness.h"

#include <thread>

namespace
{
std::string keysText (std::initializer_list<int> onKeys)
{
    std::array<int, 12> keys {};

    for (int k : onKeys)
        keys[(size_t) k] = 1;

    juce::StringArray parts;

    for (int k : keys)
        parts.add (juce::String (k));

    return parts.joinIntoString ("_").toStdString();
}

void setKeys (KoCustomScaleHandler& handler, std::initializer_list<int> onKeys)
{
    for (int i = 0; i < 12; ++i)
        handler.setKey (i, std::find (onKeys.begin(), onKeys.end(), i) != onKeys.end() ? 1.0f : 0.0f);

    handler.rebuildCustomScaleMap();
}
} // namespace

TEST (CustomScale, NearestKeyMaps)
{
    struct Case { std::initializer_list<int> on; const char* map; };

    const Case cases[] = {
        { { 0, 4, 7 }, "0_0_0_4_4_4_7_7_7_7_7_7" },   // ties go to the lower key
        { { 11 }, "11_11_11_11_11_11_11_11_11_11_11_11" },
        { { 0 }, "0_0_0_0_0_0_0_0_0_0_0_0" },
        { { 5 }, "5_5_5_5_5_5_5_5_5_5_5_5" },
        { { 1, 10 }, "1_1_1_1_1_1_10_10_10_10_10_10" },   // 0 looks only up, 11 only down
        { { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }, "0_1_2_3_4_5_6_7_8_9_10_11" },
    };

    for (const auto& c : cases)
    {
        KoCustomScaleHandler handler;
        setKeys (handler, c.on);
        EXPECT_EQ (handler.getCustomScaleMap().toStdString(), c.map);
        EXPECT_EQ (handler.getCustomScaleKeys().toStdString(), keysText (c.on));

        const auto snapshot = handler.getMapSnapshot();
        EXPECT_TRUE (snapshot.valid);
        EXPECT_EQ (juce::String (snapshot.map[3]), juce::StringArray::fromTokens (c.map, "_", "")[3]);
    }
}

TEST (CustomScale, AllKeysOffKeepsTheMapButIsInvalid)
{
    KoCustomScaleHandler handler;
    setKeys (handler, { 0, 4, 7 });
    setKeys (handler, {});
    EXPECT_FALSE (handler.getMapSnapshot().valid);
    EXPECT_EQ (handler.getCustomScaleMap().toStdString(), "0_0_0_4_4_4_7_7_7_7_7_7");
}

TEST (CustomScale, AKeyChangesTheMapAtOnceAndItsTextOnTheMessageThread)
{
    KoCustomScaleHandler handler;
    setKeys (handler, { 0, 7 });
    EXPECT_EQ (handler.getMapSnapshot().map[5], 7);

    // Set on another thread with no message handled: the map the tick reads follows at once.
    std::thread ([&handler] { handler.setKey (5, 1.0f); }).join();
    EXPECT_EQ (handler.getMapSnapshot().map[5], 5);
    EXPECT_EQ (handler.getMapSnapshot().map[4], 5);
    EXPECT_EQ (handler.getMapSnapshot().map[6], 5);   // a tie goes to the lower key
    EXPECT_EQ (handler.getCustomScaleMap().toStdString(), "0_0_0_0_7_7_7_7_7_7_7_7");

    handler.rebuildCustomScaleMap();
    EXPECT_EQ (handler.getCustomScaleMap().toStdString(), "0_0_0_5_5_5_5_7_7_7_7_7");

    // The last key going off leaves the map and makes it invalid at once as well.
    for (int key : { 0, 5, 7 })
        handler.setKey (key, 0.0f);

    EXPECT_FALSE (handler.getMapSnapshot().valid);
    EXPECT_EQ (handler.getMapSnapshot().map[4], 7);   // the map with only key 7 on
}

TEST (CustomScale, RowOneUnderTheCustomScale)
{
    // Only key 0 on: every note comes down to pitch class 0 of its octave, then the root.
    EngineHarness h;
    setKeys (h.engine->getSequence(), { 0 });
    h.set ("vardelo_customscale", 1);
    h.set ("vardelo_customscaleroot", 3);
    h.set ("vardelo_row1_step1note", 7.0f / 12.0f);
    const auto ons = filter (h.run (10), &Event::isNoteOn);
    ASSERT_EQ (ons.size(), 1u);
    EXPECT_EQ (ons[0].d1, 36 + 3);

    // Every key off: no note at any step.
    EngineHarness g;
    setKeys (g.engine->getSequence(), {});
    g.set ("vardelo_customscale", 1);
    EXPECT_TRUE (filter (g.run (22050), &Event::isNoteOn).empty());
}

TEST (CustomScale, ParametersReachTheHandler)
{
    EngineHarness h;
    auto& seq = h.engine->getSequence();
    h.set ("customkey3", 0);
    h.set ("customkey13", 0);   // no such key
    h.set ("vardelo_customscaleroot", 5.7f);
    h.set ("vardelo_customscale", 0.2f);
    EXPECT_EQ (seq.getKey (2), 0);
    EXPECT_EQ (seq.getCustomScaleRoot(), 5);
    EXPECT_TRUE (seq.isCustomScaleOn());
    EXPECT_EQ (seq.getCustomScaleKeys().toStdString(), "1_1_0_1_1_1_1_1_1_1_1_1");

    h.engine->publishDisplayValues();
    EXPECT_EQ ((int) h.engine->getCustomScaleRootValue().getValue(), 5);
    EXPECT_EQ ((int) h.engine->getCustomScaleOnValue().getValue(), 1);
}
