/*
 * Shows the style of the selected events as a pop-up and adds a second route for the custom
 * choice. EventRecurrenceStyle::setValue() writes nothing for Custom, so picking it opens an
 * editor instead, and accepting that editor writes through the style's write(). One editor at most
 * is open at a time, tracked by m_editor, and the pop-up returns to the bound value when it is
 * accepted or rejected.
 */
#include "panels/EventRepeatPopUp.h"

#include "model/Event.h"
#include "model/Recurrence.h"
#include "panels/CustomRecurrenceEditor.h"
#include "panels/EventRecurrenceStyle.h"
#include "platform/strings/LocalizedString.h"
#include "platform/values/Clock.h"

#include <QKeyEvent>

namespace {

// Each item carries its style number as data, and the code here finds items by that number and not
// by position.
QList<QPair<QString, int>> repeatChoices()
{
    return {{ovString(QStringLiteral("RepeatNone")), EventRecurrenceStyle::NoRepeat},
            {ovString(QStringLiteral("RepeatEveryDay")), EventRecurrenceStyle::EveryDay},
            {ovString(QStringLiteral("RepeatEveryWeek")), EventRecurrenceStyle::EveryWeek},
            {ovString(QStringLiteral("RepeatEveryMonth")), EventRecurrenceStyle::EveryMonth},
            {ovString(QStringLiteral("RepeatEveryYear")), EventRecurrenceStyle::EveryYear},
            {ovString(QStringLiteral("RepeatCustom")), EventRecurrenceStyle::Custom}};
}

} // namespace

EventRepeatPopUp::EventRepeatPopUp(PanelActiveDocumentController &activeDocument, QWidget *parent)
    : EventRepeatPopUp(new EventRecurrenceStyle(activeDocument), parent)
{
}

// The base class takes ownership of the style. m_style is a borrowed pointer to the same object,
// kept for events() and write(), which the pop-up calls directly.
EventRepeatPopUp::EventRepeatPopUp(EventRecurrenceStyle *style, QWidget *parent)
    : BoundPopUpButton(std::unique_ptr<BoundValue>(style), repeatChoices(), parent)
    , m_style(style)
{
    setObjectName(QStringLiteral("repeatPopUp"));
    // The activated signal comes only from the user and also when the current item is picked
    // again, so "Custom…" can reopen the editor while it is already shown.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (itemData(index).toInt() == EventRecurrenceStyle::Custom)
            editCustomRecurrence();
    });
}

EventRepeatPopUp::~EventRepeatPopUp()
{
    // The editor is built on the window and not on the pop-up, so it would otherwise outlive it.
    // Once closed, the pointer is null and the delete does nothing.
    delete m_editor;
}

CustomRecurrenceEditor *EventRepeatPopUp::editor() const
{
    return m_editor;
}

// The keys that go to the last choice choose nothing when it is already
// shown; on "Custom…" they still mean the editor, as a click on it does.
void EventRepeatPopUp::keyPressEvent(QKeyEvent *event)
{
    const bool toLast = (event->key() == Qt::Key_End || event->key() == Qt::Key_PageDown)
                        && event->modifiers() == Qt::NoModifier;
    if (toLast && currentData().toInt() == EventRecurrenceStyle::Custom) {
        editCustomRecurrence();
        return;
    }
    BoundPopUpButton::keyPressEvent(event);
}

void EventRepeatPopUp::editCustomRecurrence()
{
    const QList<Event *> events = m_style->events();
    if (events.isEmpty() || m_editor)
        return;
    // With several events selected, the editor starts from the rule and start date of the first;
    // one that does not repeat offers a default rule.
    const Event &event = *events.first();
    const Recurrence *recurrence = EventRecurrenceStyle::recurrenceOf(event);
    const RecurrenceRule rule = recurrence ? recurrence->rule() : RecurrenceRule();
    const CalendarDate start = event.startDate();
    // A whole day: a time of day in the end offered would make the same
    // choices differ from one second to the next.
    const CalendarDate today = Clock::today();
    m_editor = new CustomRecurrenceEditor(CustomRecurrenceChoices::fromRule(rule, start, today), start,
                                          CustomRecurrenceChoices::showsWholeRule(rule, start), window());
    m_editor->setAttribute(Qt::WA_DeleteOnClose);
    m_editor->placeUnder(this);
    // Shows Custom while the editor is open. Setting the index in code does not emit activated, so
    // this does not come back here.
    setCurrentIndex(findData(EventRecurrenceStyle::Custom));
    connect(m_editor, &QDialog::accepted, this, [this, editor = m_editor.data()] {
        const CustomRecurrenceChoices chosen = editor->choices();
        // One set of choices is worked out anew for each event, from its own start date and week
        // start.
        m_style->write([&chosen](const Event &target) {
            return chosen.recurrenceValues(EventRecurrenceStyle::basicValues(target), target.startDate());
        });
        // Reads back what the events have now, which need not be Custom if the write changed
        // nothing.
        showBoundValue();
    });
    connect(m_editor, &QDialog::rejected, this, &BoundPopUpButton::showBoundValue);
    // Deletion on close is deferred, so the pointer is cleared at once; otherwise a quick second
    // pick would find an editor still there and be ignored.
    connect(m_editor, &QDialog::finished, this, [this] { m_editor.clear(); });
    // Window-modal, without an event loop of its own.
    m_editor->open();
}
