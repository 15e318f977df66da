/*
 * Drives the VST3 bundle's editor on Linux the way a host would, without processing any audio.
 * load() makes a component and a controller and connects them. getEditorSize() creates the
 * controller's view on first use and gives it the frame. openEditor() attaches that view to an X11
 * window. While the editor is open, idleEditor() and dispatchMessages() serve the file descriptors
 * and timers the view has registered with the frame. close() undoes these steps in reverse order.
 */
#pragma once

// The VST3 bundle driven as a Linux host on the VST3 interfaces drives it, through the
// module's own entry point (KoVst3Module): its component and controller made, connected and
// initialized, the controller's editor view attached to an X11 window of the host's with a
// frame that offers the host's run loop (KoVst3HostFrame), whose file descriptors and timers
// the host serves while the editor is open. Parameters are the controller's. Nothing is
// processed: blocks pass without calling the component, and no state is exchanged. Linux
// only.

#include "KoVst3HostFrame.h"
#include "host/KoPluginHost.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace ko_vst3_host
{
class KoVst3ViewHost final : public KoPluginHost
{
public:
    // close() releases the view while frame is still alive; the view holds a pointer to frame.
    ~KoVst3ViewHost() override    { close(); }

    bool load (const std::string& bundlePath) override
    {
        // A second load drops the earlier instance and its editor first.
        close();
        instance = std::make_unique<KoVst3Instance> (bundlePath);

        // KoVst3Instance reports failures only through EXPECT checks, so a missing object ends the
        // load here with the module's loading error.
        if (instance->component == nullptr || instance->controller == nullptr)
        {
            error = "the module made no component and controller: " + instance->module.error;
            instance.reset();
            return false;
        }

        // Either object may lack IConnectionPoint; the pair then stays unconnected, but load still
        // succeeds.
        componentPoint = std::make_unique<KoAsked<Vst::IConnectionPoint>> (instance->component, Vst::IConnectionPoint::iid);
        controllerPoint = std::make_unique<KoAsked<Vst::IConnectionPoint>> (instance->controller, Vst::IConnectionPoint::iid);

        if (componentPoint->pointer != nullptr && controllerPoint->pointer != nullptr)
        {
            componentPoint->pointer->connect (controllerPoint->pointer);
            controllerPoint->pointer->connect (componentPoint->pointer);
        }

        return true;
    }

    void close() override
    {
        // The view comes from the controller, so it goes before the controller does.
        closeEditor();

        if (componentPoint != nullptr && componentPoint->pointer != nullptr && controllerPoint->pointer != nullptr)
        {
            componentPoint->pointer->disconnect (controllerPoint->pointer);
            controllerPoint->pointer->disconnect (componentPoint->pointer);
        }

        // The connection-point interfaces are released before the instance terminates and releases
        // the objects they were asked of.
        componentPoint.reset();
        controllerPoint.reset();
        instance.reset();
    }

    bool isLoaded() const noexcept override                   { return instance != nullptr; }
    const std::string& getError() const noexcept override     { return error; }
    std::string getName() override                            { return "KO-VARDELO"; }

    int getNumParams() override
    {
        // Parameters go by the controller's index; the value methods look up each index's
        // ParameterInfo to get the id that getParamNormalized and setParamNormalized take.
        return instance != nullptr ? (int) instance->controller->getParameterCount() : 0;
    }

    std::string getParameterName (int index) override
    {
        Vst::ParameterInfo info {};

        if (instance == nullptr || instance->controller->getParameterInfo (index, info) != kResultOk)
            return {};

        // The title is a UTF-16 array, converted through JUCE to UTF-8.
        return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (info.title))).toStdString();
    }

    float getParameter (int index) override
    {
        Vst::ParameterInfo info {};

        if (instance == nullptr || instance->controller->getParameterInfo (index, info) != kResultOk)
            return 0.0f;

        return (float) instance->controller->getParamNormalized (info.id);
    }

    void setParameter (int index, float normalisedValue) override
    {
        Vst::ParameterInfo info {};

        if (instance != nullptr && instance->controller->getParameterInfo (index, info) == kResultOk)
            instance->controller->setParamNormalized (info.id, normalisedValue);
    }

    std::vector<std::uint8_t> getChunk() override             { return {}; }
    bool setChunk (const void*, std::size_t) override         { return false; }
    using KoPluginHost::setChunk;

    void setSampleRate (double newRate) override              { sampleRate = newRate; }
    // Clamped to at least 1, so a request for 0 gives a block size of 1.
    void setBlockSize (int newMaxBlockSize) override          { blockSize = std::max (1, newMaxBlockSize); }
    double getSampleRate() const noexcept override            { return sampleRate; }
    int getBlockSize() const noexcept override                { return blockSize; }
    void resume() override                                    { resumed = true; }
    void suspend() override                                   { resumed = false; }
    bool isResumed() const noexcept override                  { return resumed; }
    void setBypassed (bool) override                          {}
    bool queueMidiIn (const juce::MidiMessage&, int) override { return false; }

    bool processBlock (int numSamples) override
    {
        blockEvents.clear();
        // Blocks are only checked, never processed: with blockSize 512, 512 samples passes and 513
        // fails.
        return instance != nullptr && numSamples >= 0 && numSamples <= blockSize;
    }

    // serve(0) polls the registered descriptors without waiting, then runs each registered timer
    // once.
    void dispatchMessages() override                          { frame.serve (0); }

    bool getEditorSize (int& width, int& height) override
    {
        // The view is made once, on the first call, and given the frame so it can register
        // handlers and timers; later calls only ask its size.
        if (view == nullptr && instance != nullptr)
        {
            view = instance->controller->createView (Vst::ViewType::kEditor);

            if (view != nullptr)
                view->setFrame (&frame);
        }

        ViewRect size {};

        if (view == nullptr || view->getSize (&size) != kResultOk)
            return false;

        width = size.getWidth();
        height = size.getHeight();
        return true;
    }

    bool openEditor (void* parentWindow) override
    {
        int width = 0, height = 0;

        // Each step runs only if the one before succeeded; attached records whether removed() is
        // owed when the editor closes.
        attached = getEditorSize (width, height)
                && view->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID) == kResultTrue
                && view->attached (parentWindow, kPlatformTypeX11EmbedWindowID) == kResultOk;
        return attached;
    }

    void idleEditor() override                                { frame.serve (0); }

    void closeEditor() override
    {
        if (view == nullptr)
            return;

        // Only a view that attached gets removed(); it is released in either case.
        if (attached)
            view->removed();

        view->release();
        attached = false;
        view = nullptr;
        // One more turn of the run loop, without waiting, after the view is gone.
        frame.serve (0);
    }

private:
    std::unique_ptr<KoVst3Instance> instance;
    std::unique_ptr<KoAsked<Vst::IConnectionPoint>> componentPoint, controllerPoint;
    KoVst3HostFrame frame;
    IPlugView* view = nullptr;
    bool attached = false;
    std::string error;
    double sampleRate = 44100.0;
    int blockSize = 512;
    bool resumed = false;
};
} // namespace ko_vst3_host

using ko_vst3_host::KoVst3ViewHost;
