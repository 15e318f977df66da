#pragma once

#include "core/KoSettingsFiles.h"
#include "plugin/TempFolder.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// A temporary settings folder (not created yet) that the settings and MIDI-learn handlers
// use while this object lives, so tests never touch the user's real folder.
struct SettingsTestFolder
{
    TempFolder temp;
    juce::File folder { temp.folder.getChildFile ("KO-Plugins") };
    KoSettingsFiles::ScopedFolderOverride folderOverride { folder };

    juce::File settingsFile() const { return folder.getChildFile ("KO-VARDELO.settings"); }
    juce::File tableFile() const    { return folder.getChildFile ("KO-VARDELO.miditable"); }

    void write (const juce::File& file, const juce::String& text) const
    {
        folder.createDirectory();
        ASSERT_TRUE (file.replaceWithText (text));
    }

    static std::unique_ptr<juce::XmlElement> read (const juce::File& file) { return juce::parseXML (file); }

    // The attributes of a file's root, in file order.
    static std::vector<std::pair<juce::String, juce::String>> attributes (const juce::File& file)
    {
        std::vector<std::pair<juce::String, juce::String>> out;

        if (auto root = read (file))
            for (int i = 0; i < root->getNumAttributes(); ++i)
                out.emplace_back (root->getAttributeName (i), root->getAttributeValue (i));

        return out;
    }

    static juce::StringArray attributeNames (const juce::File& file)
    {
        juce::StringArray names;

        for (const auto& [name, value] : attributes (file))
            names.add (name);

        return names;
    }

    // Every file in the folder, hidden ones included, but for the files of change times
    // that each rewrite keeps beside its file (".<file name>.changes").
    juce::StringArray fileNames() const
    {
        juce::StringArray names;

        for (const auto& f : folder.findChildFiles (juce::File::findFiles, false))
            if (! (f.getFileName().startsWith (".") && f.getFileName().endsWith (".changes")))
                names.add (f.getFileName());

        names.sort (false);
        return names;
    }
};
