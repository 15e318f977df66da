/*
 * Reads the command line into options, plays the plug-in through a transport player and reports
 * what the plug-in sent. koParseHostArguments fills KoHostOptions and hands --script to
 * koParseTransportScript. koRunHost then loads the plug-in, restores any state chunk and runs
 * koPlayBars. It prints each recorded event with koFormatEventLine, then writes the MIDI file and
 * the saved state, both through writeFileSafely. The listing uses each event's recorded
 * quarter-note position, while the MIDI file times events by sample position at the starting
 * tempo.
 */
#include "host/KoHostCommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>

namespace
{
    // Resolution of the written MIDI file: koWriteMidiFile converts sample positions to ticks with
    // it and stores it in the file header.
    constexpr int ticksPerQuarterNote = 960;

    // Accepts text only when strtod consumes all of it, sets no errno, and yields a finite value
    // within [low, high] inclusive; result is left untouched on failure. Leading whitespace is
    // skipped by strtod and so accepted, but "12x" fails because end stops at the 'x'.
    bool parseNumber (const std::string& text, double low, double high, double& result)
    {
        if (text.empty())
            return false;

        // strtod reports out-of-range values only through errno, so it is cleared first to tell a
        // fresh error from a stale one.
        errno = 0;
        char* end = nullptr;
        const double value = std::strtod (text.c_str(), &end);

        if (errno != 0 || end == text.c_str() || *end != 0 || ! std::isfinite (value) || value < low || value > high)
            return false;

        result = value;
        return true;
    }

    bool parseWholeNumber (const std::string& text, int low, int high, int& result)
    {
        double value = 0.0;

        // The range is checked on the double before the cast, so the cast cannot overflow; "3.0"
        // and "3e0" pass as 3, while "3.5" fails.
        if (! parseNumber (text, low, high, value) || value != std::floor (value))
            return false;

        result = static_cast<int> (value);
        return true;
    }

    // A range limit as the usage text writes it: "1000", "768000".
    std::string formatLimit (double limit)
    {
        char text[32];
        std::snprintf (text, sizeof (text), "%g", limit);
        return text;
    }

    juce::File resolve (const std::string& path)
    {
        // Relative paths are taken against the current working directory.
        return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (path));
    }

    // Writes through a temporary file next to the target, so a failed write never leaves
    // a broken file behind.
    bool writeFileSafely (const std::string& path, const std::function<bool (juce::OutputStream&)>& write, std::string& error)
    {
        const auto target = resolve (path);
        // The temporary file is created beside the target; the target is replaced only by the
        // rename further down.
        juce::TemporaryFile temp (target);

        {
            // The stream lives in its own scope, so it is closed before the temporary file is
            // moved over the target.
            juce::FileOutputStream stream (temp.getFile());

            // A write callback returning false counts as a failure, just like a stream that would
            // not open; in both cases the target is left untouched.
            if (! stream.openedOk() || ! write (stream))
            {
                error = "cannot write " + path;
                return false;
            }

            // Flushing before reading the status reveals buffered write errors before the rename
            // is attempted.
            stream.flush();

            if (stream.getStatus().failed())
            {
                error = "cannot write " + path + ": " + stream.getStatus().getErrorMessage().toStdString();
                return false;
            }
        }

        if (! temp.overwriteTargetFileWithTemporary())
        {
            error = "cannot replace " + path;
            return false;
        }

        return true;
    }
}

