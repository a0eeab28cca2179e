#include "elements/tokens/OVDateToken.h"

#include "elements/tokens/DateTokenKinds.h"
#include "elements/tokens/DateTokenMenu.h"
#include "elements/tokens/DateTokenNames.h"
#include "elements/tokens/DateTokenText.h"
#include "elements/tokens/PanelServices.h"
#include "model/Calendar.h"
#include "platform/values/VariantKinds.h"

#include <limits>

namespace {

// The archived fields, named like the properties.
const QString TypeKey = QStringLiteral("type");
const QString SubtypeKey = QStringLiteral("subtype");
const QString TypeFlagsKey = QStringLiteral("typeFlags");
const QString SubtypeFlagsKey = QStringLiteral("subtypeFlags");

// Where the calendar inspector edits the month and week-day names.
constexpr int IntervalNamesTab = 3;

// The integer under `key` when it lies in [min, max]; nothing otherwise.
std::optional<qint64> integerField(const QVariantMap &fields, const QString &key, qint64 min, qint64 max, QString *error)
{
    const QVariant value = fields.value(key);
    bool inRange = false;
    const qint64 number = value.toLongLong(&inRange);
    if (!isIntegerVariant(value) || !inRange || number < min || number > max
        || (value.typeId() == QMetaType::ULongLong && value.toULongLong() > quint64(max))) {
        *error = QStringLiteral("date token: field \"%1\" is not a number from %2 to %3").arg(key).arg(min).arg(max);
        return std::nullopt;
    }
    return number;
}

} // namespace

OVDateToken::OVDateToken(int type, int subtype)
    : m_type(type)
    , m_subtype(subtype)
{
}

std::shared_ptr<OVDateToken> OVDateToken::dateTokenWithType(int type, int subtype)
{
    return std::make_shared<OVDateToken>(type, subtype);
}

std::shared_ptr<OVDateToken> OVDateToken::monthDayToken()
{
    return dateTokenWithType(DateTokenMonthDayType, DateTokenMonthDaySingleDigitSubtype);
}

std::shared_ptr<OVDateToken> OVDateToken::monthToken()
{
    return dateTokenWithType(DateTokenMonthType, DateTokenMonthCustomNameSubtype);
}

std::shared_ptr<OVDateToken> OVDateToken::weekDayToken()
{
    return dateTokenWithType(DateTokenWeekDayType, DateTokenWeekDayCustomNameSubtype);
}

std::shared_ptr<OVDateToken> OVDateToken::yearToken()
{
    return dateTokenWithType(DateTokenYearType, DateTokenYearFourDigitSubtype);
}

template<typename Value, typename Signal>
void OVDateToken::setField(Value &field, Value value, Signal changed)
{
    field = value;
    Q_EMIT(this->*changed)();
    postTokenChanged();
}

void OVDateToken::setType(int type)
{
    setField(m_type, type, &OVDateToken::typeChanged);
}

void OVDateToken::setSubtype(int subtype)
{
    setField(m_subtype, subtype, &OVDateToken::subtypeChanged);
}

void OVDateToken::setTypeFlags(quint32 flags)
{
    setField(m_typeFlags, flags, &OVDateToken::typeFlagsChanged);
}

void OVDateToken::setSubtypeFlags(quint32 flags)
{
    setField(m_subtypeFlags, flags, &OVDateToken::subtypeFlagsChanged);
}

std::optional<QString> OVDateToken::stringValueWithParams(const QVariantMap &params, TokenTextFor use) const
{
    return DateTokenText::stringValueForType(m_type, m_subtype, params, use, this);
}

std::optional<QString> OVDateToken::stringValueForType(int type, int subtype, const QVariantMap &params, TokenTextFor use)
{
    return DateTokenText::stringValueForType(type, subtype, params, use, nullptr);
}

std::optional<TokenMenu> OVDateToken::menu() const
{
    return DateTokenMenu::menuForToken(*this);
}

void OVDateToken::performMenuAction(const TokenMenuItem &item)
{
    switch (item.action) {
    case TokenMenuAction::ChangeSubtype:
        changeSubtype(item.tag);
        break;
    case TokenMenuAction::ChangeYearDisplay:
        changeYearDisplay(item.tag);
        break;
    case TokenMenuAction::EditIntervalNames:
        editIntervalNames();
        break;
    case TokenMenuAction::None:
        break;
    }
}

void OVDateToken::changeSubtype(int tag)
{
    setSubtype(tag);
}

// The four year displays exclude each other; the tag is the one bit to keep
// (0 for the year itself).
void OVDateToken::changeYearDisplay(int tag)
{
    quint32 flags = m_typeFlags;
    switch (tag) {
    case 0:
        flags &= ~DateTokenYearDisplayFlags;
        break;
    case int(DateTokenNextYearFlag):
    case int(DateTokenPriorYearFlag):
    case int(DateTokenCalendarRangeFlag):
        flags = (flags & ~DateTokenYearDisplayFlags) | quint32(tag);
        break;
    default:
        break;
    }
    setTypeFlags(flags);
}

void OVDateToken::editIntervalNames()
{
    if (PanelServices *inspectors = PanelServices::current())
        inspectors->goToPaneTab(CalendarInspectorPane, IntervalNamesTab, InspectorShow::Force);
}

const Calendar *OVDateToken::activeCalendar()
{
    const PanelServices *inspectors = PanelServices::current();
    return inspectors ? inspectors->activeCalendar() : nullptr;
}

QString OVDateToken::className() const
{
    return QStringLiteral("OVDateToken");
}

QVariantMap OVDateToken::archivedFields() const
{
    return {
        {TypeKey, m_type},
        {SubtypeKey, m_subtype},
        {TypeFlagsKey, qint64(m_typeFlags)},
        {SubtypeFlagsKey, qint64(m_subtypeFlags)},
    };
}

KWTokenPointer OVDateToken::fromArchivedFields(const QVariantMap &fields, QString *error)
{
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
        if (it.key() != TypeKey && it.key() != SubtypeKey && it.key() != TypeFlagsKey && it.key() != SubtypeFlagsKey) {
            *error = QStringLiteral("date token: unknown field \"%1\"").arg(it.key());
            return nullptr;
        }
    }
    constexpr qint64 intMin = std::numeric_limits<qint32>::min();
    constexpr qint64 intMax = std::numeric_limits<qint32>::max();
    constexpr qint64 flagsMax = std::numeric_limits<quint32>::max();
    const auto type = integerField(fields, TypeKey, intMin, intMax, error);
    const auto subtype = type ? integerField(fields, SubtypeKey, intMin, intMax, error) : std::nullopt;
    const auto typeFlags = subtype ? integerField(fields, TypeFlagsKey, 0, flagsMax, error) : std::nullopt;
    const auto subtypeFlags = typeFlags ? integerField(fields, SubtypeFlagsKey, 0, flagsMax, error) : std::nullopt;
    if (!subtypeFlags)
        return nullptr;
    auto token = dateTokenWithType(int(*type), int(*subtype));
    token->m_typeFlags = quint32(*typeFlags);
    token->m_subtypeFlags = quint32(*subtypeFlags);
    return token;
}

QString OVDateToken::description() const
{
    return QStringLiteral("<OVDateToken: type %1, subtype %2, text \"%3\">")
        .arg(DateTokenNames::typeName(m_type), DateTokenNames::subtypeName(m_type, m_subtype),
             stringValueWithParams({}, TokenTextFor::Output).value_or(QStringLiteral("(none)")));
}
