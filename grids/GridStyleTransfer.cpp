/*
 * Copies looks between the edited styles and the masters, as dictionaries of values. Each
 * direction first gathers what it will copy and returns early when that is nothing, so an empty
 * command opens no undo step. The changes then run in an inner block that holds the undo step and
 * suppresses drawing, and one redraw is asked for after the block has closed.
 */
#include "grids/GridStyleTransfer.h"

#include "elements/items/UndoableEdit.h"
#include "grids/DayLayout.h"
#include "grids/Grid.h"
#include "grids/EditedGridPart.h"
#include "model/DisplayStyle.h"
#include "platform/store/ManagedObjectContext.h"

#include <algorithm>

// One slot per kind, indexed by the kind's number. A slot left empty tells applyToEntireCalendar
// to leave that kind's master and days alone.
GridStyleTransfer::Looks GridStyleTransfer::editedLooks(int part)
{
    Looks looks;
    if (part == EditedGridPart::SelectedDays) {
        for (GridCellKind kind : AllGridCellKinds)
            if (const DayLayout *layout = m_grid.selection().earliestSelectedDayLayout(m_grid.dayLayouts(), {kind});
                layout && layout->displayStyle())
                looks[size_t(kind)] = layout->displayStyle()->dictionaryRepresentation();
    } else if (EditedGridPart::isPage(part)) {
        for (GridCellKind kind : EditedGridPart::kinds(part)) {
            // AnswerNothing keeps this a lookup: a kind without page styles leaves its slot empty.
            const auto styles = m_grid.inspectionStyles().stylesByDate(kind, WhenMissing::AnswerNothing);
            if (styles && !styles->isEmpty() && styles->first())
                looks[size_t(kind)] = styles->first()->dictionaryRepresentation();
        }
    }
    return looks;
}

QList<std::pair<GridCellKind, DisplayStyle *>> GridStyleTransfer::editedStyles(int part)
{
    QList<std::pair<GridCellKind, DisplayStyle *>> styles;
    if (part == EditedGridPart::SelectedDays) {
        for (const DayLayout *layout : m_grid.selection().selectedDayLayouts()) {
            DisplayStyle *own = layout->displayStyle();
            // A day's own style is listed once, under the first kind whose layouts hold the day;
            // that kind decides which master it is given.
            for (GridCellKind kind : AllGridCellKinds) {
                if (own && m_grid.dayLayouts().contains(kind, layout)) {
                    styles.append({kind, own});
                    break;
                }
            }
        }
    } else if (EditedGridPart::isPage(part)) {
        for (GridCellKind kind : EditedGridPart::kinds(part)) {
            const auto byDate = m_grid.inspectionStyles().stylesByDate(kind, WhenMissing::AnswerNothing);
            // A temporary style stands for days that follow the master already.
            for (DisplayStyle *style : byDate.value_or(GridEditedStyles::StylesByDate()))
                if (style && style != m_grid.inspectionStyles().temporaryStyles().style(kind))
                    styles.append({kind, style});
        }
    }
    return styles;
}

void GridStyleTransfer::applyToEntireCalendar(int part)
{
    // The looks are copied out before anything changes, because the styles they come from can be
    // among those the days lose below.
    const Looks looks = editedLooks(part);
    if (std::none_of(looks.begin(), looks.end(), [](const auto &look) { return look.has_value(); }))
        return;
    {
        // Both guards last to the end of this block. Drawing is allowed again first, then the undo
        // step closes, since locals are destroyed in reverse order; needsDisplay comes after both.
        const UndoableEdit step(m_grid, nullptr);
        const NestingCounter::Scope noDrawing = m_grid.redraw().suppressingDrawing();
        for (GridCellKind kind : AllGridCellKinds) {
            DisplayStyle *master = m_grid.masterStyles().master(kind);
            const std::optional<QVariantMap> &look = looks[size_t(kind)];
            if (!master || !look)
                continue;
            // The days first: their unlocked styles go, so the master's new
            // look has nothing to copy to.
            m_grid.dayStyles().applyMasterDisplayStylesToDayLayouts(m_grid.dayLayouts().layouts(kind));
            master->setFromDictionaryRepresentation(*look);
        }
    }
    m_grid.needsDisplay();
}

void GridStyleTransfer::applyFromCalendar(int part)
{
    const QList<std::pair<GridCellKind, DisplayStyle *>> styles = editedStyles(part);
    if (styles.isEmpty())
        return;
    {
        const UndoableEdit step(m_grid, nullptr);
        const NestingCounter::Scope noDrawing = m_grid.redraw().suppressingDrawing();
        for (const auto &[kind, style] : styles) {
            const DisplayStyle *master = m_grid.masterStyles().master(kind);
            // A locked style is skipped here, not in editedStyles, so a selection of locked styles
            // alone still runs through the step.
            if (master && !style->locked())
                style->setFromDictionaryRepresentation(master->dictionaryRepresentation());
        }
        // Announced once for the whole set, after the last style has its new look and while
        // drawing is still held back.
        m_grid.dayStyles().announceStylesChanged();
    }
    m_grid.needsDisplay();
}
