#pragma once

#include "model/Attribute.h"
#include "model/AttributeTable.h"
#include "model/OVManagedObject.h"
#include "platform/values/CalendarDate.h"

#include <QVariantMap>

#include <array>

class Grid;

// Custom separator positions of a grid (entity "GridDimensions"): the right
// edges of up to ten columns and the bottom edges of up to ten week rows, as
// fractions of the grid's width and height. A grid has one record for its
// columns (calendarDimensions), which hold for the whole calendar, and one
// per month for its rows (intervalDimensions, under the month's first day),
// since months have different numbers of weeks. A position of
// InvalidGridDimensionValue, and every position of a record that is not
// custom, leaves the edge where even spacing puts it.
//
// The values are set plainly: dragging a separator is one undo group of the
// grid's, made by the drag.
class GridDimensions : public OVManagedObject
{
public:
    static constexpr float InvalidGridDimensionValue = -1.0f;
    static constexpr int EdgeCount = 10;

    struct Attributes : AttributeTable
    {
        using enum AttributeUse;
        // The month of a row record; none for the column record.
        Attribute<GridDimensions, CalendarDate> date{this, "date", &GridDimensions::setDate, nullptr, Copied};
        Attribute<GridDimensions, bool> custom{this, "custom", &GridDimensions::setCustom, nullptr, Copied};
        Attribute<GridDimensions, float> column0{this, "column0", Copied};
        Attribute<GridDimensions, float> column1{this, "column1", Copied};
        Attribute<GridDimensions, float> column2{this, "column2", Copied};
        Attribute<GridDimensions, float> column3{this, "column3", Copied};
        Attribute<GridDimensions, float> column4{this, "column4", Copied};
        Attribute<GridDimensions, float> column5{this, "column5", Copied};
        Attribute<GridDimensions, float> column6{this, "column6", Copied};
        Attribute<GridDimensions, float> column7{this, "column7", Copied};
        Attribute<GridDimensions, float> column8{this, "column8", Copied};
        Attribute<GridDimensions, float> column9{this, "column9", Copied};
        Attribute<GridDimensions, float> row0{this, "row0", Copied};
        Attribute<GridDimensions, float> row1{this, "row1", Copied};
        Attribute<GridDimensions, float> row2{this, "row2", Copied};
        Attribute<GridDimensions, float> row3{this, "row3", Copied};
        Attribute<GridDimensions, float> row4{this, "row4", Copied};
        Attribute<GridDimensions, float> row5{this, "row5", Copied};
        Attribute<GridDimensions, float> row6{this, "row6", Copied};
        Attribute<GridDimensions, float> row7{this, "row7", Copied};
        Attribute<GridDimensions, float> row8{this, "row8", Copied};
        Attribute<GridDimensions, float> row9{this, "row9", Copied};

        using Edge = Attribute<GridDimensions, float>;
        std::array<const Edge *, EdgeCount> columns() const;
        std::array<const Edge *, EdgeCount> rows() const;
    };
    static const Attributes &keys();

    CalendarDate date() const { return value(keys().date); }
    // At the beginning of its day.
    void setDate(const CalendarDate &date) { setValue(keys().date, date.isNull() ? date : date.beginningOfDay()); }
    bool custom() const { return value(keys().custom); }
    void setCustom(bool custom) { setValue(keys().custom, custom); }
    // Edge 0 to EdgeCount - 1; InvalidGridDimensionValue for any other.
    float column(int index) const;
    float row(int index) const;
    // Each also marks the record custom; an index out of range changes
    // nothing (and logs).
    void setColumn(int index, float fraction);
    void setRow(int index, float fraction);
    // Every edge unset and the record not custom; its grid draws its cells again.
    void reset();

    Grid *calendarGrid() const;
    Grid *intervalGrid() const;
    // The grid of a row record, else that of the column record.
    Grid *owningGrid() const;

    // {"internal": the copy keys' values}, without a date the record has not.
    QVariantMap dictionaryRepresentation() const;
    // The copy keys' values of "internal" that have the right type.
    void setFromDictionaryRepresentation(const QVariantMap &dictionary);

    using ManagedObject::didChangeValueForKey;
    void didChangeValueForKey(const QString &key) override;

private:
    void setEdge(const std::array<const Attributes::Edge *, EdgeCount> &edges, int index, float fraction);
};
