#pragma once

#include "engine/KoPublishedValue.h"
#include "engine/KoRelaxed.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>

// The user's custom scale: twelve keys (one per pitch class, on or off), a root and an
// on/off switch, and the map that sends every pitch class to the nearest pitch class whose
// key is on. The map is rebuilt whenever a key changes, on the thread that changed it (a few
// dozen steps that neither allocate nor lock, so the audio thread may too), and handed to
// the audio thread whole, packed into one atomic word with its valid flag. The map's text
// follows on the message thread, at the owner's next poll (serviceRebuildRequest).
class KoCustomScaleHandler
{
public:
    KoCustomScaleHandler();

    // Applies "customkey1" ... "customkey12", "vardelo_customscale" and
    // "vardelo_customscaleroot"; any other identifier changes nothing.
    void handleCustomScaleParameter (const juce::String& identifier, float value);

    void setKey (int keyIndex, float value);
    void setRoot (float value) noexcept;
    void setEnabled (float value) noexcept;

    // Message thread: rebuilds the map from the keys and brings its text up to date.
    void rebuildCustomScaleMap();

    // Message thread, at the owner's poll: the rebuild a key change asked for.
    void serviceRebuildRequest();

    // "1_0_1_0_1_1_0_1_0_1_0_1": the keys joined by "_".
    juce::String getCustomScaleKeys() const;
    // The map text, e.g. "0_0_0_4_4_4_7_7_7_7_7_7".
    juce::String getCustomScaleMap() const;

    juce::Value getCustomScaleOnValue() const      { return onValue.makeValue(); }
    juce::Value getCustomScaleRootValue() const    { return rootValue.makeValue(); }
    juce::Value getCustomScaleMapValue() const     { return juce::Value (mapText); }

    // What the step evaluation reads on the audio thread.
    struct Snapshot
    {
        std::array<int, 12> map;
        bool valid;
    };

    Snapshot getMapSnapshot() const noexcept       { return unpack (packedMap.load (std::memory_order_acquire)); }
    bool isCustomScaleOn() const noexcept          { return on; }
    int getCustomScaleRoot() const noexcept        { return root; }
    int getKey (int keyIndex) const noexcept       { return keys[(size_t) keyIndex]; }

    // For the owner's message-thread publisher.
    KoPublishedInt& getOnPublished() noexcept      { return onValue; }
    KoPublishedInt& getRootPublished() noexcept    { return rootValue; }

    static constexpr juce::uint64 validBit = (juce::uint64) 1 << 48;

private:
    static juce::uint64 pack (const std::array<int, 12>& map, bool valid) noexcept;
    static Snapshot unpack (juce::uint64 word) noexcept;

    // Rebuilds the map from the keys and hands it to the audio thread; any thread. Returns
    // the map handed over (not valid when no key is on: the map then stays as it was).
    Snapshot handOverMap() noexcept;
    void requestRebuild();

    std::array<KoRelaxed<int>, 12> keys;
    KoRelaxed<int> root { 0 };
    KoRelaxed<bool> on { false };
    std::atomic<juce::uint64> packedMap;
    std::atomic<bool> rebuildRequested { false };

    KoPublishedInt onValue { 0 };
    KoPublishedInt rootValue { 0 };
    juce::Value mapText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KoCustomScaleHandler)
};
