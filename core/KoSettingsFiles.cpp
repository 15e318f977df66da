#include "core/KoSettingsFiles.h"
#include "core/KoXmlText.h"
#include "platform/KoPlatform.h"

#include <atomic>
#include <cstring>
#include <limits>

namespace KoSettingsFiles
{
namespace
{
    // Hidden lock file in the settings folder; it holds no data.
    constexpr const char* lockFileName = ".KO-VARDELO.lock";

    // How long a write waits for the folder's lock, and for a target that another program
    // holds open: a holder of the lock keeps it for one read and one write, and readers
    // hold our files for well under a millisecond. Longer waits would hold up the message
    // thread that writes; a write that gives up is made again later.
    constexpr int lockTimeoutMs = 30;
    constexpr int replaceRetryMs = 30;
    constexpr juce::int64 maxFileBytes = 1 << 20;

    std::optional<juce::File>& folderOverride()
    {
        static std::optional<juce::File> folder;
        return folder;
    }

    std::atomic<juce::int64>& clockOffset()
    {
        static std::atomic<juce::int64> offset { 0 };
        return offset;
    }

    // An exclusive lock on the folder's lock file. Locks taken through separate opens
    // exclude each other within one process as well as between processes.
    struct FolderLock
    {
        explicit FolderLock (const juce::File& folder)
            : lock (folder.isDirectory() ? folder.getChildFile (lockFileName).getFullPathName().toStdString() : std::string(),
                    lockTimeoutMs)
        {
        }

        KoPlatform::FileLock lock;
    };

    // A name beside the target that no other writer uses at the same time: the process id
    // tells processes apart, the counter writers within one process.
    juce::File temporaryFileFor (const juce::File& target, int attempt)
    {
        static std::atomic<juce::uint32> counter { 0 };
        return target.getSiblingFile (target.getFileName() + ".tmp-" + juce::String (KoPlatform::currentProcessId()) + "-"
                                      + juce::String (counter++) + "-" + juce::String (attempt));
    }

    // The files this plug-in writes into the folder all begin with this (the hidden ones
    // with a dot before it).
    constexpr const char* ownFilePrefix = "KO-VARDELO.";

    // A temporary file older than this is left over, whoever wrote it; writing one takes
    // milliseconds.
    constexpr juce::int64 staleTemporaryFileMs = 10 * 60 * 1000;

    // The writer's process id in a temporary file name of ours ("<file>.tmp-<pid>-<n>-<attempt>"),
    // or nothing for any other name.
    std::optional<int> temporaryFileWriter (const juce::String& name)
    {
        const bool own = name.startsWith (ownFilePrefix) || name.startsWith (juce::String (".") + ownFilePrefix);

        if (! own || ! name.contains (".tmp-"))
            return std::nullopt;

        const auto fields = juce::StringArray::fromTokens (name.fromLastOccurrenceOf (".tmp-", false, false), "-", "");

        if (fields.size() != 3)
            return std::nullopt;

        for (const auto& field : fields)
            if (field.isEmpty() || ! field.containsOnly ("0123456789"))
                return std::nullopt;

        return parseExactInt (fields[0]);
    }

    // Removes temporary files of ours that a writer killed while writing left behind: those
    // whose process is gone, and any old enough that no write can still be under way.
    void removeStaleTemporaryFiles (const juce::File& folder)
    {
        const auto now = juce::Time::getCurrentTime();

        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*" + juce::String (ownFilePrefix) + "*.tmp-*"))
        {
            const auto writer = temporaryFileWriter (file.getFileName());

            if (! writer)
                continue;

            const bool processGone = *writer != KoPlatform::currentProcessId() && KoPlatform::processIsGone (*writer);
            const bool old = (now - file.getLastModificationTime()).inMilliseconds() > staleTemporaryFileMs;

            if (processGone || old)
                KoPlatform::removeFile (file.getFullPathName().toStdString());
        }
    }

