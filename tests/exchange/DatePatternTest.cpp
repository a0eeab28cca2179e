#include "exchange/dates/DateNames.h"
#include "exchange/dates/DatePattern.h"
#include "exchange/dates/LocaleDatePatterns.h"

#include "support/CalendarDatePrinting.h"
#include "support/QStringPrinting.h"

#include <gtest/gtest.h>

namespace {

const CalendarDate Today(2024, 6, 15);

const DateNames &englishNames()
{
    static const DateNames names{QLocale(QLocale::English, QLocale::UnitedStates)};
    return names;
}

} // namespace

TEST(DatePattern, WritesAsciiDigitsAndEnglishNames)
{
    const struct
    {
        const char16_t *pattern;
        CalendarDate date;
        const char16_t *text;
    } cases[] = {
        {u"M/d/yy", CalendarDate(2008, 3, 5), u"3/5/08"},
        {u"MM/dd/yyyy", CalendarDate(987, 11, 23), u"11/23/0987"},
        {u"h:mm a", CalendarDate(2008, 3, 5, 0, 7), u"12:07 AM"},
        {u"h:mm a", CalendarDate(2008, 3, 5, 12, 30), u"12:30 PM"},
        {u"K:mm a, k 'h'", CalendarDate(2008, 3, 5, 0, 7), u"0:07 AM, 24 h"},
        {u"EEE d MMM yyyy HH:mm:ss", CalendarDate(2024, 2, 29, 9, 5, 3), u"Thu 29 Feb 2024 09:05:03"},
        {u"EEEE, MMMM d", CalendarDate(2024, 2, 29), u"Thursday, February 29"},
        {u"d 'de' MMMM 'o''clock' ''", CalendarDate(2024, 5, 1), u"1 de May o'clock '"},
        {u"yyyyMMddHHmm G", CalendarDate(2024, 5, 1, 23, 59), u"202405012359 "},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(QString::fromUtf16(test.pattern).toStdString());
        EXPECT_EQ(DatePattern(QString::fromUtf16(test.pattern)).format(test.date), QString::fromUtf16(test.text));
    }
}

TEST(DatePattern, ReadsLenientlyButNeverAnImpossibleDate)
{
    const DateNames german{QLocale(QLocale::German, QLocale::Germany)};
    const struct
    {
        const char16_t *pattern;
        const char16_t *text;
        CalendarDate date;
        const DateNames &names = englishNames();
    } cases[] = {
        {u"M/d/yy", u"3/5/08", CalendarDate(2008, 3, 5)},
        {u"M/d/yy", u" 03/05/2008 ", CalendarDate(2008, 3, 5)},
        // Two-digit years fall from 80 years before today to 20 after it.
        {u"M/d/yy", u"6/15/44", CalendarDate(1944, 6, 15)},
        {u"M/d/yy", u"6/14/44", CalendarDate(2044, 6, 14)},
        {u"M/d/yy", u"2/29/00", CalendarDate(2000, 2, 29)},
        {u"M/d/yyyy", u"3/5/08", CalendarDate(8, 3, 5)},
        {u"M/d/yy h:mm a", u"3/5/08 12:30 am", CalendarDate(2008, 3, 5, 0, 30)},
        {u"M/d/yy h:mm a", u"3/5/08 12:05 PM", CalendarDate(2008, 3, 5, 12, 5)},
        {u"M/d/yy h:mm a", u"3/5/08 7:05", CalendarDate(2008, 3, 5, 7, 5)},
        {u"HH:mm a dd.MM.yyyy", u"07:05 PM 05.03.2008", CalendarDate(2008, 3, 5, 19, 5)},
        {u"k:mm d.M.y", u"24:00 5.3.2008", CalendarDate(2008, 3, 5)},
        {u"yyyyMMddHHmm", u"200803051405", CalendarDate(2008, 3, 5, 14, 5)},
        {u"d MMM yyyy", u"5 MAR 2008", CalendarDate(2008, 3, 5)},
        {u"d MMMM yyyy", u"5 März 2008", CalendarDate(2008, 3, 5), german},
        {u"EEE d/M/yyyy", u"Mittwoch 5/3/2008", CalendarDate(2008, 3, 5), german},
        {u"d 'de' MMMM 'de' yyyy", u"5 de March de 2008", CalendarDate(2008, 3, 5)},
        {u"d\u200F/M\u200F/yyyy", u"\u0665/\u0663/\u0662\u0660\u0660\u0668", CalendarDate(2008, 3, 5)},
        {u"d\u200F/M\u200F/yyyy", u"5\u200F/3\u200F/2008", CalendarDate(2008, 3, 5)},
        {u"d/M/yyyy", u"5/3\u200F/2008", CalendarDate(2008, 3, 5)},
        {u"d/M/yyyy", u"30/2/2008", CalendarDate()},
        {u"d/M/yyyy", u"5/13/2008", CalendarDate()},
        {u"d/M/yyyy", u"5/3/12008", CalendarDate()},
        {u"d/M/yyyy", u"5/3/2008x", CalendarDate()},
        {u"d/M/yyyy", u"5/3", CalendarDate()},
        {u"d/M/yyyy", u"", CalendarDate()},
        {u"H:mm", u"24:00", CalendarDate()},
        {u"H:mm", u"9:60", CalendarDate()},
        {u"d MMM yyyy", u"5 Mrz 2008", CalendarDate()},
        // A field as wide as its letters: as many digits as they are, but no
        // number past what a date can hold (this one wrapped round to 2008).
        {u"yyyyyyyyyyyyMMdd", u"0000000020080305", CalendarDate(2008, 3, 5)},
        {u"yyyyyyyyyyyyMMdd", u"0042949693040305", CalendarDate()},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(QString::fromUtf16(test.pattern).toStdString() + " / " + QString::fromUtf16(test.text).toStdString());
        EXPECT_EQ(DatePattern(QString::fromUtf16(test.pattern)).parse(QString::fromUtf16(test.text), test.names, Today),
                  test.date);
    }
}

