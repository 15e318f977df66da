#include "KoMidiLearnHandler.h"

void KoMidiLearnHandler::addLearnableId (const juce::String& id)
{
    learnableIds.add (id);
}
