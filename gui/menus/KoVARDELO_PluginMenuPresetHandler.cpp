/*
 * Builds the plug-in menu and the preset menu and steps through the presets. buildPresetMenu walks
 * the folder with PresetFolderWalk and fills presetList in the order the items are added, so the
 * menu id k + 1 names presetList[k]. getPresetFile therefore answers for the menu built last.
 * stepPreset rebuilds the list itself before it moves, and it keeps currentPresetIndex between
 * calls.
 */
#include "gui/menus/KoVARDELO_PluginMenuPresetHandler.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace
{
// Preset names are matched in any letter case, as "Save as..." keeps a name such as
// "Lead.KOPRESET".
const juce::String presetPattern ("*.kopreset");

// One folder reached by the walk, kept as found rather than resolved, with its preset files.
struct FolderEntry
{
    juce::File folder;
    juce::Array<juce::File> visiblePresets;   // not hidden
    juce::Array<juce::File> allPresets;       // hidden ones too
};

// Case-insensitive order by full path, used both for the folders and for the presets.
bool isBeforeByPath (const juce::File& a, const juce::File& b)
{
    return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0;
}

void sortByPath (juce::Array<juce::File>& files)
{
    std::sort (files.begin(), files.end(), isBeforeByPath);
}

// Walks the preset folder within the handler's bounds: the folder itself first, then every
// folder found below it that is not hidden, each real folder once.
class PresetFolderWalk
{
public:
    explicit PresetFolderWalk (const juce::File& root)
    {
        if (root.isDirectory())
            visit (root, 0);

        // Sorting from index 1 keeps the root first; jmin covers an empty walk (root not a folder
        // or not resolvable), where begin() + 1 would run past the end.
        std::sort (folders.begin() + juce::jmin ((int) folders.size(), 1), folders.end(),
                   [] (const FolderEntry& a, const FolderEntry& b) { return isBeforeByPath (a.folder, b.folder); });

        for (auto& f : folders)
        {
            sortByPath (f.visiblePresets);
            sortByPath (f.allPresets);
        }
    }

    std::vector<FolderEntry> folders;   // the root first, then the sub-folders by path

private:
    void visit (const juce::File& folder, int depth)
    {
        std::error_code error;
        // Resolving links and ".." gives one string per real folder, so a link leading back to a
        // folder already visited is skipped on the next line. A folder that cannot be resolved is
        // skipped as well.
        const auto real = std::filesystem::canonical (folder.getFullPathName().toStdString(), error);

        if (error || ! visited.insert (real.string()).second)
            return;

        folders.push_back ({ folder, {}, {} });
        // The entry is reached through its index, because later visits push more entries and the
        // vector may reallocate.
        const size_t mine = folders.size() - 1;
        juce::Array<juce::File> subFolders;

        // Not recursive: visit descends on its own, so the depth limit and the visited set apply
        // at each level.
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        {
            // The count is shared by the whole walk; past 20000 this loop stops, and the check
            // before each descent visits no further sub-folders.
            if (++entriesScanned > KoVARDELO_PluginMenuPresetHandler::maxEntriesScanned)
                break;

            const auto file = entry.getFile();

            if (entry.isDirectory())
            {
                if (! entry.isHidden())
                    subFolders.add (file);
            }
            else if (file.getFileName().matchesWildcard (presetPattern, true)
                     && presetsFound < KoVARDELO_PluginMenuPresetHandler::maxPresets)
            {
                // presetsFound counts hidden presets too, across all folders; beyond 2000 presets
                // are ignored while the folders are still scanned.
                ++presetsFound;
                folders[mine].allPresets.add (file);

                if (! entry.isHidden())
                    folders[mine].visiblePresets.add (file);
            }
        }

        // The root is depth 0, so folders eight levels down are listed but their own sub-folders
        // are not.
        if (depth < KoVARDELO_PluginMenuPresetHandler::maxFolderDepth)
            for (const auto& sub : subFolders)
                if (entriesScanned <= KoVARDELO_PluginMenuPresetHandler::maxEntriesScanned)
                    visit (sub, depth + 1);
    }

    std::set<std::string> visited;
    int entriesScanned = 0;
    int presetsFound = 0;
};
} // namespace

KoVARDELO_PluginMenuPresetHandler::KoVARDELO_PluginMenuPresetHandler()
    : webLinks ({ juce::URL ("https://ko-vardelo.example/"),
                  juce::URL ("https://ko-vardelo.example/manual"),
                  juce::URL ("https://ko-vardelo.example/bugs") })
{
    menuLook.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xffdddddd));
    menuLook.setColour (juce::PopupMenu::textColourId, juce::Colour (0xff121212).brighter (0.1f));
    menuLook.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0x77000000));
    menuLook.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xffeeeeee));
    menuLook.setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xdd121212));
    menuLook.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff9f9f9f));
    menuLook.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xff454545));
    menuLook.setColour (juce::ComboBox::textColourId, juce::Colour (0xff363636));
    menuLook.setColour (juce::ComboBox::buttonColourId, juce::Colour (0xffcccccc));
}

