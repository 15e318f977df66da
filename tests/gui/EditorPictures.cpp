// Paints the editor into PNG files, the way the README shows it:
//   kovardelo_pictures <folder>
// writes editor-default.png, -dark, -brown, -blue, -green (1126 x 684), editor-smallest.png
// (500 x 304) and one picture of each of the other tabs (editor-tab-lfo.png,
// editor-tab-midi.png). Runs headless; the settings file goes to a temporary HOME.

#include "core/KovardeloAudioProcessor.h"
#include "gui/KovardeloAudioProcessorEditor.h"

#include "common/KoTestMessageLoop.h"

#include <iostream>

namespace
{
bool writePng (KovardeloAudioProcessorEditor& editor, const juce::File& file)
{
    // Long enough for the panels' first polls (200 ms), which light keys and pick the shown
    // menus, with room for a slow timer thread (under wine 250 ms could miss them).
    koRunMessageLoop (600);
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
