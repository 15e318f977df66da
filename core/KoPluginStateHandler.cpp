#include "core/KoPluginStateHandler.h"
#include "core/KoPluginState.h"
#include "core/KoSettingsFiles.h"

#include <cmath>

namespace
{
    const juce::Identifier rootTag { "KOVARDELO" };
    const juce::Identifier presetLocationAttr { "presetLocation" };
    const juce::Identifier windowWidthAttr { "window_width" };
    const juce::Identifier windowHeightAttr { "window_height" };
    const juce::Identifier transposeNoteAttr { "midisettings_transpassignednote" };
    const juce::Identifier skinColourAttr { "skincolor" };
    const juce::Identifier baseNoteAttr { "basemidinote" };
    const juce::Identifier retriggerAttrs[3] { "midisettings_retriggernote1", "midisettings_retriggernote2", "midisettings_retriggernote3" };

    constexpr int defaultCentreNote = 60;
    constexpr int noRetrigger = -1;
    constexpr int defaultBaseNote = 36;

    constexpr KoWindowSize minWindowSize { 500, 304 };
    constexpr KoWindowSize maxWindowSize { 6260, 3800 };
    constexpr double designWidth = 1252.0, designHeight = 760.0;

    // A missing attribute reads as the fallback; text is read as a whole number.
    int intAttribute (const juce::XmlElement& root, const juce::Identifier& name, int missing)
    {
        return root.hasAttribute (name.toString()) ? KoSettingsFiles::parseInt (root.getStringAttribute (name)) : missing;
    }

    // A MIDI note setting: a missing attribute reads as 0; an exact whole number from low
    // to 127 is taken; anything else gives the fallback, which is also put into the root
    // so that the file gets corrected.
    int noteAttribute (juce::XmlElement& root, const juce::Identifier& name, int low, int fallback)
    {
        if (! root.hasAttribute (name.toString()))
            return 0;

        const auto v = KoSettingsFiles::parseExactInt (root.getStringAttribute (name));

        if (v && *v >= low && *v <= 127)
            return *v;

        root.setAttribute (name, fallback);
        return fallback;
    }
} // namespace

KoPluginStateHandler::KoPluginStateHandler()
{
    for (auto& note : retriggerNotes)
        note.store (noRetrigger);

    buildTransposeTable();
    settingsPublisher.add (rootNote);
    settingsPublisher.add (scale);
    settingsPublisher.add (presetName);
}

void KoPluginStateHandler::setPreset (const juce::String& name, const juce::String& path)
{
    const std::lock_guard<std::mutex> guard (presetLock);
    presetName.set (name);
    currentPresetPath = path;
}

KoPluginStateHandler::PresetIdentity KoPluginStateHandler::getPreset() const
{
    const std::lock_guard<std::mutex> guard (presetLock);
    return { presetName.get(), currentPresetPath };
}

void KoPluginStateHandler::setPresetName (const juce::String& name)
{
    const std::lock_guard<std::mutex> guard (presetLock);
    presetName.set (name);
}

void KoPluginStateHandler::setCurrentPresetPath (const juce::String& path)
{
    const std::lock_guard<std::mutex> guard (presetLock);
    currentPresetPath = path;
}

juce::String KoPluginStateHandler::getCurrentPresetPath() const
{
    const std::lock_guard<std::mutex> guard (presetLock);
    return currentPresetPath;
}

void KoPluginStateHandler::buildTransposeTable()
{
    for (int k = 0; k < 25; ++k)
        transposeTable[(size_t) k] = (float) k / 24.0f;
}

int KoPluginStateHandler::getRetriggerNote (int row) const noexcept
{
    if (row < 0 || row > 2)
        return noRetrigger;

    return retriggerNotes[(size_t) row].load (std::memory_order_relaxed);
}

KoWindowSize KoPluginStateHandler::limitWindowSize (KoWindowSize size) noexcept
{
    if (size.width <= 0 && size.height <= 0)
        return defaultWindowSize;

    const auto onRatio = [] (int w) { return (int) std::lround (w * designHeight / designWidth); };

    const bool inRange = size.width >= minWindowSize.width && size.width <= maxWindowSize.width
                      && size.height >= minWindowSize.height && size.height <= maxWindowSize.height;

    if (inRange && std::abs (size.height - onRatio (size.width)) <= 1)
        return size;

    const double byWidth = size.width > 0 ? size.width / designWidth : HUGE_VAL;
    const double byHeight = size.height > 0 ? size.height / designHeight : HUGE_VAL;
    const double scale = juce::jlimit (minWindowSize.width / designWidth, maxWindowSize.width / designWidth,
                                       std::min (byWidth, byHeight));

    const int width = juce::jlimit (minWindowSize.width, maxWindowSize.width, (int) std::lround (scale * designWidth));
    return { width, juce::jlimit (minWindowSize.height, maxWindowSize.height, onRatio (width)) };
}

