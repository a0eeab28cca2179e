#pragma once

#include <QByteArrayView>
#include <QList>

#include <deque>
#include <functional>
#include <string>

// The lines of iCalendar text as libical's parser reads them from a string,
// each line end found once: libical's own reader searches the rest of the
// text for the end of each 80-byte piece of a line, so that a line of
// megabytes took minutes. Folded lines are joined (a line that begins with a
// blank continues the one before, unless that one is empty), the line end is
// dropped and so are the blanks that end the line; lines end with a line
// feed, or with a carriage return where no line feed follows in the rest of
// the text. libical keeps only the first 500 values of a line: a list of
// dates (EXDATE, RDATE) of more is given as several lines of the same name
// and parameters. Lines libical cannot be given are left out and told: one
// holding a NUL (no text does; libical's parser would end the text there),
// and one of more parameters than any program writes (libical reads each
// parameter against all those before it). A rule whose numbers libical
// would wrap (it keeps them in 16 bits: INTERVAL=65537 reads as 1), or that
// the program refuses as event text files' rules are refused (a count of
// what no period has, an ordinal of 0, another calendar system:
// RecurrenceRuleLimits), is given as the mark
// libical leaves in place of a rule it cannot read, so that its event comes
// in without it, told. The dates of EXDATE and RDATE lines past the most one
// text lists are left out and told: libical takes half a kilobyte and some
// microseconds for each, which a million of them made seconds and half a
// gigabyte, and no calendar lists so many.
class ICalendarLineReader
{
public:
    static constexpr int MostValuesALine = 250;
    static constexpr int MostParameters = 100;
    // As many as the components one text may hold.
    static constexpr qsizetype MostListedDates = 100000;
    // Lines passed over between two looks at `stopped`.
    static constexpr int LinesBetweenStopChecks = 1024;

    // `stopped`, where given, is asked now and then while lines are passed
    // over: true ends the lines there.
    explicit ICalendarLineReader(QByteArrayView text, std::function<bool()> stopped = {});

    // The next line into `line`; false after the last.
    bool next(std::string &line);
    // Where the last line given began in the text, counted from 1.
    int lineNumber() const { return m_lineNumber; }
    // The lines left out so far, by where they begin.
    const QList<int> &droppedLines() const { return m_droppedLines; }
    // The lines of dates past the most one text lists, whose dates were
    // left out (some or all), by where they begin.
    const QList<int> &datesLeftOutLines() const { return m_datesLeftOutLines; }

private:
    // False when `line` lists dates past the most one text lists: left out.
    // A line that lists some within it keeps those.
    bool takeListedDates(std::string &line);
    // Moves all but the first MostValuesALine values of a long list of
    // dates in `line` to lines of their own, given next.
    void splitLongDateList(std::string &line);
    static void markUnfitRule(std::string &line);
    // The next line as written, with its end (a carriage return alone read
    // as a line feed), appended to `into`; `skip` leading bytes left out.
    void takePhysicalLine(std::string &into, qsizetype skip);
    bool continuationFollows() const;
    // The next line as libical's reader gives it, unfolded, without its end
    // and the blanks before it.
    void takeLine(std::string &line);

    QByteArrayView m_text;
    std::function<bool()> m_stopped;
    qsizetype m_position = 0;
    // The last line feed of the text: after it, lines end with a carriage return.
    qsizetype m_lastLineFeed = -1;
    int m_physicalLines = 0;
    int m_lineNumber = 0;
    std::deque<std::string> m_pieces;
    QList<int> m_droppedLines;
    qsizetype m_listedDatesLeft = MostListedDates;
    QList<int> m_datesLeftOutLines;
};
