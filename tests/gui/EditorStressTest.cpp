// The editor opened, drawn, closed and reopened on the message thread while, as hosts do,
// states with differing preset names are restored on another thread (the VST 2 wrapper
// restores a chunk on whichever thread sends it), parameters are automated on a third and
// blocks play on a fourth. The editor is in-process and headless, drawn by painting it into
// an image: its code, the processor's and the threads are those of a real host, and the
// message thread is the test's own, so it is opened and closed many times a second.
//
// Run under ThreadSanitizer (scripts/sanitize.sh tsan -R gui_stress) it finds data races
// between the editor and those threads. In any build: the state read back on the
// restoring thread right after a restore is the restored one, and the open editor comes to
// show the last restored name.

#include "KoEditorHarness.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

namespace
{
// A transport that plays from the start at 120 BPM, moved on by the audio thread alone.
class PlayingHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (120.0);
        info.setTimeInSamples (samples);
        info.setPpqPosition ((double) samples / sampleRate * 2.0);
        return info;
    }

    void advance (int numSamples) noexcept    { samples += numSamples; }

    static constexpr double sampleRate = 44100.0;

private:
    juce::int64 samples = 0;
};

juce::String presetNameOf (const juce::MemoryBlock& chunk)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    return xml != nullptr ? xml->getStringAttribute ("presetName") : juce::String ("<no state>");
}

// How long the message thread keeps opening and closing editors: 6 s, or KO_STRESS_SECONDS.
int stressMilliseconds()
{
    const auto* text = std::getenv ("KO_STRESS_SECONDS");
    const int seconds = text != nullptr ? std::atoi (text) : 0;
    return (seconds > 0 ? seconds : 6) * 1000;
}

class EditorStressTest : public KoEditorFixture
{
protected:
    // States that differ in their preset name (and a few values the editor shows).
    std::vector<juce::MemoryBlock> makeStates (const juce::StringArray& names)
    {
        std::vector<juce::MemoryBlock> states;

        for (int i = 0; i < names.size(); ++i)
        {
            processor->setPresetName (names[i]);
            processor->setParameterValueById ("vardelo_row1_step1note", (float) i / (float) names.size());
            processor->setParameterValueById ("vardelo_snapshot", (float) (i % 8) / 7.0f);
            states.emplace_back();
            processor->getStateInformation (states.back());
        }

        return states;
    }

    juce::String shownPresetName()
    {
        return editor->getMainPanel().getPresetNameLabel().getText();
    }
};
} // namespace

TEST_F (EditorStressTest, EditorOpenedAndClosedWhileStatesAreRestoredOnAnotherThread)
{
    const juce::StringArray names { "Lead one", "Bass line with a longer name", "Arp", "Drums 4/4", "Pad" };
    const auto states = makeStates (names);

    processor->setRateAndBufferSizeDetails (PlayingHead::sampleRate, 256);
    processor->prepareToPlay (PlayingHead::sampleRate, 256);

    std::atomic<bool> running { true };
    std::atomic<int> restores { 0 }, restoresWhileOpen { 0 }, wrongReadBacks { 0 };
    std::atomic<bool> editorOpen { false };
    std::vector<std::thread> threads;

    // Audio: 256-sample blocks in real time.
    PlayingHead head;
    processor->setPlayHead (&head);

    threads.emplace_back ([&]
    {
        juce::AudioBuffer<float> audio (2, 256);
        juce::MidiBuffer midi;
        auto next = std::chrono::steady_clock::now();

        while (running)
        {
            processor->processBlock (audio, midi);
            midi.clear();
            head.advance (256);
            next += std::chrono::microseconds (5805);
            std::this_thread::sleep_until (next);
        }
    });

    // Host automation of any parameter every 0.5 ms, as the wrapper delivers it.
    threads.emplace_back ([&]
    {
        std::mt19937 random (7);
        const auto& parameters = processor->getParameters();

        while (running)
        {
            auto* parameter = parameters[(int) (random() % (unsigned) parameters.size())];
            const float v = (float) (random() % 1001) / 1000.0f;
            parameter->setValue (v);
            parameter->sendValueChangedMessageToListeners (v);
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        }
    });

    // The host's loading thread: a restore every 10 to 100 ms, read back at once.
    threads.emplace_back ([&]
    {
        std::mt19937 random (11);

        while (running)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (10 + random() % 91));
            const auto k = (size_t) (random() % states.size());
            processor->setStateInformation (states[k].getData(), (int) states[k].getSize());

            // The message thread's initialise-all may come in between.
            juce::MemoryBlock readBack;
            processor->getStateInformation (readBack);
            const auto name = presetNameOf (readBack);
            const auto programName = processor->getProgramName (0);

            if ((name != names[(int) k] && name != "init*") || (programName != names[(int) k] && programName != "init*"))
                ++wrongReadBacks;

            ++restores;
            if (editorOpen)
                ++restoresWhileOpen;
        }
    });

    // The message thread: open, draw, let the editor's timers and updates run, sometimes
    // initialise all from its menu, close, reopen.
    // It goes on until some restores came while an editor was open (at most a minute more).
    const auto start = juce::Time::getMillisecondCounter();
    const auto duration = (juce::uint32) stressMilliseconds();
    int cycles = 0;

    while ((cycles < 4 || juce::Time::getMillisecondCounter() - start < duration || restoresWhileOpen < 3)
           && juce::Time::getMillisecondCounter() - start < duration + 60000)
    {
        openEditor (1126, 684);
        editorOpen = true;

        // Each tab's contents drawn in turn.
        editor->getMainPanel().getModePanel().getTabView().setCurrentTabIndex (cycles % 3);

        for (int frame = 0; frame < 3; ++frame)
        {
            editor->repaint();
            const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
            EXPECT_EQ (image.getWidth(), 1126);
            pump (40);
        }

        if (cycles % 3 == 2)
            editor->initializeAllParamValues();

        editorOpen = false;
        closeEditor();
        ++cycles;
    }

    running = false;

    for (auto& t : threads)
        t.join();

    processor->setPlayHead (nullptr);

    EXPECT_GE (restoresWhileOpen.load(), 3);
    EXPECT_EQ (wrongReadBacks.load(), 0) << "of " << restores.load() << " restores";

    // A restore on another thread reaches the open editor's preset name.
    openEditor (1126, 684);

    for (const int k : { 1, 3 })
    {
        std::thread ([&] { processor->setStateInformation (states[(size_t) k].getData(), (int) states[(size_t) k].getSize()); }).join();
        EXPECT_TRUE (pumpUntil ([&] { return shownPresetName() == names[k]; })) << shownPresetName();
        EXPECT_EQ (processor->getProgramName (0), names[k]);
    }
}
