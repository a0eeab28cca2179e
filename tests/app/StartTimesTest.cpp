#include "GridPages.h"

#include "grids/CellGrid.h"
#include "model/CalendarEvent.h"
#include "model/DisplayStyle.h"
#include "platform/runloop/EventLoopTurn.h"
#include "support/ScopedDefaultLocale.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <poppler-qt6.h>

#include <memory>

namespace {

// Timed events on the days of a week from Sunday 14 March 2027, each day's
// first at 7 in the morning; titles without digits, so that every digit
// printed in a title is a start time's. The swims are bare text (see
// withBareSwims), which flows beside the day's number where a frame keeps
// clear of it.
QList<EventLine> timedWeek()
{
    const auto at = [](int day, int hour, int minute, const char *title) {
        const CalendarDate start(2027, 3, day, hour, minute);
        return EventLine{false, start, start.dateByAddingSeconds(1800), QString::fromUtf8(title), {}, 0};
    };
    QList<EventLine> lines;
    for (int day = 14; day <= 20; ++day)
        lines << at(day, 7, 0, "Swim") << at(day, 10, 30, "Standup meeting") << at(day, 13, 45, "Physiotherapy")
              << at(day, 22, 15, "Night train to the coast");
    return lines;
}

// The swims drawn without a frame or fill.
void withBareSwims(const QList<CalendarEvent *> &events)
{
    for (CalendarEvent *event : events)
        if (event->title() == QLatin1String("Swim"))
            if (DisplayStyle *style = event->displayStyle()) {
                style->setFrameThickness(0);
                style->setFillMode(0);
            }
    EventLoopTurn::finish();
}

struct Word
{
    QString text;
    QRectF box;
};

QList<Word> printedWords(GridPages &pages)
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    EXPECT_TRUE(pages.writePdf(pdf));
    const std::unique_ptr<Poppler::Document> document(Poppler::Document::loadFromData(pdf.data()));
    QList<Word> words;
    if (!document || document->numPages() != 1) {
        ADD_FAILURE() << "no PDF page";
        return words;
    }
    for (const std::unique_ptr<Poppler::TextBox> &box : document->page(0)->textList())
        words.append({box->text(), box->boundingBox()});
    return words;
}

} // namespace

// Week and day grids from 150 x 100 points to a page, with a 24-hour and a
// 12-hour clock: a day's number and the start time of the title beside it
// keep apart, and a start time is printed whole, its "PM" on its line, or
// not at all.
TEST(StartTimes, KeepApartFromTheDayNumberAndAreNeverBroken)
{
    const QRegularExpression wholeTime(QStringLiteral("^\\d{1,2}:\\d\\d$"));
    const QRegularExpression anyDigit(QStringLiteral("\\d"));
    const struct
    {
        const char *name;
        QLocale locale;
    } clocks[] = {{"24-hour", QLocale(QLocale::English, QLocale::UnitedKingdom)},
                  {"12-hour", QLocale(QLocale::English, QLocale::UnitedStates)}};
    const struct
    {
        const char *name;
        GridPages::Kind kind;
        qreal widthStep;
    } grids[] = {{"week", GridPages::Kind::Week, 24}, {"day", GridPages::Kind::Day, 48}};
    int timesPrinted = 0;
    int besideNumbers = 0;
    for (const auto &clock : clocks) {
        const ScopedDefaultLocale locale(clock.locale);
        for (const auto &grid : grids) {
            for (qreal width = 150; width <= 842; width += grid.widthStep) {
                const QSizeF size(width, std::round(std::max(width * 595 / 842, 100.0)));
                SCOPED_TRACE(QStringLiteral("%1 %2 %3x%4")
                                 .arg(QLatin1String(clock.name), QLatin1String(grid.name))
                                 .arg(size.width())
                                 .arg(size.height())
                                 .toStdString());
                GridPages pages({CalendarDate(2027, 3, 14), 1, size, std::nullopt, grid.kind});
                withBareSwims(pages.addEvents(timedWeek()));
                const QList<Word> words = printedWords(pages);
                QList<QRectF> numbers;
                QList<QRectF> cells;
                for (const GridDayShape &day : pages.grid().dayShapes().days()) {
                    cells.append(day.rect);
                    if (!day.obstacles.isEmpty())
                        numbers.append(day.obstacles.bounds());
                }
                const auto inACell = [&](const Word &word) {
                    return std::any_of(cells.cbegin(), cells.cend(),
                                       [&](const QRectF &cell) { return cell.contains(word.box.center()); });
                };
                const auto isDayNumber = [&](const Word &word) {
                    return std::any_of(numbers.cbegin(), numbers.cend(),
                                       [&](const QRectF &number) { return number.contains(word.box.center()); });
                };
                for (qsizetype index = 0; index < words.size(); ++index) {
                    const Word &word = words.at(index);
                    if (!inACell(word) || isDayNumber(word))
                        continue;
                    const QString where = QStringLiteral("\"%1\" at %2, %3").arg(word.text).arg(word.box.x()).arg(word.box.y());
                    if (word.text.contains(anyDigit)) {
                        ++timesPrinted;
                        EXPECT_TRUE(wholeTime.match(word.text).hasMatch()) << "a broken time: " << where.toStdString();
                    }
                    if (word.text == QLatin1String("AM") || word.text == QLatin1String("PM")) {
                        const bool afterItsTime = index > 0 && wholeTime.match(words.at(index - 1).text).hasMatch()
                            && std::abs(words.at(index - 1).box.center().y() - word.box.center().y()) < 1;
                        EXPECT_TRUE(afterItsTime) << "apart from its time: " << where.toStdString();
                    }
                    // Beside a number on its line: a space away from it.
                    for (const QRectF &number : std::as_const(numbers)) {
                        if (word.box.bottom() <= number.top() || word.box.top() >= number.bottom()
                            || word.box.left() < number.left())
                            continue;
                        ++besideNumbers;
                        EXPECT_GE(word.box.left() - number.right(), 2) << "against the day's number: " << where.toStdString();
                    }
                }
            }
        }
    }
    EXPECT_GT(timesPrinted, 200);
    EXPECT_GT(besideNumbers, 20);
}

