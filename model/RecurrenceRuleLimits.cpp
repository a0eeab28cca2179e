#include "model/RecurrenceRuleLimits.h"

#include "model/LeadingNumber.h"

#include <QList>

#include <algorithm>

namespace {

constexpr qint64 IntMost = std::numeric_limits<int>::max();

// The numbers a list part counts: from `least` to `most`, and their
// negatives counted from the end where `fromEnd`.
struct ListRange
{
    const char *name;
    qint64 least;
    qint64 most;
    bool fromEnd;

    bool holds(qint64 value) const
    {
        return (value >= least && value <= most) || (fromEnd && value <= -least && value >= -most);
    }
};

constexpr ListRange Lists[] = {
    {"BYSECOND", 0, 60, false},    {"BYMINUTE", 0, 59, false},   {"BYHOUR", 0, 23, false},
    {"BYMONTHDAY", 1, 31, true},   {"BYYEARDAY", 1, 366, true},  {"BYWEEKNO", 1, 53, true},
    {"BYMONTH", 1, 12, false},     {"BYSETPOS", 1, 366, true},
};

struct Part
{
    QString name;
    QStringView value;
};

QList<Part> partsOf(QStringView rule)
{
    QList<Part> parts;
    for (QStringView piece : rule.split(u';')) {
        const qsizetype equals = piece.indexOf(u'=');
        if (equals > 0)
            parts.append({piece.first(equals).trimmed().toString().toUpper(), piece.sliced(equals + 1)});
    }
    return parts;
}

// The most a week day's ordinal may count: the weeks of a month, or of a
// year where no months are chosen; none in rules of other frequencies,
// whose periods hold one of each week day at most.
qint64 mostOrdinal(const QList<Part> &parts)
{
    const auto named = [&parts](const char *name) {
        return std::find_if(parts.cbegin(), parts.cend(),
                            [name](const Part &part) { return part.name == QLatin1String(name); });
    };
    const auto frequency = named("FREQ");
    const QString word = frequency == parts.cend() ? QString() : frequency->value.trimmed().toString().toUpper();
    if (word == QLatin1String("MONTHLY"))
        return 5;
    if (word == QLatin1String("YEARLY"))
        return named("BYMONTH") == parts.cend() ? 53 : 5;
    return 0;
}

// An ordinal written 0 (0MO) counts no week: the standard's ordinals run
// from 1, and readers keep it as every such week day.
bool ordinalsFit(QStringView days, qint64 most)
{
    for (QStringView item : days.split(u',')) {
        qsizetype digitsEnd = 0;
        const qint64 ordinal = leadingNumber(item, &digitsEnd);
        if ((digitsEnd > 0 && ordinal == 0) || ordinal > most || ordinal < -most)
            return false;
    }
    return true;
}

// The one value of a part the program follows: the Gregorian calendar's
// days, and no day moved to another.
bool isPlain(QStringView value, const char *plain)
{
    return value.trimmed().compare(QLatin1String(plain), Qt::CaseInsensitive) == 0;
}

bool listFits(QStringView numbers, const ListRange &range)
{
    for (QStringView piece : numbers.split(u','))
        if (!range.holds(leadingNumber(piece)))
            return false;
    return true;
}

} // namespace

QString RecurrenceRuleLimits::refusedPart(QStringView rule, qint64 mostInterval)
{
    const QList<Part> parts = partsOf(rule);
    for (const Part &part : parts) {
        bool fits = true;
        if (part.name == QLatin1String("INTERVAL")) {
            const qint64 interval = leadingNumber(part.value);
            fits = interval >= 1 && interval <= mostInterval;
        } else if (part.name == QLatin1String("COUNT")) {
            const qint64 count = leadingNumber(part.value);
            fits = count >= 1 && count <= IntMost;
        } else if (part.name == QLatin1String("RSCALE")) {
            fits = isPlain(part.value, "GREGORIAN");
        } else if (part.name == QLatin1String("SKIP")) {
            fits = isPlain(part.value, "OMIT");
        } else if (part.name == QLatin1String("BYDAY")) {
            fits = ordinalsFit(part.value, mostOrdinal(parts));
        } else {
            const auto list =
                std::find_if(std::cbegin(Lists), std::cend(Lists),
                             [&part](const ListRange &range) { return part.name == QLatin1String(range.name); });
            fits = list == std::cend(Lists) || listFits(part.value, *list);
        }
        if (!fits)
            return part.name;
    }
    return {};
}
