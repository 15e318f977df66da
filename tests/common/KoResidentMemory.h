#pragma once

#if defined (_WIN32)
 #define PSAPI_VERSION 2
 #include <windows.h>
 #include <psapi.h>
#else
 #include <fstream>
 #include <unistd.h>
#endif

// The resident memory (on Windows the working set) of this process, in kilobytes.
inline long koResidentKilobytes()
{
#if defined (_WIN32)
    PROCESS_MEMORY_COUNTERS counters {};
    GetProcessMemoryInfo (GetCurrentProcess(), &counters, sizeof (counters));
    return (long) (counters.WorkingSetSize / 1024);
#else
    std::ifstream statm ("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf (_SC_PAGESIZE) / 1024);
#endif
}
