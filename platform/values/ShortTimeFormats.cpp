#include "platform/values/ShortTimeFormats.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// The seconds and what parts them from the minutes before them.
QString withoutSeconds(QString format)
{
    static const QRegularExpression seconds(QStringLiteral("(?<=m)[^hHmsaApP']*s{1,2}"));
    return format.remove(seconds);
}

} // namespace

QString shortTimeFormat(const QLocale &locale)
{
    return withoutSeconds(locale.timeFormat(QLocale::ShortFormat));
}

QString shortDateTimeFormat(const QLocale &locale)
{
    return withoutSeconds(locale.dateTimeFormat(QLocale::ShortFormat));
}
