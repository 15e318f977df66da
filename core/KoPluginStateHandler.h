#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include "core/KoSettingsFiles.h"
#include "engine/KoPublishedValue.h"

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

// An editor size in pixels.
struct KoWindowSize
{
    int width = 0;
    int height = 0;

    bool operator== (const KoWindowSize& other) const noexcept { return width == other.width && height == other.height; }
    bool operator!= (const KoWindowSize& other) const noexcept { return ! operator== (other); }
};

// Per-instance settings and preset bookkeeping: the preset folder, name and path, the
// editor's window size, the colour theme, the MIDI note assignments, the observable root
// and scale values, and the flags the state restore uses.
//
// The per-user settings live in "KO-VARDELO.settings" in the settings folder (see
// KoSettingsFiles), shared by every instance: loadSettings() reads it once, and each
// writer re-reads the file and changes only its own attributes, so values other
// instances wrote survive. A file that is missing or does not parse is created anew; one
// that is there but cannot be read when the instance starts is left alone, and the instance
// runs on the defaults (the default preset folder included). A damaged file (cut short,
// corrupt) is kept as KoSettingsFiles::damagedCopyOf, and the new file keeps every setting
// still readable from it. A setting changed while the file cannot be read or written (held
// by another program, read-only, no permission) is kept and written with the next write
// that succeeds: tried again every second, and once more when the instance goes; but only
// where no other instance has written a newer change to that setting meanwhile (see
// KoSettingsFiles::ChangeTimes), so the newest change wins: a change written as it is made
// is the newest, whatever times a clock that ran ahead noted, and a waiting change that
// finds a newer one gives way, this instance taking the file's value. Out-of-range values
// get fixed fallbacks.
//
// Threads: everything here runs on the message thread, except that the audio thread
// reads the MIDI note assignments, the transpose table and the transpose-on copy (atomics
// or constant after construction), and that a host may restore a state on any thread:
// the preset name and path and the first-restore flag may be set and read on any thread
// but the audio thread, and the editor sees the name through a juce::Value that only the
// message thread writes.
class KoPluginStateHandler
{
public:
    KoPluginStateHandler();
    virtual ~KoPluginStateHandler();

    static constexpr KoWindowSize defaultWindowSize { 1126, 684 };

    // The editor's limits: 500 x 304 up to 6260 x 3800 at the aspect ratio 1252 : 760.
    // A size that is out of range, or off the ratio by more than a pixel's rounding, gives
    // the largest size of that ratio inside it, kept within the limits; a height of 0 or
    // less follows the width.
    static KoWindowSize limitWindowSize (KoWindowSize size) noexcept;

    //==============================================================================
    // Settings file.
    void loadSettings();

    // Once the owner is built (any thread): the message-thread work starts, the observable
    // values' polls and the retry of a settings write that failed while building.
    void startMessageThreadWork();

    // Any thread, first when the owner goes: that work ends for good, and a poll or retry
    // running on another thread is waited for (see KoMessageTimer).
    void stopMessageThreadWork();
    void saveSettings();
    // Writes the window size; changedNow: this instance has just changed it (otherwise it
    // is handed over again).
    void saveWindowSize (bool changedNow);
    void savePresetFolder (const juce::String& path);

    juce::File getSettingsFile() const;
    static juce::String getDefaultPresetFolder();

    //==============================================================================
    // Settings; each setter rewrites its own attribute in the settings file (a missing
    // file is created as saveSettings() creates it).
    int getSkinColor() const noexcept                       { return skinColour; }
    void setSkinColor (int colour);
    int getBaseMidiNote() const noexcept                    { return baseMidiNote.load (std::memory_order_relaxed); }
    void setBaseMidiNote (int note);
    int getRetriggerNote (int row) const noexcept;
    void setRetriggerNote (int row, int note);
    int getTransposeAssignedNote() const noexcept           { return transposeCentreNote.load (std::memory_order_relaxed); }
    void setTransposeAssignedNote (int note);
    float getTransposeTableEntry (int k) const noexcept     { return transposeTable[(size_t) juce::jlimit (0, 24, k)]; }

    void setWindowSize (int width, int height);
    KoWindowSize getWindowSize() const noexcept             { return windowSize; }
    KoWindowSize getDefaultWindowSize() const noexcept      { return defaultWindowSize; }

    void setPresetFolder (const juce::String& path)         { presetFolder = path; }
    juce::String getPresetFolder() const                    { return presetFolder.toString(); }
    juce::Value& getPresetFolderValue() noexcept            { return presetFolder; }

