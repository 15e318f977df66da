#pragma once

#include "gui/KoVARDELO_GuiCommon.h"

// Holds the place of a sub-panel whose controls are not built yet (the rows' set-all buttons,
// set-all box and randomize/reset bars): it takes its final bounds and fills them with the
// panel colour. The component name says which sub-panel it stands for.
class KoVARDELO_PendingPanel : public KoVARDELO_GuiCommon
{
public:
    explicit KoVARDELO_PendingPanel (const juce::String& standsFor)
    {
        setName (standsFor);
        setOpaque (true);
    }

    void paint (juce::Graphics& g) override     { g.fillAll (getPaletteColour (1)); }
    void applyColourTheme() override            { repaint(); }

private:
    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_PendingPanel)
};
