/*
 * Builds the form that edits the title, dates, times, all-day state and repetition of the selected
 * events. The controls for the first four are each given a binding to a key path that starts at
 * the active document controller, so values travel through those bindings and no code here copies
 * them. The repeat pop-up is given the controller itself instead. The constructor makes the
 * controls, then places them in rows, and sets the tab order last.
 */
#include "panels/EventTitleTab.h"

#include "document/CalendarDocument.h"
#include "panels/BoundCheckBox.h"
#include "panels/BoundDatePicker.h"
#include "panels/EventRepeatPopUp.h"
#include "panels/EventTitleField.h"
#include "panels/PanelActiveDocumentController.h"
#include "platform/bindings/BoundValue.h"
#include "platform/bindings/KeyPathLink.h"
#include "platform/bindings/ViewBinding.h"
#include "platform/strings/LocalizedString.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// Both widgets get the same stretch, so they share the row's width. The container starts without a
// parent and gets one when the form takes the row; adding the pickers to its layout makes it their
// parent in place of the tab.
QWidget *dateAndTimeRow(QWidget *date, QWidget *time)
{
    auto *both = new QWidget;
    auto *layout = new QHBoxLayout(both);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(date, 1);
    layout->addWidget(time, 1);
    return both;
}

} // namespace

EventTitleTab::EventTitleTab(PanelActiveDocumentController &activeDocument, QWidget *parent)
    : QWidget(parent)
{
    const KeyPathLink root(&activeDocument);
    // Turns a short key into a full path: "startDate" is bound as
    // "selection.eventArrayController.selection.startDate". The path starts at the controller
    // rather than at one document or event.
    const auto bind = [root](const char *key) {
        return bindValue(root, QStringLiteral("selection.eventArrayController.selection.") + QLatin1String(key));
    };
    // With several events selected Enter leaves the title without going on
    // to the dates, which would then show the first event's.
    m_title = new EventTitleField(
        bind("title"),
        [&activeDocument] {
            // The document is looked up on every call, as another may be active by then. One
            // selected event gives true, two give false, and so does any larger number; without a
            // document the answer is true and the selection is not read.
            return !activeDocument.document() || activeDocument.document()->selectedEvents().size() < 2;
        },
        this);
    m_title->setObjectName(QStringLiteral("eventTitle"));
    m_title->setFixedHeight(54);
    m_startDate = new BoundDatePicker(bind("startDate"), BoundDatePicker::DateForm, this);
    m_startTime = new BoundDatePicker(bind("startTime"), BoundDatePicker::TimeForm, this);
    m_endDate = new BoundDatePicker(bind("endDate"), BoundDatePicker::DateForm, this);
    m_endTime = new BoundDatePicker(bind("endTime"), BoundDatePicker::TimeForm, this);
    m_startDate->setObjectName(QStringLiteral("startDate"));
    m_startTime->setObjectName(QStringLiteral("startTime"));
    m_endDate->setObjectName(QStringLiteral("endDate"));
    m_endTime->setObjectName(QStringLiteral("endTime"));
    m_allDay = new BoundCheckBox(ovString(QStringLiteral("InspectorEventAllDay")), bind("allDay"), this);
    m_allDay->setObjectName(QStringLiteral("allDay"));
    m_repeat = new EventRepeatPopUp(activeDocument, this);

    auto *form = new QFormLayout(this);
    form->setContentsMargins(12, 12, 12, 4);
    form->addRow(ovString(QStringLiteral("InspectorEventTitle")), m_title);
    // The pickers under their labels: beside them, "Multiple Values" would be cut.
    form->addRow(new QLabel(ovString(QStringLiteral("InspectorEventStarts")), this));
    form->addRow(dateAndTimeRow(m_startDate, m_startTime));
    form->addRow(new QLabel(ovString(QStringLiteral("InspectorEventEnds")), this));
    form->addRow(dateAndTimeRow(m_endDate, m_endTime));
    form->addRow(QString(), m_allDay);
    form->addRow(ovString(QStringLiteral("InspectorEventRepeat")), m_repeat);
    // The rows took the pickers after the check box was made: the keys go
    // down the form as it reads.
    const QList<QWidget *> order{m_title, m_startDate, m_startTime, m_endDate, m_endTime, m_allDay, m_repeat};
    // Starts at 1 because each step links a widget to the one before it: the seven widgets make
    // six links, from title to start date first and from all-day box to repeat pop-up last.
    for (qsizetype next = 1; next < order.size(); ++next)
        setTabOrder(order.at(next - 1), order.at(next));
}

EventTitleTab::~EventTitleTab() = default;