    //==============================================================================
    // Preset bookkeeping. The preset's name and path are one pair: where both change, set
    // them in one call, and read them in one call where both are needed (a saved state),
    // so that a preset loaded on one thread while a state is saved on another never
    // pairs one preset's name with another's path.
    struct PresetIdentity { juce::String name, path; };
    void setPreset (const juce::String& name, const juce::String& path);
    PresetIdentity getPreset() const;
    void setPresetName (const juce::String& name);
    void setCurrentPresetPath (const juce::String& path);
    juce::String getPresetName() const                      { return presetName.get(); }
    juce::String getCurrentPresetPath() const;

    // Message thread: a value referring to the preset name, for the editor's label. A name
    // set on another thread reaches it within one poll of the settings publisher.
    juce::Value getPresetNameValue() const                  { return presetName.makeValue(); }

    const juce::String& getLastBrowsePath() const noexcept  { return lastBrowsePath; }
    void setLastBrowsePath (const juce::String& path)       { lastBrowsePath = path; }

    // Observable root and scale for the editor, written by the processor's parameter routing.
    juce::Value getRootNoteValue() const                    { return rootNote.makeValue(); }
    juce::Value getScaleValue() const                       { return scale.makeValue(); }

    // The processor's copies of "vardelo_midichlock" and "vardelo_midi_miditransp".
    bool isChannelLocked() const noexcept                   { return channelLock.load (std::memory_order_relaxed); }
    bool isMidiTransposeOnCopy() const noexcept             { return midiTransposeOn.load (std::memory_order_relaxed); }

    bool isFirstRestore() const noexcept                    { return firstRestore.load (std::memory_order_relaxed); }
    void setFirstRestore (bool b) noexcept                  { firstRestore.store (b, std::memory_order_relaxed); }

protected:
    void setChannelLock (bool b) noexcept                   { channelLock.store (b, std::memory_order_relaxed); }
    void setMidiTransposeOnCopy (bool b) noexcept           { midiTransposeOn.store (b, std::memory_order_relaxed); }
    void setRootNoteValue (int v) noexcept                  { rootNote.set (v); }
    void setScaleValue (int v) noexcept                     { scale.set (v); }

private:
    // The attributes of a new settings file, in order, with their values.
    using NewFile = std::vector<std::pair<juce::Identifier, juce::var>>;

    void buildTransposeTable();
    juce::NamedValueSet readSettings (const juce::XmlElement& root, const juce::StringArray* only = nullptr);
    NewFile newSettingsFile() const;
    // A new file's root: the attributes of newFile, then every one a damaged file still held.
    static std::unique_ptr<juce::XmlElement> newRoot (const NewFile& newFile, const juce::XmlElement* kept);
    // What a file held for an attribute: its text, or nothing when it was missing.
    using ReadValues = std::map<juce::String, std::optional<juce::String>>;

    void writeSettings (const juce::NamedValueSet& values, NewFile newFile, bool createFolder, juce::int64 changedAt,
                        bool madeNow, const ReadValues& correcting = {});
    bool writeUnsavedSettings();
    void saveNoteSetting (const juce::Identifier& name, int value);

    mutable std::mutex presetLock;      // held while the name and the path are set or read as a pair
    KoPublishedText presetName { "Preset" };
    juce::String currentPresetPath;     // under presetLock
    juce::String lastBrowsePath;
    juce::Value presetFolder { juce::var (juce::String()) };
    int skinColour = 0;
    KoWindowSize windowSize = defaultWindowSize;
    std::atomic<int> transposeCentreNote { 60 };
    std::array<float, 25> transposeTable {};
    std::atomic<bool> midiTransposeOn { false };
    std::array<std::atomic<int>, 3> retriggerNotes;
    std::atomic<int> baseMidiNote { 36 };
    KoPublishedInt rootNote { 0 };
    KoPublishedInt scale { 0 };
    std::atomic<bool> channelLock { false };
    std::atomic<bool> firstRestore { true };

    // Attribute values this instance set that the settings file does not hold yet, with the
    // time each was changed (KoSettingsFiles::now), what a new file gets (the last writer's
    // attributes), and whether the folder is to be made.
    juce::NamedValueSet unsavedSettings;
    std::map<juce::String, juce::int64> unsavedChangeTimes;
    ReadValues unsavedCorrections;         // corrections of what the loader read: written only over that
    juce::StringArray changesMadeNow;      // while writeSettings writes: the settings its call changed
    juce::int64 windowSizeChangedAt = 0;   // when this instance last changed the size; 0: it never did
    NewFile newFileAttributes;
    bool createFolderForWrite = false;
    KoSettingsFiles::RetriedWrite settingsWrite { [this] { return writeUnsavedSettings(); },
                                                  KoSettingsFiles::RetriedWrite::Retries::held };

    // Publishes the root and scale values and the preset name on the message thread.
    // Declared after them, so that its timer stops before they go.
    KoValuePublisher settingsPublisher;

    JUCE_DECLARE_NON_COPYABLE (KoPluginStateHandler)
};
