#include "model/EventAppearance.h"

#include "model/ArchivedAppearance.h"
#include "model/Calendar.h"
#include "model/Event.h"
#include "model/EventDictionaryForm.h"
#include "model/EventTitleLook.h"
#include "model/ModelConstants.h"
#include "model/ModelLog.h"

#include <QScopedValueRollback>

#include <optional>

namespace {

const QString TextFontKey = QStringLiteral("textFont");

} // namespace

QVariantMap EventAppearance::dictionary(const Event &event)
{
    return {{InternalKey, EventDictionaryForm::valuesForKeys(event, Event::appearanceCopyKeys())},
            {TextFontKey, EventTitleLook::ofTitle(event.titleAttributedString()).textFontDictionary()}};
}

bool EventAppearance::apply(Event &event, const QVariantMap &appearance)
{
    const auto noOwnNames = event.suppressingCustomUndoActionNames();
    if (!EventDictionaryForm::read(event, appearance, AttributeUse::Appearance))
        return false;
    const QVariant textFont = appearance.value(TextFontKey);
    if (textFont.typeId() != QMetaType::QVariantMap)
        return true;
    EventTitleLook look = EventTitleLook::fromTextFontDictionary(textFont.toMap());
    if (look.isEmpty())
        return true;
    // A look without an alignment puts the default one back.
    look.alignment = look.alignment.value_or(ParagraphStyle::defaultParagraphStyle().alignment);
    const QScopedValueRollback inSetFromDict(event.m_eventInSetFromDict, true);
    event.setTitleAttributedString(look.appliedTo(event.titleAttributedString()));
    return true;
}

void EventAppearance::applyFactoryTitleLook(Event &event)
{
    const auto noOwnNames = event.suppressingCustomUndoActionNames();
    const QScopedValueRollback inSetFromDict(event.m_eventInSetFromDict, true);
    const AttributedString title = event.titleAttributedString();
    const AttributedString styled = EventTitleLook::factory().appliedTo(title);
    // A new event's title has this look already: setting it again would
    // archive it a second time.
    if (styled != title)
        event.setTitleAttributedString(styled);
}

QByteArray EventAppearance::calendarDefaultData(const Event &event)
{
    const Calendar *calendar = event.calendar();
    if (!calendar)
        return {};
    return event.allDay() ? calendar->defaultAllDayEventAppearanceData() : calendar->defaultTimedEventAppearanceData();
}

EventTitleLook EventAppearance::calendarDefaultTitleLook(const Event &event)
{
    const std::optional<QVariantMap> appearance = appearanceFromData(calendarDefaultData(event), "Event");
    if (!appearance)
        return {};
    return EventTitleLook::fromTextFontDictionary(appearance->value(TextFontKey).toMap());
}

void EventAppearance::restoreDefault(Event &event)
{
    const QByteArray data = calendarDefaultData(event);
    if (data.isEmpty()) {
        event.setFactoryAppearance();
        return;
    }
    if (const std::optional<QVariantMap> appearance = appearanceFromData(data, "Event"))
        apply(event, *appearance);
}

void EventAppearance::setUpAfterInsert(Event &event)
{
    event.setFactoryAppearance();
    if (!event.setupAfterInsertDone())
        qCWarning(modelLog, "Event::setupAppearanceAfterInsert was called before Event::setupAfterInsert.  "
                            "Event may not look as expected.");
    if (const std::optional<QVariantMap> appearance = appearanceFromData(calendarDefaultData(event), "Event"))
        apply(event, *appearance);
}
