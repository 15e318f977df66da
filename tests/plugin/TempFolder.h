#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

// A fresh folder under the system temp folder, removed with everything in it. mkdtemp()
// creates it under a name no other process can take at the same moment: test programs
// run in parallel, and two of them must never share a folder.
struct TempFolder
{
    explicit TempFolder (const char* prefix = "kohost-test")
    {
        auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (prefix).getFullPathName().toStdString() + "-XXXXXX";

        if (::mkdtemp (pattern.data()) == nullptr)
            throw std::runtime_error ("cannot create a temporary folder from " + pattern);

        folder = juce::File (pattern);
    }

    ~TempFolder()    { folder.deleteRecursively(); }

    std::string path (const char* name) const   { return folder.getChildFile (name).getFullPathName().toStdString(); }

    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (TempFolder)
};
