#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The plug-in menu and the preset browser of the editor.
// Placeholder: the menus, the preset list and the preset files are added with the plug-in
// menu.
class KoVARDELO_PluginMenuPresetHandler
{
public:
    KoVARDELO_PluginMenuPresetHandler() = default;
    virtual ~KoVARDELO_PluginMenuPresetHandler() = default;
};
