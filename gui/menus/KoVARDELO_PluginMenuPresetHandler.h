#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "lookandfeel/KoLookAndFeel.h"

#include <array>

// The plug-in menu and the preset browser of the editor: builds the menus, keeps the list
// of preset files of the last preset menu (item id k + 1 is entry k) and steps through it.
// Showing the menus and acting on their results is the editor's part.
//
// The preset menu lists the preset folder's own ".kopreset" files and, as sub-menus side
// by side, those of every folder below it. A preset folder is the user's choice and may be
// large or hold links that lead back up, so the walk is bounded: it goes at most
// maxFolderDepth levels down, visits each real folder once, looks at no more than
// maxEntriesScanned folder entries in all, and lists at most maxPresets files.
class KoVARDELO_PluginMenuPresetHandler
{
public:
    enum PluginMenuItemId
    {
        kSaveId = 100000001,
        kSaveAsId = 100000002,
        kInitializeAllId = 100000003,
        kSetPresetFolderId = 100000006,
        kOpenPresetFolderId = 100000007,
        kVisitWebId = 100000008,
        kManualPageId = 100000009,
        kBugReportId = 100000010,
        kAboutId = 100000013,
        kResetWindowSizeId = 100000014,
        kFirstColourId = 100000015     // Default, Dark, Brown, Blue, Green: + 0 .. 4
    };

    static constexpr int maxFolderDepth = 8;
    static constexpr int maxEntriesScanned = 20000;
    static constexpr int maxPresets = 2000;

    KoVARDELO_PluginMenuPresetHandler();
    virtual ~KoVARDELO_PluginMenuPresetHandler();

    juce::PopupMenu buildPluginMenu();

    // Clears the preset list and builds the preset menu of the folder.
    juce::PopupMenu buildPresetMenu (const juce::File& folder);

    // Where the two menus open: at the button, inside the editor (the menu look places every
    // menu in the editor of its target), sized from the editor's width and height.
    static juce::PopupMenu::Options pluginMenuOptions (int editorWidth, int editorHeight, juce::Button& button);
    static juce::PopupMenu::Options presetMenuOptions (int editorWidth, int editorHeight, juce::Button& button);

    // The preset file of a menu id of the last list, when it still exists as a file.
    juce::File getPresetFile (int id) const;
    int getNumPresets() const noexcept                      { return presetList.size(); }

    // The id of the previous or next preset after the current path in the folder's list
    // (rebuilt here), or 0 when there is no current path or no preset.
    int stepPreset (bool next, const juce::String& currentPath, const juce::File& folder);

    // The maker's home page, the manual page and the contact page.
    const juce::URL& getWebLink (int index) const noexcept  { return webLinks[(size_t) juce::jlimit (0, 2, index)]; }

private:
    juce::StringArray presetList;
    int currentPresetIndex = -1;
    const std::array<juce::URL, 3> webLinks;
    KoVARDELO_CLAF_FlatComboBox menuLook;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_PluginMenuPresetHandler)
};