// Splits text at commas into steps of the form "<b|q><when>=<action>[:arg[:arg]]" and adds each
// through atBlock or atPpq. The first bad step stops parsing, leaving script with only the steps
// before it. Example: "b0=play,q8=loop:4:8" gives a play before block 0 and a loop from 4 to 8
// once the song reaches quarter 8.
bool koParseTransportScript (const std::string& text, KoTransportScript& script, std::string& error)
{
    script = {};
    std::size_t start = 0;

    // The <= makes an empty text or a trailing comma produce one final empty step, which is
    // rejected; so "" and "b0=play," both fail.
    while (start <= text.size())
    {
        // find returns npos after the last comma, and min clamps it to the text's end so the last
        // step is taken whole.
        const auto end = std::min (text.find (',', start), text.size());
        const auto step = text.substr (start, end - start);
        start = end + 1;

        const auto equals = step.find ('=');
        std::vector<std::string> fields;

        // Fields are the colon-separated pieces after '=', so "loop:4:8" gives "loop", "4" and
        // "8". Without '=', from starts at the end and yields one empty field, and the check below
        // rejects the step.
        for (std::size_t from = equals == std::string::npos ? step.size() : equals + 1; from <= step.size();)
        {
            const auto to = std::min (step.find (':', from), step.size());
            fields.push_back (step.substr (from, to - from));
            from = to + 1;
        }

        const auto bad = [&] { error = "bad transport step '" + step + "'"; return false; };

        // equals < 2 needs at least one character between the prefix letter and '=', so "b=play"
        // fails.
        if (equals == std::string::npos || equals < 2 || (step[0] != 'b' && step[0] != 'q') || fields.empty())
            return bad();

        double at = 0.0;
        int block = 0;
        const auto when = step.substr (1, equals - 1);

        // Block indices must be whole numbers from 0 to 100000000; quarter-note positions may be
        // fractional, from 0 to 1e9.
        if (step[0] == 'b' ? ! parseWholeNumber (when, 0, 100000000, block) : ! parseNumber (when, 0.0, 1.0e9, at))
            return bad();

        // add appends to script, with this step's timing, each action called on it.
        auto add = step[0] == 'b' ? script.atBlock (block) : script.atPpq (at);
        const auto& action = fields[0];
        double a = 0.0, b = 0.0;
        const auto number = [&] (std::size_t i, double low, double high, double& result)
        {
            return i < fields.size() && parseNumber (fields[i], low, high, result);
        };

        // Each action demands an exact field count, so "play:1", or "jump" without a position, is
        // rejected. A loop also needs its end strictly after its start, and a tempo must lie from
        // 1 to 999 BPM.
        if (action == "play" && fields.size() == 1)
            add.play();
        else if (action == "stop" && fields.size() == 1)
            add.stop();
        else if (action == "noloop" && fields.size() == 1)
            add.clearLoop();
        else if (action == "jump" && fields.size() == 2 && number (1, 0.0, 1.0e9, a))
            add.jump (a);
        else if (action == "tempo" && fields.size() == 2 && number (1, 1.0, 999.0, a))
            add.tempo (a);
        else if (action == "loop" && fields.size() == 3 && number (1, 0.0, 1.0e9, a) && number (2, 0.0, 1.0e9, b) && b > a)
            add.loop (a, b);
        else
            return bad();

        if (end == text.size())
            break;
    }

    return true;
}

std::string koHostUsage()
{
    return "usage: kovardelo-host <plug-in> --bars N --tempo T [--sample-rate SR] [--block-size B]\n"
           "                      [--state FILE] [--save-state FILE] [--out FILE.mid] [--tail-blocks K]\n"
           "\n"
           "Plays N bars of 4/4 at T BPM from the song start, stops, runs K stopped blocks (default 8),\n"
           "and prints every MIDI event the plug-in sent: sample position, bar:beat, message.\n"
           "The plug-in is a VST3 bundle (.vst3), an LV2 bundle (.lv2) or else a VST 2 library.\n"
           "  --sample-rate SR   sample rate in Hz (default 44100)\n"
           "  --block-size B     samples per block (default 512)\n"
           "  --state FILE       restore this state chunk before playing (the same chunk in every format)\n"
           "  --save-state FILE  write the plug-in's state chunk after playing\n"
           "  --out FILE.mid     write the MIDI as a Standard MIDI File\n"
           "  --tail-blocks K    stopped blocks after playing (default 8)\n"
           "  --blocks L,M,...   block lengths played in turn (0 allowed); the block size is the largest\n"
           "                     unless --block-size names one at least that large\n"
           "  --script STEPS     transport steps while playing, separated by commas: bN=ACTION before\n"
           "                     block N, qX=ACTION once the song reaches X quarter notes; ACTION is\n"
           "                     play, stop, jump:PPQ, loop:START:END, noloop or tempo:BPM\n";
}

