#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The five panes of a panel, each a row of tabs: calendar (0), event (1),
// element (2), grid (3) and day (4). InspectorPane (elements) names them.
inline constexpr int PanelPaneCount = 5;

struct PanelPaneDescription
{
    // Keys of "OVStrings": the window title while the pane shows, the pane
    // button's title, and each tab's title and help text, in tab order.
    QString windowTitleKey;
    QString buttonTitleKey;
    QStringList tabTitleKeys;
    QStringList tabHelpKeys;
    // The colours of the pane's help strips (PanelHelpBackgroundView).
    int helpCategory;

    int tabCount() const { return int(tabTitleKeys.size()); }
};

// The description of a pane in 0-4.
const PanelPaneDescription &panelPaneDescription(int pane);

struct PaneTab
{
    int pane;
    int tab;
    bool operator==(const PaneTab &) const = default;
};

// Where a switch asked for (pane, tab) lands: a pane past the last is the
// first and one before the first the last; the tab CurrentInspectorTab is
// the tab the pane shows now (`currentTabOfPane`); any other tab past the
// last is the first and one before the first the last.
PaneTab normalizedPaneTab(int pane, int tab, const std::function<int(int pane)> &currentTabOfPane);
