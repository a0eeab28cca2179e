/*
 * Holds a fixed table of the panes and wraps a requested pane and tab into it. Title and help keys
 * are composed from one list of tab names, so both lists of a pane have the same length and order.
 */
#include "panels/PanelPanes.h"

#include "elements/tokens/PanelServices.h"

#include <array>

namespace {

QStringList keysWithPrefix(const QString &prefix, const QStringList &names)
{
    QStringList keys;
    for (const QString &name : names)
        keys.append(prefix + name);
    return keys;
}

PanelPaneDescription pane(const char *windowTitleKey, const char *buttonTitleKey, const QString &tabPrefix,
                          const QStringList &tabs, int helpCategory)
{
    // For the prefix Calendar, the name Duration gives InspectorTabCalendarDuration and
    // InspectorHelpCalendarDuration.
    return {QString::fromLatin1(windowTitleKey), QString::fromLatin1(buttonTitleKey),
            keysWithPrefix(QStringLiteral("InspectorTab") + tabPrefix, tabs),
            keysWithPrefix(QStringLiteral("InspectorHelp") + tabPrefix, tabs), helpCategory};
}

} // namespace

const PanelPaneDescription &panelPaneDescription(int index)
{
    // Built at the first call and kept, so the returned reference stays valid for the run.
    static const std::array<PanelPaneDescription, PanelPaneCount> panes{
        pane("CalendarSettingsInspectorTitle", "InspectorPaneCalendar", QStringLiteral("Calendar"),
             {QStringLiteral("Duration"), QStringLiteral("Layout"), QStringLiteral("Background"), QStringLiteral("Names")},
             1),
        pane("EventSettingsInspectorTitle", "InspectorPaneEvent", QStringLiteral("Event"),
             {QStringLiteral("Title"), QStringLiteral("Display"), QStringLiteral("Image")}, 2),
        pane("DisplayItemSettingsInspectorTitle", "InspectorPaneElement", QStringLiteral("Element"),
             {QStringLiteral("Title"), QStringLiteral("Size"), QStringLiteral("Display"), QStringLiteral("Background"),
              QStringLiteral("LayoutPage")},
             3),
        pane("GridSettingsInspectorTitle", "InspectorPaneGrid", QStringLiteral("Grid"),
             {QStringLiteral("Display"), QStringLiteral("StartDate")}, 4),
        pane("GridElementSettingsInspectorTitle", "InspectorPaneDay", QStringLiteral("Day"),
             {QStringLiteral("Display"), QStringLiteral("Background")}, 5),
    };
    return panes.at(size_t(index));
}

PaneTab normalizedPaneTab(int pane, int tab, const std::function<int(int pane)> &currentTabOfPane)
{
    // The pane is settled first, because the tab count used below is that of the pane landed on.
    // Pane 5 becomes 0 and pane -1 becomes 4.
    if (pane > PanelPaneCount - 1)
        pane = 0;
    else if (pane < 0)
        pane = PanelPaneCount - 1;
    // Checked before the range, so the constant is not wrapped like a tab number. The callback's
    // answer is returned as it is.
    if (tab == CurrentInspectorTab)
        return {pane, currentTabOfPane(pane)};
    const int count = panelPaneDescription(pane).tabCount();
    // This is no modulo: on the event pane with its three tabs, 3 and 7 both give 0.
    if (tab > count - 1)
        tab = 0;
    else if (tab < 0)
        tab = count - 1;
    return {pane, tab};
}