    std::optional<juce::int64> parseDigits (juce::String::CharPointerType p, bool exact)
    {
        while (p.isWhitespace())
            ++p;

        bool negative = false;

        if (*p == '-' || *p == '+')
            negative = (p.getAndAdvance() == '-');

        constexpr juce::int64 beyondInt = (juce::int64) std::numeric_limits<int>::max() + 2;
        juce::int64 magnitude = 0;
        bool anyDigit = false;

        while (p.isDigit())
        {
            magnitude = std::min (beyondInt, magnitude * 10 + (p.getAndAdvance() - '0'));
            anyDigit = true;
        }

        if (exact)
        {
            while (p.isWhitespace())
                ++p;

            if (! anyDigit || ! p.isEmpty())
                return std::nullopt;
        }

        return negative ? -magnitude : magnitude;
    }
} // namespace

juce::File getFolder()
{
    if (const auto& folder = folderOverride())
        return *folder;

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("KO-Plugins");
}

bool createFolderIfMissing()
{
    const auto folder = getFolder();

    if (folder.getFullPathName().isEmpty() || ! folder.isDirectory())
        return folder.createDirectory().wasOk();

    return true;
}

ScopedFolderOverride::ScopedFolderOverride (const juce::File& folder)
    : previous (folderOverride())
{
    folderOverride() = folder;
}

ScopedFolderOverride::~ScopedFolderOverride()
{
    folderOverride() = previous;
}

ScopedClockOffset::ScopedClockOffset (juce::int64 offsetMs)
    : previous (clockOffset().exchange (offsetMs))
{
}

ScopedClockOffset::~ScopedClockOffset()
{
    clockOffset().store (previous);
}

namespace
{
    // What reading a file found: no file, one that is there but could not be opened or read
    // (another program holds it without sharing, no permission, an input error, a folder,
    // a pipe, a device or a loop of links in its place), or its first bytes.
    struct FileContent
    {
        using Status = KoPlatform::ReadResult;

        Status status = Status::missing;
        std::string bytes;   // read: the file's bytes, at most maxFileBytes + 1 of them

        // A file longer than any we read whole.
        bool isOverLong() const noexcept    { return bytes.size() > (std::size_t) maxFileBytes; }
    };

    FileContent readBytes (const juce::File& file)
    {
        FileContent content;
        content.status = KoPlatform::readFileStart (file.getFullPathName().toStdString(), (std::size_t) maxFileBytes + 1, content.bytes);
        return content;
    }

    // The text is read at most maxFileBytes of it, and parsed without a source for
    // external entities, so a hostile file can neither pull in other files nor grow
    // without bound. A longer file, one that is no valid UTF-8 or nested too deep counts
    // as one that does not parse.
    std::unique_ptr<juce::XmlElement> parseBytes (const FileContent& content)
    {
        if (content.status != FileContent::Status::read || content.isOverLong())
            return nullptr;

        return KoXmlText::parse (content.bytes.data(), content.bytes.size(), (std::size_t) maxFileBytes);
    }

    // The file text of an element: "UTF-8" declaration, no document type.
    juce::String fileText (const juce::XmlElement& root)
    {
        return root.toString (juce::XmlElement::TextFormat());
    }

    // A file written from bytes, whole: a temporary file beside it, renamed over it.
    // A link is written through to the file it points to.
    bool writeBytes (const void* data, std::size_t size, const juce::File& target, juce::String* failure)
    {
        const auto fail = [failure] (const juce::String& what)
        {
            if (failure != nullptr)
                *failure = what;

            return false;
        };

        if (target == juce::File())
            return fail ("no file was named");

        const juce::File file (juce::String::fromUTF8 (KoPlatform::resolveLinks (target.getFullPathName().toStdString()).c_str()));
        const auto folder = file.getParentDirectory();

        if (! folder.isDirectory())
            return fail ("the folder \"" + folder.getFullPathName() + "\" does not exist");

        removeStaleTemporaryFiles (folder);

        for (int attempt = 0; attempt < 3; ++attempt)
        {
            const auto temp = temporaryFileFor (file, attempt).getFullPathName().toStdString();
            const auto result = KoPlatform::writeNewFile (temp, data, size);

            if (result == KoPlatform::NewFileResult::alreadyExists)
                continue;

            if (result == KoPlatform::NewFileResult::failed)
                return fail ("the folder \"" + folder.getFullPathName() + "\" could not take a new file: "
                             + juce::String::fromUTF8 (KoPlatform::lastErrorText().c_str()));

            // The target is replaced in one step, never deleted first.
            const auto replaced = KoPlatform::replaceFile (temp, file.getFullPathName().toStdString(), replaceRetryMs);

            if (replaced == KoPlatform::ReplaceResult::replaced)
                return true;

            const auto why = juce::String::fromUTF8 (KoPlatform::lastErrorText().c_str());
            KoPlatform::removeFile (temp);

            if (replaced == KoPlatform::ReplaceResult::busy)
                return fail ("\"" + file.getFullPathName() + "\" is in use by another program");

            return fail ("\"" + file.getFullPathName() + "\" could not be replaced (it may be read-only): " + why);
        }

        return fail ("no temporary file could be made in \"" + folder.getFullPathName() + "\"");
    }

