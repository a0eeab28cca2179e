#include "elements/tokens/DateTokenNames.h"

#include <QStringList>

namespace {

struct TypeNames
{
    const char *type;
    QStringList subtypes;
};

const QList<TypeNames> &names()
{
    static const QList<TypeNames> table{
        {"DateTokenMonthDayType", {"DateTokenMonthDaySingleDigitSubtype", "DateTokenMonthDayMultiDigitSubtype"}},
        {"DateTokenMonthType",
         {"DateTokenMonthNameSubtype", "DateTokenMonthAbbreviatedNameSubtype", "DateTokenMonthSingleDigitSubtype",
          "DateTokenMonthMultiDigitSubtype", "DateTokenMonthCustomNameSubtype",
          "DateTokenMonthSingleCharCustomNameSubtype", "DateTokenMonthThreeCharCustomNameSubtype"}},
        {"DateTokenWeekDayType",
         {"DateTokenWeekDayNameSubtype", "DateTokenWeekDayAbbreviatedNameSubtype", "DateTokenWeekDayCustomNameSubtype"}},
        {"DateTokenYearType", {"DateTokenYearFourDigitSubtype", "DateTokenYearTwoDigitSubtype"}},
    };
    return table;
}

QString unknown(int number)
{
    return QStringLiteral("unknown %1").arg(number);
}

} // namespace

QString DateTokenNames::typeName(int type)
{
    return type >= 0 && type < names().size() ? QString::fromLatin1(names()[type].type) : unknown(type);
}

QString DateTokenNames::subtypeName(int type, int subtype)
{
    if (type < 0 || type >= names().size())
        return unknown(subtype);
    const QStringList &subtypes = names()[type].subtypes;
    return subtype >= 0 && subtype < subtypes.size() ? subtypes[subtype] : unknown(subtype);
}
