#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <optional>

// The per-user folder that holds the settings file and the MIDI-learn table, and the way
// both files are read and rewritten.
//
// Several plug-in instances, in one host or in several processes, share the files. Each
// rewrite is a read-modify-write done while holding a lock on the folder, so that two
// instances writing at the same moment both keep their values, and each file is replaced
// whole by renaming a completed temporary file over it: a reader sees the old content or
// the new, never a part, and a crash or a full disk leaves the old file in place. No write
// waits long for the lock or for a file another program holds: what cannot be written now
// is kept by its writer and written later.
namespace KoSettingsFiles
{
    // The user's application-data folder with the child "KO-Plugins" (or the override).
    juce::File getFolder();

    // Creates the folder when it does not exist yet; true when it exists afterwards.
    bool createFolderIfMissing();

    // Makes getFolder() return another folder while it lives (tests use it to keep away
    // from the user's real folder). Create and destroy it on the message thread while no
    // other thread reads the folder.
    class ScopedFolderOverride
    {
    public:
        explicit ScopedFolderOverride (const juce::File& folder);
        ~ScopedFolderOverride();

    private:
        std::optional<juce::File> previous;

        JUCE_DECLARE_NON_COPYABLE (ScopedFolderOverride)
    };

    // What reading a file found: its root element, nullptr when the file is missing, cannot
    // be read or is no XML; unreadable when it is there but could not be read (another
    // program holds it without sharing, no permission). A read needs no lock: every rewrite
    // replaces a file whole, so a reader sees the old content or the new.
    struct Reading
    {
        std::unique_ptr<juce::XmlElement> root;
        bool unreadable = false;
    };

    Reading read (const juce::File& file);

    // Writes the element with the XML declaration naming "UTF-8" and no document type,
    // into a temporary file beside the target, flushed to disk, then renamed over the
    // target. Returns false when anything fails; the target is then untouched and no
    // temporary file is left behind. The target's folder must exist. Temporary files that
    // writers killed while writing left in the folder are removed first. A target that
    // another program holds open is waited for a few tens of milliseconds at most.
    bool writeXml (const juce::XmlElement& root, const juce::File& target);

    // Read-modify-write of one file of the folder, under the folder's lock. change() gets
    // the file's root element (nullptr when the file is missing or does not parse), may
    // change or replace it, and returns true when the result is to be written. Returns
    // true when a wanted write succeeded; a result whose text the file already holds byte for
    // byte is not written again and counts as written. A file that is there but cannot be
    // read (held by another program without sharing, no permission) is left alone: change()
    // is not called and the result is false. The lock is waited for a few tens of
    // milliseconds at most; without it nothing is read or written and the result is false.
    // So an update on the message thread never holds it up for long: a caller keeps what
    // failed and tries again later (RetriedWrite).
    bool update (const juce::File& file, const std::function<bool (std::unique_ptr<juce::XmlElement>&)>& change);

    // A write that is tried again, on the message thread, every retryIntervalMs for as long
    // as it fails, so that a change a file could not take (held by another program, no
    // permission, the lock busy) goes out as soon as the file takes it. write() makes the
    // whole write and says whether it succeeded. Create, use and destroy it on the message
    // thread. An owner built on another thread makes it held: a write that fails then waits
    // for startRetries(), which the owner calls once it is built.
    class RetriedWrite : private juce::Timer
    {
    public:
        static constexpr int retryIntervalMs = 1000;
        enum class Retries { running, held };

        explicit RetriedWrite (std::function<bool()> write, Retries retries = Retries::running);
        ~RetriedWrite() override;

        // Writes now; when that fails, the write is tried again on the timer until it
        // succeeds. Returns whether it succeeded now.
        bool writeNow();

        // Lets held retries run: a write that failed meanwhile is tried again from now on.
        void startRetries();

        // Whether a write failed and has not succeeded since.
        bool isPending() const noexcept     { return pending; }

    private:
        void timerCallback() override;

        std::function<bool()> write;
        bool retriesRunning;
        bool pending = false;

        JUCE_DECLARE_NON_COPYABLE (RetriedWrite)
    };

    // A decimal integer read from text as the framework reads one (leading spaces, a sign,
    // the digits up to the first other character; text without digits gives 0), except
    // that numbers beyond the int range give the nearest int instead of wrapping around.
    int parseInt (const juce::String& text);

    // The value of text that is exactly a decimal integer within the int range (spaces
    // around it allowed); nothing for anything else.
    std::optional<int> parseExactInt (const juce::String& text);
}
