#pragma once

#include "platform/values/CalendarDate.h"

#include <QList>
#include <QString>
#include <QStringView>

class DateNames;

// A date pattern in the Unicode date-pattern syntax that event text files
// name in their header lines ("M/d/yy", "h:mm a", "dd.MM.yyyy HH:mm"):
// runs of one ASCII letter are fields, text in single quotes and every other
// character literal, '' a single quote.
//
// Written and read: years (y; yy is the two-digit year), months (M and L;
// MMM and MMMM the names), days (d), hours (H 0-23, h 1-12, K 0-11, k 1-24),
// minutes (m), seconds (s), week-day names (E) and the day half (a). Other
// fields write nothing and are skipped when read.
class DatePattern
{
public:
    DatePattern() = default;
    explicit DatePattern(const QString &pattern);

    const QString &pattern() const { return m_pattern; }
    bool isEmpty() const { return m_pieces.isEmpty(); }
    // Whether a field of one of `letters` is in the pattern.
    bool hasFieldOf(QStringView letters) const;
    // The same pattern with every year written with (at least) four digits.
    DatePattern withFullYears() const;

    // Digits are ASCII and names English, whatever the user's language, so a
    // file reads anywhere.
    QString format(const CalendarDate &date) const;
    // The same appended to `text`, which a writer of many dates keeps.
    void appendFormatted(QString &text, const CalendarDate &date) const;
    // The date of the whole text (blanks around it and direction marks
    // anywhere ignored), or null when it does not follow the pattern or
    // names no real date. Digits of any script are read; a two-digit year
    // falls into the hundred years that begin 80 years before `today`.
    // Fields the pattern lacks are those of 1 January 1970, 00:00; a
    // missing day half reads the hour on the 24-hour clock.
    CalendarDate parse(QStringView text, const DateNames &names, const CalendarDate &today) const;

    // `text` as a literal of a pattern: quoted when it holds letters or quotes.
    static QString quotedLiteral(const QString &text);

private:
    struct Piece
    {
        // Null for a literal.
        QChar letter;
        int count = 0;
        QString literal;
    };
    struct ParsedFields;

    bool readPiece(const Piece &piece, const Piece *next, QStringView text, qsizetype &at, const DateNames &names,
                   ParsedFields &fields) const;

    QString m_pattern;
    QList<Piece> m_pieces;
};
