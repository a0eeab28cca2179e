/*
 * Stores the attributes of one week-day column and keeps its name in step with the calendar or the
 * user's setting. The setters write through the shared key table first and tell the grid
 * afterwards, so the grid finds the new value in place. Names from either source pass through
 * nameFrom, which syncName stores and name only reads. Loading a dictionary raises a flag that
 * registersOwnUndo checks, so the loaded values register no undo of their own.
 */
#include "grids/GridWeekDay.h"

#include "grids/Grid.h"
#include "grids/GridConstants.h"
#include "grids/GridsLogging.h"
#include "model/Calendar.h"
#include "model/ModelConstants.h"
#include "platform/settings/UserSettings.h"

#include <QScopedValueRollback>
#include <QTextBoundaryFinder>

#include <optional>

namespace {

const QString NameKey = QStringLiteral("name");

// The first letter as a reader sees it, accents and all.
QString firstLetter(const QString &name)
{
    // A letter may take several code units: "e" followed by a combining accent is two, and cutting
    // after one would lose the accent.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = graphemes.toNextBoundary();
    // An empty name has no next boundary; the fallback of 1 then still gives an empty string.
    return name.left(end > 0 ? end : 1);
}

std::optional<QString> settingName(int dayOfWeek)
{
    const QVariantList names = UserSettings::standard().arrayForKey(OVWeekDayNames);
    // An absent setting reads as an empty list, so it ends here too, with 0 names in the log line.
    if (dayOfWeek < 0 || dayOfWeek >= names.size()) {
        qCWarning(gridsLog, "GridWeekDay::syncName exception: %s : %s", "RangeError",
                  qPrintable(QStringLiteral("index %1 beyond the %2 names of \"%3\"")
                                 .arg(dayOfWeek)
                                 .arg(names.size())
                                 .arg(OVWeekDayNames)));
        return std::nullopt;
    }
    const QVariant name = names.at(dayOfWeek).toMap().value(NameKey);
    // Checked by type because toString would turn a number into text; an entry without the key
    // fails here as well.
    if (name.typeId() != QMetaType::QString)
        return std::nullopt;
    return name.toString();
}

} // namespace

const GridWeekDay::Attributes &GridWeekDay::keys()
{
    // Built on the first call and shared by all week days.
    static const Attributes table;
    return table;
}

void GridWeekDay::setShown(bool shown)
{
    setUndoably(keys().shown, shown);
    if (Grid *owner = grid())
        owner->weekDayShownChange(this);
}

void GridWeekDay::setStarts(bool starts)
{
    setUndoably(keys().starts, starts);
    if (Grid *owner = grid(); owner && starts)
        owner->weekDayBecameStartDay(this);
}

QString GridWeekDay::name() const
{
    // Tests whether a value is stored, not whether it has text: a stored empty name is answered as
    // it is.
    if (primitiveValueForKey(keys().name).isValid())
        return value(keys().name);
    return nameFrom(WeekDayNameSource::Calendar).value_or(QString());
}

void GridWeekDay::setName(const QString &name)
{
    setUndoably(keys().name, name);
    if (Grid *owner = grid())
        owner->weekDayShownChange(this);
}

Grid *GridWeekDay::grid() const
{
    return dynamic_cast<Grid *>(objectForKey(GridKey));
}

std::optional<QString> GridWeekDay::nameFrom(WeekDayNameSource source) const
{
    std::optional<QString> newName;
    if (source == WeekDayNameSource::UserSetting) {
        newName = settingName(dayOfWeek());
    } else if (const Grid *owner = grid(); owner && owner->calendar()) {
        const QString calendarName = owner->calendar()->weekDayName(dayOfWeek());
        // Only a null string means the calendar has no name for the day; an empty one counts as a
        // name.
        if (!calendarName.isNull())
            newName = calendarName;
    }
    if (!newName)
        return std::nullopt;
    if (grid() && grid()->abbreviateWeekDayName() && !newName->isEmpty())
        newName = firstLetter(*newName);
    return newName;
}

void GridWeekDay::syncName(WeekDayNameSource source)
{
    const std::optional<QString> newName = nameFrom(source);
    // Compares with the stored value, not with name(), whose calendar fallback would make a
    // never-named day look up to date. An equal name is not set again, so it adds no undo step.
    if (newName && primitiveValueForKey(keys().name) != QVariant(*newName))
        setName(*newName);
}

QVariantMap GridWeekDay::dictionaryRepresentation() const
{
    return {{InternalKey, storedValues(AttributeUse::Copied)}};
}

void GridWeekDay::setFromDictionaryRepresentation(const QVariantMap &dictionary)
{
    // Puts the flag back to its earlier value on every way out, so a nested read does not clear it
    // too soon.
    const QScopedValueRollback inSetFromDictRep(m_inSetFromDictRep, true);
    takeDictionaryValues(dictionary.value(InternalKey).toMap(), AttributeUse::Copied);
}

bool GridWeekDay::registersOwnUndo() const
{
    // Nor while the grid reads a dictionary or rebuilds its week days.
    const Grid *owner = grid();
    return OVManagedObject::registersOwnUndo() && !m_inSetFromDictRep && owner && !owner->runtimeFlags().any();
}

void GridWeekDay::didChangeValueForKey(const QString &key)
{
    OVManagedObject::didChangeValueForKey(key);
    // Any changed key asks for a redraw, including values that arrive from a dictionary without
    // passing the setters' own calls to the grid.
    if (Grid *owner = grid())
        owner->needsDisplay();
}
