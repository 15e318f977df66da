/*
 * Keeps a panel's palette in step with its theme identifier: the palette table fills all slots,
 * and the panel's applyColourTheme then pushes them to its widgets and its child panels.
 */
#include "gui/KoVARDELO_GuiCommon.h"

KoVARDELO_GuiCommon::KoVARDELO_GuiCommon()
{
    KoVARDELO_Palette::fillConstructed (palette);
}

KoVARDELO_GuiCommon::~KoVARDELO_GuiCommon()
{
    stopTimer();
    cancelPendingUpdate();
}

void KoVARDELO_GuiCommon::setColourTheme (int n)
{
    themeId = KoVARDELO_Palette::firstThemeId + n;
    updateColourPalette();
    applyColourTheme();
}

void KoVARDELO_GuiCommon::updateColourPalette() noexcept
{
    KoVARDELO_Palette::fill (palette, themeId);
}

juce::Colour KoVARDELO_GuiCommon::getPaletteColour (int slot) const noexcept
{
    return juce::Colour (getPaletteArgb (slot));
}

std::uint32_t KoVARDELO_GuiCommon::getPaletteArgb (int slot) const noexcept
{
    // A slot outside 0..76 gives 0, a fully transparent colour, instead of indexing past the
    // array.
    return (slot >= 0 && slot < KoVARDELO_Palette::numSlots) ? palette[(size_t) slot] : 0u;
}

void KoVARDELO_GuiCommon::forwardThemeTo (KoVARDELO_GuiCommon& child)
{
    child.setThemeId (themeId);
    child.updateColourPalette();
    child.applyColourTheme();
}
