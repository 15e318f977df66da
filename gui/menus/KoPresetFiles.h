#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Reading and naming the editor's own files: presets (".kopreset", the plug-in state
// element "KOVARDELO") and custom scales (".kocustomscale", the element "KOCUSTOMSCALE").
// They come from anywhere on disk, so they are read through the same guard as the settings
// files and state chunks (KoXmlText), which checks their size, their encoding and their
// nesting before the framework's parser sees them.
namespace KoPresetFiles
{
    constexpr juce::int64 maxPresetBytes = 4 * 1024 * 1024;
    constexpr juce::int64 maxCustomScaleBytes = 64 * 1024;

    // The root element of an XML file; nullptr when the file is missing, unreadable, larger
    // than maxBytes, not UTF-8, nested too deeply or not XML.
    std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file, juce::int64 maxBytes);

    // The file's element when it is a preset of this plug-in (tag "KOVARDELO"), else nullptr.
    std::unique_ptr<juce::XmlElement> readPreset (const juce::File& file);

    // True when the element is a plug-in state element.
    bool isPresetElement (const juce::XmlElement* element) noexcept;

    // The file with the extension appended to its full name, unless it already ends with
    // that extension in any letter case ("Lead.txt" -> "Lead.txt.kopreset",
    // "Lead.KOPRESET" stays). extension includes the dot.
    juce::File withExtension (const juce::File& file, const juce::String& extension);

    // A folder or file named by text from the settings or a state: the file when the text is
    // an absolute path, else none.
    juce::File fileFromSetting (const juce::String& text);
}
