#pragma once

// The play position of a host that sends it only when the transport changes (the LV2 time
// extension allows it: once when the transport starts, then again when it stops, jumps or
// changes tempo). The framework's LV2 wrapper reports a position only in the blocks that
// brought one and none in the blocks between. Handed each block's position or none, this
// gives the last one received, moved on by the samples played since at its tempo while it
// plays, as the host's own position would have been had it sent it every block. Before the
// first position there is none, so a host that never sends one gets a stopped transport.
// Runs on the audio thread: no allocation, no lock.

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <cstdint>

class KoCarriedPlayPosition
{
public:
    using PositionInfo = juce::AudioPlayHead::PositionInfo;

    /** The position for a block of numSamples samples, given the one the host sent with it
        (none when it sent none). */
    juce::Optional<PositionInfo> next (const juce::Optional<PositionInfo>& given, int numSamples, double sampleRate) noexcept
    {
        if (given.hasValue())
        {
            last = *given;
            hasLast = true;
            samplesSince = 0;
        }

        if (! hasLast)
            return {};

        auto position = last;

        if (samplesSince > 0 && last.getIsPlaying() && sampleRate > 0.0)
        {
            // A missing or broken tempo counts as 120 BPM, as it does in the processor.
            const double givenBpm = last.getBpm().orFallback (0.0);
            const double bpm = std::isfinite (givenBpm) && givenBpm > 0.0 ? givenBpm : 120.0;
            const auto samples = (double) samplesSince;

            if (const auto ppq = last.getPpqPosition())
                position.setPpqPosition (*ppq + samples * (bpm / 60.0 / sampleRate));

            if (const auto time = last.getTimeInSamples())
                position.setTimeInSamples (*time + samplesSince);

            if (const auto seconds = last.getTimeInSeconds())
                position.setTimeInSeconds (*seconds + samples / sampleRate);

            // The framework gives no place within the bar to count bars on from.
            position.setBarCount ({});
        }

        samplesSince += numSamples > 0 ? numSamples : 0;
        return position;
    }

private:
    PositionInfo last;
    bool hasLast = false;
    std::int64_t samplesSince = 0;
};
