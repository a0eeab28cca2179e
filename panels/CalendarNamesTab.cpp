/*
 * Puts the two name tables side by side with three buttons below them. Edits in place are the
 * tables' own work; the buttons call the public sync methods, which differ only in the undo title
 * key and the calendar calls they hand to syncNames(). That method looks up the active document at
 * the time of the click, so the tab keeps no calendar pointer that could go stale.
 */
#include "panels/CalendarNamesTab.h"

#include "document/CalendarDocument.h"
#include "elements/items/UndoableEdit.h"
#include "model/Calendar.h"
#include "model/ModelConstants.h"
#include "panels/CalendarNamesTable.h"
#include "panels/PanelActiveDocumentController.h"
#include "platform/strings/LocalizedString.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Where the calendar pane's week-day names are edited, for the warning.
const QString CalendarWeekdayNamesLocation = QStringLiteral("calendarWeekdayNames");

// The title key doubles as the object name, so a button can be found whatever the language of its
// title.
QPushButton *syncButton(const char *titleKey, QWidget *parent)
{
    auto *button = new QPushButton(ovString(QLatin1String(titleKey)), parent);
    button->setObjectName(QLatin1String(titleKey));
    return button;
}

} // namespace

CalendarNamesTab::CalendarNamesTab(PanelActiveDocumentController &activeDocument, QWidget *parent)
    : QWidget(parent)
    , m_activeDocument(activeDocument)
    , m_months(new CalendarNamesTable(activeDocument, QStringLiteral("monthNames"), OVMonthNames, QString(), this))
    , m_weekDays(new CalendarNamesTable(activeDocument, QStringLiteral("weekDayNames"), OVWeekDayNames,
                                        CalendarWeekdayNamesLocation, this))
{
    m_months->setObjectName(QStringLiteral("monthNames"));
    m_weekDays->setObjectName(QStringLiteral("weekDayNames"));
    QPushButton *months = syncButton("InspectorSyncMonthNames", this);
    QPushButton *weekDays = syncButton("InspectorSyncWeekDayNames", this);
    QPushButton *both = syncButton("InspectorSyncAllNames", this);
    connect(months, &QPushButton::clicked, this, &CalendarNamesTab::syncMonthNames);
    connect(weekDays, &QPushButton::clicked, this, &CalendarNamesTab::syncWeekDayNames);
    connect(both, &QPushButton::clicked, this, &CalendarNamesTab::syncMonthAndWeekDayNames);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(12, 12, 12, 4);
    grid->addWidget(new QLabel(ovString(QStringLiteral("InspectorCalendarMonthNames")), this), 0, 0);
    grid->addWidget(new QLabel(ovString(QStringLiteral("InspectorCalendarWeekDayNames")), this), 0, 1);
    // The lists differ in length; top alignment keeps their first rows level.
    grid->addWidget(m_months, 1, 0, Qt::AlignTop);
    grid->addWidget(m_weekDays, 1, 1, Qt::AlignTop);
    // Each its own row: side by side under the lists they would be cut.
    grid->addWidget(months, 2, 0, 1, 2);
    grid->addWidget(weekDays, 3, 0, 1, 2);
    grid->addWidget(both, 4, 0, 1, 2);
}

CalendarNamesTab::~CalendarNamesTab() = default;

void CalendarNamesTab::syncNames(const char *undoKey, const std::function<void(Calendar &)> &sync)
{
    CalendarDocument *document = m_activeDocument.document();
    if (!document)
        return;
    Calendar *calendar = document->calendar();
    // The step covers what happens until it goes out of scope at the end of the function. It
    // therefore needs a name and must come before sync(): a temporary would be gone before the
    // names change.
    const UndoableEdit step(*calendar, undoKey);
    sync(*calendar);
}

void CalendarNamesTab::syncMonthNames()
{
    syncNames("SyncMonthNamesActionName", [](Calendar &calendar) { calendar.syncMonthNames(); });
}

void CalendarNamesTab::syncWeekDayNames()
{
    syncNames("SyncWeekDayNamesActionName", [](Calendar &calendar) { calendar.syncWeekDayNames(); });
}

void CalendarNamesTab::syncMonthAndWeekDayNames()
{
    // Both calls run inside one step. Going through the tab's own syncWeekDayNames() and
    // syncMonthNames() instead would leave two steps to undo.
    syncNames("SyncIntervalNamesActionName", [](Calendar &calendar) {
        calendar.syncWeekDayNames();
        calendar.syncMonthNames();
    });
}
