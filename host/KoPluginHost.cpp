/*
 * Keeps every output event of a block, counting those whose offset falls outside it.
 */
#include "host/KoPluginHost.h"

void KoPluginHost::recordOutputEvent (int deltaFrames, juce::MidiMessage message, int blockLength)
{
    if (deltaFrames < 0 || deltaFrames >= blockLength)
        ++outOfBlockEvents;

    blockEvents.push_back ({ deltaFrames, std::move (message) });
}
