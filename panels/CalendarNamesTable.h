#pragma once

#include "platform/store/KeyObservation.h"

#include "panels/GuardedNamesTable.h"
#include "panels/ViewRefresh.h"

#include <QPointer>

#include <vector>

class CalendarDocument;
class IntervalName;
class PanelActiveDocumentController;

// The active calendar's month or week-day names as a one-column table in
// the order of their index. A name is edited in place, one undo step; an
// emptied name takes the name the settings give that month or day. Editing
// may be guarded by the week-day names warning at `guardLocation`.
class CalendarNamesTable : public GuardedNamesTable
{
    Q_OBJECT
public:
    // `relationship` is the calendar's list ("monthNames"), `settingsKey`
    // the user settings' list it is seeded from.
    CalendarNamesTable(PanelActiveDocumentController &activeDocument, QString relationship, QString settingsKey,
                       QString guardLocation, QWidget *parent = nullptr);
    ~CalendarNamesTable() override;

    // Reads the names again (also done once per turn after a change).
    void refresh();

private:
    void followDocument();
    void watchNames();
    void rowEdited(QTableWidgetItem *item);
    QString defaultName(int index) const;

    PanelActiveDocumentController &m_activeDocument;
    QString m_relationship;
    QString m_settingsKey;
    QPointer<CalendarDocument> m_document;
    std::vector<IntervalName *> m_names;
    std::vector<KeyObservation> m_watches;
    KeyObservation m_documentWatch;
    ViewRefresh m_refresh{*this, [this] { refresh(); }};
    bool m_refreshing = false;
};
