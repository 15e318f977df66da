#pragma once

#include <fstream>

#include <unistd.h>

// The resident memory of this process, in kilobytes.
inline long koResidentKilobytes()
{
    std::ifstream statm ("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf (_SC_PAGESIZE) / 1024);
}
