#pragma once

#include <juce_core/juce_core.h>

/** Binds parameters to MIDI controllers. For now it only keeps the list of parameter
    identifiers that can be learned, in parameter-index order. */
class KoMidiLearnHandler
{
public:
    KoMidiLearnHandler() = default;
    virtual ~KoMidiLearnHandler() = default;

    /** Appends an identifier to the learnable list (message thread, at creation). */
    void addLearnableId (const juce::String& id);
    const juce::StringArray& getLearnableIds() const noexcept { return learnableIds; }

private:
    juce::StringArray learnableIds;

    JUCE_DECLARE_NON_COPYABLE (KoMidiLearnHandler)
};
