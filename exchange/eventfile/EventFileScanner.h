#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The fields of one row of an event text file, before they mean anything.
struct EventFileRecord
{
    enum class Fault {
        None,
        // A quote of the title still open after the most lines (or
        // characters) a title may run over, or at the end of the file.
        UnclosedQuote,
        // A NUL character: no text file holds one.
        NulCharacter,
    };
    struct Field
    {
        QString text;
        // Written in quotes, which are gone from the text.
        bool quoted = false;
    };

    // Of the row's first line, counted from 1.
    int line = 0;
    // What split the row's fields: a comma also splits rules and lists of
    // dates an old file wrote without quotes.
    QChar delimiter;
    QString title;
    bool titleQuoted = false;
    // The fields after the title.
    QList<Field> fields;
    Fault fault = Fault::None;
};

// Splits the text of an event text file into rows, and rows into fields.
//
// Lines end at line feeds, or at carriage returns in a file that has no line
// feed; a carriage return that ends a row is dropped. Empty lines and lines
// that begin with "#" are passed over. The title runs to the first delimiter
// outside double quotes; a quote opens or closes, a backslash takes the next
// character as it is, and a title whose quote is still open at the end of
// its line goes on over the next lines, with their line breaks. The fields
// after the title are split at every delimiter outside quotes, up to the
// most fields a row may have: a row of more (a line of millions of tabs)
// keeps its first fields and passes over the rest in the same walk.
class EventFileScanner
{
public:
    // The most lines and characters one row may run over.
    static constexpr int MostLinesOfRow = 100;
    static constexpr qsizetype MostCharactersOfRow = 64 * 1024;
    // Far more than the format has, even where an old file's rules and dates
    // come split at their commas.
    static constexpr qsizetype MostFields = 1024;

    EventFileScanner(QStringView text, QChar delimiter);

    // The next row; nothing after the last. A row with a fault goes on to
    // the line after its first.
    std::optional<EventFileRecord> next();
    // Where the next row begins (its first line), found as next() finds it
    // but without reading its title and fields: rows an import leaves out
    // unread are only counted.
    std::optional<int> nextRowLine();
    qsizetype lineCount() const { return m_lineCount; }
    // The lines of the rows given so far.
    qsizetype linesRead() const { return m_linesRead; }

private:
    enum class Reading { WholeRow, FirstLineOnly };
    std::optional<EventFileRecord> nextRow(Reading reading);
    // The line that begins at `start`, with the carriage return that may end it.
    QStringView lineFrom(qsizetype start) const;
    // Where the line after the one at `start` begins; past the text after the last.
    qsizetype nextLineStart(qsizetype start, QStringView line) const { return start + line.size() + 1; }
    QList<EventFileRecord::Field> splitFields(QStringView rest) const;

    // Nothing is kept per line: a file of nothing but line breaks would
    // otherwise hold a view for each of its bytes.
    QStringView m_text;
    QChar m_lineBreak;
    QChar m_delimiter;
    qsizetype m_lineCount = 0;
    qsizetype m_nextLine = 0;
    qsizetype m_linesRead = 0;
};
