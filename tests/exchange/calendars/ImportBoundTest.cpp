#include "CalendarImportFixture.h"

#include "exchange/ExchangeConstants.h"
#include "exchange/import/ImportAllowance.h"
#include "exchange/import/ImportTexts.h"
#include "support/ScopedDefaultLocale.h"

#include <QDate>

namespace {

// A document over 2008, as a user of en_US has it.
class ImportBoundTest : public CalendarImportFixture
{
protected:
    // The alert's text for the events left out at these places.
    static QString toldLeftOut(const QList<int> &places)
    {
        return ImportTexts::counted(ImportLeftOutOneMsg, ImportLeftOutMsg, places.size(),
                                    {ImportTexts::number(ImportAllowance::MostAdded), ImportTexts::number(places.size()),
                                     ImportTexts::namedNumbers(places)});
    }

    const ScopedDefaultLocale users{QLocale(QStringLiteral("en_US"))};
};

QList<int> range(int first, int last)
{
    QList<int> numbers;
    for (int number = first; number <= last; ++number)
        numbers.append(number);
    return numbers;
}

} // namespace

// Daily series the model keeps as series, whose occurrences it makes for
// every day of the calendar: each counts its event and its days, and the
// import is cut short at the first that does not fit, and says so.
TEST_F(ImportBoundTest, ACalendarFileOfDailySeriesIsCutShortAtWhatOneImportAdds)
{
    // A daily series over 2008 is on each of its days.
    const int fitting = int(ImportAllowance::MostAdded / QDate(2008, 1, 1).daysInYear());
    const int series = fitting + 20;
    QByteArray components;
    for (int index = 1; index <= series; ++index)
        components += "BEGIN:VEVENT\r\nUID:d" + QByteArray::number(index) +
                      "\r\nSUMMARY:Walk\r\nDTSTART;VALUE=DATE:20080101\r\nRRULE:FREQ=DAILY\r\nEND:VEVENT\r\n";
    const ImportReport report = importIcs(components);
    EXPECT_EQ(report.created, fitting);
    // Each is named by the line it starts on: six lines an event, after the
    // calendar's three opening lines.
    QList<int> lines;
    for (int index = fitting + 1; index <= series; ++index)
        lines.append(4 + 6 * (index - 1));
    EXPECT_EQ(report.leftOut, lines);
    EXPECT_EQ(events().size(), fitting);
    ASSERT_FALSE(answers.alerts().isEmpty());
    EXPECT_TRUE(answers.alerts().last().contains(toldLeftOut(report.leftOut))) << answers.alerts().last().toStdString();
}

// Plain rows of an event text file: the file's limit bounds its bytes, the
// import's what it makes of them.
TEST_F(ImportBoundTest, AnEventTextFileOfPlainRowsIsCutShortAtWhatOneImportAdds)
{
    const int rows = int(ImportAllowance::MostAdded) + 2;
    QByteArray text;
    for (int row = 0; row < rows; ++row)
        text += "a\t1\t1/1/08\t1/1/08\n";
    const ImportReport report = importText(text);
    EXPECT_EQ(report.created, ImportAllowance::MostAdded);
    EXPECT_EQ(report.leftOut, range(rows - 1, rows));
    ASSERT_FALSE(answers.alerts().isEmpty());
    EXPECT_TRUE(answers.alerts().last().contains(toldLeftOut(report.leftOut))) << answers.alerts().last().toStdString();
}
