/*
 * Holds two quicker ways of making libical components against libical's own parser, by comparing
 * the text libical writes of each result. The first test gives single events to
 * PlainComponentBuilder, which either makes the component or returns null to leave the lines to
 * the parser. The second feeds whole random calendars to ICalendarComponentStream and expects the
 * same components, in the same order, as one parse of the full text.
 */
#include "exchange/calendars/ICalendarComponentStream.h"
#include "exchange/calendars/LibicalOwned.h"
#include "exchange/calendars/PlainComponentBuilder.h"

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The whole of a component as libical writes it: properties, parameters,
// values and the errors the parser marked, in their order.
std::string written(icalcomponent *component)
{
    // The _r form hands over a buffer the caller must free; the copy outlives it.
    char *text = icalcomponent_as_ical_string_r(component);
    std::string copy = text ? text : "";
    icalmemory_free_buffer(text);
    return copy;
}

// The component libical's parser makes of the lines, given to it one by one.
OwnedComponent parsed(const std::vector<std::string> &lines)
{
    // The parser returns null for each line until the END that closes the outermost component, and
    // then the component, which the caller owns. Each line is copied first, as the call takes a
    // pointer to text it may change.
    icalparser *parser = icalparser_new();
    OwnedComponent made;
    for (const std::string &line : lines) {
        std::string copy = line;
        if (icalcomponent *component = icalparser_add_line(parser, copy.data()))
            made.reset(component);
    }
    icalparser_free(parser);
    return made;
}

// The pointers lead into the strings of the given lines, which must stay unchanged until build()
// returns. Lines the builder declines give an empty owner.
OwnedComponent built(PlainComponentBuilder &builder, const std::vector<std::string> &lines)
{
    std::vector<const char *> pointers;
    for (const std::string &line : lines)
        pointers.push_back(line.c_str());
    return OwnedComponent(builder.build(pointers));
}

std::vector<std::string> event(std::initializer_list<const char *> properties)
{
    std::vector<std::string> lines{"BEGIN:VEVENT"};
    lines.insert(lines.end(), properties.begin(), properties.end());
    lines.emplace_back("END:VEVENT");
    return lines;
}

struct BuildCase
{
    const char *name;
    std::vector<std::string> lines;
    // True where the builder must make the component itself, false where it must return null. A
    // wrong or odd value can still be plain, as long as the result is the parser's.
    bool plain;
};

} // namespace

