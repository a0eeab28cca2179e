/*
 * Reads and changes the text font, colour and alignment of whatever is being edited in a grid.
 * Font and alignment look to the selected events first, while colour goes straight to the
 * inspected styles. The two readers gather those styles with currentInspectedStyles, which only
 * looks up what exists. The commands go through inspectedStyles instead, which has the page's
 * missing styles made and then runs the same lookup.
 */
#include "grids/GridStyleCommands.h"

#include "grids/Grid.h"
#include "grids/EditedGridPart.h"
#include "model/Calendar.h"
#include "model/DisplayStyle.h"
#include "model/Event.h"

namespace {

// The one value all the styles have; none when two differ or there are none.
template<class T>
std::optional<T> commonValue(const QList<DisplayStyle *> &styles, T (DisplayStyle::*read)() const)
{
    std::optional<T> common;
    for (const DisplayStyle *style : styles) {
        const T value = (style->*read)();
        // The first style only fills `common`; sizes 12, 12, 14 would end the loop at the third.
        if (common && *common != value)
            return std::nullopt;
        common = value;
    }
    return common;
}

} // namespace

std::optional<QFont> GridStyleCommands::font(const Grid &grid)
{
    if (const Event *event = grid.eventSelection().earliestSelectedEvent())
        return event->font();
    return commonValue(currentInspectedStyles(grid), &DisplayStyle::textFont);
}

QColor GridStyleCommands::color(const Grid &grid)
{
    return commonValue(currentInspectedStyles(grid), &DisplayStyle::textColor).value_or(QColor());
}

QList<DisplayStyle *> GridStyleCommands::currentInspectedStyles(const Grid &grid)
{
    const int part = EditedGridPart::current();
    if (!EditedGridPart::isPage(part))
        return grid.inspectionStyles().targetedStyles(part);
    QList<DisplayStyle *> styles;
    // One style can turn up under several dates or kinds, so it is added once and takes each
    // command once. Null entries are passed over.
    for (GridCellKind kind : EditedGridPart::kinds(part))
        if (const auto byDate = grid.inspectionStyles().currentStylesByDate(kind))
            for (DisplayStyle *style : *byDate)
                if (style && !styles.contains(style))
                    styles.append(style);
    return styles;
}

void GridStyleCommands::changeFontTo(const QFont &font)
{
    if (const QList<ManagedObject *> events = m_grid.gridSelectedEvents(); !events.isEmpty()) {
        if (Calendar *calendar = m_grid.calendar())
            calendar->setFontOfEvents(font, events);
        // Selected events take the command to themselves: the styles below stay as they are, even
        // when there is no calendar.
        return;
    }
    // Opened before inspectedStyles runs, so that styles made for this command fall inside the
    // same undo step as their first change.
    const UndoableEdit step = m_grid.undoableEdit(nullptr);
    for (DisplayStyle *style : inspectedStyles(WhenMissing::Create))
        style->changeFontTo(font);
}

void GridStyleCommands::changeColor(const QColor &color)
{
    const UndoableEdit step = m_grid.undoableEdit(nullptr);
    for (DisplayStyle *style : inspectedStyles(WhenMissing::Create))
        style->changeColor(color);
}

bool GridStyleCommands::setTextAlignment(TextAlignment alignment)
{
    const QList<ManagedObject *> events = m_grid.gridSelectedEvents();
    if (events.isEmpty())
        return false;
    if (Calendar *calendar = m_grid.calendar())
        calendar->setTextAlignmentOfEvents(alignment, events);
    return true;
}

QList<DisplayStyle *> GridStyleCommands::inspectedStyles(WhenMissing missing)
{
    // The page's styles are built (or, gone stale, dropped) first; then
    // read as they stand.
    if (const int part = EditedGridPart::current(); EditedGridPart::isPage(part))
        for (GridCellKind kind : EditedGridPart::kinds(part))
            m_grid.inspectionStyles().stylesByDate(kind, missing);
    return currentInspectedStyles(m_grid);
}
