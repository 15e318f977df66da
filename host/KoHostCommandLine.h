#pragma once

// The command-line player: argument parsing, the event listing, the MIDI file and the
// whole run, kept apart from main() so that tests can call them.

#include "host/KoTransportPlayer.h"

#include <iosfwd>
#include <string>
#include <vector>

struct KoHostOptions
{
    std::string pluginPath;
    int bars = 0;
    double tempo = 0.0;
    double sampleRate = 44100.0;
    int blockSize = 512;
    int tailBlocks = 8;             // stopped blocks after playing
    std::vector<int> blockPattern;  // block lengths played in turn (0 included); empty: blockSize
    KoTransportScript script;       // transport steps during the bars
    std::string stateFile;          // state chunk to restore before playing
    std::string saveStateFile;      // state chunk written after playing
    std::string midiFile;           // Standard MIDI File of everything played
    bool help = false;
};

/** The usage text, starting with "usage:". */
std::string koHostUsage();

/** Reads a transport script: steps separated by commas, each "bN=ACTION" (before block N
    of the run) or "qX=ACTION" (once the playing song reaches X quarter notes), ACTION one of
    play, stop, jump:PPQ, loop:START:END, noloop, tempo:BPM. False with a reason in error. */
bool koParseTransportScript (const std::string& text, KoTransportScript& script, std::string& error);

/** Parses the arguments after the program name. On bad input returns false and puts a
    one-line reason into error. */
bool koParseHostArguments (const std::vector<std::string>& args, KoHostOptions& options, std::string& error);

/** One event as a listing line: absolute sample position, bar:beat (both from 1) and
    the message in words. */
std::string koFormatEventLine (const KoRecordedEvent& event);

/** Writes the events as a one-track Standard MIDI File (960 ticks a quarter note) with
    the tempo and a 4/4 time signature; event times follow their sample positions at
    that tempo. Written to a temporary file first, then renamed over the target. */
bool koWriteMidiFile (const std::vector<KoRecordedEvent>& events, double tempo, double sampleRate,
                      const std::string& path, std::string& error);

/** Plays options.bars bars of the block pattern (or block size) from song position 0 with
    the script's steps, stops and runs options.tailBlocks stopped blocks, through a player
    whose host has the plug-in loaded; the events stay in the player. Between blocks, after
    every 10 ms of audio, the host's messages are dispatched (KoPluginHost::dispatchMessages).
    False when the plug-in could not process a block. */
bool koPlayBars (KoTransportPlayer& player, const KoHostOptions& options);

/** Loads the plug-in (koCreatePluginHost picks the format), plays options.bars bars from
    song position 0 (koPlayBars), lists the MIDI on out and writes the requested files.
    Messages go to err. Returns the process exit code. */
int koRunHost (const KoHostOptions& options, std::ostream& out, std::ostream& err);
