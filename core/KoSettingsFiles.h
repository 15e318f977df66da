#pragma once

#include <juce_events/juce_events.h>

#include "engine/KoMessageTimer.h"

#include <functional>
#include <map>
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
    // be read or holds nothing usable; unreadable when it is there but could not be read
    // (another program holds it without sharing, no permission) or is no file (a folder, a
    // pipe, a device, a loop of links: never opened so that it could wait, nor read); damaged
    // when it was read but is no whole XML document (cut short, corrupt, empty, too large),
    // root then holding what could still be read from it: the root tag and its attributes
    // that came whole before the damage (nullptr when not even the tag came whole). At most
    // the first MiB of a file is read, whatever its size. A read needs no lock: every rewrite
    // replaces a file whole, so a reader sees the old content or the new.
    struct Reading
    {
        std::unique_ptr<juce::XmlElement> root;
        bool unreadable = false;
        bool damaged = false;
    };

    Reading read (const juce::File& file);

    // The root tag and the whole attributes at the start of a text that is no whole XML
    // document; nullptr when not even the tag is whole.
    std::unique_ptr<juce::XmlElement> salvage (const char* data, std::size_t size);

    // Where a damaged file is kept before a new one is written in its place: beside the file
    // (for a link, beside the file it points to), its name with ".damaged" appended. One
    // copy: a later damaged file replaces an earlier copy; only when that copy cannot be
    // replaced (read-only, held by another program) does it go to the next free name
    // ("<copy>-2", ...). A file longer than the MiB that is read of it is moved there
    // instead of copied.
    juce::File damagedCopyOf (const juce::File& file);

    // Writes the element with the XML declaration naming "UTF-8" and no document type,
    // into a temporary file beside the target, flushed to disk, then renamed over the
    // target. A target that is a symbolic link is written through the link: the file it
    // points to is replaced and the link stays. Returns false when anything fails; the target
    // is then untouched, no temporary file is left behind, and failure (when given) gets
    // what failed, in words for the user. The target's folder must exist. Temporary files
    // that writers killed while writing left in the folder are removed first. A target that
    // another program holds open is waited for a few tens of milliseconds at most. A
    // read-only target is not replaced.
    bool writeXml (const juce::XmlElement& root, const juce::File& target, juce::String* failure = nullptr);

    // When each entry (an attribute of a file's root) last changed, for a read-modify-write
    // that must not put an older change over a newer one another instance wrote meanwhile.
    // The times (milliseconds since 1970, the system clock every process shares) are kept in
    // a hidden file beside the file (".<file name>.changes"), each with the value it was
    // written with, so the file itself stays as it is. A value the file holds that no time
    // is kept for (another program wrote it, or the times could not be written) counts as
    // changed when the file was last written; an entry that is missing and has no time kept,
    // as never changed. A time later than now as an update reads it (noted while the clock
    // ran ahead, or on a machine whose clock did) counts as now.
    struct ChangeTimesFile;

    class ChangeTimes
    {
    public:
        // The time of the newest change to an entry written so far, given the value the
        // file holds for it (nothing for a missing entry).
        juce::int64 lastChange (const juce::String& name, const std::optional<juce::String>& valueInFile) const;

        // Notes a change to an entry made at the time given, written with this write.
        void record (const juce::String& name, const std::optional<juce::String>& value, juce::int64 changedAt);

    private:
        friend struct ChangeTimesFile;

        struct Entry { std::optional<juce::String> value; juce::int64 time = 0; };

        std::map<juce::String, Entry> entries;
        juce::int64 fileTime = 0;     // when the file read was written; 0 when there was none
    };

    // What a read-modify-write's change gets: the file's root element (nullptr when the file
    // is missing or holds nothing usable), which it may change or replace; whether the file
    // is damaged (root then holds what could be read from it, see Reading); and the entries'
    // change times.
    struct Update
    {
        std::unique_ptr<juce::XmlElement>& root;
        bool damaged;
        ChangeTimes& times;
    };

    // Read-modify-write of one file of the folder, under the folder's lock. change() gets
    // the file as it is now (see Update) and returns true when the result is to be written.
    // Returns true when a wanted write succeeded; a result whose text the file already holds
    // byte for byte is not written again and counts as written. A file that is there but
    // cannot be read (held by another program without sharing, no permission, no file) is
    // left alone: change() is not called and the result is false. A damaged file is kept as
    // damagedCopyOf() before it is replaced (not copied again while a copy holds its bytes);
    // without that it is not replaced. Every entry of the result that change() did not
    // record keeps the change time it had. The lock is waited for a few tens of
    // milliseconds at most; without it nothing is read or written and the result is false.
    // So an update on the message thread never holds it up for long: a caller keeps what
    // failed and tries again later (RetriedWrite).
    bool update (const juce::File& file, const std::function<bool (Update&)>& change);

    // The time now as change times count it: the system clock's.
    juce::int64 now();

    // Makes now() run this far ahead of the system clock (behind it, for a negative offset)
    // while it lives: tests use it for a clock set wrong.
    class ScopedClockOffset
    {
    public:
        explicit ScopedClockOffset (juce::int64 offsetMs);
        ~ScopedClockOffset();

    private:
        juce::int64 previous;

        JUCE_DECLARE_NON_COPYABLE (ScopedClockOffset)
    };

    // A write that is tried again, on the message thread, every retryIntervalMs for as long
    // as it fails, so that a change a file could not take (held by another program, no
    // permission, the lock busy) goes out as soon as the file takes it. write() makes the
    // whole write and says whether it succeeded. Create and use it on the message thread.
    // An owner built on another thread makes it held: a write that fails then waits for
    // startRetries(), which the owner calls once it is built. An owner ended on any thread
    // stops the retries first (stopRetries) and may then write once more itself.
    class RetriedWrite
    {
    public:
        static constexpr int retryIntervalMs = 1000;
        enum class Retries { running, held };

        explicit RetriedWrite (std::function<bool()> write, Retries retries = Retries::running);

        // Writes now; when that fails, the write is tried again on the timer until it
        // succeeds. Returns whether it succeeded now.
        bool writeNow();

        // Lets held retries run: a write that failed meanwhile is tried again from now on.
        void startRetries();

        // Any thread: no retry starts after this, and one running on another thread is
        // waited for (see KoMessageTimer).
        void stopRetries();

        // Whether a write failed and has not succeeded since.
        bool isPending() const noexcept     { return pending; }

    private:
        std::function<bool()> write;
        bool retriesRunning;
        bool pending = false;
        KoMessageTimer timer { [this] { writeNow(); } };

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
