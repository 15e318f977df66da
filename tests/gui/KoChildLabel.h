#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The one direct child label of parent that shows text; nullptr when there is none or more
// than one (captions often have no name or identifier of their own to find them by).
inline juce::Label* koChildLabelShowing (juce::Component& parent, const juce::String& text)
{
    juce::Label* found = nullptr;

    for (auto* child : parent.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->getText() == text)
        {
            if (found != nullptr)
                return nullptr;

            found = label;
        }

    return found;
}
