/*
 * Parses the arguments and prints usage on an error (status 2) or for help (status 0); otherwise
 * runs the host and returns its status.
 */
#include "host/KoHostCommandLine.h"

#include <iostream>

int main (int argc, char* argv[])
{
    KoHostOptions options;
    std::string error;

    if (! koParseHostArguments ({ argv + 1, argv + argc }, options, error))
    {
        std::cerr << "kovardelo-host: " << error << "\n" << koHostUsage();
        return 2;
    }

    if (options.help)
    {
        std::cout << koHostUsage();
        return 0;
    }

    return koRunHost (options, std::cout, std::cerr);
}
