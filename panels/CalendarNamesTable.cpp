/*
 * Mirrors one list of the active calendar's names into table rows and writes edits back. A change
 * of document leads to followDocument(), which renews the watches; a change of the list renews
 * them too, while a change of one name just asks for a refresh. refresh() rebuilds m_names and the
 * rows together, so that a row number is also an index into m_names, which rowEdited() relies on.
 */
#include "panels/CalendarNamesTable.h"

#include "document/CalendarDocument.h"
#include "model/Calendar.h"
#include "model/IntervalName.h"
#include "model/ModelConstants.h"
#include "model/PreferredCalendarSettings.h"
#include "panels/PanelActiveDocumentController.h"
#include "platform/bindings/BindingConstants.h"
#include "platform/settings/UserSettings.h"

#include <QScopedValueRollback>

#include <algorithm>

CalendarNamesTable::CalendarNamesTable(PanelActiveDocumentController &activeDocument, QString relationship,
                                       QString settingsKey, QString guardLocation, QWidget *parent)
    : GuardedNamesTable(std::move(guardLocation), parent)
    , m_activeDocument(activeDocument)
    , m_relationship(std::move(relationship))
    , m_settingsKey(std::move(settingsKey))
{
    connect(this, &QTableWidget::itemChanged, this, &CalendarNamesTable::rowEdited);
    m_documentWatch = m_activeDocument.observeKey(SelectedObjectsKey, [this] { followDocument(); });
    // The observer reports later changes; the document that is already active is picked up here.
    followDocument();
}

CalendarNamesTable::~CalendarNamesTable() = default;

void CalendarNamesTable::followDocument()
{
    m_document = m_activeDocument.document();
    watchNames();
}

// The list itself or any name in it changes: the rows follow.
void CalendarNamesTable::watchNames()
{
    m_watches.clear();
    Calendar *calendar = m_document ? m_document->calendar() : nullptr;
    if (calendar) {
        // Added names need watches of their own, so a changed list starts over.
        m_watches.push_back(calendar->observeKey(m_relationship, [this](const KeyChange &) {
            watchNames();
        }));
        for (ManagedObject *object : calendar->objectsForKey(m_relationship))
            m_watches.push_back(object->observeKey(IntervalName::keys().name.name(),
                                                   [this](const KeyChange &) { m_refresh.refreshSoon(); }));
    }
    m_refresh.refreshSoon();
}

void CalendarNamesTable::refresh()
{
    m_names.clear();
    if (Calendar *calendar = m_document ? m_document->calendar() : nullptr) {
        for (ManagedObject *object : calendar->objectsForKey(m_relationship))
            if (auto *name = dynamic_cast<IntervalName *>(object); name && !name->isDeleted())
                m_names.push_back(name);
    }
    std::sort(m_names.begin(), m_names.end(),
              [](const IntervalName *a, const IntervalName *b) { return a->index() < b->index(); });
    // Filling the cells raises itemChanged; the flag keeps rowEdited() from taking that for the
    // user's typing.
    const QScopedValueRollback refreshing(m_refreshing, true);
    setRowCount(int(m_names.size()));
    for (int row = 0; row < rowCount(); ++row)
        setRowText(row, m_names[size_t(row)]->name());
    setEnabled(!m_names.empty());
}

void CalendarNamesTable::rowEdited(QTableWidgetItem *cell)
{
    if (m_refreshing || cell->row() >= int(m_names.size()))
        return;
    IntervalName *name = m_names[size_t(cell->row())];
    const QString text = cell->text().trimmed();
    const QString newName = text.isEmpty() ? defaultName(name->index()) : text;
    // An unchanged name is not written, so it makes no undo step.
    if (newName != name->name())
        name->setName(newName);
    // Needed even without a write: "May " typed over "May" is trimmed to the same name, and the
    // refresh removes the space from the cell.
    m_refresh.refreshSoon();
}

QString CalendarNamesTable::defaultName(int index) const
{
    const UserSettings &settings = UserSettings::standard();
    // Any settings key but OVMonthNames reads the week-day names; an index outside the list gives
    // an empty string.
    return (m_settingsKey == OVMonthNames ? preferredMonthNames(settings) : preferredWeekDayNames(settings)).value(index);
}
