#include "grids/InspectedGridPart.h"

#include <utility>

namespace {

InspectedGridPart::Source &installedSource()
{
    static InspectedGridPart::Source source;
    return source;
}

} // namespace

QList<GridCellKind> InspectedGridPart::kinds(int part)
{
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

int InspectedGridPart::current()
{
    const Source &source = installedSource();
    return source ? source() : InIntervalDays;
}

InspectedGridPart::Source InspectedGridPart::setSource(Source source)
{
    return std::exchange(installedSource(), std::move(source));
}

InspectedGridPart::Scope::Scope(int part)
    : m_previous(setSource([part] { return part; }))
{
}

InspectedGridPart::Scope::~Scope()
{
    setSource(std::move(m_previous));
}
