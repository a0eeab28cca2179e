#include "platform/values/ShortTimeFormats.h"

#include <QDateTime>
#include <QLocale>
#include <gtest/gtest.h>

// Every locale's short time, alone and after a date, shows hours and
// minutes and no seconds, whatever separates them and wherever its day
// period stands.
TEST(ShortTimeFormats, HoursAndMinutesWithoutSecondsInEveryLocale)
{
    const QTime time(18, 7, 42);
    const QDateTime moment(QDate(2025, 1, 6), time);
    for (const QLocale &locale : {QLocale::c(), QLocale(QStringLiteral("en_US")), QLocale(QStringLiteral("en_GB")),
                                  QLocale(QStringLiteral("de_DE")), QLocale(QStringLiteral("fi_FI")),
                                  QLocale(QStringLiteral("ko_KR")), QLocale(QStringLiteral("ar_EG"))}) {
        SCOPED_TRACE(locale.name().toStdString());
        for (const QString &shown : {locale.toString(time, shortTimeFormat(locale)),
                                     locale.toString(moment, shortDateTimeFormat(locale))}) {
            SCOPED_TRACE(shown.toStdString());
            EXPECT_FALSE(shown.contains(locale.toString(42))) << "no seconds";
            EXPECT_TRUE(shown.contains(locale.toString(7))) << "the minutes";
        }
    }
}
