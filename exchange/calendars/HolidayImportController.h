#pragma once

#include "exchange/ExchangeSequence.h"
#include "exchange/calendars/HolidayCategory.h"
#include "exchange/calendars/ImportedEventsRun.h"

class CalendarImportPanels;
class ImportControllers;

// Makes one all-day event for every ticked holiday of the list shown that
// the calendar does not already hold (the same title, in any case, on its
// day). When none is made the user is told so and may choose again. The
// lists are read before the sheet shows them, off the main thread under the
// status panel. Also imports previous-version event text files the same way.
class HolidayImportController : public ImportSequence
{
public:
    explicit HolidayImportController(ImportControllers &hub);

    bool isInImportSequence() const override { return m_inImportSequence; }
    void importCancel() override;

    // Through the holiday sheet, shown again after an OK that made nothing
    // until the user makes some or cancels.
    ImportReport importHolidaysForDocument(CalendarImportPanels &panels);
    ImportReport importHolidays(HolidayCategory &category);
    ImportReport importOV4EventText(const QString &path);

private:
    // False when the user cancelled the reading.
    bool readLists(QList<HolidayCategory> &categories);
    // The candidates the calendar does not hold yet, as one import.
    ImportReport makeEvents(const QList<ImportedEvent> &candidates);

    ImportControllers &m_hub;
    ImportedEventsRun m_run;
    bool m_inImportSequence = false;
};