    bool writeText (const juce::String& text, const juce::File& target, juce::String* failure = nullptr)
    {
        return writeBytes (text.toRawUTF8(), text.getNumBytesAsUTF8(), target, failure);
    }
} // namespace

namespace
{
    // The length of the text's start that is whole UTF-8 without a zero byte.
    std::size_t validUtf8Prefix (const char* data, std::size_t size)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*> (data);
        std::size_t i = 0;

        while (i < size)
        {
            const auto lead = bytes[i];
            const std::size_t length = lead == 0 ? 0 : lead < 0x80 ? 1 : (lead >= 0xc2 && lead <= 0xdf) ? 2
                                     : (lead >= 0xe0 && lead <= 0xef) ? 3 : (lead >= 0xf0 && lead <= 0xf4) ? 4 : 0;

            if (length == 0 || i + length > size || ! KoXmlText::isValidUtf8 (data + i, length))
                break;

            i += length;
        }

        return i;
    }

    bool isDamaged (const FileContent& content, const juce::XmlElement* parsed)
    {
        return content.status == FileContent::Status::read && parsed == nullptr;
    }

    std::unique_ptr<juce::XmlElement> salvageContent (const FileContent& content)
    {
        const auto size = std::min (content.bytes.size(), (size_t) maxFileBytes);
        return salvage (content.bytes.data(), size);
    }

    // Keeps a damaged file beside it before a new one takes its place. One we read whole
    // is copied (a temporary file renamed over an earlier copy), unless a copy of ours
    // holds its bytes already: a write retried after a failed replace copies nothing
    // again. A longer one is moved there instead, whatever its size, in one step (unless it
    // is read-only: then, as any read-only file, it is not replaced); a reader that needs no
    // lock finds no file then until the new one is in place. An earlier copy that
    // cannot be replaced (made read-only, held by another program) is left as it is, and the
    // file goes to the next name instead ("<copy>-2", "<copy>-3", ...: the first there is
    // none of, or that can be replaced), so that a copy kept that way never stops the file
    // being written.
    bool keepDamagedFile (const juce::File& file, const FileContent& content)
    {
        const auto real = KoPlatform::resolveLinks (file.getFullPathName().toStdString());
        const bool move = content.isOverLong();

        if (move && KoPlatform::isReadOnly (real))
            return false;

        const auto first = damagedCopyOf (file);
        const auto copy = [&first] (int n) { return n == 1 ? first : first.getSiblingFile (first.getFileName() + "-" + juce::String (n)); };
        int missing = 1;

        const auto holdsBytes = [&content] (const juce::File& f)
        {
            const auto held = readBytes (f);
            return held.status == FileContent::Status::read && held.bytes == content.bytes;
        };

        for (; copy (missing).exists(); ++missing)
            if (! move && holdsBytes (copy (missing)))
                return true;

        for (int n = 1; n <= missing; ++n)
        {
            const bool kept = move ? KoPlatform::replaceFile (real, copy (n).getFullPathName().toStdString(), replaceRetryMs) == KoPlatform::ReplaceResult::replaced
                                   : writeBytes (content.bytes.data(), content.bytes.size(), copy (n), nullptr);

            if (kept)
                return true;
        }

        return false;
    }
} // namespace

Reading read (const juce::File& file)
{
    const auto content = readBytes (file);
    auto root = parseBytes (content);
    const bool damaged = isDamaged (content, root.get());

    if (damaged)
        root = salvageContent (content);

    return { std::move (root), content.status == FileContent::Status::unreadable, damaged };
}

