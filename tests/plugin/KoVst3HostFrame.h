#pragma once

// The window frame of a Linux host on the VST3 interfaces, with the host's run loop: the
// handlers and timers a view registers, served on the thread that calls serve(), as a
// host's message loop serves them. Linux only.

#include "KoVst3Module.h"

#include <poll.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace ko_vst3_host
{
class KoVst3HostFrame final : public IPlugFrame, public Linux::IRunLoop
{
public:
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (iid, FUnknown::iid) || FUnknownPrivate::iidEqual (iid, IPlugFrame::iid))
            *obj = static_cast<IPlugFrame*> (this);
        else if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
            *obj = static_cast<Linux::IRunLoop*> (this);
        else
            return (*obj = nullptr, kNoInterface);

        return kResultOk;
    }

    // Lives longer than every view that has it.
    uint32 PLUGIN_API addRef() override     { return 1; }
    uint32 PLUGIN_API release() override    { return 1; }

    tresult PLUGIN_API resizeView (IPlugView* view, ViewRect* size) override   { return view->onSize (size); }

    tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        handlers.push_back ({ handler, fd });
        return kResultTrue;
    }

    tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* handler) override
    {
        handlers.erase (std::remove_if (handlers.begin(), handlers.end(), [handler] (const auto& h) { return h.first == handler; }),
                        handlers.end());
        return kResultTrue;
    }

    tresult PLUGIN_API registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval) override
    {
        timers.push_back (handler);
        return kResultTrue;
    }

    tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler* handler) override
    {
        timers.erase (std::remove (timers.begin(), timers.end(), handler), timers.end());
        return kResultTrue;
    }

    // One turn of the host's message loop: each descriptor that is ready within waitMs, its
    // handler; then each timer.
    void serve (int waitMs = 16)
    {
        std::vector<pollfd> fds;

        for (const auto& h : handlers)
            fds.push_back ({ h.second, POLLIN, 0 });

        poll (fds.data(), fds.size(), waitMs);

        for (const auto& fd : fds)
            for (const auto& h : std::vector<std::pair<Linux::IEventHandler*, int>> (handlers))
                if ((fd.revents & POLLIN) != 0 && h.second == fd.fd)
                    h.first->onFDIsSet (fd.fd);

        for (auto* timer : std::vector<Linux::ITimerHandler*> (timers))
            timer->onTimer();
    }

    std::vector<std::pair<Linux::IEventHandler*, int>> handlers;
    std::vector<Linux::ITimerHandler*> timers;
};
} // namespace ko_vst3_host

using ko_vst3_host::KoVst3HostFrame;