TEST(PlainComponentBuilder, MakesWhatTheParserMakesOrLeavesTheLinesToIt)
{
    // Many cases come in near pairs that mark the border. A URL with a colon in its value is
    // built, but a SUMMARY with a TZID and the value "Meet at 10:30" is not, since a parameter and
    // a second colon meet there. Likewise VALUE=DATE is taken on DTSTART and declined on DTSTAMP.
    const QList<BuildCase> cases{
        {"timed", event({"UID:e1", "SUMMARY:Swim lesson", "DTSTART:20260105T170000", "DTEND:20260105T180000"}), true},
        {"all-day",
         event({"UID:e2", "SUMMARY:Fair", "DTSTART;VALUE=DATE:20260601", "DTEND;VALUE=DATE:20260604"}),
         true},
        {"zoned, universal and stamped",
         event({"DTSTAMP:20260101T000000Z", "DTSTART;TZID=Europe/Berlin:20260105T170000",
                "DTEND;TZID=W. Europe Standard Time:20260105T180000", "CREATED:20251201T101010Z",
                "LAST-MODIFIED:20251202T101010Z", "SEQUENCE:3", "PRIORITY:5"}),
         true},
        {"escaped text, commas and words beyond ASCII",
         event({"SUMMARY:Lunch\\, with Bob; then café", "DESCRIPTION:Line one\\nLine two\\\\ end",
                "LOCATION:Room 4, floor 2", "COMMENT:ça va"}),
         true},
        {"names in any case", event({"summary:lower", "Dtstart:20260105T170000", "uid:x"}), true},
        {"kinds, a rule, a duration and a changed day",
         event({"STATUS:CONFIRMED", "CLASS:PRIVATE", "TRANSP:TRANSPARENT", "RRULE:FREQ=WEEKLY;BYDAY=MO,WE;COUNT=4",
                "DURATION:PT1H30M", "RECURRENCE-ID;VALUE=DATE:20260107", "URL:http://example.org/a?b=c"}),
         true},
        {"an X- property", event({"X-MICROSOFT-CDO-BUSYSTATUS:BUSY", "SUMMARY:Meeting"}), true},
        {"blank lines", event({"SUMMARY:a", " ", "UID:b"}), true},
        {"the END names another kind", {"BEGIN:VEVENT", "SUMMARY:a", "END:VTODO"}, true},
        {"texts written empty",
         event({"SUMMARY:Call", "DESCRIPTION:", "LOCATION:", "DTEND;TZID=Europe/Berlin:", "X-EMPTY:"}),
         true},
        // Values libical reads in its own lenient way, unmarked.
        {"a time written with dashes", event({"DTSTART:2026-01-05"}), true},
        {"a number in words", event({"SEQUENCE:three"}), true},
        {"a date given a time", event({"DTSTART;VALUE=DATE:20260105T170000"}), true},

        // Left to the parser.
        {"not an event", {"BEGIN:VTODO", "SUMMARY:a", "END:VTODO"}, false},
        {"a nested alarm", event({"SUMMARY:a", "BEGIN:VALARM", "ACTION:DISPLAY", "END:VALARM"}), false},
        {"an unknown property", event({"SUMMARY:a", "FOO:bar"}), false},
        {"an x- property written small", event({"x-foo:bar"}), false},
        {"a list of categories", event({"CATEGORIES:a,b"}), false},
        {"an X- property's list", event({"X-TAGS:a,b"}), false},
        {"a quoted parameter", event({"SUMMARY;ALTREP=\"http://x\":a"}), false},
        {"another parameter", event({"SUMMARY;LANGUAGE=en:a"}), false},
        {"a date-only stamp", event({"DTSTAMP;VALUE=DATE:20260101"}), false},
        {"a zone named with a colon", event({"DTSTART;TZID=GMT+05:30:20120904T020000"}), false},
        {"a zone before a value with a colon", event({"SUMMARY;TZID=Europe/Berlin:Meet at 10:30"}), false},
        {"a zone in quotes", event({"DTSTART;TZID=\"Europe/Berlin\":20260105T170000"}), false},
        {"a parameter value with an escape", event({"DTSTART;TZID=A^nB:20260105T170000"}), false},
        {"a blank before the value", event({"SUMMARY: a"}), false},
        {"a blank after the name", event({"SUMMARY :a"}), false},
        {"a blank around a parameter", event({"DTSTART; VALUE=DATE:20260601"}), false},
        {"an unreadable duration", event({"DURATION:soon"}), false},
        {"an unreadable rule", event({"RRULE:FREQ=SOMETIMES"}), false},
        {"a value kind the property never takes", event({"DTSTART;VALUE=TEXT:soon"}), false},
        {"no name", event({":a"}), false},
        {"no separator", event({"SUMMARY"}), false},
        {"a BEGIN with parameters", {"BEGIN;X=Y:VEVENT", "SUMMARY:a", "END:VEVENT"}, false},
    };
    for (const BuildCase &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A new builder for each case, so that no case depends on the ones before it.
        PlainComponentBuilder builder;
        const OwnedComponent byBuilder = built(builder, testCase.lines);
        const OwnedComponent byParser = parsed(testCase.lines);
        // The parser has to make something of every case, the declined ones included; otherwise
        // there would be nothing to leave the lines to.
        ASSERT_TRUE(byParser);
        EXPECT_EQ(bool(byBuilder), testCase.plain);
        // A declined case has no component to compare; the check above has already judged it.
        if (byBuilder) {
            EXPECT_EQ(written(byBuilder.get()), written(byParser.get()));
        }
    }
}

