// A program for the check of the wine runner (check-runner.sh). It meets a partner started
// beside it, when one is named: each sets an event of its own and waits for the other's, so
// neither gets past the meeting unless both run at once. Then, with a second thread running
// as the framework's threads run in a test program, it crashes as it is told, or ends with
// the exit code it is given.
//
//   runner-probe <name> <partner, or -> null-write|stack-overflow|thread-stack-overflow|exit-<code>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace
{
volatile int neverReached = -1;

// Small frames: the overflow runs into the stack's last page, where wine has no room left to
// raise the exception and ends the thread itself.
__attribute__ ((noinline)) int recurse (int depth)
{
    volatile char frame[64];
    frame[0] = (char) depth;
    return depth == neverReached ? 0 : recurse (depth + 1) + frame[0];
}

HANDLE namedEvent (const std::string& name)
{
    return CreateEventA (nullptr, TRUE, FALSE, ("Local\\ko-runner-probe-" + name).c_str());
}
} // namespace

int main (int argc, char** argv)
{
    const std::string crash = argc == 4 ? argv[3] : "";
    const std::string exitPrefix = "exit-";
    const bool exits = crash.rfind (exitPrefix, 0) == 0 && crash.size() > exitPrefix.size()
                    && crash.find_first_not_of ("0123456789", exitPrefix.size()) == std::string::npos;

    if (crash != "null-write" && crash != "stack-overflow" && crash != "thread-stack-overflow" && ! exits)
    {
        std::fprintf (stderr, "usage: runner-probe <name> <partner, or -> null-write|stack-overflow|thread-stack-overflow|exit-<code>\n");
        return 2;
    }

    const std::string name = argv[1], partnerName = argv[2];

    // Both events are opened before either is set, so that neither goes away while the other
    // program still waits for it.
    const HANDLE own = namedEvent (name);
    const HANDLE partner = partnerName != "-" ? namedEvent (partnerName) : nullptr;
    SetEvent (own);

    // A watchdog, not a measure: a partner that never comes fails the check.
    if (partner != nullptr && WaitForSingleObject (partner, 60000) != WAIT_OBJECT_0)
    {
        std::printf ("%s: %s did not run beside it\n", name.c_str(), partnerName.c_str());
        return 3;
    }

    std::printf ("%s: running, now a %s\n", name.c_str(), crash.c_str());
    std::fflush (stdout);

    std::thread ([] { for (;;) Sleep (100); }).detach();

    if (exits)
    {
        ExitProcess ((UINT) std::strtoul (crash.c_str() + exitPrefix.size(), nullptr, 10));
    }
    else if (crash == "null-write")
    {
        volatile int* volatile target = nullptr;
        *target = 1;
    }
    else if (crash == "stack-overflow")
    {
        return recurse (0);
    }
    else
    {
        std::thread overflowing ([] { recurse (0); });
        overflowing.join();
    }

    // Here once wine has ended the overflowing thread: the runner fails the program all the same.
    return 0;
}
