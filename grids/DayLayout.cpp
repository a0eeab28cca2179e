#include "grids/DayLayout.h"

#include "grids/Grid.h"
#include "grids/GridConstants.h"
#include "grids/GridsLogging.h"
#include "model/DisplayStyle.h"
#include "platform/store/ManagedObjectContext.h"

namespace {

const QString DisplayStyleKey = QStringLiteral("displayStyle");

} // namespace

const DayLayout::Attributes &DayLayout::keys()
{
    static const Attributes table;
    return table;
}

CalendarDate DayLayout::date() const
{
    return CalendarDate::dateWithDateOnlyString(dateString());
}

void DayLayout::setDate(const CalendarDate &date)
{
    setDateString(date.isNull() ? QString() : date.descriptionDateOnly());
}

DisplayStyle *DayLayout::displayStyle() const
{
    return dynamic_cast<DisplayStyle *>(objectForKey(DisplayStyleKey));
}

void DayLayout::setDisplayStyle(DisplayStyle *style)
{
    setObjectForKey(style, DisplayStyleKey);
}

QVariantMap DayLayout::displayStyleDictionary() const
{
    const DisplayStyle *style = displayStyle();
    return style ? style->dictionaryRepresentation() : QVariantMap();
}

void DayLayout::setDisplayStyleFromDictionary(const QVariantMap &dictionary)
{
    DisplayStyle *style = displayStyle();
    if (!style) {
        style = managedObjectContext()->insertNewObject<DisplayStyle>(DisplayStyleEntity);
        setDisplayStyle(style);
    }
    if (style)
        style->setFromDictionaryRepresentation(dictionary);
}

Grid *DayLayout::owningGrid(GridCellKind kind) const
{
    return dynamic_cast<Grid *>(objectForKey(dayLayoutOwnerKey(kind)));
}

void DayLayout::setOwningGrid(GridCellKind kind, Grid *grid)
{
    setExclusiveGridOwner(*this, &dayLayoutOwnerKey, kind, grid);
}

Grid *DayLayout::grid() const
{
    for (GridCellKind kind : {GridCellKind::DayName, GridCellKind::InInterval, GridCellKind::OutOfInterval,
                              GridCellKind::Title})
        if (Grid *owner = owningGrid(kind))
            return owner;
    return nullptr;
}

QVariantMap DayLayout::dictionaryRepresentation() const
{
    QVariantMap dictionary{{EntityNameKey, DayLayoutEntity}, {InternalKey, storedValues(AttributeUse::Copied)}};
    if (const DisplayStyle *style = displayStyle())
        dictionary.insert(RelationshipsKey, QVariantMap{{DisplayStyleKey, style->dictionaryRepresentation()}});
    return dictionary;
}

void DayLayout::setFromDictionaryRepresentation(const QVariantMap &dictionary)
{
    takeDictionaryValues(dictionary.value(InternalKey).toMap(), AttributeUse::Copied);
    const QVariant style = dictionary.value(RelationshipsKey).toMap().value(DisplayStyleKey);
    if (style.typeId() == QMetaType::QVariantMap)
        setDisplayStyleFromDictionary(style.toMap());
    else if (style.isValid())
        qCWarning(gridsLog, "DayLayout::setFromDictionaryRepresentation: the style is no dictionary; ignored");
}

bool DayLayout::displayStyleCanEditDayNumber(DisplayStyle *style)
{
    Grid *owner = grid();
    return !owner || owner->displayStyleCanEditDayNumber(style);
}

bool DayLayout::displayStyleCanEditImage(DisplayStyle *style)
{
    Grid *owner = grid();
    return !owner || owner->displayStyleCanEditImage(style);
}

bool DayLayout::displayStyleFrameCanBeNonRectangular(DisplayStyle *style)
{
    Grid *owner = grid();
    return !owner || owner->displayStyleFrameCanBeNonRectangular(style);
}

void DayLayout::displayStyleNeedsDisplay(DisplayStyle *)
{
    if (Grid *owner = grid())
        owner->needsDisplay();
}

void DayLayout::displayStyleNeedsUIUpdate(DisplayStyle *)
{
    if (Grid *owner = grid())
        owner->redraw().needsUIUpdate();
}

void DayLayout::didChangeValueForKey(const QString &key)
{
    OVManagedObject::didChangeValueForKey(key);
    if (Grid *owner = grid())
        owner->needsDisplay();
}