// Random events, most of their lines plain, some spoilt by a character the
// parser reads in its own way, some lists, some long, folded or ending in
// blanks, among empty lines, with the line ends writers use: each must come
// out of the component stream as a parse of the whole text makes it.
TEST(ICalendarComponentStream, GivesEachComponentAsAParseOfTheWholeTextDoes)
{
    // A mixture of lines the builder takes and lines it declines, such as CATEGORIES and X-TAGS,
    // so that events of both sorts follow each other in one text. %n becomes the event's index, 0
    // to 7.
    const std::vector<QByteArray> lines{
        "UID:event-%n",
        "SUMMARY:Swim lesson %n",
        "SUMMARY:Lunch\\, with Bob\\; café",
        "DESCRIPTION:Two\\nlines",
        "DTSTART:20260105T170000",
        "DTSTART;VALUE=DATE:20260601",
        "DTEND;TZID=Europe/Berlin:20260105T180000",
        "DTSTAMP:20260101T000000Z",
        "SEQUENCE:2",
        "STATUS:TENTATIVE",
        "RRULE:FREQ=DAILY;COUNT=3",
        "X-APPLE-TRAVEL:15",
        "X-TAGS:red,green",
        "DESCRIPTION:",
        "DTSTART;TZID=Europe/Berlin:",
        "CATEGORIES:Work,Home",
        "SUMMARY;TZID=Europe/Berlin:Meet at 10:30",
        "LOCATION:Hall",
        "URL:http://example.org/%n",
        "DESCRIPTION:A text longer than the pieces of eighty bytes libical reads a line in, and longer again, "
        "so that it is read in three of them at least",
    };
    // Characters and pieces with a meaning in the syntax: put in at random, they can split a name,
    // open a parameter, end a value early or start a quote.
    const QByteArray spoilers[] = {" ", "\t", ";", ":", ",", "\"", "\\", "^", "=", "é", "x-", "VALUE=DATE;"};
    const QByteArray lineEnds[] = {"\r\n", "\n", "\r"};
    // The seed is fixed, so each run makes the same texts and a failure can be repeated.
    QRandomGenerator random(20261214);
    for (int round = 0; round < 600; ++round) {
        // The line ends take turns by round, 200 rounds for each of the three, and a text keeps to
        // one throughout.
        const QByteArray end = lineEnds[round % std::size(lineEnds)];
        QByteArray text = "BEGIN:VCALENDAR" + end + "VERSION:2.0" + end + "PRODID:-//test//test//EN" + end;
        for (int index = 0; index < 8; ++index) {
            // Now and then in small letters, which the parser reads alike.
            const bool small = random.bounded(10) == 0;
            text += (small ? "begin:vevent" : "BEGIN:VEVENT") + end;
            // One to six lines, the upper limit being left out. With carriage returns alone the
            // long description is skipped, so an event may also end up with none.
            const int count = random.bounded(1, 7);
            // The order of the changes matters. The index goes in before a spoiler or a fold could
            // split its placeholder, and the blanks come last, so that they end the line even when
            // it is folded. A fold starts at the second byte or later: before the first, it would
            // turn the whole line into a continuation of what precedes it.
            for (int line = 0; line < count; ++line) {
                QByteArray written = lines[random.bounded(int(lines.size()))];
                // libical's own reader breaks a line of more than 79 bytes
                // that ends with a carriage return alone; ours does not.
                if (end == "\r" && written.size() > 70)
                    continue;
                written.replace("%n", QByteArray::number(index));
                // About one line in three is spoilt, at any byte from before the first to after
                // the last, hence the size plus one.
                if (random.bounded(3) == 0)
                    written.insert(random.bounded(int(written.size()) + 1),
                                   spoilers[random.bounded(int(std::size(spoilers)))]);
                // Some folded, as writers fold long lines.
                if (written.size() > 12 && random.bounded(6) == 0)
                    written.insert(random.bounded(1, int(written.size())), end + (random.bounded(2) ? " " : "\t"));
                if (random.bounded(12) == 0)
                    written += random.bounded(2) ? " " : " \t ";
                // The empty line goes into the text ahead of this line, not into the line, so it
                // may also follow BEGIN directly.
                if (random.bounded(15) == 0)
                    text += end;
                text += written + end;
            }
            // A nested alarm makes the event one the builder declines, and the alarm must still
            // come out inside its event, not as a component of its own.
            if (random.bounded(10) == 0)
                text += "BEGIN:VALARM" + end + "ACTION:DISPLAY" + end + "TRIGGER:-PT15M" + end + "END:VALARM" + end;
            text += (small ? "end:vevent" : "END:VEVENT") + end;
        }
        text += "END:VCALENDAR" + end;
        // A failure shows the whole text of its round.
        SCOPED_TRACE(text.toStdString());

        std::vector<std::string> streamed;
        std::vector<OwnedComponent> topLevel;
        // The callback owns the component it is given, so it frees it once written; the calendar
        // itself goes to topLevel, which frees it at the end of the round. Every BEGIN in the text
        // has its END, so a component reported as unfinished is a failure.
        ICalendarComponentStream::parse(text, {[&streamed](icalcomponent *inner, int) {
                                                   streamed.push_back(written(inner));
                                                   icalcomponent_free(inner);
                                               },
                                               [&topLevel](icalcomponent *top, int) { topLevel.emplace_back(top); },
                                               [](icalcomponent_kind, int) { FAIL() << "an unfinished component"; }});
        // The text holds one calendar, so the parse returns that calendar, and its direct children
        // are the events in file order.
        const OwnedComponent whole(icalparser_parse_string(text.constData()));
        ASSERT_TRUE(whole);
        std::vector<std::string> expected;
        for (icalcomponent *inner = icalcomponent_get_first_component(whole.get(), ICAL_ANY_COMPONENT); inner;
             inner = icalcomponent_get_next_component(whole.get(), ICAL_ANY_COMPONENT))
            expected.push_back(written(inner));
        // Comparing the lists checks number, order and content at once. The assertion ends the
        // test at the first round that differs, so only one text is printed.
        ASSERT_EQ(streamed, expected);
    }
}
