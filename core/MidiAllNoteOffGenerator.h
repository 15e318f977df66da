#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Adds a note-off with velocity 0 on channel 1 for every note 0 to 127, in note order, at
// sample position 0 of a buffer, after the events already there.
class MidiAllNoteOffGenerator
{
public:
    static void generate (juce::MidiBuffer& buffer) noexcept
    {
        for (int note = 0; note < 128; ++note)
        {
            const juce::uint8 bytes[3] = { 0x80, (juce::uint8) note, 0 };
            buffer.addEvent (bytes, 3, 0);
        }
    }
};