std::unique_ptr<juce::XmlElement> salvage (const char* data, std::size_t size)
{
    const juce::String text = juce::String::fromUTF8 (data, (int) validUtf8Prefix (data, size));
    auto p = text.getCharPointer();

    // Past the declaration, comments and anything else that is not an element.
    for (;;)
    {
        while (! p.isEmpty() && *p != '<')
            ++p;

        if (p.isEmpty())
            return nullptr;

        const auto next = *(p + 1);

        if (next != '?' && next != '!' && next != '/')
            break;

        // (Searched in place: a copy of the rest of the text for each would take time that
        // grows with the square of the file's size.)
        const char* end = next == '?' ? "?>" : (p.compareUpTo (juce::CharPointer_ASCII ("<!--"), 4) == 0 ? "-->" : ">");
        const int at = p.indexOf (juce::CharPointer_ASCII (end));

        if (at < 0)
            return nullptr;

        p += at + (int) std::strlen (end);
    }

    ++p;
    const auto isNameEnd = [] (juce::juce_wchar c) { return c == 0 || juce::CharacterFunctions::isWhitespace (c) || c == '=' || c == '/' || c == '>' || c == '<'; };

    // A name or value is taken whole from where it starts to where it ends: appended a
    // character at a time, a 1 MiB value took seconds.
    const auto nameAt = [&isNameEnd] (juce::String::CharPointerType& q)
    {
        const auto start = q;

        while (! isNameEnd (*q))
            ++q;

        return juce::String (start, q);
    };

    const auto tag = nameAt (p);

    // The tag counts as whole once something follows it.
    if (tag.isEmpty() || p.isEmpty() || ! juce::XmlElement::isValidXmlName (tag))
        return nullptr;

    auto root = std::make_unique<juce::XmlElement> (tag);

    for (;;)
    {
        while (p.isWhitespace())
            ++p;

        const auto name = nameAt (p);

        while (p.isWhitespace())
            ++p;

        if (name.isEmpty() || *p != '=')
            break;

        ++p;

        while (p.isWhitespace())
            ++p;

        const auto quote = *p;

        if (quote != '"' && quote != '\'')
            break;

        ++p;
        const auto valueStart = p;

        while (! p.isEmpty() && *p != quote)
            ++p;

        if (p.isEmpty())
            break;   // cut off inside the value

        const juce::String raw (valueStart, p);
        ++p;

        // The framework's parser reads the value's references; one it refuses ends the salvage.
        const auto one = ("<a " + name + "=\"" + raw.replace ("\"", "&quot;") + "\"/>").toStdString();
        const auto element = KoXmlText::parse (one.data(), one.size(), one.size());

        if (element == nullptr || element->getNumAttributes() != 1)
            break;

        root->setAttribute (name, element->getAttributeValue (0));
    }

    return root;
}

juce::File damagedCopyOf (const juce::File& file)
{
    const juce::File real (juce::String::fromUTF8 (KoPlatform::resolveLinks (file.getFullPathName().toStdString()).c_str()));
    return real.getSiblingFile (real.getFileName() + ".damaged");
}

bool writeXml (const juce::XmlElement& root, const juce::File& target, juce::String* failure)
{
    return writeText (fileText (root), target, failure);
}

juce::int64 now()
{
    return juce::Time::currentTimeMillis() + clockOffset().load (std::memory_order_relaxed);
}

//==============================================================================
juce::int64 ChangeTimes::lastChange (const juce::String& name, const std::optional<juce::String>& valueInFile) const
{
    const auto found = entries.find (name);

    if (found != entries.end() && found->second.value == valueInFile)
        return found->second.time;

    // Nothing kept for a missing entry: never changed. Otherwise it changed at the latest
    // when the file was written.
    return found == entries.end() && ! valueInFile ? 0 : fileTime;
}

void ChangeTimes::record (const juce::String& name, const std::optional<juce::String>& value, juce::int64 changedAt)
{
    entries[name] = { value, changedAt };
}

// The change times' own file: an element "KOVARDELO_CHANGES" with one child "change" per
// entry, its attributes "name", "time" and, unless the entry is missing, "value".
struct ChangeTimesFile
{
    static juce::File of (const juce::File& file)
    {
        return file.getSiblingFile ("." + file.getFileName() + ".changes");
    }

    static ChangeTimes read (const juce::File& file, juce::int64 fileTime)
    {
        ChangeTimes times;
        times.fileTime = fileTime;

        if (const auto root = KoSettingsFiles::read (of (file)).root)
        {
            for (const auto* e : root->getChildWithTagNameIterator ("change"))
            {
                const auto name = e->getStringAttribute ("name");
                const auto time = e->getStringAttribute ("time").getLargeIntValue();

                if (name.isNotEmpty())
                    times.entries[name] = { e->hasAttribute ("value") ? std::optional (e->getStringAttribute ("value")) : std::nullopt, time };
            }
        }

        return times;
    }

    // A time later than now was noted by a clock that ran ahead (or copied from a machine
    // whose clock did): it counts as now, so that it holds off no change made from now on.
    static void noLaterThan (ChangeTimes& times, juce::int64 now)
    {
        for (auto& [name, entry] : times.entries)
            entry.time = std::min (entry.time, now);

        times.fileTime = std::min (times.fileTime, now);
    }

    static juce::String text (const ChangeTimes& times)
    {
        juce::XmlElement root ("KOVARDELO_CHANGES");

        for (const auto& [name, entry] : times.entries)
        {
            // A missing entry that never changed needs no line.
            if (! entry.value && entry.time == 0)
                continue;

            auto* e = root.createNewChildElement ("change");
            e->setAttribute ("name", name);
            e->setAttribute ("time", juce::String (entry.time));

            if (entry.value)
                e->setAttribute ("value", *entry.value);
        }

        return fileText (root);
    }

