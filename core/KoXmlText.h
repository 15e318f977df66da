#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

// Text from outside the plug-in (the settings file, the MIDI-learn table, a host's state
// chunk) on its way to the framework's XML parser. That parser recurses once per nesting
// level and walks UTF-8 without checking that a multi-byte sequence is whole, so a file
// nested deep enough overflows the stack and a sequence cut short at the end makes it read
// past the text. Only text that passes the checks here reaches it.
namespace KoXmlText
{
    // Nesting depth accepted: a state element has three levels, the two files one.
    constexpr int maxDepth = 32;

    // True when the bytes are UTF-8 without a zero byte: every sequence whole, in its
    // shortest form, no surrogate halves, nothing beyond U+10FFFF.
    bool isValidUtf8 (const char* data, std::size_t size) noexcept;

    // True when the text is one XML element nested at most maxDepth levels deep, in the
    // form the plug-in writes and XML allows: an optional declaration, comments and
    // processing instructions around it; elements with attributes in quotes; text, CDATA
    // sections, comments and processing instructions inside; character references and
    // named entities only in their complete form. A document type (and with it every
    // entity definition) is refused.
    bool isPlainDocument (const char* data, std::size_t size, int depthLimit = maxDepth) noexcept;

    // True when the text may reach the framework's parser: at most maxBytes long, valid
    // UTF-8 and a plain document (see above).
    bool isAcceptable (const char* data, std::size_t size, std::size_t maxBytes) noexcept;

    // The element the text holds; nullptr when the text is not acceptable (see above).
    std::unique_ptr<juce::XmlElement> parse (const char* data, std::size_t size, std::size_t maxBytes);
}
