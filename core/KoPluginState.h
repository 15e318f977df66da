#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

// The plug-in state's text and binary forms.

// A number as the state element writes it: widened to double and written in the general
// form with 20 significant digits ("%.20g"), independent of the process locale.
juce::String koFormatStateNumber (double value);

// A number as the state element, the settings file and the host's parameter texts are read:
// leading spaces, a sign, then the longest decimal number (with or without exponent) that
// follows, independent of the process locale; 0 when there is none (also for "inf", "nan"
// and hexadecimal text). A number beyond the double range reads as the largest double of
// its sign, one too small for it as 0. Unlike the framework's reader, no input overflows.
double koParseStateNumber (const juce::String& text) noexcept;
double koParseStateNumberView (std::string_view text) noexcept;

// The same, limited to the float range (so that it can become a float without overflow).
float koParseStateFloat (const juce::String& text) noexcept;

// An attribute read with koParseStateNumber; the fallback when the element has no such attribute.
double koStateNumberAttribute (const juce::XmlElement& element, const juce::String& name, double fallback);

// The host chunk: the 32-bit magic 0x21324356, the 32-bit little-endian length of the text,
// the element as UTF-8 on one line without an XML declaration, and a terminating zero.
void koWriteStateChunk (const juce::XmlElement& element, juce::MemoryBlock& destination);

// Unwraps a host chunk; nothing when the data is 8 bytes or fewer, the magic differs, the
// length is not positive or runs past the data, or the text is not a whole element that
// the checks of KoXmlText accept (at most 1 MB of UTF-8, nested at most 32 levels).
std::unique_ptr<juce::XmlElement> koReadStateChunk (const void* data, int sizeInBytes);

// An element's attributes by name, read in one pass: an XmlElement keeps its attributes in a
// list that every lookup by name walks from the start. Names and values are UTF-8 text that
// belongs to the element or the text the index was read from, which must outlive it. The
// first attribute of a name wins, as with XmlElement's getters.
class KoAttributeIndex
{
public:
    KoAttributeIndex() = default;
    explicit KoAttributeIndex (const juce::XmlElement& element);

    void add (std::string_view name, std::string_view value) { values.emplace (name, value); }
    size_t size() const noexcept                             { return values.size(); }

    // As koStateNumberAttribute (getFloat limited to the float range) and XmlElement::getStringAttribute.
    double getNumber (const juce::String& name, double fallback) const;
    float getFloat (const juce::String& name, float fallback) const;
    juce::String getString (const juce::String& name, const juce::String& fallback) const;

private:
    const std::string_view* find (const juce::String& name) const;

    std::unordered_map<std::string_view, std::string_view> values;
};

// An element as a state restore reads it: its tag, its attributes and its children in
// order (text children of an XmlElement count as children with an empty tag).
struct KoStateElement
{
    KoStateElement() = default;
    explicit KoStateElement (const juce::XmlElement& element);

    // The first child whose tag matches, ignoring case, as XmlElement::getChildByName.
    const KoStateElement* getChildByName (juce::StringRef name) const;
    const KoStateElement* getChild (int index) const;

    juce::String tag;
    KoAttributeIndex attributes;
    std::vector<KoStateElement> children;
};

// A state element read from a host chunk, with the text or the parsed element it refers to.
// Text that koReadStateChunk refuses gives nothing. Of the rest, the text our own chunks
// hold (elements, attributes in double quotes separated by single spaces, no entities, text
// or comments) is read in one pass; any other text is parsed as koReadStateChunk parses it.
class KoStateDocument
{
public:
    // Nothing for what koReadStateChunk refuses.
    static std::unique_ptr<KoStateDocument> fromChunk (const void* data, int sizeInBytes);

    const KoStateElement& getRoot() const noexcept { return root; }

private:
    KoStateDocument() = default;

    juce::String text;
    std::unique_ptr<juce::XmlElement> parsed;
    KoStateElement root;
};
