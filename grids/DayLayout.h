#pragma once

#include "model/Attribute.h"
#include "model/AttributeTable.h"
#include "model/DisplayStyleParent.h"
#include "model/GridCellKind.h"
#include "model/OVManagedObject.h"
#include "platform/values/CalendarDate.h"

#include <QVariantMap>

#include <optional>

class DisplayStyle;
class Grid;

// One date of one grid with the look that cell has instead of its master's
// (entity "DayLayout"): an in-interval or out-of-interval day, the title (by
// the page's first drawn date) or a day name (by a date of the first drawn
// week). Which of the grid's four sets holds it tells the kind; it is in one
// at most. Without an own style the master of its kind draws the cell.
class DayLayout : public OVManagedObject, public DisplayStyleParent
{
public:
    struct Attributes : AttributeTable
    {
        using enum AttributeUse;
        // "%Y%m%d".
        Attribute<DayLayout, QString> dateString{this, "dateString", &DayLayout::setDateString, nullptr, Copied};
        // The date as documents from before the string form kept it.
        Attribute<DayLayout, QByteArray> dateData{this, "dateData"};
    };
    static const Attributes &keys();

    // The beginning of the stored day; null when none is stored or it does
    // not read.
    CalendarDate date() const;
    void setDate(const CalendarDate &date);
    QString dateString() const { return value(keys().dateString); }
    void setDateString(const QString &string) { setValue(keys().dateString, string); }

    DisplayStyle *displayStyle() const;
    void setDisplayStyle(DisplayStyle *style);
    // The own style's dictionary form; empty without one.
    QVariantMap displayStyleDictionary() const;
    // Read into the own style, made first when there is none.
    void setDisplayStyleFromDictionary(const QVariantMap &dictionary);

    // The grid whose set of the kind holds the layout; setting one leaves
    // the other three empty.
    Grid *owningGrid(GridCellKind kind) const;
    void setOwningGrid(GridCellKind kind, Grid *grid);
    // The first owner, day names first.
    Grid *grid() const;

    // {"entityName": "DayLayout", "internal": {"dateString"},
    // "relationships": {"displayStyle": the own style's}} (no
    // "relationships" without an own style).
    QVariantMap dictionaryRepresentation() const;
    // The date and the own style, each when it has the right type.
    void setFromDictionaryRepresentation(const QVariantMap &dictionary);

    // What its style asks goes to the grid.
    bool displayStyleCanEditDayNumber(DisplayStyle *style) override;
    bool displayStyleCanEditImage(DisplayStyle *style) override;
    bool displayStyleFrameCanBeNonRectangular(DisplayStyle *style) override;
    void displayStyleNeedsDisplay(DisplayStyle *style) override;
    void displayStyleNeedsUIUpdate(DisplayStyle *style) override;

    using ManagedObject::didChangeValueForKey;
    void didChangeValueForKey(const QString &key) override;
};
