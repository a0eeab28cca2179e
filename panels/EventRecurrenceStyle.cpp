/*
 * Turns the recurrence rules of the selected events into one style number, and a chosen number
 * back into rule values for each event. A change of selection runs watchRules(), which watches the
 * new rules and tells the observers; these then call value(), which reads the events afresh, as no
 * style is cached. Both setValue() and outside callers change events through write(), which groups
 * the changes, renews the watch and later restores the selection.
 */
#include "panels/EventRecurrenceStyle.h"

#include "document/CalendarDocument.h"
#include "model/CalendarEvent.h"
#include "model/ModelConstants.h"
#include "model/Recurrence.h"
#include "model/RecurringEvent.h"
#include "panels/ActiveDocumentWatch.h"
#include "panels/PanelActiveDocumentController.h"
#include "platform/bindings/BindingMarker.h"
#include "platform/bindings/KeyPathLink.h"
#include "platform/bindings/ObjectsKeyWatch.h"
#include "platform/undo/UndoManager.h"

#include <QPointer>
#include <QTimer>

namespace {

const QString WeekStartKey = QStringLiteral("weekstartday");

// Once the occurrences are in place; a moment later, as the event list
// rearranges after the change.
constexpr int ReselectDelayMilliseconds = 10;

} // namespace

EventRecurrenceStyle::EventRecurrenceStyle(PanelActiveDocumentController &activeDocument)
    : m_activeDocument(activeDocument)
    , m_documentWatch(std::make_unique<ActiveDocumentWatch>(activeDocument, &CalendarDocument::eventSelectionChanged,
                                                            [this] { watchRules(); }))
{
}

// Members are destroyed in reverse order of declaration, so the document watch, whose callback
// runs watchRules(), goes before the observers and the rule watch which that callback uses.
EventRecurrenceStyle::~EventRecurrenceStyle() = default;

// Any part of a selected event's rule, and the selection, change the style shown.
// One callback serves every rule: an import selects thousands of events.
void EventRecurrenceStyle::watchRules()
{
    const QList<Event *> selected = events();
    QList<ManagedObject *> rules;
    rules.reserve(selected.size());
    for (const Event *event : selected)
        if (Recurrence *recurrence = recurrenceOf(*event))
            rules.append(recurrence);
    // The observation is dropped before the watch it was made from is replaced in the next step.
    m_rulesObservation.reset();
    m_rules = std::make_unique<ObjectsKeyWatch>(rules);
    m_rulesObservation = m_rules->observeKeys(
        Recurrence::recurrenceObservableValueNames(),
        std::make_shared<const KeyObserverList::Callback>([this](const KeyChange &) { m_observers.changed(); }));
    // Reported even when no rule changed, as another selection can by itself give another style.
    m_observers.changed();
}

// The order of the tests matters: the frequency counts only for a rule that recurs and is simple.
// A simple weekly rule gives 2, while a weekly rule that is not simple gives 5 before its
// frequency is looked at.
std::optional<int> EventRecurrenceStyle::styleOfRule(const RecurrenceRule &rule)
{
    if (!rule.recurs())
        return NoRepeat;
    if (!rule.isSimpleRecurrence())
        return Custom;
    switch (rule.frequencyKind()) {
    case RecurrenceFrequency::Daily:
        return EveryDay;
    case RecurrenceFrequency::Weekly:
        return EveryWeek;
    case RecurrenceFrequency::Monthly:
        return EveryMonth;
    case RecurrenceFrequency::Yearly:
        return EveryYear;
    case RecurrenceFrequency::Unknown:
        break;
    }
    return std::nullopt;
}

// Null for an event of neither class; value() then counts the event as not repeating.
Recurrence *EventRecurrenceStyle::recurrenceOf(const Event &event)
{
    if (const auto *master = dynamic_cast<const CalendarEvent *>(&event))
        return master->recurrence();
    if (const auto *occurrence = dynamic_cast<const RecurringEvent *>(&event))
        return occurrence->recurrence();
    return nullptr;
}

