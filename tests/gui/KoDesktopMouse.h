#pragma once

// The mouse of a real desktop window, driven in-process: a component on the desktop (an X11
// window of a private Xvfb) gets its pointer events through its window peer, as the
// framework's X11 layer hands them over (ComponentPeer::handleMouseEvent). From there the
// framework does what it does with a real mouse: it finds the component under the pointer by
// hit-testing down from the window, tracks the component under the mouse and the one being
// dragged, counts double clicks, and calls the component's own handlers and then the mouse
// listeners of it and its parents.
//
// Like the X11 layer, each event first records its buttons in the process-wide modifier
// state; the pointer of the X server is moved along (the framework reads it back, for
// instance when a button decides on release whether the pointer is still over it). Event
// times come from a clock of our own, so double clicks depend on what a test asks for, not
// on how busy the machine is: separate presses lie a second apart, the two presses of a
// double click 60 ms, wheel notches 50 ms.

#include <juce_gui_basics/juce_gui_basics.h>

class KoDesktopMouse
{
public:
    // window: a component on the desktop; positions are in its coordinates.
    explicit KoDesktopMouse (juce::Component& w) : window (w) {}

    static constexpr auto left = juce::ModifierKeys::leftButtonModifier;
    static constexpr auto right = juce::ModifierKeys::rightButtonModifier;

    void move (juce::Point<int> p)                      { send (p, 0); }
    void press (juce::Point<int> p, int button = left)  { later (1000); send (p, button); }
    void dragTo (juce::Point<int> p)                    { later (20); send (p, held); }
    void release (juce::Point<int> p)                   { later (20); send (p, 0); }

    void click (juce::Point<int> p, int button = left)
    {
        press (p, button);
        release (p);
    }

    // Wheel notches at p, up (positive) or down, each as the X11 layer hands one over.
    void wheel (juce::Point<int> p, int notches)
    {
        for (int i = 0; i < std::abs (notches); ++i)
        {
            later (50);
            juce::MouseWheelDetails details {};
            details.deltaY = (notches > 0 ? 50.0f : -50.0f) / 256.0f;
            juce::Desktop::setMousePosition (window.localPointToGlobal (p));
            window.getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, p.toFloat(), time, details);
        }
    }

    // Two clicks, the second at p2 (the framework counts a second press within 8 pixels and
    // its double-click time as a double click).
    void doubleClick (juce::Point<int> p1, juce::Point<int> p2)
    {
        click (p1);
        later (40);
        send (p2, left);
        release (p2);
    }

private:
    void later (int ms)     { time += ms; }

    void send (juce::Point<int> p, int buttons)
    {
        auto* peer = window.getPeer();
        jassert (peer != nullptr);

        held = buttons;
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons().withFlags (buttons);
        juce::Desktop::setMousePosition (window.localPointToGlobal (p));
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p.toFloat(), juce::ModifierKeys::currentModifiers,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    }

    juce::Component& window;
    juce::int64 time = juce::Time::currentTimeMillis();
    int held = 0;
};
