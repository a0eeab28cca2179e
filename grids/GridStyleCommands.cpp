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
        if (common && *common != value)
            return std::nullopt;
        common = value;
    }
    return common;
}

} // namespace

std::optional<QFont> GridStyleCommands::font()
{
    if (const Event *event = m_grid.eventSelection().earliestSelectedEvent())
        return event->font();
    return commonValue(inspectedStyles(WhenMissing::AnswerNothing), &DisplayStyle::textFont);
}

QColor GridStyleCommands::color()
{
    return commonValue(inspectedStyles(WhenMissing::AnswerNothing), &DisplayStyle::textColor).value_or(QColor());
}

void GridStyleCommands::changeFontTo(const QFont &font)
{
    if (const QList<ManagedObject *> events = m_grid.gridSelectedEvents(); !events.isEmpty()) {
        if (Calendar *calendar = m_grid.calendar())
            calendar->setFontOfEvents(font, events);
        return;
    }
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
    const int part = EditedGridPart::current();
    if (EditedGridPart::isPage(part))
        return pageStyles(EditedGridPart::kinds(part), missing);
    return m_grid.inspectionStyles().targetedStyles(part);
}

QList<DisplayStyle *> GridStyleCommands::pageStyles(const QList<GridCellKind> &kinds, WhenMissing missing)
{
    QList<DisplayStyle *> styles;
    for (GridCellKind kind : kinds) {
        const std::optional<GridEditedStyles::StylesByDate> byDate =
            m_grid.inspectionStyles().stylesByDate(kind, missing);
        if (!byDate)
            continue;
        for (DisplayStyle *style : *byDate)
            if (style && !styles.contains(style))
                styles.append(style);
    }
    return styles;
}