QVariantMap EventRecurrenceStyle::noRepeatValues(const Event &event)
{
    QVariantMap values{{QStringLiteral("frequency"), NoFreq}};
    // An event without recurrence values yields an empty map here, and the week start is then left
    // out instead of being written as an empty value.
    const QVariant weekStart = event.recurrenceValues().toMap().value(WeekStartKey);
    if (weekStart.isValid())
        values.insert(WeekStartKey, weekStart);
    return values;
}

// The frequency is taken out again, so the caller has to add its own. The end keys stay in the map
// with empty values, so they are present and not merely missing.
QVariantMap EventRecurrenceStyle::basicValues(const Event &event)
{
    QVariantMap values = noRepeatValues(event);
    values.remove(QStringLiteral("frequency"));
    values.insert(QStringLiteral("until"), QVariant());
    values.insert(QStringLiteral("count"), QVariant());
    values.insert(QStringLiteral("interval"), 1);
    return values;
}

QList<Event *> EventRecurrenceStyle::events() const
{
    const CalendarDocument *document = m_activeDocument.document();
    return document ? document->typedSelectedEvents() : QList<Event *>();
}

// The first event that settles the answer ends the loop. A daily event followed by a weekly one
// gives 1, then 2, and so the multiple values marker; a rule without a style gives an empty value
// if it is reached before such a difference.
QVariant EventRecurrenceStyle::value() const
{
    const QList<Event *> selected = events();
    if (selected.isEmpty())
        return QVariant::fromValue(BindingMarker::NoSelection);
    std::optional<int> common;
    for (const Event *event : selected) {
        const Recurrence *recurrence = recurrenceOf(*event);
        const std::optional<int> style = recurrence ? styleOfRule(recurrence->rule()) : std::optional<int>(NoRepeat);
        if (!style)
            return {};
        if (common && *common != *style)
            return QVariant::fromValue(BindingMarker::MultipleValues);
        common = style;
    }
    // Set by now: the list is not empty, and each pass that did not return has stored a style.
    return *common;
}

void EventRecurrenceStyle::setValue(const QVariant &value)
{
    const int style = value.toInt();
    // Markers need their own test, because toInt() makes some number of any value and that number
    // could fall within 0 to 4. Custom (5) is above the range and writes nothing.
    if (isBindingMarker(value) || style < NoRepeat || style > EveryYear)
        return;
    // Indexed by the style number, so the order must follow the enum: EveryWeek is 2 and gives
    // "weekly". Slot 0 only keeps the numbers in step, as NoRepeat returns before the lookup.
    static const QString frequencies[] = {QString(), QStringLiteral("daily"), QStringLiteral("weekly"),
                                          QStringLiteral("monthly"), QStringLiteral("yearly")};
    write([style](const Event &event) {
        if (style == NoRepeat)
            return noRepeatValues(event);
        QVariantMap values = basicValues(event);
        values.insert(QStringLiteral("frequency"), frequencies[style]);
        return values;
    });
}

void EventRecurrenceStyle::write(const std::function<QVariantMap(const Event &)> &valuesFor)
{
    const QList<Event *> selected = events();
    CalendarDocument *document = m_activeDocument.document();
    if (selected.isEmpty() || !document)
        return;
    QList<KeyPathLink> links;
    {
        // The inner block closes the undo group before the rules are watched anew.
        const UndoManager::Grouping oneStep(document->undoManager());
        for (Event *event : selected) {
            // The link is taken before the change, which may leave the event deleted; the link can
            // still be asked later whether its object is alive.
            links.append(KeyPathLink(event));
            event->setRecurrenceValues(valuesFor(*event));
        }
    }
    // The write may have given the events other rule objects than those watched so far.
    watchRules();
    QTimer::singleShot(ReselectDelayMilliseconds, document, [document = QPointer<CalendarDocument>(document), links] {
        if (!document)
            return;
        QList<ManagedObject *> alive;
        for (const KeyPathLink &link : links)
            if (link.isAlive())
                alive.append(link.managedObject());
        // Events that did not survive are left out. When none did, the present selection stays as
        // it is instead of being cleared.
        if (!alive.isEmpty())
            document->setSelectedEvents(alive);
    });
}

BindingObservation EventRecurrenceStyle::observe(std::function<void()> changed)
{
    return m_observers.add(std::move(changed));
}

bool EventRecurrenceStyle::isEditable() const
{
    return !events().isEmpty();
}