//==============================================================================
juce::File KoPluginStateHandler::getSettingsFile() const
{
    return KoSettingsFiles::getFolder().getChildFile ("KO-VARDELO.settings");
}

juce::String KoPluginStateHandler::getDefaultPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile ("KO-Plugins/KO-VARDELO")
        .getFullPathName();
}

void KoPluginStateHandler::setNoteAttributes (juce::XmlElement& root) const
{
    root.setAttribute (transposeNoteAttr, getTransposeAssignedNote());
    root.setAttribute (baseNoteAttr, getBaseMidiNote());

    for (int row = 0; row < 3; ++row)
        root.setAttribute (retriggerAttrs[row], getRetriggerNote (row));

    root.setAttribute (skinColourAttr, skinColour);
}

//==============================================================================
// Rewrites the settings file under the folder's lock: an existing file gets the writer's
// own attributes, a missing one (or one that does not parse) is created with the given
// attributes, in order. Returns true when a new file was created and written.
bool KoPluginStateHandler::rewriteSettingsFile (bool createFolder,
                                                const std::function<void (juce::XmlElement&)>& setOwn,
                                                const std::vector<std::pair<juce::Identifier, juce::var>>& newFile)
{
    if (createFolder)
        KoSettingsFiles::createFolderIfMissing();

    bool created = false;

    const bool written = KoSettingsFiles::update (getSettingsFile(), [&] (std::unique_ptr<juce::XmlElement>& root)
    {
        if (root != nullptr)
        {
            setOwn (*root);
            return true;
        }

        created = true;
        root = std::make_unique<juce::XmlElement> (rootTag);

        for (const auto& [name, value] : newFile)
            root->setAttribute (name, value.toString());

        return true;
    });

    return created && written;
}

void KoPluginStateHandler::loadSettings()
{
    // The defaults hold until a file is read: a new file is written with them, and a file
    // that is there but cannot be read is left alone while this instance runs on them.
    presetFolder = getDefaultPresetFolder();

    rewriteSettingsFile (true, [this] (juce::XmlElement& root) { readSettings (root); },
                         { { presetLocationAttr, getDefaultPresetFolder() },
                           { windowWidthAttr, defaultWindowSize.width },
                           { windowHeightAttr, defaultWindowSize.height },
                           { transposeNoteAttr, getTransposeAssignedNote() },
                           { skinColourAttr, skinColour },
                           { retriggerAttrs[0], noRetrigger },
                           { retriggerAttrs[1], noRetrigger },
                           { retriggerAttrs[2], noRetrigger },
                           { baseNoteAttr, getBaseMidiNote() } });
}

// Takes the settings from a parsed file and puts into the root what is to be written
// back: corrected MIDI notes and the window size.
void KoPluginStateHandler::readSettings (juce::XmlElement& root)
{
    presetFolder = root.getStringAttribute (presetLocationAttr);

    KoWindowSize size = defaultWindowSize;

    if (koStateNumberAttribute (root, windowWidthAttr.toString(), 0.0) > 0.0)
        size = limitWindowSize ({ intAttribute (root, windowWidthAttr, 0), intAttribute (root, windowHeightAttr, 0) });

    skinColour = intAttribute (root, skinColourAttr, 0);

    // Limited to the MIDI note range so that the engine's note arithmetic stays in range.
    baseMidiNote.store (juce::jlimit (0, 127, intAttribute (root, baseNoteAttr, defaultBaseNote)));

    transposeCentreNote.store (noteAttribute (root, transposeNoteAttr, 0, defaultCentreNote));

    for (int row = 0; row < 3; ++row)
        retriggerNotes[(size_t) row].store (noteAttribute (root, retriggerAttrs[row], noRetrigger, noRetrigger));

    windowSize = size;
    root.setAttribute (windowWidthAttr, size.width);
    root.setAttribute (windowHeightAttr, size.height);
}