namespace {

// German titles of one long word, of long words and of short ones, each day
// at the same hours, so that a narrow column meets words wider than itself
// and words it holds.
QList<EventLine> germanWeek()
{
    const auto at = [](int day, int hour, const char *title) {
        const CalendarDate start(2027, 3, day, hour, 0);
        return EventLine{false, start, start.dateByAddingSeconds(3600), QString::fromUtf8(title), {}, 0};
    };
    QList<EventLine> lines;
    for (int day = 14; day <= 20; ++day)
        lines << at(day, 7, "Frühsport") << at(day, 9, "Elternabend Grundschule") << at(day, 12, "Mittagessen mit Oma")
              << at(day, 17, "Yoga mit Tom");
    return lines;
}

} // namespace

// Week grids from 150 points wide, wide, in the page's shape and tall, with
// titles of long German words: every word printed in a day is a whole word of
// a title or a start time, or the start of a word with at least one letter
// cut short by an ellipsis; never a word broken a letter or a few a line.
TEST(NarrowColumnTitles, BreakOnlyBetweenWordsOrEndInAnEllipsis)
{
    const ScopedDefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
    const QRegularExpression wholeTime(QStringLiteral("^\\d{1,2}:\\d\\d$"));
    QSet<QString> titleWords;
    for (const EventLine &line : germanWeek())
        for (const QString &word : line.title.split(u' '))
            titleWords.insert(word);
    const QChar ellipsis(0x2026);
    int whole = 0;
    int cut = 0;
    for (const qreal heightPerWidth : {0.7, 1.4, 2.0}) {
        for (qreal width = 150; width <= 450; width += 25) {
            const QSizeF size(width, std::round(width * heightPerWidth));
            SCOPED_TRACE(QStringLiteral("week %1x%2").arg(size.width()).arg(size.height()).toStdString());
            GridPages pages({CalendarDate(2027, 3, 14), 1, size, std::nullopt, GridPages::Kind::Week});
            pages.addEvents(germanWeek());
            EventLoopTurn::finish();
            QList<QRectF> cells;
            QList<QRectF> numbers;
            for (const GridDayShape &day : pages.grid().dayShapes().days()) {
                cells.append(day.rect);
                if (!day.obstacles.isEmpty())
                    numbers.append(day.obstacles.bounds());
            }
            const auto within = [](const QList<QRectF> &rects, const Word &word) {
                return std::any_of(rects.cbegin(), rects.cend(),
                                   [&](const QRectF &rect) { return rect.contains(word.box.center()); });
            };
            for (const Word &word : printedWords(pages)) {
                if (!within(cells, word) || within(numbers, word) || wholeTime.match(word.text).hasMatch())
                    continue;
                if (titleWords.contains(word.text)) {
                    ++whole;
                    continue;
                }
                QString start = word.text;
                const bool endsCut = start.endsWith(ellipsis);
                start.chop(endsCut ? 1 : 0);
                const bool startOfAWord = std::any_of(titleWords.cbegin(), titleWords.cend(),
                                                      [&](const QString &title) { return title.startsWith(start); });
                EXPECT_TRUE(endsCut && !start.isEmpty() && startOfAWord)
                    << "\"" << word.text.toStdString() << "\" at " << word.box.x() << ", " << word.box.y();
                cut += endsCut ? 1 : 0;
            }
        }
    }
    EXPECT_GT(whole, 200);
    EXPECT_GT(cut, 20) << "narrow columns met words wider than themselves";
}
