#pragma once

#include <juce_core/juce_core.h>

// A fresh folder under the system temp folder, removed with everything in it.
struct TempFolder
{
    TempFolder()
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("kohost-test", "", false);
        folder.createDirectory();
    }

    ~TempFolder()    { folder.deleteRecursively(); }

    std::string path (const char* name) const   { return folder.getChildFile (name).getFullPathName().toStdString(); }

    juce::File folder;
};
