#include "model/IntervalName.h"

#include "model/Calendar.h"

namespace {
const QString NameKey = QStringLiteral("name");
const QString IndexKey = QStringLiteral("index");
const QString CalendarKey = QStringLiteral("calendar");
} // namespace

QString IntervalName::name() const
{
    return valueForKey(NameKey).toString();
}

void IntervalName::setName(const QString &name)
{
    const std::weak_ptr<ManagedObject> weakSelf = weak_from_this();
    const QString old = this->name();
    const bool registered = beginUndoableChange(
        [weakSelf, old] {
            if (const auto self = weakSelf.lock())
                static_cast<IntervalName *>(self.get())->setName(old);
        },
        renameActionNameKey());
    setValueForKey(name.isNull() ? QString(QLatin1String("")) : name, NameKey);
    if (Calendar *owner = calendar())
        owner->intervalNameChanged();
    endUndoableChange(registered);
}

int IntervalName::index() const
{
    return valueForKey(IndexKey).toInt();
}

void IntervalName::setIndex(int index)
{
    setValueForKey(index, IndexKey);
}

Calendar *IntervalName::calendar() const
{
    return dynamic_cast<Calendar *>(objectForKey(CalendarKey));
}

void IntervalName::setCalendar(Calendar *calendar)
{
    setObjectForKey(calendar, CalendarKey);
}
