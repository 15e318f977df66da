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

    // The files this plug-in writes into the folder all begin with this.
    constexpr const char* ownFilePrefix = "KO-VARDELO.";

    // A temporary file older than this is left over, whoever wrote it; writing one takes
    // milliseconds.
    constexpr juce::int64 staleTemporaryFileMs = 10 * 60 * 1000;

    // The writer's process id in a temporary file name of ours ("<file>.tmp-<pid>-<n>-<attempt>"),
    // or nothing for any other name.
    std::optional<int> temporaryFileWriter (const juce::String& name)
    {
        if (! name.startsWith (ownFilePrefix) || ! name.contains (".tmp-"))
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

        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, juce::String (ownFilePrefix) + "*.tmp-*"))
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

namespace
{
    // What reading a file found: no file, one that is there but could not be opened or read
    // (another program holds it without sharing, no permission, an input error, a folder
    // in its place), or its bytes.
    struct FileContent
    {
        enum class Status { missing, unreadable, read };

        Status status = Status::missing;
        juce::MemoryBlock bytes;   // read: the file's bytes, at most maxFileBytes + 1 of them
    };

    FileContent readBytes (const juce::File& file)
    {
        using Status = FileContent::Status;

        if (! file.exists())
            return {};

        if (! file.existsAsFile())
            return { Status::unreadable, {} };

        juce::FileInputStream in (file);

        // Not opened: unreadable, unless it went away since it was seen.
        if (! in.openedOk())
            return { file.exists() ? Status::unreadable : Status::missing, {} };

        FileContent content { Status::read, {} };
        in.readIntoMemoryBlock (content.bytes, (ssize_t) maxFileBytes + 1);

        if (in.getStatus().failed())
            return { Status::unreadable, {} };

        return content;
    }

    // The text is read at most maxFileBytes of it, and parsed without a source for
    // external entities, so a hostile file can neither pull in other files nor grow
    // without bound. A longer file, one that is no valid UTF-8 or nested too deep counts
    // as one that does not parse.
    std::unique_ptr<juce::XmlElement> parseBytes (const FileContent& content)
    {
        if (content.status != FileContent::Status::read || content.bytes.getSize() > (size_t) maxFileBytes)
            return nullptr;

        return KoXmlText::parse (static_cast<const char*> (content.bytes.getData()), content.bytes.getSize(), (std::size_t) maxFileBytes);
    }

    // The file text of an element: "UTF-8" declaration, no document type.
    juce::String fileText (const juce::XmlElement& root)
    {
        return root.toString (juce::XmlElement::TextFormat());
    }

    bool writeText (const juce::String& text, const juce::File& target)
    {
        if (target == juce::File() || ! target.getParentDirectory().isDirectory())
            return false;

        removeStaleTemporaryFiles (target.getParentDirectory());

        const char* data = text.toRawUTF8();
        const auto size = text.getNumBytesAsUTF8();

        for (int attempt = 0; attempt < 3; ++attempt)
        {
            const auto temp = temporaryFileFor (target, attempt).getFullPathName().toStdString();
            const auto result = KoPlatform::writeNewFile (temp, data, size);

            if (result == KoPlatform::NewFileResult::alreadyExists)
                continue;

            if (result == KoPlatform::NewFileResult::failed)
                return false;

            // The target is replaced in one step, never deleted first.
            if (KoPlatform::replaceFile (temp, target.getFullPathName().toStdString(), replaceRetryMs)
                == KoPlatform::ReplaceResult::replaced)
                return true;

            KoPlatform::removeFile (temp);
            return false;
        }

        return false;
    }
} // namespace

Reading read (const juce::File& file)
{
    const auto content = readBytes (file);
    return { parseBytes (content), content.status == FileContent::Status::unreadable };
}

bool writeXml (const juce::XmlElement& root, const juce::File& target)
{
    return writeText (fileText (root), target);
}

bool update (const juce::File& file, const std::function<bool (std::unique_ptr<juce::XmlElement>&)>& change)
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

    if (! change (root) || root == nullptr)
        return false;

    // A file that already holds exactly this text is left as it is: every new instance
    // rewrites the settings, and a synced write of the same bytes would cost it milliseconds.
    const auto text = fileText (*root);
    const auto& bytes = content.bytes;

    if (content.status == FileContent::Status::read && bytes.getSize() == text.getNumBytesAsUTF8()
        && std::memcmp (bytes.getData(), text.toRawUTF8(), bytes.getSize()) == 0)
        return true;

    return writeText (text, file);
}

RetriedWrite::RetriedWrite (std::function<bool()> writeFunction, Retries retries)
    : write (std::move (writeFunction)),
      retriesRunning (retries == Retries::running)
{
}

RetriedWrite::~RetriedWrite()
{
    stopTimer();
}

bool RetriedWrite::writeNow()
{
    pending = ! write();

    if (! pending)
        stopTimer();
    else if (retriesRunning && ! isTimerRunning())
        startTimer (retryIntervalMs);

    return ! pending;
}

void RetriedWrite::startRetries()
{
    retriesRunning = true;

    if (pending && ! isTimerRunning())
        startTimer (retryIntervalMs);
}

void RetriedWrite::timerCallback()
{
    writeNow();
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
