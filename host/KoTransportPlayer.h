#pragma once

// A host transport for a KoPluginHost: plays, stops, jumps, loops and changes tempo at block
// boundaries the way a simple host does, hands the plug-in a matching transport in every
// block and collects all MIDI the plug-in sends with its absolute position.

#include "host/KoPluginHost.h"

#include <cstdint>
#include <vector>

/** A MIDI event the plug-in produced, placed in the whole run. */
struct KoRecordedEvent
{
    juce::MidiMessage message;
    std::int64_t samplePosition = 0;  // absolute: samples rendered since the player started, plus deltaFrames
    double ppq = 0.0;                 // song position at the event, in quarter notes
    std::int64_t block = 0;           // index of the block it came in (counted since the player started)
    int deltaFrames = 0;
    bool playing = false;             // whether the transport played in that block
};

/** Transport actions at given blocks or song positions, for KoTransportPlayer::run().

        KoTransportScript script;
        script.atBlock (0).tempo (90).play();
        script.atBar (4).jump (0.0);            // when the song reaches 16 quarter notes
        script.atBlock (400).stop();
*/
class KoTransportScript
{
public:
    enum class Action { play, stop, jump, loop, clearLoop, tempo };

    struct Step
    {
        bool byBlock = true;   // true: at block `at` of the run; false: once the playing song reaches `at` quarter notes
        double at = 0.0;
        Action action = Action::play;
        double first = 0.0;    // jump target, loop start or tempo
        double second = 0.0;   // loop end
    };

    class When
    {
    public:
        When& play()                              { return add (Action::play); }
        When& stop()                              { return add (Action::stop); }
        When& jump (double ppq)                   { return add (Action::jump, ppq); }
        When& loop (double startPpq, double endPpq) { return add (Action::loop, startPpq, endPpq); }
        When& clearLoop()                         { return add (Action::clearLoop); }
        When& tempo (double bpm)                  { return add (Action::tempo, bpm); }

    private:
        friend class KoTransportScript;
        When (KoTransportScript& s, bool block, double when) : script (s), byBlock (block), at (when) {}
        When& add (Action action, double first = 0.0, double second = 0.0);

        KoTransportScript& script;
        bool byBlock;
        double at;
    };

    /** Block index counted from the start of the run. */
    When atBlock (std::int64_t block)             { return When (*this, true, static_cast<double> (block)); }
    /** The first block that starts playing at or after this song position; fires once. */
    When atPpq (double quarterNotes)              { return When (*this, false, quarterNotes); }
    /** The bar line `bar` bars after the song start in 4/4 (bar 0 is the start). */
    When atBar (int bar)                          { return atPpq (4.0 * bar); }

    const std::vector<Step>& getSteps() const noexcept   { return steps; }

private:
    std::vector<Step> steps;
};

class KoTransportPlayer
{
public:
    struct Settings
    {
        double sampleRate = 44100.0;
        int blockSize = 512;
        double tempo = 120.0;
    };

    /** Gives the host the sample rate and block size and resumes the plug-in. The
        transport starts stopped at song position 0. */
    KoTransportPlayer (KoPluginHost& host, const Settings& settings);

    // Transport actions; they take effect from the next block.
    void play();
    void stop();
    void jump (double ppq);
    /** Loops from startPpq to endPpq: a block that reaches or passes the end makes the
        next block start at startPpq plus the overshoot. Ignored unless end > start. */
    void setLoop (double startPpq, double endPpq);
    void clearLoop();
    /** Any value reaches the plug-in; the song position only advances with tempos above 0. */
    void setTempo (double bpm);

    /** Runs one block of numSamples (0 included; the block size when negative). False if
        the host could not process it. */
    bool processBlock (int numSamples = -1);
    void processBlocks (int count);
    /** Runs numBlocks blocks, applying the script's steps before the blocks they name. */
    void run (const KoTransportScript& script, std::int64_t numBlocks);

    /** Applies the script's steps that are due before block `block` of a run and have not
        fired yet (fired keeps one flag per step), as run() does before each block. */
    void applyDueSteps (const KoTransportScript& script, std::int64_t block, std::vector<bool>& fired);

    bool isPlaying() const noexcept               { return playing; }
    bool isLooping() const noexcept               { return looping; }
    double getPpq() const noexcept;
    double getTempo() const noexcept              { return tempo; }
    double getLoopStart() const noexcept          { return loopStart; }
    double getLoopEnd() const noexcept            { return loopEnd; }
    /** The song position in samples, as the time info reports it. */
    double getSongSamplePosition() const noexcept { return songSamplePosition; }
    /** Samples rendered since the player started, stopped blocks included. */
    std::int64_t getRenderedSamples() const noexcept { return renderedSamples; }
    std::int64_t getBlockIndex() const noexcept   { return blockIndex; }
    double getSampleRate() const noexcept         { return sampleRate; }
    int getBlockSize() const noexcept             { return blockSize; }

    const std::vector<KoRecordedEvent>& getEvents() const noexcept  { return events; }
    void clearEvents()                            { events.clear(); }

    KoPluginHost& getHost() noexcept              { return host; }

private:
    double quartersPerSample() const noexcept;
    void setAnchor (double ppq) noexcept;
    /** Anchors the song at ppq and puts the song sample position there at the current tempo. */
    void moveTo (double ppq) noexcept;
    void fillTransport();
    void apply (const KoTransportScript::Step& step);

    KoPluginHost& host;
    double sampleRate;
    int blockSize;
    double tempo;

    bool playing = false, looping = false, transportChanged = false;
    double loopStart = 0.0, loopEnd = 0.0;

    // The song position is anchorPpq plus the samples played since the anchor, so that it
    // does not drift from summing block lengths.
    double anchorPpq = 0.0;
    std::int64_t samplesSinceAnchor = 0;
    double songSamplePosition = 0.0;

    std::int64_t renderedSamples = 0;
    std::int64_t blockIndex = 0;

    std::vector<KoRecordedEvent> events;
};