KoVARDELO_PluginMenuPresetHandler::~KoVARDELO_PluginMenuPresetHandler() = default;

juce::PopupMenu KoVARDELO_PluginMenuPresetHandler::buildPluginMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLook);

    menu.addItem (kSaveId, "Save");
    menu.addItem (kSaveAsId, "Save as...");
    menu.addSeparator();
    menu.addItem (kInitializeAllId, "Initialize All Param Values");
    menu.addSeparator();

    juce::PopupMenu colours;
    colours.setLookAndFeel (&menuLook);
    // k runs 0..4, so the ids kFirstColourId + 0..4 follow the listed order.
    int k = 0;
    for (const char* name : { "Default", "Dark", "Brown", "Blue", "Green" })
        colours.addItem (kFirstColourId + k++, name);
    menu.addSubMenu ("Color", colours);

    menu.addSeparator();
    menu.addItem (kSetPresetFolderId, "Set Preset Folder Location");
    menu.addItem (kOpenPresetFolderId, "Open Preset Folder");
    menu.addSeparator();
    menu.addItem (kResetWindowSizeId, "Reset Window Size");
    menu.addSeparator();
    menu.addItem (kVisitWebId, "Visit KO-Plugins");
    menu.addItem (kManualPageId, "Go to Manual Page");
    menu.addItem (kBugReportId, "Bug Report");
    menu.addSeparator();
    menu.addItem (kAboutId, "About");
    return menu;
}

juce::PopupMenu KoVARDELO_PluginMenuPresetHandler::buildPresetMenu (const juce::File& folder)
{
    // Clearing restarts the ids at 1, so an id of an older menu may now name a different file.
    presetList.clear();
    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLook);

    const PresetFolderWalk walk (folder);

    auto addItems = [this] (juce::PopupMenu& m, const juce::Array<juce::File>& files)
    {
        for (const auto& f : files)
        {
            presetList.add (f.getFullPathName());
            // The id is the list size after adding, that is index + 1; it is never 0, the value a
            // menu returns when nothing is chosen.
            m.addItem (presetList.size(), f.getFileNameWithoutExtension());
        }
    };

    // Each folder below the root becomes its own top-level sub-menu, even when empty, named by its
    // last path part and listing hidden presets too. Nested folders are therefore not nested in
    // the menu.
    for (size_t i = 1; i < walk.folders.size(); ++i)
    {
        juce::PopupMenu sub;
        sub.setLookAndFeel (&menuLook);
        addItems (sub, walk.folders[i].allPresets);
        menu.addSubMenu (walk.folders[i].folder.getFileName(), sub);
    }

    // The root's own items come after the sub-menus and leave out hidden presets; their ids follow
    // those of the sub-folders.
    if (! walk.folders.empty())
        addItems (menu, walk.folders[0].visiblePresets);

    return menu;
}

juce::PopupMenu::Options KoVARDELO_PluginMenuPresetHandler::pluginMenuOptions (int w, int h, juce::Button& button)
{
    // For a 1252 by 760 editor: minimum width (int) 287.96 = 287, item height (int) 31.92 = 31.
    return juce::PopupMenu::Options().withMinimumWidth ((int) (0.23f * (float) w))
                                     .withStandardItemHeight ((int) (0.042f * (float) h))
                                     .withMaximumNumColumns (16)
                                     .withTargetComponent (&button);
}

juce::PopupMenu::Options KoVARDELO_PluginMenuPresetHandler::presetMenuOptions (int w, int h, juce::Button& button)
{
    // Same height and target, but narrower and fewer columns: (int) (0.18 * 1252) = 225.
    return pluginMenuOptions (w, h, button).withMinimumWidth ((int) (0.18f * (float) w))
                                           .withMaximumNumColumns (8);
}

juce::File KoVARDELO_PluginMenuPresetHandler::getPresetFile (int id) const
{
    if (id < 1 || id > presetList.size())
        return {};

    const juce::File file (presetList[id - 1]);
    // A file deleted or moved since the menu was built gives none.
    return file.existsAsFile() ? file : juce::File();
}

int KoVARDELO_PluginMenuPresetHandler::stepPreset (bool next, const juce::String& currentPath, const juce::File& folder)
{
    // With no current path the list is not rebuilt.
    if (currentPath.isEmpty())
        return 0;

    buildPresetMenu (folder);
    const int last = presetList.size() - 1;

    if (last < 0)
        return 0;

    // When the path is not in the list, the index kept from the last step is used instead;
    // starting at -1, next gives entry 0 and previous gives -2, then last.
    const int found = presetList.indexOf (currentPath);

    if (found >= 0)
        currentPresetIndex = found;

    int position = currentPresetIndex + (next ? 1 : -1);

    if (next && position > last)
        position = 0;
    else if (! next && (position < 0 || position > last))   // also after the list shrank
        position = last;

    currentPresetIndex = position;
    // With 5 presets and index 4, next gives position 5 > 4, wraps to 0 and returns id 1.
    return position + 1;
}
