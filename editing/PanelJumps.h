#pragma once

// Where the window sends the inspectors when a new element wants its
// settings in view: a pane and one of its tabs. The inspectors implement
// it; a window without them jumps nowhere.
class PanelJumps
{
public:
    // Keeps the pane's tab as it is.
    static constexpr int CurrentTab = -100;
    static constexpr int ElementPane = 2;

    virtual ~PanelJumps() = default;
    virtual void goToPaneTab(int pane, int tab) = 0;
};
