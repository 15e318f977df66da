/*
 * Drives a plug-in host through a simulated song transport and records the MIDI the plug-in sends.
 * Position is an anchor quarter note plus the samples played since, so a tempo change re-anchors
 * at the current position instead of rescaling what was already played. Each processBlock fills
 * the host's transport, runs the block and stamps its events with sample, quarter-note and block
 * numbers. It then advances the position and wraps it at the loop end. applyDueSteps applies
 * script steps between blocks, and run alternates the two.
 */
#include "host/KoTransportPlayer.h"

#include <cmath>

KoTransportScript::When& KoTransportScript::When::add (Action action, double first, double second)
{
    script.steps.push_back ({ byBlock, at, action, first, second });
    return *this;
}

//==============================================================================
KoTransportPlayer::KoTransportPlayer (KoPluginHost& h, const Settings& settings)
    : host (h),
      sampleRate (settings.sampleRate),
      blockSize (settings.blockSize < 1 ? 1 : settings.blockSize),
      tempo (settings.tempo)
{
    events.reserve (16384);
    host.setSampleRate (sampleRate);
    host.setBlockSize (blockSize);
    host.resume();
}

double KoTransportPlayer::quartersPerSample() const noexcept
{
    return tempo > 0.0 && sampleRate > 0.0 ? tempo / (60.0 * sampleRate) : 0.0;
}

double KoTransportPlayer::getPpq() const noexcept
{
    // Example: anchor 4 plus 22050 samples at 120 BPM and 44100 Hz adds 22050 × 120 / (60 × 44100)
    // = 1 quarter, giving 5.
    return anchorPpq + static_cast<double> (samplesSinceAnchor) * quartersPerSample();
}

void KoTransportPlayer::setAnchor (double ppq) noexcept
{
    anchorPpq = ppq;
    samplesSinceAnchor = 0;
}

void KoTransportPlayer::moveTo (double ppq) noexcept
{
    setAnchor (ppq);
    // The sample position is recomputed as if the whole song had run at the current tempo.
    songSamplePosition = tempo > 0.0 ? ppq * 60.0 / tempo * sampleRate : 0.0;
}

void KoTransportPlayer::play()
{
    // Only a real start raises the changed flag; calling play while already playing leaves it as
    // it was.
    transportChanged = transportChanged || ! playing;
    playing = true;
}

void KoTransportPlayer::stop()
{
    transportChanged = transportChanged || playing;
    playing = false;
}

void KoTransportPlayer::jump (double ppq)
{
    moveTo (ppq);
    transportChanged = true;
}

void KoTransportPlayer::setLoop (double startPpq, double endPpq)
{
    // An empty or reversed loop is ignored, and any previous loop stays in force.
    if (endPpq <= startPpq)
        return;

    looping = true;
    loopStart = startPpq;
    loopEnd = endPpq;
}

void KoTransportPlayer::clearLoop()
{
    looping = false;
}

void KoTransportPlayer::setTempo (double bpm)
{
    // Re-anchoring first keeps the quarters already played at the old tempo; only later samples
    // use the new one.
    setAnchor (getPpq());
    tempo = bpm;
}

void KoTransportPlayer::fillTransport()
{
    const double ppq = getPpq();
    auto& t = host.transport();

    // The reset stops loop points from an earlier block lingering once looping is off.
    t = {};
    t.samplePosition = songSamplePosition;
    t.sampleRate = sampleRate;
    t.ppq = ppq;
    t.tempo = tempo;
    t.barStartPpq = std::floor (ppq / 4.0) * 4.0;
    t.playing = playing;
    t.changed = transportChanged;
    t.looping = looping;

    if (looping)
    {
        t.loopStartPpq = loopStart;
        t.loopEndPpq = loopEnd;
    }
}

bool KoTransportPlayer::processBlock (int numSamples)
{
    // A negative count stands for a full block of blockSize samples.
    const int n = numSamples >= 0 ? numSamples : blockSize;

    fillTransport();

    if (! host.processBlock (n))
        return false;

    // Events are timed from the block's start position, read before advancing; while stopped, all
    // of a block's events share that position.
    const double blockStartPpq = getPpq();
    const double perSample = playing ? quartersPerSample() : 0.0;

    for (const auto& e : host.getBlockEvents())
        events.push_back ({ e.message,
                            renderedSamples + e.deltaFrames,
                            blockStartPpq + e.deltaFrames * perSample,
                            blockIndex,
                            e.deltaFrames,
                            playing });

    // The changed flag is reported to the plug-in for one block only.
    transportChanged = false;

    if (playing)
    {
        samplesSinceAnchor += n;
        songSamplePosition += n;

        // Simple hosts wrap at block boundaries: the block that crosses the loop end
        // plays on past it, the next one starts at the loop start plus the overshoot.
        const double ppq = getPpq();

        // Example: with a loop from 4 to 8, a block from 7.9 to 8.3 plays through, then the
        // position moves to 4.3. fmod folds an overshoot longer than the loop. A block that starts
        // already past the loop end never wraps.
        if (looping && blockStartPpq < loopEnd && ppq >= loopEnd)
            moveTo (loopStart + std::fmod (ppq - loopEnd, loopEnd - loopStart));
    }

    renderedSamples += n;
    ++blockIndex;
    return true;
}

void KoTransportPlayer::processBlocks (int count)
{
    for (int i = 0; i < count; ++i)
        processBlock();
}

void KoTransportPlayer::apply (const KoTransportScript::Step& step)
{
    using Action = KoTransportScript::Action;

    switch (step.action)
    {
        case Action::play:       play(); break;
        case Action::stop:       stop(); break;
        case Action::jump:       jump (step.first); break;
        case Action::loop:       setLoop (step.first, step.second); break;
        case Action::clearLoop:  clearLoop(); break;
        case Action::tempo:      setTempo (step.first); break;
    }
}

void KoTransportPlayer::applyDueSteps (const KoTransportScript& script, std::int64_t block, std::vector<bool>& fired)
{
    const auto& steps = script.getSteps();
    // fired keeps its entries from earlier calls, so the same vector must be passed for every
    // block of a run.
    fired.resize (steps.size(), false);

    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        const auto& step = steps[i];

        if (fired[i])
            continue;

        // Block steps match only their exact index, so a step naming a block already passed never
        // fires; quarter-note steps fire only while playing.
        const bool due = step.byBlock ? step.at == static_cast<double> (block)
                                      : playing && getPpq() >= step.at;

        if (due)
        {
            apply (step);
            fired[i] = true;
        }
    }
}

void KoTransportPlayer::run (const KoTransportScript& script, std::int64_t numBlocks)
{
    std::vector<bool> fired;

    for (std::int64_t block = 0; block < numBlocks; ++block)
    {
        applyDueSteps (script, block, fired);
        processBlock();
    }
}
