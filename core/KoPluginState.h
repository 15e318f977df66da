#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The plug-in state's text and binary forms.

// A number as the state element writes it: widened to double and written in the general
// form with 20 significant digits ("%.20g"), independent of the process locale.
juce::String koFormatStateNumber (double value);

// The host chunk: the 32-bit magic 0x21324356, the 32-bit little-endian length of the text,
// the element as UTF-8 on one line without an XML declaration, and a terminating zero.
void koWriteStateChunk (const juce::XmlElement& element, juce::MemoryBlock& destination);

// Unwraps a host chunk; nothing when the data is 8 bytes or fewer, the magic differs, the
// length is not positive or runs past the data, or the text is not a whole element that
// the checks of KoXmlText accept (at most 1 MB of UTF-8, nested at most 32 levels).
std::unique_ptr<juce::XmlElement> koReadStateChunk (const void* data, int sizeInBytes);