    static std::optional<juce::String> valueOf (const juce::XmlElement* root, const juce::String& name)
    {
        if (root == nullptr || ! root->hasAttribute (name))
            return std::nullopt;

        return root->getStringAttribute (name);
    }

    // Every entry of the result that was not recorded keeps the time it had: the value the
    // file held keeps its time; a value put there without a record counts as never changed.
    static void keepTimes (ChangeTimes& times, const juce::XmlElement* before, const juce::XmlElement* after)
    {
        juce::StringArray names;

        for (const auto* root : { before, after })
            if (root != nullptr)
                for (int i = 0; i < root->getNumAttributes(); ++i)
                    names.addIfNotAlreadyThere (root->getAttributeName (i));

        for (const auto& [name, entry] : times.entries)
            names.addIfNotAlreadyThere (name);

        ChangeTimes kept = times;

        for (const auto& name : names)
        {
            const auto value = valueOf (after, name);
            const auto found = times.entries.find (name);

            if (found != times.entries.end() && found->second.value == value)
                continue;

            const auto old = valueOf (before, name);
            kept.entries[name] = { value, value == old ? times.lastChange (name, old) : 0 };
        }

        kept.fileTime = times.fileTime;
        times = std::move (kept);
    }
};

bool update (const juce::File& file, const std::function<bool (Update&)>& change)
{
    const FolderLock lock (file.getParentDirectory());

    // Without the lock, another instance may be between its read and its write: what this
    // one read could miss that instance's change, and this rename could undo it.
    if (! lock.lock.isLocked())
        return false;

    // A file that is there but cannot be read now is not a missing one: written from
    // nothing, it would lose every value it holds.
    const auto content = readBytes (file);

    if (content.status == FileContent::Status::unreadable)
        return false;

    auto root = parseBytes (content);
    const bool damaged = isDamaged (content, root.get());

    if (damaged)
        root = salvageContent (content);

    const auto before = root != nullptr ? std::make_unique<juce::XmlElement> (*root) : nullptr;
    const auto fileTime = content.status == FileContent::Status::read ? KoPlatform::modificationTimeMs (file.getFullPathName().toStdString()) : 0;
    auto times = ChangeTimesFile::read (file, fileTime);
    const auto timesBefore = ChangeTimesFile::text (times);
    ChangeTimesFile::noLaterThan (times, now());

    Update u { root, damaged, times };

    if (! change (u) || root == nullptr)
        return false;

    ChangeTimesFile::keepTimes (times, before.get(), root.get());

    // A file that already holds exactly this text is left as it is: every new instance
    // rewrites the settings, and a synced write of the same bytes would cost it milliseconds.
    const auto text = fileText (*root);
    const bool unchanged = content.status == FileContent::Status::read && content.bytes == text.toStdString();

    if (! unchanged)
    {
        // A damaged file is kept before anything replaces it.
        if (damaged && ! keepDamagedFile (file, content))
            return false;

        if (! writeText (text, file))
            return false;
    }

    // The times follow the values they belong to, still under the lock, so no other writer
    // sees the one without the other. Should they fail, the values written count as changed
    // when the file was written: later than they were, never earlier.
    const auto timesText = ChangeTimesFile::text (times);

    if (timesText != timesBefore)
        writeText (timesText, ChangeTimesFile::of (file));

    return true;
}

RetriedWrite::RetriedWrite (std::function<bool()> writeFunction, Retries retries)
    : write (std::move (writeFunction)),
      retriesRunning (retries == Retries::running)
{
}

bool RetriedWrite::writeNow()
{
    pending = ! write();

    if (! pending)
        timer.stopTimer();
    else if (retriesRunning && ! timer.isTimerRunning())
        timer.startTimer (retryIntervalMs);

    return ! pending;
}

void RetriedWrite::startRetries()
{
    retriesRunning = true;

    if (pending && ! timer.isTimerRunning())
        timer.startTimer (retryIntervalMs);
}

void RetriedWrite::stopRetries()
{
    timer.close();
}

int parseInt (const juce::String& text)
{
    const auto v = *parseDigits (text.getCharPointer(), false);
    return (int) juce::jlimit<juce::int64> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v);
}

std::optional<int> parseExactInt (const juce::String& text)
{
    const auto v = parseDigits (text.getCharPointer(), true);

    if (! v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return std::nullopt;

    return (int) *v;
}
} // namespace KoSettingsFiles
