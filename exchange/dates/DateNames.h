#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>

// The names of months, week days and the halves of the day as dates in event
// text files carry them: written in English, like the digits always ASCII,
// so a file reads anywhere; read in English or in the user's language, in
// any case.
class DateNames
{
public:
    // A name found at the start of a text: its value and its length there.
    struct Found
    {
        int value;
        qsizetype length;
    };

    // The English names, and those of `locale` besides.
    explicit DateNames(const QLocale &locale);

    // Month 1 ... 12; week day 0 = Sunday ... 6; full or abbreviated.
    static const QString &monthName(int month, QLocale::FormatType format);
    static const QString &weekDayName(int weekDay, QLocale::FormatType format);
    static const QString &dayHalfName(bool afternoon);

    // The longest name at the start of `text`; day halves answer 0 for the
    // morning and 1 for the afternoon.
    std::optional<Found> readMonth(QStringView text) const { return longestAt(m_months, text); }
    std::optional<Found> readWeekDay(QStringView text) const { return longestAt(m_weekDays, text); }
    std::optional<Found> readDayHalf(QStringView text) const { return longestAt(m_dayHalves, text); }

private:
    struct Name
    {
        QString folded;
        int value;
    };
    static void add(QList<Name> &names, const QString &name, int value);
    static std::optional<Found> longestAt(const QList<Name> &names, QStringView text);

    QList<Name> m_months;
    QList<Name> m_weekDays;
    QList<Name> m_dayHalves;
};
