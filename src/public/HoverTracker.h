#pragma once

// Bookkeeping of one hover region: whether it is installed and whether the
// mouse was reported inside. Reinstalling the region (after a resize or a
// scroll) never reports a second enter, so one crossing of the mouse gives
// exactly one enter and one exit.
class HoverTracker
{
public:
    void install() { m_installed = true; }
    void remove() { m_installed = false; }
    bool isInstalled() const { return m_installed; }
    bool isInside() const { return m_inside; }

    // The mouse came in: true when an enter is to be reported.
    bool enter();
    // The mouse went out: true when an exit is to be reported.
    bool leave();

private:
    bool m_installed = false;
    bool m_inside = false;
};
