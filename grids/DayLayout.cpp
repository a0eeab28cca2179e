/*
 * Keeps a cell's date through m_day, and its style and owning grid as relationships looked up by
 * key at each call. Changes to stored values arrive in didChangeValueForKey(), which keeps the
 * cached date and the grid's catalogues in step before asking for a redraw. Questions from the
 * style pass through to the owning grid; a layout without one allows every edit and has nothing to
 * redraw.
 */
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
    // Built on the first call and shared by all layouts, each of which sets up its m_day from
    // these attributes.
    static const Attributes table;
    return table;
}

// The date ----------------------------------------------------------------------------

CalendarDate DayLayout::date() const
{
    return m_day.date();
}

void DayLayout::setDate(const CalendarDate &date)
{
    m_day.store(date);
}

bool DayLayout::validateValueForKey(QVariant &value, const QString &key)
{
    if (key == keys().date.name())
        return StoredDay::validateDate(value);
    return OVManagedObject::validateValueForKey(value, key);
}

QVariant DayLayout::valueForKey(const QString &key) const
{
    // An answer without a value means that the key is left to the base class.
    if (const std::optional<QVariant> day = m_day.valueForKey(key))
        return *day;
    return OVManagedObject::valueForKey(key);
}

void DayLayout::awakeFromFetch()
{
    OVManagedObject::awakeFromFetch();
    m_day.fixDateBoundaries504("DayLayout::fixDateBoundaries504");
    // Asked after the conversion, so an old document's date has had its chance to become a string.
    if (m_day.isDamaged())
        qCWarning(gridsLog, "DayLayout::awakeFromFetch: the stored date \"%s\" does not read; the layout is kept but no "
                            "date finds it",
                  qPrintable(dateString()));
}

bool DayLayout::fixDateBoundaries504()
{
    return m_day.fixDateBoundaries504("DayLayout::fixDateBoundaries504");
}

// The own style -------------------------------------------------------------------------

DisplayStyle *DayLayout::displayStyle() const
{
    // Null both when there is no style and when the object is of another class.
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
    // An existing style is filled in place, so it stays the same object; only a layout without one
    // gets a new one.
    DisplayStyle *style = displayStyle();
    if (!style) {
        style = managedObjectContext()->insertNewObject<DisplayStyle>(DisplayStyleEntity);
        setDisplayStyle(style);
    }
    if (style)
        style->setFromDictionaryRepresentation(dictionary);
}

void DayLayout::changeFontTo(const QFont &font)
{
    // No style is made here: a layout without its own keeps the look of its master, though the
    // grid is still told.
    if (DisplayStyle *style = displayStyle())
        style->changeFontTo(font);
    if (Grid *owner = grid())
        owner->dayLayoutNeedsDisplay(this);
}

void DayLayout::changeColor(const QColor &color)
{
    if (DisplayStyle *style = displayStyle())
        style->changeColor(color);
    if (Grid *owner = grid())
        owner->dayLayoutNeedsDisplay(this);
}

// Owners ------------------------------------------------------------------------------------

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
    // Nothing is remembered between calls, so a layout that moves to another grid answers the new
    // one at once.
    for (GridCellKind kind : {GridCellKind::DayName, GridCellKind::InInterval, GridCellKind::OutOfInterval,
                              GridCellKind::Title})
        if (Grid *owner = owningGrid(kind))
            return owner;
    return nullptr;
}

// Dictionary form -----------------------------------------------------------------------------

QVariantMap DayLayout::dictionaryRepresentation() const
{
    // Only attributes marked Copied are written, and the owner is left out: a layout read back
    // from this belongs to no grid until setOwningGrid() is called.
    QVariantMap dictionary{{EntityNameKey, DayLayoutEntity}, {InternalKey, storedValues(AttributeUse::Copied)}};
    if (const DisplayStyle *style = displayStyle())
        dictionary.insert(RelationshipsKey, QVariantMap{{DisplayStyleKey, style->dictionaryRepresentation()}});
    return dictionary;
}

void DayLayout::setFromDictionaryRepresentation(const QVariantMap &dictionary)
{
    // A dictionary without the internal part gives an empty map here.
    takeDictionaryValues(dictionary.value(InternalKey).toMap(), AttributeUse::Copied);
    // No style in the dictionary leaves the present one untouched and logs nothing; a value of
    // another type is logged.
    const QVariant style = dictionary.value(RelationshipsKey).toMap().value(DisplayStyleKey);
    if (style.typeId() == QMetaType::QVariantMap)
        setDisplayStyleFromDictionary(style.toMap());
    else if (style.isValid())
        qCWarning(gridsLog, "DayLayout::setFromDictionaryRepresentation: the style is no dictionary; ignored");
}

// What its style asks ----------------------------------------------------------------------------

bool DayLayout::displayStyleCanEditDayNumber(DisplayStyle *style)
{
    Grid *owner = grid();
    // With an owner the answer is the grid's alone.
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
    // While an old date is being converted the base class still hears of the change, but the grid
    // is neither looked up nor redrawn.
    if (m_day.isFixingDateBoundaries504())
        return;
    Grid *owner = grid();
    if (key == keys().dateString.name()) {
        // Told even when no grid owns the layout, since date() is read from m_day either way.
        m_day.stringChanged();
        // Filed under its old date.
        if (owner)
            owner->dayLayouts().clearCatalogues();
    }
    // Any key leads here, a change of style as well as of date. It comes after the catalogues are
    // cleared, so the redraw does not find the layout under its old date.
    if (owner)
        owner->needsDisplay();
}
