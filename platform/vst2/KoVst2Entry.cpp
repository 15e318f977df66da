// The VST 2's entry point. The framework's VST 2 wrapper is compiled here as it is installed,
// with its entry point renamed, and the effect it makes is handed to the host with its
// dispatcher wrapped: a host that ends an instance (effClose) on its message thread while the
// editor is open, never sending effEditClose, has the editor closed first the way
// effEditClose closes it. The wrapper's own effClose would delete the editor there while the
// plug-in's message thread, which the wrapper restarts once the host-driven event loop is
// released, may still be drawing it. Sent on another thread, effClose leaves the editor to the
// wrapper, which deletes it holding the message manager's lock: closed on that thread, the
// editor would go while the message thread draws it. Every other opcode passes through
// unchanged, and VSTPluginMain builds one instance at a time (KoInstanceBuild).
// Before the framework's wrapper starts its message thread, the X server is prepared for the
// framework's window system (KoPlatform::prepareWindowSystem). The editor's idle and the
// closes are marked for the editor's window watch (KoEditorWindowSafePoint): a window the host
// destroyed is let go of before the framework draws into it or closes it.
//
// Only VSTPluginMain is exported: the Linux version script leaves out the renamed entry;
// on Windows the wrapper marks its entry for export where it defines it, and here that mark
// is an ordinary "used" instead.

#include <juce_core/system/juce_TargetPlatform.h>

#if JUCE_WINDOWS
 #define dllexport used
#endif
#define VSTPluginMain koFrameworkVstPluginMain
#include <juce_audio_plugin_client/juce_audio_plugin_client_VST2.cpp>
#undef VSTPluginMain
#if JUCE_WINDOWS
 #undef dllexport
#endif

#include "platform/KoEditorWindowSafePoint.h"
#include "platform/KoInstanceBuild.h"
#include "platform/KoPlatform.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <vector>

#if JucePlugin_Build_VST

namespace
{
// The effects whose editor is open. Only the editor's opcodes and effClose, which hosts send
// on their message thread, look here; the audio thread's opcodes pass by without the lock.
std::mutex openEditorsLock;
std::vector<Vst2::AEffect*> effectsWithOpenEditor;

bool forgetOpenEditor (Vst2::AEffect* effect)
{
    const std::lock_guard<std::mutex> lock (openEditorsLock);
    const auto found = std::find (effectsWithOpenEditor.begin(), effectsWithOpenEditor.end(), effect);

    if (found == effectsWithOpenEditor.end())
        return false;

    effectsWithOpenEditor.erase (found);
    return true;
}

pointer_sized_int VSTCALLBACK koGuardedDispatcher (Vst2::AEffect* effect, int32 opcode, int32 index,
                                                   pointer_sized_int value, void* ptr, float opt)
{
    if (opcode == Vst2::effEditOpen)
    {
        const auto opened = JuceVSTWrapper::dispatcherCB (effect, opcode, index, value, ptr, opt);

        if (opened != 0)
        {
            const std::lock_guard<std::mutex> lock (openEditorsLock);

            if (std::find (effectsWithOpenEditor.begin(), effectsWithOpenEditor.end(), effect) == effectsWithOpenEditor.end())
                effectsWithOpenEditor.push_back (effect);
        }

        return opened;
    }

    std::optional<KoEditorWindowSafePoint> safePoint;

    if (opcode == Vst2::effEditIdle || opcode == Vst2::effEditClose || opcode == Vst2::effClose)
        safePoint.emplace();

    if (opcode == Vst2::effEditClose)
        forgetOpenEditor (effect);

    if (opcode == Vst2::effClose && forgetOpenEditor (effect) && MessageManager::existsAndIsCurrentThread())
        JuceVSTWrapper::dispatcherCB (effect, Vst2::effEditClose, 0, 0, nullptr, 0.0f);

    return JuceVSTWrapper::dispatcherCB (effect, opcode, index, value, ptr, opt);
}
} // namespace

#if JUCE_WINDOWS
 #define KO_VST2_ENTRY_POINT extern "C" __declspec (dllexport)
#else
 #define KO_VST2_ENTRY_POINT extern "C" __attribute__ ((visibility ("default")))
#endif

KO_VST2_ENTRY_POINT Vst2::AEffect* VSTPluginMain (Vst2::audioMasterCallback audioMaster);

KO_VST2_ENTRY_POINT Vst2::AEffect* VSTPluginMain (Vst2::audioMasterCallback audioMaster)
{
    KoPlatform::prepareWindowSystem();
    Vst2::AEffect* effect = nullptr;

    {
        const KoInstanceBuild build;
        effect = koFrameworkVstPluginMain (audioMaster);
    }

    if (effect != nullptr)
        effect->dispatcher = koGuardedDispatcher;

    return effect;
}

#endif
