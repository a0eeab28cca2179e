/*
 * Turns event records into nested variant maps for display. The description of an event calls
 * those of its instances and generators, and a generator's calls the one for its constraints, so
 * one call on an event gives the whole tree. Numbers from the file go through name tables that
 * tolerate values out of range. Optional parts, such as null dates, empty lists and pictures not
 * found, leave their key out, so a reader of the maps must test for the key.
 */
#include "exchange/legacy/readers/OV4Descriptions.h"

#include "exchange/legacy/readers/OV4Event.h"
#include "exchange/legacy/readers/OV4File.h"

#include <QImage>
#include <QStringList>

namespace {

const QString Bad = QStringLiteral("Bad");

// A value is the index into the table, so the order of the names is the file's numbering and must
// not change. With three names, 2 gives the last one, while 3 and -1 give "Bad".
QString nameFromTable(const QStringList &names, int value)
{
    return value >= 0 && value < names.size() ? names.at(value) : Bad;
}

void insertDate(QVariantMap &map, const QString &key, const CalendarDate &date)
{
    // A null date leaves no key at all, which keeps "no date" apart from a date that is merely
    // odd.
    if (!date.isNull())
        map.insert(key, date.descriptionNoTimeZone());
}

QVariantMap durationDescription(const OV4Duration &duration)
{
    // The map sorts by key, so the fields come out from "Days" to "Years" and not in the order
    // written here.
    return {
        {QStringLiteral("Years"), duration.years},     {QStringLiteral("Months"), duration.months},
        {QStringLiteral("Days"), duration.days},       {QStringLiteral("Hours"), duration.hours},
        {QStringLiteral("Minutes"), duration.minutes}, {QStringLiteral("Seconds"), duration.seconds},
    };
}

// The names of the set bits first ... first + names - 1; numbers when no
// names are given.
QVariantList setBits(quint32 mask, int first, int last, const QStringList &names = {})
{
    QVariantList values;
    // Bit numbers are the values themselves, so bit 0 is not looked at when first is 1. With first
    // 1 and the month names, a mask of 6 has bits 1 and 2 set and gives "Jan" and "Feb". Names,
    // when given, must number at least last - first + 1, or the lookup runs past their end; last
    // may not exceed 31, the top bit of the mask.
    for (int bit = first; bit <= last; ++bit) {
        if ((mask >> bit & 1u) != 0)
            values.append(names.isEmpty() ? QVariant(bit) : QVariant(names.at(bit - first)));
    }
    return values;
}

// An empty mask leaves its key out, so a missing key means that no bit in the range was set.
void insertList(QVariantMap &map, const QString &key, const QVariantList &values)
{
    if (!values.isEmpty())
        map.insert(key, values);
}

// Sunday comes first. Both the week day mask and the starting day of weeks count from 1 for
// Sunday, so this order serves the two of them.
const QStringList &weekDayNames()
{
    static const QStringList names = {QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"),
                                      QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"),
                                      QStringLiteral("Sat")};
    return names;
}

} // namespace

QVariantMap dictionaryDescription(const OV4Instance &instance)
{
    // Statuses 2 and 3 share one text, so the description does not tell them apart. A status of 4
    // or more reads "Bad".
    static const QStringList states = {QStringLiteral("Normal"), QStringLiteral("Iterated"),
                                       QStringLiteral("Deleted"), QStringLiteral("Deleted")};
    QVariantMap description;
    insertDate(description, QStringLiteral("InstanceDate"), instance.theDate);
    description.insert(QStringLiteral("InstanceState"), nameFromTable(states, instance.fStatus));
    return description;
}

