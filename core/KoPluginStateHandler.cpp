#include "core/KoPluginStateHandler.h"
#include "core/KoPluginState.h"
#include "core/KoSettingsFiles.h"

#include <cmath>
#include <optional>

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
    // to 127 is taken; anything else gives the fallback, which is also put into writeBack
    // so that the file gets corrected.
    int noteAttribute (const juce::XmlElement& root, const juce::Identifier& name, int low, int fallback,
                       juce::NamedValueSet& writeBack)
    {
        if (! root.hasAttribute (name.toString()))
            return 0;

        const auto v = KoSettingsFiles::parseExactInt (root.getStringAttribute (name));

        if (v && *v >= low && *v <= 127)
            return *v;

        writeBack.set (name, fallback);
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

void KoPluginStateHandler::startMessageThreadWork()
{
    settingsPublisher.start();
    settingsWrite.startRetries();
}

void KoPluginStateHandler::stopMessageThreadWork()
{
    settingsPublisher.stop();
    settingsWrite.stopRetries();
}

KoPluginStateHandler::~KoPluginStateHandler()
{
    stopMessageThreadWork();

    // A change the file could not take yet gets a last chance.
    if (settingsWrite.isPending())
        settingsWrite.writeNow();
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

KoPluginStateHandler::NewFile KoPluginStateHandler::newSettingsFile() const
{
    return { { presetLocationAttr, getDefaultPresetFolder() },
             { windowWidthAttr, defaultWindowSize.width },
             { windowHeightAttr, defaultWindowSize.height },
             { transposeNoteAttr, getTransposeAssignedNote() },
             { skinColourAttr, skinColour },
             { baseNoteAttr, getBaseMidiNote() },
             { retriggerAttrs[0], getRetriggerNote (0) },
             { retriggerAttrs[1], getRetriggerNote (1) },
             { retriggerAttrs[2], getRetriggerNote (2) } };
}

std::unique_ptr<juce::XmlElement> KoPluginStateHandler::newRoot (const NewFile& newFile, const juce::XmlElement* kept)
{
    auto root = std::make_unique<juce::XmlElement> (rootTag);

    for (const auto& [name, value] : newFile)
        root->setAttribute (name, value.toString());

    if (kept != nullptr)
        for (int i = 0; i < kept->getNumAttributes(); ++i)
            root->setAttribute (kept->getAttributeName (i), kept->getAttributeValue (i));

    return root;
}

//==============================================================================
// Every writer comes here: its attribute values join those not written yet, and all of
// them go into the file as it is now. A missing file (or one that does not parse) is
// created with the writer's attributes, in their order, and then takes the values not
// written yet. What fails is written with the next write that succeeds, tried again every
// second meanwhile and once more when the instance goes.
// A correction of a value read (correcting names the value read) is written only where the
// file still holds that value. A change made by this call is written whatever times the
// file notes: no change can be newer than one made now, and a time noted by a clock that ran
// ahead must not hold it off. A change that waited is written only where the file holds no
// newer one. A value that is not written for either reason gives way: this instance takes
// the file's value in its place.
void KoPluginStateHandler::writeSettings (const juce::NamedValueSet& values, NewFile newFile, bool createFolder,
                                          juce::int64 changedAt, bool madeNow, const ReadValues& correcting)
{
    for (const auto& v : values)
    {
        const auto name = v.name.toString();
        unsavedSettings.set (v.name, v.value);
        unsavedChangeTimes[name] = changedAt;

        if (const auto read = correcting.find (name); read != correcting.end())
            unsavedCorrections[name] = read->second;
        else
            unsavedCorrections.erase (name);

        if (madeNow)
            changesMadeNow.add (name);
    }

    newFileAttributes = std::move (newFile);
    createFolderForWrite = createFolderForWrite || createFolder;
    settingsWrite.writeNow();
    changesMadeNow.clear();
}

bool KoPluginStateHandler::writeUnsavedSettings()
{
    if (createFolderForWrite)
        KoSettingsFiles::createFolderIfMissing();

    std::optional<juce::String> createdWithPresetFolder;
    juce::StringArray gaveWay;
    std::unique_ptr<juce::XmlElement> written;

    const bool wrote = KoSettingsFiles::update (getSettingsFile(), [&] (KoSettingsFiles::Update& file)
    {
        auto& root = file.root;
        const auto before = root != nullptr ? std::make_unique<juce::XmlElement> (*root) : nullptr;
        const bool create = root == nullptr || file.damaged;

        // A new file, keeping what a damaged one still held.
        if (create)
            root = newRoot (newFileAttributes, before.get());

        for (const auto& v : unsavedSettings)
        {
            const auto name = v.name.toString();
            const auto changedAt = unsavedChangeTimes[name];
            const auto inFile = before != nullptr && before->hasAttribute (name) ? std::optional (before->getStringAttribute (name))
                                                                                 : std::nullopt;

            // Another instance wrote a newer change to this setting, or changed the value a
            // correction was made for: it stays.
            const auto corrected = unsavedCorrections.find (name);
            const bool newerInFile = corrected != unsavedCorrections.end() ? inFile != corrected->second
                                                                           : ! changesMadeNow.contains (name) && file.times.lastChange (name, inFile) > changedAt;

            if (newerInFile)
            {
                gaveWay.add (name);
                continue;
            }

            root->setAttribute (v.name, v.value.toString());
            file.times.record (name, v.value.toString(), changedAt);
        }

        if (create)
            createdWithPresetFolder = root->getStringAttribute (presetLocationAttr);

        if (! gaveWay.isEmpty())
            written = std::make_unique<juce::XmlElement> (*root);

        return true;
    });

    if (! wrote)
        return false;

    // A new file names the preset folder this instance now uses; a value that gave way is
    // the file's from now on.
    if (createdWithPresetFolder)
        presetFolder = *createdWithPresetFolder;

    if (written != nullptr)
        readSettings (*written, &gaveWay);

    unsavedSettings.clear();
    unsavedChangeTimes.clear();
    unsavedCorrections.clear();
    createFolderForWrite = false;
    return true;
}

void KoPluginStateHandler::loadSettings()
{
    // The defaults hold until a file is read: a new file is written with them, and a file
    // that is there but cannot be read is left alone while this instance runs on them.
    presetFolder = getDefaultPresetFolder();
    KoSettingsFiles::createFolderIfMissing();

    const NewFile newFile { { presetLocationAttr, getDefaultPresetFolder() },
                            { windowWidthAttr, defaultWindowSize.width },
                            { windowHeightAttr, defaultWindowSize.height },
                            { transposeNoteAttr, getTransposeAssignedNote() },
                            { skinColourAttr, skinColour },
                            { retriggerAttrs[0], noRetrigger },
                            { retriggerAttrs[1], noRetrigger },
                            { retriggerAttrs[2], noRetrigger },
                            { baseNoteAttr, getBaseMidiNote() } };

    auto reading = KoSettingsFiles::read (getSettingsFile());

    if (reading.unreadable)
        return;

    // What a damaged file still holds counts; what it lost takes the new file's values.
    // Corrections are made against what the file itself holds, as the writer finds it.
    const auto inFile = std::move (reading.root);
    std::unique_ptr<juce::XmlElement> settings;

    if (reading.damaged)
        settings = newRoot (newFile, inFile.get());

    const auto* root = settings != nullptr ? settings.get() : inFile.get();
    juce::NamedValueSet writeBack;
    ReadValues read;

    if (root != nullptr)
    {
        writeBack = readSettings (*root);

        for (const auto& v : writeBack)
            read[v.name.toString()] = inFile != nullptr && inFile->hasAttribute (v.name.toString())
                                          ? std::optional (inFile->getStringAttribute (v.name)) : std::nullopt;
    }

    const auto loadedAt = KoSettingsFiles::now();

    if (writeBack.contains (windowWidthAttr) || writeBack.contains (windowHeightAttr))
        windowSizeChangedAt = loadedAt;

    writeSettings (writeBack, newFile, true, loadedAt, false, read);
}

// Takes the settings (or only those named) from a parsed file; returns what is to be
// written back: corrected MIDI notes and a corrected or missing window size.
juce::NamedValueSet KoPluginStateHandler::readSettings (const juce::XmlElement& root, const juce::StringArray* only)
{
    const auto takes = [only] (const juce::Identifier& name) { return only == nullptr || only->contains (name.toString()); };
    juce::NamedValueSet writeBack;

    if (takes (presetLocationAttr))
        presetFolder = root.getStringAttribute (presetLocationAttr);

    KoWindowSize size = defaultWindowSize;

    if (koStateNumberAttribute (root, windowWidthAttr.toString(), 0.0) > 0.0)
        size = limitWindowSize ({ intAttribute (root, windowWidthAttr, 0), intAttribute (root, windowHeightAttr, 0) });

    if (takes (skinColourAttr))
        skinColour = intAttribute (root, skinColourAttr, 0);

    // Limited to the MIDI note range so that the engine's note arithmetic stays in range.
    if (takes (baseNoteAttr))
        baseMidiNote.store (juce::jlimit (0, 127, intAttribute (root, baseNoteAttr, defaultBaseNote)));

    if (takes (transposeNoteAttr))
        transposeCentreNote.store (noteAttribute (root, transposeNoteAttr, 0, defaultCentreNote, writeBack));

    for (int row = 0; row < 3; ++row)
        if (takes (retriggerAttrs[row]))
            retriggerNotes[(size_t) row].store (noteAttribute (root, retriggerAttrs[row], noRetrigger, noRetrigger, writeBack));

    if (! takes (windowWidthAttr) && ! takes (windowHeightAttr))
        return writeBack;

    windowSize = size;

    // Only a size the file does not hold as it reads is written back: a write-back that has
    // to wait for the retry must not undo a size another instance writes meanwhile.
    for (const auto& [name, value] : { std::pair (windowWidthAttr, size.width), std::pair (windowHeightAttr, size.height) })
        if (root.getStringAttribute (name) != juce::String (value))
            writeBack.set (name, value);

    return writeBack;
}

//==============================================================================
void KoPluginStateHandler::saveSettings()
{
    juce::NamedValueSet values;
    values.set (transposeNoteAttr, getTransposeAssignedNote());
    values.set (baseNoteAttr, getBaseMidiNote());

    for (int row = 0; row < 3; ++row)
        values.set (retriggerAttrs[row], getRetriggerNote (row));

    values.set (skinColourAttr, skinColour);
    writeSettings (values, newSettingsFile(), true, KoSettingsFiles::now(), true);
}

void KoPluginStateHandler::saveWindowSize (bool changedNow)
{
    juce::NamedValueSet values;
    values.set (windowWidthAttr, windowSize.width);
    values.set (windowHeightAttr, windowSize.height);

    // A new file gets no skin colour and no retrigger notes but "none".
    writeSettings (values,
                   { { presetLocationAttr, getDefaultPresetFolder() },
                     { windowWidthAttr, windowSize.width },
                     { windowHeightAttr, windowSize.height },
                     { transposeNoteAttr, getTransposeAssignedNote() },
                     { retriggerAttrs[0], noRetrigger },
                     { retriggerAttrs[1], noRetrigger },
                     { retriggerAttrs[2], noRetrigger },
                     { baseNoteAttr, getBaseMidiNote() } },
                   true, windowSizeChangedAt, changedNow);
}

void KoPluginStateHandler::savePresetFolder (const juce::String& path)
{
    juce::NamedValueSet values;
    values.set (presetLocationAttr, path);

    // Unlike the other writers this one does not create the settings folder.
    writeSettings (values,
                   { { presetLocationAttr, path },
                     { windowWidthAttr, defaultWindowSize.width },
                     { windowHeightAttr, defaultWindowSize.height },
                     { skinColourAttr, skinColour },
                     { baseNoteAttr, getBaseMidiNote() },
                     { transposeNoteAttr, getTransposeAssignedNote() },
                     { retriggerAttrs[0], getRetriggerNote (0) },
                     { retriggerAttrs[1], getRetriggerNote (1) },
                     { retriggerAttrs[2], getRetriggerNote (2) } },
                   false, KoSettingsFiles::now(), true);

    // The user's choice holds for this instance even when the file could not be written.
    presetFolder = path;
}

//==============================================================================
// Each setter writes only its own attribute, so that a setting another instance changed
// meanwhile survives.
void KoPluginStateHandler::saveNoteSetting (const juce::Identifier& name, int value)
{
    juce::NamedValueSet values;
    values.set (name, value);
    writeSettings (values, newSettingsFile(), true, KoSettingsFiles::now(), true);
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
    // The editor hands its size over every second: only a new size is a change.
    const bool changed = windowSize != KoWindowSize { width, height };

    if (changed)
        windowSizeChangedAt = KoSettingsFiles::now();

    windowSize = { width, height };
    saveWindowSize (changed);
}
