#include "model/IntervalName.h"

#include "model/Calendar.h"

namespace {
const QString IntervalCalendarKey = QStringLiteral("calendar");
} // namespace

const IntervalName::Attributes &IntervalName::keys()
{
    static const Attributes table;
    return table;
}

void IntervalName::setName(const QString &name)
{
    const UndoableChange step(*this, keys().name.restoring(*this, this->name()), renameActionNameKey());
    setValue(keys().name, name.isNull() ? QStringLiteral("") : name);
    if (Calendar *owner = calendar())
        owner->intervalNameChanged();
}

Calendar *IntervalName::calendar() const
{
    return dynamic_cast<Calendar *>(objectForKey(IntervalCalendarKey));
}

void IntervalName::setCalendar(Calendar *calendar)
{
    setObjectForKey(calendar, IntervalCalendarKey);
}
