// Whatever stands where the settings file and the MIDI-learn table belong (a file far larger
// than any settings, a named pipe without a writer, a folder, a loop of links, a link to a
// device that never ends), each format builds its instance through its entry point without
// waiting on it or holding more than a little memory for it: a file past the MiB that is
// read of it is damaged and moved aside whole, and anything that is no file is left as it is.

#include <gtest/gtest.h>

#include "common/KoSanitizerBuild.h"
#include "common/KoTestHome.h"
#include "common/KoTestPlatform.h"
#include "host/KoPluginHost.h"

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace
{
namespace fs = std::filesystem;

struct Format
{
    const char* name;
    const char* path;
};

const Format formats[] {
    { "VST 2", KO_PLUGIN_PATH },
    { "VST3", KO_VST3_PATH },
#ifdef KO_LV2_PATH
    { "LV2", KO_LV2_PATH },
#endif
};

// Ends the program when what it watches has not ended within the time: a load that waits
// on a pipe for a writer would wait for ever.
class Watchdog
{
public:
    Watchdog (const std::string& what, int seconds)
        : thread ([this, what, seconds]
          {
              std::unique_lock<std::mutex> lock (mutex);

              if (! ended.wait_for (lock, std::chrono::seconds (seconds), [this] { return done; }))
              {
                  std::fprintf (stderr, "%s has not ended within %d s\n", what.c_str(), seconds);
                  std::_Exit (1);
              }
          })
    {
    }

    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            done = true;
        }

        ended.notify_one();
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread thread;
};

// The text, then zeros up to the size, without writing them: a sparse file.
bool makeLong (const fs::path& file, const std::string& text, std::uint64_t size)
{
    std::ofstream (file, std::ios::binary) << text;
    EXPECT_TRUE (koLengthenSparse (file.u8string(), size)) << file.u8string();
    return true;
}

struct Kind
{
    const char* name;
    // Puts such a thing at the path, for a file starting with the text; false where this
    // system cannot have one.
    bool (*make) (const fs::path& file, const std::string& text);
    bool damaged;   // read as a damaged file: moved aside whole; otherwise left alone
};

const Kind kinds[] {
    { "64 GiB (sparse)", [] (const fs::path& f, const std::string& text) { return makeLong (f, text, std::uint64_t (64) << 30); }, true },
    { "512 MiB (sparse)", [] (const fs::path& f, const std::string& text) { return makeLong (f, text, std::uint64_t (512) << 20); }, true },
    { "a named pipe", [] (const fs::path& f, const std::string&) { return koMakeNamedPipe (f.u8string()); }, false },
    { "a folder", [] (const fs::path& f, const std::string&) { return fs::create_directory (f); }, false },
    { "a loop of links", [] (const fs::path& f, const std::string&)
      {
          // (Wine 8 makes no symbolic links.)
          std::error_code error;
          fs::create_symlink (f.filename().u8string() + ".loop", f, error);
          fs::create_symlink (f.filename(), f.u8string() + ".loop", error);
          return ! error;
      }, false },
    { "a link to a device", [] (const fs::path& f, const std::string&)
      {
          std::error_code error;
          return ! koEndlessDevice().empty() && (fs::create_symlink (koEndlessDevice(), f, error), ! error);
      }, false },
};

// What a path is, without following a link: its type, and where a link leads.
std::string whatIs (const fs::path& p)
{
    std::error_code error;
    const auto type = fs::symlink_status (p, error).type();
    return std::to_string ((int) type) + (type == fs::file_type::symlink ? " -> " + fs::read_symlink (p, error).u8string() : "");
}

std::string fileText (const fs::path& p)
{
    std::ifstream in (p, std::ios::binary);
    return std::string (std::istreambuf_iterator<char> (in), {});
}

// Builds an instance of the format through its entry point and closes it again; the most
// memory the process held beyond what it held before, in kilobytes (-1 where it cannot be
// told: Windows, or a sanitizer's allocator).
long buildInstance (const Format& format, const std::string& what)
{
    const auto before = koResidentKilobytes();
    const bool measured = ! KO_SANITIZER_ALLOCATOR && koRestartPeakResident();

    {
        const Watchdog watchdog (what, 60);
        auto host = koCreatePluginHost (format.path);
        EXPECT_TRUE (host->load (format.path)) << host->getError();
        host->close();
    }

    return measured ? koPeakResidentKilobytes() - before : -1;
}
} // namespace

TEST (SettingsFileKinds, EachFormatBuildsItsInstanceAndKeepsTheFileAsideOrLeavesItAlone)
{
    struct File
    {
        const char* name;
        std::string attribute;   // what its start holds, which a new file keeps
        std::string tag;
    };

    const File files[] { { "KO-VARDELO.settings", "skincolor=\"3\"", "KOVARDELO" },
                         { "KO-VARDELO.miditable", "vardelo_lfo1_depth=\"7\"", "KOVARDELO_MIDITABLE" } };

    // What an instance of each format holds with ordinary files (the library loaded again included).
    std::vector<long> ordinaryKb;

    for (const auto& format : formats)
    {
        const KoScopedTestHome home;
        ordinaryKb.push_back (buildInstance (format, format.name));
    }

    for (const auto& kind : kinds)
    {
        for (std::size_t f = 0; f < std::size (formats); ++f)
        {
            const auto& format = formats[f];
            const auto what = std::string (kind.name) + ", " + format.name;
            SCOPED_TRACE (what);

            const KoScopedTestHome home;
            const auto folder = fs::u8path (home.applicationDataFolder()) / "KO-Plugins";
            fs::create_directories (folder);
            std::vector<std::string> was, identity;

            for (const auto& file : files)
            {
                if (! kind.make (folder / file.name, "<" + file.tag + " " + file.attribute + " "))
                    break;

                was.push_back (whatIs (folder / file.name));
                identity.push_back (std::to_string (koFileIdentity ((folder / file.name).u8string())));
            }

            if (was.size() < std::size (files))
            {
                std::printf ("%s: not on this system\n", what.c_str());
                continue;
            }

            const auto heldKb = buildInstance (format, what);

            if (heldKb >= 0 && ordinaryKb[f] >= 0)
                EXPECT_LT (heldKb, ordinaryKb[f] + 8 * 1024) << "an ordinary instance: " << ordinaryKb[f] << " kB";

            for (std::size_t i = 0; i < std::size (files); ++i)
            {
                const auto file = folder / files[i].name;
                const auto kept = folder / (std::string (files[i].name) + ".damaged");
                SCOPED_TRACE (files[i].name);

                if (kind.damaged)
                {
                    // The whole file moved, nothing copied; the new file keeps what was read.
                    EXPECT_EQ (std::to_string (koFileIdentity (kept.u8string())), identity[i]);
                    std::error_code error;
                    EXPECT_GE (fs::file_size (kept, error), std::uintmax_t (512) << 20);
                    EXPECT_NE (fileText (file).find (files[i].attribute), std::string::npos) << fileText (file);
                }
                else
                {
                    EXPECT_EQ (whatIs (file), was[i]);
                    EXPECT_FALSE (fs::exists (fs::symlink_status (kept)));
                }
            }
        }
    }
}
