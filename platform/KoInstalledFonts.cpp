#include "platform/KoInstalledFonts.h"

#include <map>

#if defined (_WIN32)
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
#else
 #include <ft2build.h>
 #include FT_FREETYPE_H
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace
{
using Ranges = std::vector<std::pair<juce::juce_wchar, juce::juce_wchar>>;

void addCharacter (Ranges& ranges, juce::juce_wchar c)
{
    if (! ranges.empty() && ranges.back().second + 1 == c)
        ranges.back().second = c;
    else
        ranges.push_back ({ c, c });
}

#if defined (_WIN32)
int CALLBACK addFamily (const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM names)
{
    // Raster fonts have no outlines; a name with '@' is a family's vertical form.
    if ((type & RASTER_FONTTYPE) == 0 && font->lfFaceName[0] != L'@')
        reinterpret_cast<juce::StringArray*> (names)->addIfNotAlreadyThere (juce::String (font->lfFaceName));

    return 1;
}

// Whether the font selected into dc has outlines: glyphs in a TrueType or CFF table.
bool hasOutlines (HDC dc)
{
    // GDI names a table by its four letters read as a little-endian number.
    const auto table = [] (const char* tag)
    {
        return (DWORD) (uint8_t) tag[0] | (DWORD) (uint8_t) tag[1] << 8 | (DWORD) (uint8_t) tag[2] << 16 | (DWORD) (uint8_t) tag[3] << 24;
    };

    return GetFontData (dc, table ("glyf"), 0, nullptr, 0) != GDI_ERROR
        || GetFontData (dc, table ("CFF "), 0, nullptr, 0) != GDI_ERROR;
}

Ranges charactersOf (HDC dc)
{
    Ranges ranges;
    const auto size = GetFontUnicodeRanges (dc, nullptr);

    if (size < sizeof (GLYPHSET))
        return ranges;

    std::vector<DWORD> buffer ((size + sizeof (DWORD) - 1) / sizeof (DWORD));
    auto* set = reinterpret_cast<GLYPHSET*> (buffer.data());

    if (GetFontUnicodeRanges (dc, set) == 0)
        return ranges;

    for (DWORD i = 0; i < set->cRanges && offsetof (GLYPHSET, ranges) + (i + 1) * sizeof (WCRANGE) <= size; ++i)
        if (set->ranges[i].cGlyphs > 0)
            ranges.push_back ({ (juce::juce_wchar) set->ranges[i].wcLow,
                                (juce::juce_wchar) (set->ranges[i].wcLow + set->ranges[i].cGlyphs - 1) });

    return ranges;
}
#else
// The folders the framework's FreeType typefaces read their fonts from, found as it finds
// them: JUCE_FONT_PATH, else the folders of the first fonts.conf there is.
juce::StringArray fontFolders()
{
    juce::StringArray folders;
    folders.addTokens (juce::SystemStats::getEnvironmentVariable ("JUCE_FONT_PATH", {}), ";,", "");
    folders.removeEmptyStrings (true);

    if (folders.isEmpty())
    {
        for (const auto* path : { "/etc/fonts/fonts.conf", "/usr/share/fonts/fonts.conf",
                                  "/usr/local/etc/fonts/fonts.conf", "/usr/share/defaults/fonts/fonts.conf" })
        {
            const auto config = juce::parseXML (juce::File (path));

            if (config == nullptr)
                continue;

            for (auto* dir : config->getChildWithTagNameIterator ("dir"))
            {
                auto folder = dir->getAllSubText().trim();

                if (folder.isNotEmpty() && dir->getStringAttribute ("prefix") == "xdg")
                {
                    auto dataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});

                    if (dataHome.trimStart().isEmpty())
                        dataHome = "~/.local/share";

                    folder = juce::File (dataHome).getChildFile (folder).getFullPathName();
                }

                if (folder.isNotEmpty())
                    folders.add (folder);
            }

            break;
        }
    }

    if (folders.isEmpty())
        folders.add ("/usr/X11R6/lib/X11/fonts");

    folders.removeDuplicates (false);
    return folders;
}

