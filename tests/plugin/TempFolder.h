#pragma once

#include "platform/KoPlatform.h"

#include <juce_core/juce_core.h>

#include <stdexcept>
#include <string>

// A fresh folder under the system temp folder, removed with everything in it. It is created
// under a name no other process can take at the same moment: test programs
// run in parallel, and two of them must never share a folder. The name holds characters
// beyond ASCII and a space, as user and folder names do.
struct TempFolder
{
    explicit TempFolder (const char* prefix = "kohost-test J\xc3\xb6rg \xe9\x9f\xb3")
    {
        const auto base = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (juce::String::fromUTF8 (prefix)).getFullPathName().toStdString() + "-";
        const auto path = KoPlatform::makeUniqueFolder (base);

        if (path.empty())
            throw std::runtime_error ("cannot create a temporary folder from " + base);

        folder = juce::File (juce::String::fromUTF8 (path.c_str()));
    }

    ~TempFolder()    { folder.deleteRecursively(); }

    std::string path (const char* name) const   { return folder.getChildFile (name).getFullPathName().toStdString(); }

    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (TempFolder)
};