// Walks the arguments once. The single argument not starting with "--" is the plug-in path; every
// other argument is an option that takes the next argument as its value. options is reset first
// and may be left partly filled on failure. --help succeeds at once, but only if no earlier
// argument failed. Required items and the block-size rule are checked after the loop, so options
// may come in any order.
bool koParseHostArguments (const std::vector<std::string>& args, KoHostOptions& options, std::string& error)
{
    options = {};
    bool haveBars = false, haveTempo = false;
    // givenBlockSize stays 0 unless --block-size appears, so the default 512 can be told apart
    // from an explicit size when reconciling with --blocks.
    int givenBlockSize = 0, largestBlock = 0;

    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];

        if (arg == "--help" || arg == "-h")
        {
            options.help = true;
            return true;
        }

        // rfind at position 0 is a prefix test, so a single-dash argument other than -h is taken
        // as the plug-in path.
        if (arg.rfind ("--", 0) != 0)
        {
            if (! options.pluginPath.empty())
            {
                error = "unexpected argument '" + arg + "'";
                return false;
            }

            options.pluginPath = arg;
            continue;
        }

        // Every option takes a value, so an option at the very end fails here.
        if (i + 1 >= args.size())
        {
            error = arg + " needs a value";
            return false;
        }

        // ++i consumes the value, so it is not read again as an argument; a value that itself
        // begins with "--" is taken as it is.
        const auto& value = args[++i];

        // What the option takes, named from the same limits that check the value.
        std::string takes = "a file name";

        // These lambdas record the range in takes just before parsing, so the error names the very
        // limits checked, e.g. "--tempo takes a number from 1 to 999, not 'fast'".
        const auto number = [&] (double low, double high, double& result)
        {
            takes = "a number from " + formatLimit (low) + " to " + formatLimit (high);
            return parseNumber (value, low, high, result);
        };

        const auto wholeNumber = [&] (int low, int high, int& result)
        {
            takes = "a whole number from " + formatLimit (low) + " to " + formatLimit (high);
            return parseWholeNumber (value, low, high, result);
        };

        bool ok = true;

        // The parse result goes both into ok and into haveBars or haveTempo, so a failed value
        // both aborts below and leaves the flag false; a repeated option overwrites the earlier
        // value.
        if (arg == "--bars")
            ok = haveBars = wholeNumber (1, 100000, options.bars);
        else if (arg == "--tempo")
            ok = haveTempo = number (1.0, 999.0, options.tempo);
        else if (arg == "--sample-rate")
            ok = number (1000.0, 768000.0, options.sampleRate);
        else if (arg == "--block-size")
            ok = wholeNumber (1, 65536, givenBlockSize);
        else if (arg == "--tail-blocks")
            ok = wholeNumber (0, 100000, options.tailBlocks);
        else if (arg == "--state")
            options.stateFile = value;
        else if (arg == "--save-state")
            options.saveStateFile = value;
        else if (arg == "--out")
            options.midiFile = value;
        else if (arg == "--script")
        {
            // The script parser writes its own error, so this returns directly rather than using
            // the takes message.
            if (! koParseTransportScript (value, options.script, error))
                return false;
        }
        else if (arg == "--blocks")
        {
            // A repeated --blocks replaces the pattern and its largest block rather than
            // appending.
            options.blockPattern.clear();
            takes = "whole numbers from 0 to 65536, separated by commas, not all 0";
            largestBlock = 0;

            // "256,0,512" gives lengths 256, 0 and 512, with largestBlock 512. An empty field, as
            // in "256,,", fails to parse; the failing field is still pushed, but ok ends the loop
            // and the error is returned.
            for (std::size_t from = 0; ok && from <= value.size();)
            {
                const auto to = std::min (value.find (',', from), value.size());
                int length = 0;
                ok = parseWholeNumber (value.substr (from, to - from), 0, 65536, length);
                options.blockPattern.push_back (length);
                largestBlock = std::max (largestBlock, length);
                from = to + 1;
            }

            // At least one non-zero length is required, or the played sample count in koPlayBars
            // would never grow; "0,0" is rejected.
            ok = ok && largestBlock > 0;
        }
        else
        {
            error = "unknown option " + arg;
            return false;
        }

        if (! ok)
        {
            error = arg + " takes " + takes + ", not '" + value + "'";
            return false;
        }

        // File-name options leave ok true for any value, so an empty value is caught here; for
        // numeric options an empty value has already failed to parse.
        if (value.empty())
        {
            error = arg + " takes " + takes;
            return false;
        }
    }

    // The block size is the largest block the host sends: with a block pattern, its largest
    // block unless --block-size, in whichever order, names a size that holds it.
    if (givenBlockSize > 0)
        options.blockSize = givenBlockSize;
    else if (largestBlock > 0)
        options.blockSize = largestBlock;

    // Only the first problem found is reported. The block-size check can fail only when
    // --block-size was given smaller than the largest pattern block, since otherwise blockSize
    // equals largestBlock.
    if (options.pluginPath.empty())
        error = "no plug-in given";
    else if (! haveBars)
        error = "--bars is required";
    else if (! haveTempo)
        error = "--tempo is required";
    else if (largestBlock > options.blockSize)
        error = "--blocks has a block of " + std::to_string (largestBlock) + " samples, more than --block-size "
              + std::to_string (options.blockSize);
    else
        return true;

    return false;
}

