// Paints the editor into PNG files, the way the README shows it:
//   kovardelo_pictures <folder>
// writes editor-default.png, -dark, -brown, -blue, -green (1126 x 684), editor-smallest.png
// (500 x 304) and one picture of each of the other tabs (editor-tab-lfo.png,
// editor-tab-midi.png). Runs headless; the settings file goes to a temporary HOME.

#include "core/KovardeloAudioProcessor.h"
#include "gui/KovardeloAudioProcessorEditor.h"

#include "gui/KoUiTicker.h"

#include "common/KoTestMessageLoop.h"

#include <iostream>
#include <memory>

namespace
{
// The longest period at which a panel polls what it shows (the custom-scale switch, the
// root-and-scale menus and keys, the LFO units).
constexpr int longestPanelPollMs = 200;

// A poll on the panels' shared ticker with their longest period. The ticker calls its
// pollers in the order they started, each once its whole number of ticks has passed: once
// this one has fired, so has the first poll of every panel started before it.
struct FirstPollsProbe final : KoUiPoller
{
    FirstPollsProbe()                { startTimer (longestPanelPollMs); }
    void timerCallback() override    { fired = true; stopTimer(); }

    bool fired = false;
};

// Runs the message loop until every message posted so far has been handled (they are
// handled in the order posted).
bool handlePostedMessages()
{
    auto handled = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([handled] { *handled = true; });
    koRunMessageLoop (10000, [handled] { return *handled; });
    return *handled;
}

bool writePng (KovardeloAudioProcessorEditor& editor, const juce::File& file)
{
    // The panels' first polls light keys and pick the shown menus, and the updates they
    // post show it; a loaded machine (or wine) may run them late, so the picture waits for
    // them, however long they take.
    FirstPollsProbe probe;
    koRunMessageLoop (10000, [&probe] { return probe.fired; });
    const bool ready = probe.fired && handlePostedMessages();

    if (! ready)
    {
        std::cout << "the panels did not poll within 10 s: no picture " << file.getFullPathName() << "\n";
        return false;
    }

    const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    const bool ok = out.openedOk() && png.writeImageToStream (image, out);
    std::cout << (ok ? "wrote " : "could not write ") << file.getFullPathName() << "\n";
    return ok;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: kovardelo_pictures <folder>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI gui;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    folder.createDirectory();

    bool ok = true;
    {
        KovardeloAudioProcessor processor;
        std::unique_ptr<KovardeloAudioProcessorEditor> editor (
            dynamic_cast<KovardeloAudioProcessorEditor*> (processor.createEditor()));
        editor->setSize (1126, 684);

        const char* const themes[] = { "default", "dark", "brown", "blue", "green" };
        for (int n = 0; n < 5; ++n)
        {
            editor->applySkinColour (n);
            ok = writePng (*editor, folder.getChildFile (juce::String ("editor-") + themes[n] + ".png")) && ok;
        }
        editor->applySkinColour (0);

        auto& tabs = editor->getMainPanel().getModePanel().getTabView();
        const char* const tabNames[] = { "seq", "lfo", "midi" };
        for (int t = 1; t < 3; ++t)
        {
            tabs.setCurrentTabIndex (t);
            ok = writePng (*editor, folder.getChildFile (juce::String ("editor-tab-") + tabNames[t] + ".png")) && ok;
        }
        tabs.setCurrentTabIndex (0);

        editor->setSize (500, 304);
        ok = writePng (*editor, folder.getChildFile ("editor-smallest.png")) && ok;

        processor.editorBeingDeleted (editor.get());
    }
    koRunMessageLoop (10);
    return ok ? 0 : 1;
}
