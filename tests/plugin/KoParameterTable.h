#pragma once

// The 265 parameters as tests/core/data/parameters.expected.txt lists them (index,
// identifier, name, label, range, step, plain and normalised default, the text shown for
// the default), for the host-level tests. KO_CORE_TEST_DATA_DIR names that folder.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct ParameterRow
{
    int index;
    std::string id, name, label;
    float start, end, interval, plainDefault, normalisedDefault;
    std::string display;   // the text the host shows for the default
};

inline std::vector<ParameterRow> expectedParameters()
{
    std::ifstream in (KO_CORE_TEST_DATA_DIR "/parameters.expected.txt");
    std::vector<ParameterRow> rows;
    std::string line;

    while (std::getline (in, line))
    {
        if (line.empty() || line[0] == '#')
            continue;

        std::stringstream fields (line);
        ParameterRow r;
        std::string cell;
        std::vector<std::string> cells;

        while (std::getline (fields, cell, '\t'))
            cells.push_back (cell);

        if (cells.size() < 10)
            continue;

        r.index = std::stoi (cells[0]);
        r.id = cells[1];
        r.name = cells[2];
        r.label = cells[3];
        r.start = std::stof (cells[4]);
        r.end = std::stof (cells[5]);
        r.interval = std::stof (cells[6]);
        r.plainDefault = std::stof (cells[7]);
        r.normalisedDefault = std::stof (cells[8]);
        r.display = cells[9];
        rows.push_back (r);
    }

    return rows;
}

/** The index of the parameter with this identifier; -1 (and a test failure) for none. */
inline int indexOf (const std::string& id)
{
    static const auto rows = expectedParameters();

    for (const auto& r : rows)
        if (r.id == id)
            return r.index;

    ADD_FAILURE() << "no parameter " << id;
    return -1;
}