TEST(LocaleDatePatterns, TranslatesTheLocalesShortPatternsAndWritesFullYears)
{
    const struct
    {
        const char *locale;
        const char16_t *reading;
        const char16_t *writing;
    } cases[] = {
        {"en_US", u"M/d/yy h:mm a", u"M/d/yyyy h:mm a"},
        {"de_DE", u"dd.MM.yy HH:mm", u"dd.MM.yyyy HH:mm"},
        {"ja_JP", u"yyyy/MM/dd H:mm", u"yyyy/MM/dd H:mm"},
        {"ar_EG", u"d\u200F/M\u200F/yyyy h:mm a", u"d\u200F/M\u200F/yyyy h:mm a"},
        {"bg_BG", u"d.MM.yy г. H:mm ч.", u"d.MM.yyyy г. H:mm ч."},
        {"ko_KR", u"yy. M. d. a h:mm", u"yyyy. M. d. a h:mm"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.locale);
        const QLocale locale(QString::fromLatin1(test.locale));
        EXPECT_EQ(LocaleDatePatterns::forReading(locale).timed.pattern(), QString::fromUtf16(test.reading));
        EXPECT_EQ(LocaleDatePatterns::forWriting(locale).timed.pattern(), QString::fromUtf16(test.writing));
    }
    EXPECT_EQ(LocaleDatePatterns::unicodePattern(QStringLiteral("Bh:mm 'Uhr' t, z")), QStringLiteral("'B'H:mm' Uhr ', "));
}

TEST(LocaleDatePatterns, WhatEveryLocaleWritesReadsBackAnywhere)
{
    const CalendarDate samples[] = {CalendarDate(2008, 3, 5, 0, 0), CalendarDate(1999, 12, 31, 23, 59),
                                    CalendarDate(2044, 2, 29, 12, 1), CalendarDate(1, 1, 1, 11, 30),
                                    CalendarDate(9999, 12, 31, 13, 0)};
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    ASSERT_GT(locales.size(), 100);
    for (const QLocale &locale : locales) {
        SCOPED_TRACE(locale.name().toStdString());
        const EventDatePatterns written = LocaleDatePatterns::forWriting(locale);
        const DateNames readerNames(locale);
        for (const CalendarDate &sample : samples) {
            EXPECT_EQ(written.allDay.parse(written.allDay.format(sample), englishNames(), Today), sample.beginningOfDay());
            EXPECT_EQ(written.timed.parse(written.timed.format(sample), readerNames, Today), sample)
                << written.timed.pattern().toStdString() << ": " << written.timed.format(sample).toStdString();
        }
    }
}