QVariantMap dictionaryDescription(const OV4Generator &generator)
{
    static const QStringList occurrences = {QStringLiteral("Custom"), QStringLiteral("OnDay"),
                                            QStringLiteral("NthDay"), QStringLiteral("OnEndDay"),
                                            QStringLiteral("OnWeek"), QStringLiteral("OnInterval")};
    // The misspelling is part of the text.
    static const QStringList repeats = {QStringLiteral("Custom"), QStringLiteral("Weekly"), QStringLiteral("Montly"),
                                        QStringLiteral("SpecificMonths")};
    QVariantMap description;
    insertDate(description, QStringLiteral("BaseDate"), generator.BaseDate);
    // The interval is optional; without one the key is missing, not a map of zeros.
    if (generator.Interval)
        description.insert(QStringLiteral("Interval"), durationDescription(*generator.Interval));
    insertDate(description, QStringLiteral("StartOfRange"), generator.StartOfRange);
    insertDate(description, QStringLiteral("EndOfRange"), generator.EndOfRange);
    description.insert(QStringLiteral("Occruance"), nameFromTable(occurrences, generator.eOccurs));
    description.insert(QStringLiteral("Repeat"), nameFromTable(repeats, generator.eRepeats));
    // The flag is tested here so that a generator without constraints gets no key, where calling
    // the function anyway would add an empty map.
    if (generator.hasConstraints)
        description.insert(QStringLiteral("Constraints"), constraintsDictionary(generator));
    return description;
}

QVariantMap constraintsDictionary(const OV4Generator &generator)
{
    static const QStringList months = {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"),
                                       QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"),
                                       QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                                       QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    QVariantMap constraints;
    // Tested again because this function can also be called on its own.
    if (!generator.hasConstraints)
        return constraints;
    insertList(constraints, QStringLiteral("MonthsAllowed"), setBits(generator.validMonths, 1, 12, months));
    insertList(constraints, QStringLiteral("WeekDaysAllowed"), setBits(generator.validWeekDays, 1, 7, weekDayNames()));
    // Days of the month and weeks have no names, so their lists hold the bit numbers: a mask with
    // bits 1 and 15 set gives 1 and 15.
    insertList(constraints, QStringLiteral("DatesAllowed"), setBits(generator.validDates, 1, 31));
    insertList(constraints, QStringLiteral("DatesAllowedFromEnd"), setBits(generator.validFromEnd, 1, 31));
    insertList(constraints, QStringLiteral("WeeksAllowed"), setBits(generator.validWeeks, 1, 5));
    insertList(constraints, QStringLiteral("WeeksAllowedFromEnd"), setBits(generator.validWeeksFromEnd, 1, 5));
    // 1 stands for Sunday and 7 for Saturday, hence the 1 taken off for the index. Any other value
    // leaves the key out and does not read "Bad".
    if (generator.validWeeksInclude >= 1 && generator.validWeeksInclude <= 7)
        constraints.insert(QStringLiteral("StartingDayForWeeks"), weekDayNames().at(generator.validWeeksInclude - 1));
    return constraints;
}

QVariantMap dictionaryDescriptionWithFile(const OV4Event &event, const OV4File &file)
{
    static const QStringList kinds = {QStringLiteral("Event"), QStringLiteral("Floating"),
                                      QStringLiteral("Dup.Floating")};
    // Both lists keep the record's order and are inserted even when empty, unlike the lists of
    // constraints.
    QVariantList instances;
    for (const OV4Instance &instance : event.instances)
        instances.append(dictionaryDescription(instance));
    QVariantList iterators;
    for (const OV4Generator &generator : event.iterators)
        iterators.append(dictionaryDescription(generator));
    QVariantMap description = {
        {QStringLiteral("EventKind"), nameFromTable(kinds, event.eKind)},
        {QStringLiteral("EventID"), event.lEventID},
        {QStringLiteral("EventText"), event.eventText},
        {QStringLiteral("Justification"), event.justification},
        {QStringLiteral("Position"),
         QVariantMap{{QStringLiteral("Top"), event.positionTop},
                     {QStringLiteral("Left"), event.positionLeft},
                     {QStringLiteral("Bottom"), event.positionBottom},
                     {QStringLiteral("Right"), event.positionRight}}},
        {QStringLiteral("Instances"), instances},
        {QStringLiteral("Iterators"), iterators},
    };
    // The event holds only the picture's ID, so the file has to be asked. The image is null for ID
    // 0, for an ID without a picture and for a picture that could not be decoded; in these cases
    // there is no key.
    const QImage picture = file.pictureForID(event.pictureID);
    if (!picture.isNull())
        description.insert(QStringLiteral("Picture"), picture);
    return description;
}
