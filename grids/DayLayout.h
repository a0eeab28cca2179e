#pragma once

#include "model/Attribute.h"
#include "model/AttributeTable.h"
#include "model/ComputedAttribute.h"
#include "model/DisplayStyleParent.h"
#include "model/GridCellKind.h"
#include "model/OVManagedObject.h"
#include "model/StoredDay.h"
#include "platform/values/CalendarDate.h"

#include <QColor>
#include <QFont>
#include <QVariantMap>

class DisplayStyle;
class Grid;

// One date of one grid with the look that cell has instead of its master's
// (entity "DayLayout"): an in-interval or out-of-interval day, the title (by
// the page's first drawn date) or a day name (by a date of the first drawn
// week). Which of the grid's four sets holds it tells the kind; it is in one
// at most. Without an own style the master of its kind draws the cell.
//
// The date is kept as "%Y%m%d" and read once into a cached date, which the
// transient "date" also holds. Documents from before the string form kept an
// archived instant in dateData, converted once when the layout is read.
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
        ComputedAttribute<DayLayout, CalendarDate> date{this, "date", &DayLayout::setDate, nullptr};
    };
    static const Attributes &keys();

    // The beginning of the stored day; null when none is stored or it does
    // not read.
    CalendarDate date() const;
    // Keeps only the day of `date`.
    void setDate(const CalendarDate &date);
    QString dateString() const { return value(keys().dateString); }
    void setDateString(const QString &string) { setValue(keys().dateString, string); }
    // A date proposed by a binding: an instant becomes its calendar date;
    // nothing else but a calendar date or no date passes.
    bool validateValueForKey(QVariant &value, const QString &key) override;
    // Also answers "date" (a CalendarDate value).
    QVariant valueForKey(const QString &key) const override;

    DisplayStyle *displayStyle() const;
    void setDisplayStyle(DisplayStyle *style);
    // The own style's dictionary form; empty without one.
    QVariantMap displayStyleDictionary() const;
    // Read into the own style, made first when there is none.
    void setDisplayStyleFromDictionary(const QVariantMap &dictionary);
    // The menu and panel commands, for the own style; the grid redraws.
    void changeFontTo(const QFont &font);
    void changeColor(const QColor &color);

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
    // Converts an old document's date once; a stored date that does not
    // read is kept and logged, and the grid leaves the layout out.
    void awakeFromFetch() override;
    // Gives a layout of an old document, which kept its date as an archived
    // instant, its day string: a time more than twelve hours into a day
    // stands for the next day. Answers whether the layout had no string.
    bool fixDateBoundaries504();

private:
    StoredDay m_day{*this, keys().dateString, keys().dateData, keys().date};
};
