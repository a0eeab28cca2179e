#pragma once

#include "platform/bindings/BoundValue.h"
#include "platform/bindings/BoundValueObservers.h"
#include "platform/store/KeyObservation.h"

#include <QList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class ActiveDocumentWatch;
class Event;
class ObjectsKeyWatch;
class PanelActiveDocumentController;
class Recurrence;
class RecurrenceRule;

// The repeat of the selected events as the repeat pop-up shows and sets it:
// none (0), every day, week, month or year (1-4) for a simple rule, custom
// (5) for any other. Setting 0-4 writes a fresh rule through each event's
// setRecurrenceValues() (an occurrence asks the series question first), all
// as one undo step named as the events name it; 5 writes nothing, the custom
// editor writes its own values through write(). The events are selected
// again once their occurrences are made anew.
class EventRecurrenceStyle : public BoundValue
{
public:
    enum Style { NoRepeat, EveryDay, EveryWeek, EveryMonth, EveryYear, Custom };

    explicit EventRecurrenceStyle(PanelActiveDocumentController &activeDocument);
    ~EventRecurrenceStyle() override;

    // None for a rule of another frequency that is simple.
    static std::optional<int> styleOfRule(const RecurrenceRule &rule);
    // The rule an event repeats by (its series' rule for an occurrence).
    static Recurrence *recurrenceOf(const Event &event);
    // No end, interval 1 and the event's week start: what every written rule
    // starts from.
    static QVariantMap basicValues(const Event &event);
    static QVariantMap noRepeatValues(const Event &event);

    QVariant value() const override;
    void setValue(const QVariant &value) override;
    [[nodiscard]] BindingObservation observe(std::function<void()> changed) override;
    bool isEditable() const override;

    QList<Event *> events() const;
    // Each selected event takes the values made for it, as one undo step.
    void write(const std::function<QVariantMap(const Event &)> &valuesFor);

private:
    // Watches the rules of the events selected now.
    void watchRules();

    PanelActiveDocumentController &m_activeDocument;
    // The selected events' rules, watched as one.
    std::unique_ptr<ObjectsKeyWatch> m_rules;
    KeyObservation m_rulesObservation;
    BoundValueObservers m_observers{BoundValueObservers::OncePerTurn};
    // Last: its first report reads the rest.
    std::unique_ptr<ActiveDocumentWatch> m_documentWatch;
};