// Bar and beat assume four quarter notes to the bar and are computed from the event's recorded
// quarter-note position, not from its sample position.
std::string koFormatEventLine (const KoRecordedEvent& event)
{
    // Round to the printed precision first, so 3.9999999 shows as the next beat.
    const double ppq = std::round (event.ppq * 1000.0) / 1000.0;
    // Example: ppq 5.5 gives barIndex 1 and beat 2.5, printed as bar 2, beat 2.500.
    const double barIndex = std::floor (ppq / 4.0);
    const double beat = ppq - barIndex * 4.0 + 1.0;

    char position[64];
    // %05.3f pads the beat to five characters, so the columns line up for beats 1.000 to 4.999.
    std::snprintf (position, sizeof (position), "%10lld  %4lld:%05.3f  ",
                   static_cast<long long> (event.samplePosition), static_cast<long long> (barIndex) + 1, beat);

    auto line = position + event.message.getDescription().toStdString();

    // Events recorded while stopped, such as those from the tail blocks, are marked as such.
    if (! event.playing)
        line += "  (stopped)";

    return line;
}

// Ticks are the sample position times tempo/60/sampleRate times 960. For example, 120 BPM at 48000
// Hz gives 0.04 ticks a sample, so sample 24000 lands on tick 960. Tempo changes made by a script
// are not written; every event is spaced at the given tempo.
bool koWriteMidiFile (const std::vector<KoRecordedEvent>& events, double tempo, double sampleRate,
                      const std::string& path, std::string& error)
{
    const double ticksPerSample = tempo / 60.0 / sampleRate * ticksPerQuarterNote;

    juce::MidiMessageSequence track;
    // The tempo meta event holds microseconds per quarter note: 120 BPM gives 500000.
    track.addEvent (juce::MidiMessage::tempoMetaEvent (juce::roundToInt (60000000.0 / tempo)), 0.0);
    track.addEvent (juce::MidiMessage::timeSignatureMetaEvent (4, 4), 0.0);

    double lastTick = 0.0;

    for (const auto& e : events)
    {
        // SysEx and empty messages are left out of the file, though the listing still shows them.
        if (e.message.isSysEx() || e.message.getRawDataSize() < 1)
            continue;

        // The event's time is its sample position alone, whatever time stamp the message carries.
        const double tick = std::round (static_cast<double> (e.samplePosition) * ticksPerSample);
        // lastTick keeps the latest time seen, so the end of the track follows every event even if
        // events arrive out of time order.
        lastTick = std::max (lastTick, tick);
        track.addEvent (juce::MidiMessage (e.message, tick));
    }

    track.addEvent (juce::MidiMessage::endOfTrack(), lastTick);

    juce::MidiFile file;
    file.setTicksPerQuarterNote (ticksPerQuarterNote);
    file.addTrack (track);

    return writeFileSafely (path, [&file] (juce::OutputStream& out) { return file.writeTo (out); }, error);
}

// Plays in two phases: playing blocks until the bars' sample count is reached, then
// options.tailBlocks stopped blocks of the full block size. Script steps are checked only before
// playing blocks, so steps due during the tail never fire.
bool koPlayBars (KoTransportPlayer& player, const KoHostOptions& options)
{
    auto& host = player.getHost();

    // As a host's message loop does while it plays: on Windows the plug-in's timers and
    // asynchronous calls run on this thread, which loaded it, and the framework's hosting of
    // the other formats runs its messages here. Messages are dispatched after the block that
    // completes each further 10 ms of audio, so when they run depends on the audio alone,
    // and runs of many tiny blocks do not wait on the message queue after each (every look
    // at it is a round trip to the wine server, about 75 microseconds).
    const auto dispatchInterval = std::max<std::int64_t> (1, std::llround (options.sampleRate / 100.0));
    // Example: at 44100 Hz the interval is 441 samples. With 512-sample blocks, messages are
    // dispatched after every block; with 64-sample blocks, after every seventh (448 samples).
    std::int64_t sinceDispatch = 0;

    const auto processBlock = [&] (int numSamples)
    {
        const bool ok = player.processBlock (numSamples);
        sinceDispatch += numSamples;

        // The count restarts at 0 instead of carrying the excess, so dispatches are at least one
        // interval apart.
        if (sinceDispatch >= dispatchInterval)
        {
            host.dispatchMessages();
            sinceDispatch = 0;
        }

        return ok;
    };

    // Play exactly the requested bars' samples (at the starting tempo): the last block is cut
    // short to end there. Script steps come before the blocks they name.
    const auto totalSamples = static_cast<std::int64_t> (std::llround (options.bars * 4.0 * 60.0 / options.tempo * options.sampleRate));
    // Without a pattern, every block uses the block size.
    const auto pattern = options.blockPattern.empty() ? std::vector<int> { options.blockSize } : options.blockPattern;
    // fired is shared across all blocks, so each script step runs at most once.
    std::vector<bool> fired;
    player.play();

    // Example: 2 bars at 120 BPM and 44100 Hz is 176400 samples; with 512-sample blocks that is
    // 344 full blocks and a last one of 272 samples.
    for (std::int64_t done = 0, block = 0; done < totalSamples; ++block)
    {
        // The pattern repeats by block index; zero-length blocks are processed too, but add
        // nothing to done.
        const auto length = pattern[static_cast<std::size_t> (block) % pattern.size()];
        const auto n = static_cast<int> (std::min<std::int64_t> (length, totalSamples - done));
        // Steps are applied before the block is processed, so a bN step affects block N itself. A
        // qX step fires before the first block that starts at or after X.
        player.applyDueSteps (options.script, block, fired);

        if (! processBlock (n))
            return false;

        done += n;
    }

    player.stop();

    // Tail blocks always use the block size, whatever the pattern.
    for (int i = 0; i < options.tailBlocks; ++i)
        if (! processBlock (options.blockSize))
            return false;

    return true;
}

