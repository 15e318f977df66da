#pragma once

// A host's call into the plug-in that runs the framework's messages (its timers, its
// drawing) or closes an editor, from its start to its end, for the editors' window watches
// (KoEditorWindowWatch). At its start, whatever the window system has sent is handled, and a
// window found destroyed is let go of before the framework draws into it or closes it. At its
// end, what the framework asked of the window system meanwhile is sent: a request left in
// Xlib's buffer would reach the server only later, maybe after the host has destroyed the
// window it names. Each format's entry point marks such calls (a VST 2's idle and close, a
// VST3 view's run-loop callbacks and removal, an LV2 UI's idle and cleanup); on another
// thread than the framework's message thread, or while no window is watched, it does
// nothing. Declared apart from the watch, for the files that compile the framework's
// wrappers.
class KoEditorWindowSafePoint
{
public:
    KoEditorWindowSafePoint();
    ~KoEditorWindowSafePoint();

    KoEditorWindowSafePoint (const KoEditorWindowSafePoint&) = delete;
    KoEditorWindowSafePoint& operator= (const KoEditorWindowSafePoint&) = delete;
};