//==============================================================================
void KoPluginStateHandler::saveSettings()
{
    saveNoteSettings ([this] (juce::XmlElement& root) { setNoteAttributes (root); });
}

// The MIDI note settings and the skin colour: setOwn puts this writer's attributes into an
// existing file; a new file gets all of them.
void KoPluginStateHandler::saveNoteSettings (const std::function<void (juce::XmlElement&)>& setOwn)
{
    const bool created = rewriteSettingsFile (true, setOwn,
                                              { { presetLocationAttr, getDefaultPresetFolder() },
                                                { windowWidthAttr, defaultWindowSize.width },
                                                { windowHeightAttr, defaultWindowSize.height },
                                                { transposeNoteAttr, getTransposeAssignedNote() },
                                                { skinColourAttr, skinColour },
                                                { baseNoteAttr, getBaseMidiNote() },
                                                { retriggerAttrs[0], getRetriggerNote (0) },
                                                { retriggerAttrs[1], getRetriggerNote (1) },
                                                { retriggerAttrs[2], getRetriggerNote (2) } });

    if (created)
        presetFolder = getDefaultPresetFolder();
}

void KoPluginStateHandler::saveWindowSize()
{
    const auto setSize = [this] (juce::XmlElement& root)
    {
        root.setAttribute (windowWidthAttr, windowSize.width);
        root.setAttribute (windowHeightAttr, windowSize.height);
    };

    // A new file gets no skin colour and no retrigger notes but "none".
    const bool created = rewriteSettingsFile (true, setSize,
                                              { { presetLocationAttr, getDefaultPresetFolder() },
                                                { windowWidthAttr, windowSize.width },
                                                { windowHeightAttr, windowSize.height },
                                                { transposeNoteAttr, getTransposeAssignedNote() },
                                                { retriggerAttrs[0], noRetrigger },
                                                { retriggerAttrs[1], noRetrigger },
                                                { retriggerAttrs[2], noRetrigger },
                                                { baseNoteAttr, getBaseMidiNote() } });

    if (created)
        presetFolder = getDefaultPresetFolder();
}

void KoPluginStateHandler::savePresetFolder (const juce::String& path)
{
    // Unlike the other writers this one does not create the settings folder.
    rewriteSettingsFile (false, [&path] (juce::XmlElement& root) { root.setAttribute (presetLocationAttr, path); },
                         { { presetLocationAttr, path },
                           { windowWidthAttr, defaultWindowSize.width },
                           { windowHeightAttr, defaultWindowSize.height },
                           { skinColourAttr, skinColour },
                           { baseNoteAttr, getBaseMidiNote() },
                           { transposeNoteAttr, getTransposeAssignedNote() },
                           { retriggerAttrs[0], getRetriggerNote (0) },
                           { retriggerAttrs[1], getRetriggerNote (1) },
                           { retriggerAttrs[2], getRetriggerNote (2) } });

    // The user's choice holds for this instance even when the file could not be written.
    presetFolder = path;
}

//==============================================================================
// Each setter rewrites only its own attribute, so that a setting another instance changed
// meanwhile survives.
void KoPluginStateHandler::saveNoteSetting (const juce::Identifier& name, int value)
{
    saveNoteSettings ([&] (juce::XmlElement& root) { root.setAttribute (name, value); });
}

void KoPluginStateHandler::setSkinColor (int colour)
{
    skinColour = colour;
    saveNoteSetting (skinColourAttr, colour);
}

void KoPluginStateHandler::setBaseMidiNote (int note)
{
    baseMidiNote.store (note, std::memory_order_relaxed);
    saveNoteSetting (baseNoteAttr, note);
}

void KoPluginStateHandler::setRetriggerNote (int row, int note)
{
    if (row < 0 || row > 2)
        return;

    retriggerNotes[(size_t) row].store (note, std::memory_order_relaxed);
    saveNoteSetting (retriggerAttrs[row], note);
}

void KoPluginStateHandler::setTransposeAssignedNote (int note)
{
    transposeCentreNote.store (note, std::memory_order_relaxed);
    saveNoteSetting (transposeNoteAttr, note);
}

void KoPluginStateHandler::setWindowSize (int width, int height)
{
    windowSize = { width, height };
    saveWindowSize();
}
