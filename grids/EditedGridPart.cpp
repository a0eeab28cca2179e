/*
 * Keeps one program-wide callback that says which part of the grids is edited, and turns part
 * codes into cell kinds; a Scope installs a fixed answer and puts the former callback back when it
 * ends.
 */
#include "grids/EditedGridPart.h"

#include <utility>

namespace {

EditedGridPart::Source &installedSource()
{
    static EditedGridPart::Source source;
    return source;
}

} // namespace

QList<GridCellKind> EditedGridPart::kinds(int part)
{
    // Page codes lie 100 above their calendar twins, so 103 becomes 3 and shares the
    // OutOfIntervalDays case. SelectedDays (-1) is left as it is and ends in the empty default.
    if (isPage(part))
        part -= PageAllCells;
    switch (part) {
    case AllCells:
        return {GridCellKind::InInterval, GridCellKind::OutOfInterval, GridCellKind::Title, GridCellKind::DayName};
    case AllDays:
        return {GridCellKind::InInterval, GridCellKind::OutOfInterval};
    case InIntervalDays:
        return {GridCellKind::InInterval};
    case OutOfIntervalDays:
        return {GridCellKind::OutOfInterval};
    case Title:
        return {GridCellKind::Title};
    case DayNames:
        return {GridCellKind::DayName};
    default:
        return {};
    }
}

int EditedGridPart::current()
{
    const Source &source = installedSource();
    return source ? source() : InIntervalDays;
}

EditedGridPart::Source EditedGridPart::setSource(Source source)
{
    return std::exchange(installedSource(), std::move(source));
}

EditedGridPart::Scope::Scope(int part)
    : m_previous(setSource([part] { return part; }))
{
}

EditedGridPart::Scope::~Scope()
{
    // Nested scopes must end in reverse order, or an older callback would replace one still in
    // use.
    setSource(std::move(m_previous));
}
