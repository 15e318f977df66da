/*
 * Reads the editor's own XML files behind size checks and derives their file names. readXmlFile
 * refuses a file by its size before opening it, reads it with a one-byte margin, drops a leading
 * byte-order mark and passes the rest to KoXmlText::parse with the same limit. readPreset then
 * keeps the result only when its root tag is KOVARDELO in any letter case. withExtension and
 * fileFromSetting turn names and setting text into files without touching the disk.
 */
#include "gui/menus/KoPresetFiles.h"

#include "core/KoXmlText.h"

#include <cstring>

std::unique_ptr<juce::XmlElement> KoPresetFiles::readXmlFile (const juce::File& file, juce::int64 maxBytes)
{
    // A folder or a missing path fails here, before anything is opened.
    if (! file.existsAsFile() || file.getSize() > maxBytes)
        return nullptr;

    juce::FileInputStream in (file);

    if (in.failedToOpen())
        return nullptr;

    // Read at most one byte beyond the limit: a file that grew since its size was taken is
    // still caught.
    juce::MemoryBlock data;

    if (in.readIntoMemoryBlock (data, (::ssize_t) (maxBytes + 1)) > (size_t) maxBytes)
        return nullptr;

    const auto* bytes = static_cast<const char*> (data.getData());
    size_t size = data.getSize();

    if (size >= 3 && std::memcmp (bytes, "\xef\xbb\xbf", 3) == 0)
    {
        bytes += 3;   // byte-order mark
        size -= 3;
    }

    return KoXmlText::parse (bytes, size, (size_t) maxBytes);
}

bool KoPresetFiles::isPresetElement (const juce::XmlElement* element) noexcept
{
    return element != nullptr && element->getTagName().equalsIgnoreCase ("KOVARDELO");
}

std::unique_ptr<juce::XmlElement> KoPresetFiles::readPreset (const juce::File& file)
{
    auto element = readXmlFile (file, maxPresetBytes);
    // An element with any other tag is dropped here rather than handed back.
    return isPresetElement (element.get()) ? std::move (element) : nullptr;
}

juce::File KoPresetFiles::withExtension (const juce::File& file, const juce::String& extension)
{
    if (file.getFileExtension().equalsIgnoreCase (extension))
        return file;

    return juce::File (file.getFullPathName() + extension);
}

juce::File KoPresetFiles::fileFromSetting (const juce::String& text)
{
    // Relative or empty text gives juce::File(), so stored text is never resolved against the
    // working directory.
    return juce::File::isAbsolutePath (text) ? juce::File (text) : juce::File();
}
