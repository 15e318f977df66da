#pragma once

// A bare LV2 host for the built bundle's library, through its lv2_descriptor and nothing of
// the framework's hosting: the ports connected to buffers of its own, the transport sent as
// time:Position objects in the control port's sequence, the state through the state
// interface. How often the position is sent is the host's choice: every block (as some
// hosts do), only when the transport changes (the time extension's minimum: when it starts
// or stops, jumps or changes tempo; once for a song that plays on), or never. The editor is
// the library's X11 UI (lv2ui_descriptor) in a window of the host's. A position says the
// song position in beats (time:beat) beside the bar and the beat in the bar, or leaves it
// out, as some hosts do.

#include "host/KoPluginHost.h"

#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class KoLv2DescriptorHost : public KoPluginHost
{
public:
    enum class PositionSent { everyBlock, onChanges, never };
    enum class Beat { sent, leftOut };

    explicit KoLv2DescriptorHost (PositionSent whenSent, Beat beat = Beat::sent)
        : positionSent (whenSent), beatSent (beat == Beat::sent) {}
    ~KoLv2DescriptorHost() override;

    /** The bundle folder; its library is the one file "lib<name>.so" in it. */
    bool load (const std::string& bundlePath) override;
    void close() override;
    bool isLoaded() const noexcept override                   { return instance != nullptr; }
    const std::string& getError() const noexcept override     { return error; }
    std::string getName() override                            { return "KO-VARDELO"; }

    // Parameters are not offered (patch:Set messages are not sent).
    int getNumParams() override                               { return 0; }
    std::string getParameterName (int) override               { return {}; }
    float getParameter (int) override                         { return 0.0f; }
    void setParameter (int, float) override                   {}

    /** The plug-in's state as the state interface stores and restores it (the framework
        keeps it as Base64 text under one property). */
    std::vector<std::uint8_t> getChunk() override;
    bool setChunk (const void* data, std::size_t size) override;

    void setSampleRate (double newRate) override;
    void setBlockSize (int newMaxBlockSize) override;
    double getSampleRate() const noexcept override            { return sampleRate; }
    int getBlockSize() const noexcept override                { return blockSize; }
    void resume() override;
    void suspend() override;
    bool isResumed() const noexcept override                  { return resumed; }
    void setBypassed (bool shouldBeBypassed) override         { enabled = shouldBeBypassed ? 0.0f : 1.0f; }
    bool queueMidiIn (const juce::MidiMessage& message, int deltaFrames) override;
    bool processBlock (int numSamples) override;
    void dispatchMessages() override                          {}

    /** An LV2 UI tells its size only once it is made: false until openEditor(). */
    bool getEditorSize (int& width, int& height) override;
    bool openEditor (void* parentWindow) override;
    void idleEditor() override;
    void closeEditor() override;

    /** How many blocks carried a time:Position so far. */
    int getNumPositionsSent() const noexcept                  { return positionsSent; }

    std::uint32_t map (const char* uri);

private:
    bool instantiate();
    void reinstantiate();
    void destroy();
    bool shouldSendPosition (const KoTransportInfo& t) const;

    PositionSent positionSent;
    bool beatSent;
    std::string error;
    void* library = nullptr;
    const void* descriptor = nullptr;   // const LV2_Descriptor*
    void* instance = nullptr;           // LV2_Handle
    std::string bundle;

    double sampleRate = 44100.0;
    int blockSize = 512;
    bool resumed = false;

    std::map<std::string, std::uint32_t> uris;
    std::vector<std::string> uriNames;

    std::vector<float> audioOut[2];
    std::vector<std::uint64_t> controlIn, controlOut;   // 8-byte aligned atom sequences
    float latency = 0.0f, freeWheeling = 0.0f, enabled = 1.0f;
    std::vector<std::pair<int, juce::MidiMessage>> pendingMidi;

    // The last position sent and the samples played since.
    bool sentAny = false;
    KoTransportInfo lastSent;
    std::int64_t samplesSinceSent = 0;
    int positionsSent = 0;

    const void* uiDescriptor = nullptr;  // const LV2UI_Descriptor*
    void* ui = nullptr;                  // LV2UI_Handle
    LV2UI_Resize uiResize {};            // kept by the UI for its life
    int uiWidth = 0, uiHeight = 0;

    // The features an instance keeps for its life.
    LV2_URID_Map uridMap {};
    LV2_Options_Option options[2] {};
    std::int64_t maxBlockOption = 0;
};
