#pragma once

// Keeps an editor in step with what a host does to the window it shows the editor in, where
// the window system leaves that to the plug-in.
//
// On Linux the framework's X11 window is a child of a window of the host's, and hosts hide or
// destroy their window without telling the plug-in first (when the window manager closes it,
// for one); the framework does not notice:
// - A mouse button pressed on the editor whose release goes elsewhere (the window went away
//   under the pointer, or another program took the pointer) would drag on for good: the
//   dragged control would follow the pointer with no button held, and the next press would
//   read as a move of that drag. The drag is ended through the editor (endDrags, which lets
//   a held button go without clicking it) as soon as the host's window (or any window the
//   editor's lies in) is hidden, or at the first pointer event that shows the button up; the
//   editor's pointer events wait until then.
// - Once the editor's window is destroyed, the plug-in makes no request on it any more: at
//   the next safe point the framework forgets the window, the editor's top-level component
//   leaves the desktop (so that nothing draws into the window or asks about it before the
//   host closes the editor), and a drag still held on the editor is ended through a stand-in
//   window.
// The host's calls that run the framework's messages are those safe points: see
// KoEditorWindowSafePoint.h.
// Elsewhere this does nothing: a Win32 window that loses the mouse capture (hidden or
// destroyed) tells the framework, which ends the drag itself.
// Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class KoEditorWindowWatch : private juce::ComponentListener
{
public:
    /** Watches the window the editor's top-level component is shown in, from whenever it is
        on the desktop. endDrags ends every mouse drag held on the editor's controls through
        the peer it is given. */
    KoEditorWindowWatch (juce::Component& editor, std::function<void (juce::ComponentPeer&)> endDrags);
    ~KoEditorWindowWatch() override;

    struct Watch;

private:
    void componentParentHierarchyChanged (juce::Component&) override;

    juce::Component& editor;
    std::unique_ptr<Watch> watch;
};
