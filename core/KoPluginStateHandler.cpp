#include "core/KoPluginStateHandler.h"

KoPluginStateHandler::KoPluginStateHandler()
{
    for (auto& note : retriggerNotes)
        note.store (-1);

    buildTransposeTable();
    settingsPublisher.add (rootNote);
    settingsPublisher.add (scale);
}

void KoPluginStateHandler::buildTransposeTable()
{
    for (int k = 0; k < 25; ++k)
        transposeTable[(size_t) k] = (float) k / 24.0f;
}

int KoPluginStateHandler::getRetriggerNote (int row) const noexcept
{
    if (row < 0 || row > 2)
        return -1;

    return retriggerNotes[(size_t) row].load (std::memory_order_relaxed);
}
