#pragma once

#include "EventLines.h"

#include "platform/values/CalendarDate.h"

#include <QList>
#include <QString>

#include <memory>
#include <variant>

class Calendar;
class CalendarDocument;
class CalendarEvent;

// The documents the test tools work on.
namespace ToolDocuments {

// Makes the new calendar of an empty document and sets it to run from the
// day of `first` to the day of `last`, as a user would make one and then
// change its dates, with nothing to undo. Today is the first day while it is
// made, so the new calendar asks nothing about the year it starts in,
// whenever it is made.
Calendar *makeCalendar(CalendarDocument &document, const CalendarDate &first, const CalendarDate &last);

// Each line as a user's new event in its built-in look, with its rule's
// occurrences, in the order of the lines; nothing to undo.
QList<CalendarEvent *> addEventLines(CalendarDocument &document, const QList<EventLine> &lines);

// The saved document at `package` when one is given, else a new one over
// the months when they are given, else a new document as the program makes
// one; or what kept the package from opening.
std::variant<std::unique_ptr<CalendarDocument>, QString> openOrMake(const QString &package,
                                                                  const CalendarDate &firstMonth, int months);

// The saved document at `package`, or a new one over the months with the
// events of the page renderer's events file `eventsFile`; or what was wrong.
std::variant<std::unique_ptr<CalendarDocument>, QString> openOrMakeWithEvents(const QString &package,
                                                                            const QString &eventsFile,
                                                                            const CalendarDate &firstMonth, int months);
} // namespace ToolDocuments