// FreeType reads a font file through this stream: with reads of the parts it needs, where
// its own file stream maps the whole file, whose unmapping costs more than the reading.
unsigned long readFontStream (FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count)
{
    // A count of 0 asks for a seek: 0 when it lands inside the file.
    if (count == 0)
        return offset > stream->size ? 1 : 0;

    const auto done = ::pread (stream->descriptor.value, buffer, count, (off_t) offset);
    return done < 0 ? 0 : (unsigned long) done;
}

// The scalable faces of a font file, each face's characters added to its family's. Only a
// regular file is read (a pipe named like a font would never answer).
void readFontFile (FT_Library library, const juce::File& file, std::map<juce::String, Ranges>& families)
{
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info {};

    if (fd < 0)
        return;

    if (::fstat (fd, &info) == 0 && S_ISREG (info.st_mode))
    {
        FT_StreamRec stream {};
        stream.size = (unsigned long) info.st_size;
        stream.descriptor.value = fd;
        stream.read = &readFontStream;

        FT_Open_Args arguments {};
        arguments.flags = FT_OPEN_STREAM;
        arguments.stream = &stream;

        FT_Long numFaces = 1;

        for (FT_Long index = 0; index < numFaces; ++index)
        {
            FT_Face face = nullptr;

            if (FT_Open_Face (library, &arguments, index, &face) != 0)
                break;

            if (index == 0)
                numFaces = face->num_faces;

            if ((face->face_flags & FT_FACE_FLAG_SCALABLE) != 0 && face->family_name != nullptr)
            {
                // The character map the framework's typeface draws through: Unicode, else the first.
                if (FT_Select_Charmap (face, FT_ENCODING_UNICODE) != 0 && face->num_charmaps > 0)
                    FT_Set_Charmap (face, face->charmaps[0]);

                // The family named as the framework names it (juce::String of the C string).
                auto& ranges = families[juce::String (juce::CharPointer_ASCII (face->family_name))];
                Ranges faceRanges;
                FT_UInt glyph = 0;

                for (auto c = FT_Get_First_Char (face, &glyph); glyph != 0 && c <= 0x10ffff; c = FT_Get_Next_Char (face, c, &glyph))
                    addCharacter (faceRanges, (juce::juce_wchar) c);

                ranges.insert (ranges.end(), faceRanges.begin(), faceRanges.end());
            }

            FT_Done_Face (face);
        }
    }

    ::close (fd);
}
#endif
} // namespace

namespace KoInstalledFonts
{
#if defined (_WIN32)
std::vector<Family> read()
{
    std::vector<Family> families;
    const auto dc = CreateCompatibleDC (nullptr);

    if (dc == nullptr)
        return families;

    LOGFONTW all {};
    all.lfCharSet = DEFAULT_CHARSET;
    juce::StringArray names;
    EnumFontFamiliesExW (dc, &all, (FONTENUMPROCW) &addFamily, (LPARAM) &names, 0);

    for (const auto& name : names)
    {
        LOGFONTW wanted {};
        wanted.lfHeight = -256;
        wanted.lfWeight = FW_NORMAL;
        wanted.lfCharSet = DEFAULT_CHARSET;
        wanted.lfOutPrecision = OUT_OUTLINE_PRECIS;
        name.copyToUTF16 (wanted.lfFaceName, sizeof (wanted.lfFaceName));

        const auto font = CreateFontIndirectW (&wanted);

        if (font == nullptr)
            continue;

        const auto previous = SelectObject (dc, font);

        if (hasOutlines (dc))
            families.push_back ({ name, charactersOf (dc) });

        SelectObject (dc, previous);
        DeleteObject (font);
    }

    DeleteDC (dc);
    return families;
}
#else
std::vector<Family> read()
{
    std::map<juce::String, Ranges> byName;
    FT_Library library = nullptr;

    if (FT_Init_FreeType (&library) != 0)
        return {};

    for (const auto& folder : fontFolders())
        for (const auto& entry : juce::RangedDirectoryIterator (juce::File::getCurrentWorkingDirectory().getChildFile (folder), true))
            if (entry.getFile().hasFileExtension ("ttf;pfb;pcf;otf"))
                readFontFile (library, entry.getFile(), byName);

    FT_Done_FreeType (library);

    std::vector<Family> families;

    for (auto& [name, characters] : byName)
        families.push_back ({ name, std::move (characters) });

    return families;
}
#endif
} // namespace KoInstalledFonts
