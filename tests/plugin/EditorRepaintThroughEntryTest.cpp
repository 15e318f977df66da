// The editor where a popup closed, in a real X11 window opened as a host opens it: there a
// window of its own that closed over the editor left its picture until the pointer moved.
// Linux only.
//
// A crash ends the test program, which the test run reports as a failure.

#include "KoEditorPopups.h"
#include "common/KoTestHome.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
// Two pixels alike: the edges of a part painted anew may differ slightly from a full paint.
bool alike (std::uint32_t a, std::uint32_t b)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs ((int) ((a >> shift) & 0xff) - (int) ((b >> shift) & 0xff)) > 24)
            return false;

    return true;
}

struct Area
{
    int x = 0, y = 0, w = 0, h = 0;

    bool contains (int px, int py) const noexcept   { return px >= x && px < x + w && py >= y && py < y + h; }
};
} // namespace

// Where a popup closed, the editor shows again at once, with the pointer at rest: a combo
// box's list after a choice, and the About box closed with Return. The pointer rests from
// the start where the choice leaves it, over parts of the editor whose look does not
// follow the pointer, so that the editor looks as it did before the popup opened; only the
// combo box shows its new value. Transport stopped: nothing else moves.
TEST_F (EditorPopupsThroughEntry, TheEditorShowsAgainWhereAPopupClosed)
{
    KoScopedTestHome home;

    KoEditorSession s;
    ASSERT_TRUE (s.open());

    int speed = -1;
    for (int i = 0; i < s.host->getNumParams() && speed < 0; ++i)
        if (s.host->getParameterName (i) == "SEQ1 Speed")
            speed = i;

    ASSERT_GE (speed, 0);

    const auto grab = [&] { return s.window.readArea (0, 0, s.window.getWidth(), s.window.getHeight()); };

    // Pixels that differ from before, outside the area left out.
    const auto differing = [&] (const std::vector<std::uint32_t>& before, Area leftOut)
    {
        const auto now = grab();
        int count = 0;

        for (size_t i = 0; i < now.size() && i < before.size(); ++i)
            if (! alike (now[i], before[i]) && ! leftOut.contains ((int) i % s.window.getWidth(), (int) i / s.window.getWidth()))
                ++count;

        return count;
    };

    // The pointer moved to a place, and the editor's look settled there: unchanged for 30
    // rounds, longer than its slowest display poll.
    const auto restAt = [&] (int x, int y)
    {
        std::vector<std::uint32_t> last;
        int unchanged = 0;

        return s.window.movePointer (x, y) && s.idleUntil ([&]
        {
            auto now = grab();
            unchanged = now == last ? unchanged + 1 : 0;
            last = std::move (now);
            return unchanged >= 30;
        }, 10000);
    };

    {
        SCOPED_TRACE ("combo box list");

        // "1/8", under the list's third item, lies over the start-step box.
        constexpr int itemX = 165, itemY = 181;
        const Area speedBox { 120, 115, 90, 25 };
        ASSERT_TRUE (restAt (itemX, itemY));
        const auto before = grab();

        ASSERT_TRUE (clickAndWait (s, speedList));

        for (int attempt = 0; attempt < 10 && s.host->getParameter (speed) != 2.0f / 11.0f; ++attempt)
            if (s.window.click (itemX, itemY))
                s.idleUntil ([&] { return s.host->getParameter (speed) == 2.0f / 11.0f; }, 500);

        ASSERT_EQ (s.host->getParameter (speed) * 11.0f, 2.0f) << "1/8 not chosen";
        EXPECT_TRUE (s.idleUntil ([&] { return differing (before, speedBox) == 0; }))
            << differing (before, speedBox) << " pixels still show the list";
    }

    {
        SCOPED_TRACE ("About box");

        // The menu's "About" item here lies between two of row 2's switches.
        constexpr int itemX = 560, itemY = aboutBox.y;
        ASSERT_TRUE (restAt (itemX, itemY));
        const auto before = grab();

        ASSERT_TRUE (clickAndWait (s, pluginMenu));
        ASSERT_TRUE (clickAndWait (s, { itemX, itemY, 1, -1, -1, true }));
        ASSERT_TRUE (s.window.pressReturn());
        ASSERT_TRUE (s.idleUntil ([&] { return s.window.countOtherWindows() == 0; })) << "Return did not close the box";
        EXPECT_TRUE (s.idleUntil ([&] { return differing (before, {}) == 0; }))
            << differing (before, {}) << " pixels still show the box or the menu";

    }

    s.window.close();
    s.host->close();
}