// Returns 1 at the first failure: load, an unreadable state file, a failed block or a failed
// write; otherwise it returns 0. The listing goes to out and every status line to err. The MIDI
// file is written before the state, so a failed MIDI write skips saving the state.
int koRunHost (const KoHostOptions& options, std::ostream& out, std::ostream& err)
{
    const auto hostOfFormat = koCreatePluginHost (options.pluginPath);
    auto& host = *hostOfFormat;

    if (! host.load (options.pluginPath))
    {
        err << "kovardelo-host: " << host.getError() << "\n";
        return 1;
    }

    if (! options.stateFile.empty())
    {
        juce::MemoryBlock chunk;

        // An unreadable state file is fatal, but an empty one only warns and playback starts from
        // the plug-in's own state.
        if (! resolve (options.stateFile).loadFileAsData (chunk))
        {
            err << "kovardelo-host: cannot read state file " << options.stateFile << "\n";
            return 1;
        }

        if (chunk.getSize() == 0)
            err << "kovardelo-host: warning: state file " << options.stateFile << " is empty; nothing restored\n";
        else
            host.setChunk (chunk.getData(), chunk.getSize());
    }

    // The player's constructor sets the host's sample rate and block size and resumes it, after
    // the state has been restored.
    KoTransportPlayer player (host, { options.sampleRate, options.blockSize, options.tempo });

    if (! koPlayBars (player, options))
    {
        err << "kovardelo-host: the plug-in could not process a block\n";
        return 1;
    }

    for (const auto& e : player.getEvents())
        out << koFormatEventLine (e) << "\n";

    err << "kovardelo-host: " << host.getName() << ", " << options.bars << " bars at " << options.tempo
        << " BPM, " << options.sampleRate << " Hz, blocks of " << options.blockSize << ": "
        << player.getEvents().size() << " MIDI events\n";

    // Events outside their block are still listed; they are only counted here.
    if (host.getNumOutOfBlockEvents() > 0 || host.getNumMalformedEvents() > 0)
        err << "kovardelo-host: warning: " << host.getNumOutOfBlockEvents() << " events outside their block, "
            << host.getNumMalformedEvents() << " malformed events\n";

    std::string error;

    if (! options.midiFile.empty())
    {
        if (! koWriteMidiFile (player.getEvents(), options.tempo, options.sampleRate, options.midiFile, error))
        {
            err << "kovardelo-host: " << error << "\n";
            return 1;
        }

        err << "kovardelo-host: wrote " << options.midiFile << "\n";
    }

    if (! options.saveStateFile.empty())
    {
        const auto chunk = host.getChunk();

        if (chunk.empty())
            err << "kovardelo-host: warning: the plug-in returned an empty state\n";

        // An empty chunk counts as written, so the target is replaced by an empty file rather than
        // the write failing.
        const auto write = [&chunk] (juce::OutputStream& stream) { return chunk.empty() || stream.write (chunk.data(), chunk.size()); };

        if (! writeFileSafely (options.saveStateFile, write, error))
        {
            err << "kovardelo-host: " << error << "\n";
            return 1;
        }

        err << "kovardelo-host: wrote " << options.saveStateFile << " (" << chunk.size() << " bytes)\n";
    }

    return 0;
}
