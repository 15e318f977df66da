#include "engine/KoCustomScaleHandler.h"
#include "engine/KoParameterReadings.h"

namespace
{
juce::String joinNumbers (const std::array<int, 12>& numbers)
{
    juce::StringArray parts;

    for (int n : numbers)
        parts.add (juce::String (n));

    return parts.joinIntoString ("_");
}

std::array<int, 12> identityMap()
{
    std::array<int, 12> map {};

    for (int i = 0; i < 12; ++i)
        map[(size_t) i] = i;

    return map;
}
} // namespace

KoCustomScaleHandler::KoCustomScaleHandler()
    : packedMap (pack (identityMap(), true)),
      mapText (juce::var (joinNumbers (identityMap())))
{
    for (auto& k : keys)
        k = 1;
}

juce::uint64 KoCustomScaleHandler::pack (const std::array<int, 12>& map, bool valid) noexcept
{
    juce::uint64 word = valid ? validBit : 0;

    for (int i = 0; i < 12; ++i)
        word |= (juce::uint64) (map[(size_t) i] & 0xf) << (4 * i);

    return word;
}

KoCustomScaleHandler::Snapshot KoCustomScaleHandler::unpack (juce::uint64 word) noexcept
{
    Snapshot s {};

    for (int i = 0; i < 12; ++i)
        s.map[(size_t) i] = juce::jmin (11, (int) ((word >> (4 * i)) & 0xf));

    s.valid = (word & validBit) != 0;
    return s;
}

void KoCustomScaleHandler::handleCustomScaleParameter (const juce::String& identifier, float value)
{
    if (identifier.startsWith ("customkey"))
    {
        // "customkey1" ... "customkey12", read without building strings (this can run on
        // the audio thread).
        auto p = identifier.getCharPointer() + 9;
        int key = 0;
        int digits = 0;

        for (; p.isDigit() && digits < 3; ++p, ++digits)
            key = key * 10 + (int) (*p - '0');

        if (p.isEmpty() && digits > 0 && *(identifier.getCharPointer() + 9) != '0' && key >= 1 && key <= 12)
            setKey (key - 1, value);
    }
    else if (identifier == "vardelo_customscale")
    {
        setEnabled (value);
    }
    else if (identifier == "vardelo_customscaleroot")
    {
        setRoot (value);
    }
}

void KoCustomScaleHandler::setKey (int keyIndex, float value)
{
    if (keyIndex < 0 || keyIndex >= 12)
        return;

    const int k = koWholePart (value);

    if (k == keys[(size_t) keyIndex])
        return;

    keys[(size_t) keyIndex] = k;

    if (koOnAtOne (value))
    {
        // A key that comes on plays as itself at once, before the rebuild.
        const int shift = 4 * keyIndex;
        auto word = packedMap.load (std::memory_order_relaxed);
        juce::uint64 next;

        do
        {
            next = (word & ~((juce::uint64) 0xf << shift)) | ((juce::uint64) keyIndex << shift);
        } while (! packedMap.compare_exchange_weak (word, next, std::memory_order_release, std::memory_order_relaxed));
    }

    // The map follows the keys at once, on this thread: a restored state plays its scale
    // from the first block, however late the message thread runs.
    handOverMap();
    requestRebuild();
}

void KoCustomScaleHandler::setRoot (float value) noexcept
{
    root = koWholePart (value);
    rootValue.set (root);
}

void KoCustomScaleHandler::setEnabled (float value) noexcept
{
    on = koOnAboveZero (value);
    onValue.set (on ? 1 : 0);
}

void KoCustomScaleHandler::requestRebuild()
{
    // The message thread rebuilds once more for the map's text (and so that a key set on
    // another thread at the same moment is in the map too). Whichever thread changed the
    // key (the audio thread included) only leaves a request for the owner's message-thread
    // poll: nothing here posts a message that could outlive the handler.
    rebuildRequested.store (true, std::memory_order_release);
}

void KoCustomScaleHandler::serviceRebuildRequest()
{
    if (rebuildRequested.exchange (false, std::memory_order_acquire))
        rebuildCustomScaleMap();
}

void KoCustomScaleHandler::rebuildCustomScaleMap()
{
    const auto handedOver = handOverMap();

    if (handedOver.valid)
        mapText = joinNumbers (handedOver.map);
}

KoCustomScaleHandler::Snapshot KoCustomScaleHandler::handOverMap() noexcept
{
    std::array<bool, 12> isOn {};
    bool anyOn = false;

    for (int i = 0; i < 12; ++i)
    {
        isOn[(size_t) i] = keys[(size_t) i] == 1;
        anyOn = anyOn || isOn[(size_t) i];
    }

    auto word = packedMap.load (std::memory_order_relaxed);
    Snapshot current;
    juce::uint64 next;

    do
    {
        current = unpack (word);

        if (! anyOn)
        {
            // No key on: the map stays as it is and is no longer valid.
            next = word & ~validBit;
            continue;
        }

        auto map = current.map;

        for (int i = 0; i < 12; ++i)
        {
            if (isOn[(size_t) i])
                continue;

            int below = -1, above = -1;

            if (i != 0)
                for (int j = i - 1; j >= 0; --j)
                    if (isOn[(size_t) j]) { below = j; break; }

            if (i != 11)
                for (int j = i + 1; j < 12; ++j)
                    if (isOn[(size_t) j]) { above = j; break; }

            int k;

            if (below < 0)
                k = above;
            else if (above < 0)
                k = below;
            else
                k = (above - i < i - below) ? above : below;   // a tie goes to the lower key

            map[(size_t) i] = current.map[(size_t) k];
        }

        next = pack (map, true);
    } while (! packedMap.compare_exchange_weak (word, next, std::memory_order_release, std::memory_order_relaxed));

    return unpack (next);
}

juce::String KoCustomScaleHandler::getCustomScaleKeys() const
{
    std::array<int, 12> k {};

    for (int i = 0; i < 12; ++i)
        k[(size_t) i] = keys[(size_t) i];

    return joinNumbers (k);
}

juce::String KoCustomScaleHandler::getCustomScaleMap() const
{
    return mapText.toString();
}
