#pragma once

#include <QVariantMap>

class Grid;

// Which of a grid's related objects its dictionary form carries: all of them,
// or for a default look only the week days, the column record and the masters
// (no day layouts, no row records by month).
enum class GridDictionaryScope {
    Full,
    AppearanceOnly,
};

// The "relationships" part of a grid's dictionary form, besides the
// element's picture:
//   "inIntervalDayLayouts", "outOfIntervalDayLayouts", "titleLayouts",
//   "dayNameLayouts"         lists of the day layouts' forms (full form only);
//   "days"                   the seven week days' forms;
//   "calendarDimensions"     the column record's form;
//   "intervalDimensions"     the row records' forms (full form only);
//   "masterInIntervalDisplayStyle" and the other three masters' forms.
// Reading takes each entry of the right type that is present: a master into
// the grid's (made when missing), a whole week in place of the week days, the
// column record into the grid's, a row record into the grid's record of its
// month (made when missing), and each day layout as a new one. What is
// missing or of another type leaves the grid's own as it is.
class GridDictionaryForm
{
public:
    static QVariantMap relationships(const Grid &grid, GridDictionaryScope scope);
    static void readRelationships(Grid &grid, const QVariantMap &relationships);

private:
    static void readIntervalDimensions(Grid &grid, const QVariantList &entries);
};
