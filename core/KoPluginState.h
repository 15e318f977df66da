#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <unordered_map>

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

// The same, limited to the float range (so that it can become a float without overflow).
float koParseStateFloat (const juce::String& text) noexcept;

// An attribute read with koParseStateNumber; the fallback when the element has no such attribute.
double koStateNumberAttribute (const juce::XmlElement& element, const juce::String& name, double fallback);

// The same, limited to the float range.
float koStateFloatAttribute (const juce::XmlElement& element, const juce::String& name, float fallback);

// The host chunk: the 32-bit magic 0x21324356, the 32-bit little-endian length of the text,
// the element as UTF-8 on one line without an XML declaration, and a terminating zero.
void koWriteStateChunk (const juce::XmlElement& element, juce::MemoryBlock& destination);

// Unwraps a host chunk; nothing when the data is 8 bytes or fewer, the magic differs, the
// length is not positive or runs past the data, or the text is not a whole element that
// the checks of KoXmlText accept (at most 1 MB of UTF-8, nested at most 32 levels).
std::unique_ptr<juce::XmlElement> koReadStateChunk (const void* data, int sizeInBytes);

// An element's attributes by name, read in one pass: the element keeps its attributes in a
// list that every lookup by name walks from the start. Reads give what the element's own
// getters give (the first attribute of a name wins). The element must outlive this.
class KoAttributeIndex
{
public:
    explicit KoAttributeIndex (const juce::XmlElement& element);

    // As koStateNumberAttribute and koStateFloatAttribute.
    double getNumber (const juce::String& name, double fallback) const;
    float getFloat (const juce::String& name, float fallback) const;
    juce::String getString (const juce::String& name, const juce::String& fallback) const;

private:
    struct Hash
    {
        size_t operator() (const juce::String& s) const noexcept { return (size_t) s.hashCode64(); }
    };

    const juce::String* find (const juce::String& name) const;

    std::unordered_map<juce::String, const juce::String*, Hash> values;
};
