#include "support/RecordingPanelServices.h"
#include "TokenCalendarFixture.h"
#include "elements/tokens/DateTokenKinds.h"
#include "elements/tokens/DateTokenParams.h"
#include "elements/tokens/OVDateToken.h"
#include "elements/tokens/ScopedPanelServices.h"
#include "elements/tokens/TokenConstants.h"
#include "support/ScopedDefaultLocale.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Tuesday 5 February 2008: a one-digit day and month tell %e from %d.
const CalendarDate PageDate(2008, 2, 5, 0, 0);

QVariantMap onPage(const CalendarDate &date = PageDate)
{
    return {{DateTokenDateParam, QVariant::fromValue(date)}};
}

QString text(int type, int subtype, const QVariantMap &params, TokenTextFor use = TokenTextFor::Output)
{
    return OVDateToken::stringValueForType(type, subtype, params, use).value_or(QStringLiteral("(none)"));
}

class DateTokenTest : public ::testing::Test
{
protected:
    DateTokenTest()
    {
        documentCalendar.renameMonth(2, QStringLiteral("Febbraio"));
        documentCalendar.renameWeekDay(2, QStringLiteral("Dienstag"));
    }

    QVariantMap onPageOf(const Calendar *calendar, const CalendarDate &date = PageDate)
    {
        QVariantMap params = onPage(date);
        params.insert(DateTokenCalendarParam, calendarParam(calendar));
        return params;
    }

    TokenCalendarFixture documentCalendar;
    RecordingPanelServices inspectors;
    ScopedPanelServices installed{inspectors};
};

} // namespace

TEST_F(DateTokenTest, EveryFormOfOnePageDateInEnglishAndFrench)
{
    const struct { int type; int subtype; const char *english; const char *french; } forms[] = {
        {DateTokenMonthDayType, DateTokenMonthDaySingleDigitSubtype, "5", "5"},
        {DateTokenMonthDayType, DateTokenMonthDayMultiDigitSubtype, "05", "05"},
        {DateTokenMonthType, DateTokenMonthNameSubtype, "February", "février"},
        {DateTokenMonthType, DateTokenMonthAbbreviatedNameSubtype, "Feb", "févr."},
        {DateTokenMonthType, DateTokenMonthSingleDigitSubtype, " 2", " 2"},
        {DateTokenMonthType, DateTokenMonthMultiDigitSubtype, "02", "02"},
        {DateTokenMonthType, DateTokenMonthCustomNameSubtype, "Febbraio", "Febbraio"},
        {DateTokenMonthType, DateTokenMonthSingleCharCustomNameSubtype, "F", "F"},
        {DateTokenMonthType, DateTokenMonthThreeCharCustomNameSubtype, "Feb", "Feb"},
        {DateTokenMonthType, DateTokenMonthSingleCharNameSubtype, "F", "f"},
        {DateTokenWeekDayType, DateTokenWeekDayNameSubtype, "Tuesday", "mardi"},
        {DateTokenWeekDayType, DateTokenWeekDayAbbreviatedNameSubtype, "Tue", "mar."},
        {DateTokenWeekDayType, DateTokenWeekDayCustomNameSubtype, "Dienstag", "Dienstag"},
        {DateTokenWeekDayType, DateTokenWeekDaySingleCharCustomNameSubtype, "D", "D"},
        {DateTokenWeekDayType, DateTokenWeekDayThreeCharCustomNameSubtype, "Die", "Die"},
        {DateTokenWeekDayType, DateTokenWeekDaySingleCharNameSubtype, "T", "m"},
        {DateTokenYearType, DateTokenYearFourDigitSubtype, "2008", "2008"},
        {DateTokenYearType, DateTokenYearTwoDigitSubtype, "08", "08"},
        {DateTokenMonthType, 8, "(none)", "(none)"},
        {DateTokenYearType, 2, "(none)", "(none)"},
        {4, 0, "(none)", "(none)"},
    };
    const QVariantMap params = onPageOf(documentCalendar.calendar);
    for (const auto &form : forms) {
        {
            const ScopedDefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
            EXPECT_EQ(text(form.type, form.subtype, params), QString::fromUtf8(form.english))
                << form.type << "/" << form.subtype;
        }
        {
            const ScopedDefaultLocale french(QLocale(QLocale::French, QLocale::France));
            EXPECT_EQ(text(form.type, form.subtype, params), QString::fromUtf8(form.french))
                << form.type << "/" << form.subtype;
        }
    }
}

TEST_F(DateTokenTest, CustomNamesAreShortenedByLettersAsAReaderCountsThem)
{
    const QString decomposedE = QStringLiteral("E\u0301");
    documentCalendar.renameMonth(3, decomposedE + QStringLiteral("bène"));
    documentCalendar.renameMonth(4, QStringLiteral("Ap"));
    const auto monthOf = [&](int subtype, const CalendarDate &date) {
        return text(DateTokenMonthType, subtype, onPageOf(documentCalendar.calendar, date));
    };
    EXPECT_EQ(monthOf(DateTokenMonthSingleCharCustomNameSubtype, CalendarDate(2008, 3, 1)), decomposedE);
    EXPECT_EQ(monthOf(DateTokenMonthThreeCharCustomNameSubtype, CalendarDate(2008, 3, 1)), decomposedE + QStringLiteral("bè"));
    EXPECT_EQ(monthOf(DateTokenMonthThreeCharCustomNameSubtype, CalendarDate(2008, 4, 1)), QStringLiteral("Ap"))
        << "a shorter name is kept whole";
}

TEST_F(DateTokenTest, TheUserInterfaceShowsDecoratedFormsOrPlaceholdersAndASampleDate)
{
    const ScopedDefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    const ScopedClock midsummer(CalendarDate(2011, 6, 15, 14, 30));
    const auto ui = [](int type, int subtype) { return text(type, subtype, {}, TokenTextFor::UserInterface); };
    const auto output = [](int type, int subtype) { return text(type, subtype, {}); };

    EXPECT_EQ(ui(DateTokenMonthDayType, 0), QStringLiteral("1")) << "1 January of this year";
    EXPECT_EQ(ui(DateTokenWeekDayType, DateTokenWeekDayNameSubtype), QStringLiteral("Saturday"));
    EXPECT_EQ(output(DateTokenMonthDayType, 0), QStringLiteral("15")) << "printed without a date: today";
    EXPECT_EQ(ui(DateTokenMonthType, DateTokenMonthSingleCharNameSubtype), QStringLiteral("J (1 letter)"));

    EXPECT_EQ(ui(DateTokenMonthType, DateTokenMonthThreeCharCustomNameSubtype), QStringLiteral("Mon"))
        << "no active document: the placeholder";
    EXPECT_EQ(output(DateTokenMonthType, DateTokenMonthCustomNameSubtype), QStringLiteral("(none)"));

    inspectors.calendar = documentCalendar.calendar;
    documentCalendar.renameMonth(1, QStringLiteral("Gennaio"));
    documentCalendar.renameMonth(6, QStringLiteral("Giugno"));
    EXPECT_EQ(ui(DateTokenMonthType, DateTokenMonthThreeCharCustomNameSubtype), QStringLiteral("Gen (3 letters)"))
        << "the active document's names, decorated";
    EXPECT_EQ(output(DateTokenMonthType, DateTokenMonthCustomNameSubtype), QStringLiteral("Giugno"));
    EXPECT_EQ(text(DateTokenMonthType, DateTokenMonthThreeCharCustomNameSubtype,
                   onPageOf(documentCalendar.calendar, CalendarDate(2011, 1, 1)), TokenTextFor::UserInterface),
              QStringLiteral("Gen")) << "a given calendar's names are never decorated";
    EXPECT_EQ(ui(DateTokenYearType, DateTokenYearTwoDigitSubtype), QStringLiteral("11")) << "years are never decorated";
}

TEST_F(DateTokenTest, YearsFollowTheFlagsAndTheCalendarsRange)
{
    const CalendarDate day(2007, 11, 20);
    const QVariantMap noCalendar = onPage(day);
    TokenCalendarFixture oneYear;
    oneYear.setRange(CalendarDate(2008, 1, 1), CalendarDate(2008, 12, 31));
    TokenCalendarFixture schoolYear;
    schoolYear.setRange(CalendarDate(2008, 9, 1), CalendarDate(2009, 6, 30));

    const struct { const char *name; int subtype; unsigned flags; QVariantMap params; const char *expected; } cases[] = {
        {"the page's year", 0, 0, noCalendar, "2007"},
        {"two digits", 1, 0, noCalendar, "07"},
        {"next", 0, DateTokenNextYearFlag, noCalendar, "2008"},
        {"prior", 0, DateTokenPriorYearFlag, noCalendar, "2006"},
        {"next wins over prior", 0, DateTokenNextYearFlag | DateTokenPriorYearFlag, noCalendar, "2008"},
        {"range without calendar: the page's year and the next", 0, DateTokenCalendarRangeFlag, noCalendar, "2007–2008"},
        {"range in two digits", 1, DateTokenCalendarRangeFlag, noCalendar, "07–08"},
        {"range within one year", 0, DateTokenCalendarRangeFlag, onPageOf(oneYear.calendar, day), "2008"},
        {"range over two years", 0, DateTokenCalendarRangeFlag, onPageOf(schoolYear.calendar, day), "2008–2009"},
        {"range beats next", 0, DateTokenCalendarRangeFlag | DateTokenNextYearFlag, noCalendar, "2007–2008"},
    };
    for (const auto &c : cases) {
        const auto token = OVDateToken::dateTokenWithType(DateTokenYearType, c.subtype);
        token->setTypeFlags(c.flags);
        EXPECT_EQ(token->stringValueWithParams(c.params, TokenTextFor::Output).value_or(QString()),
                  QString::fromUtf8(c.expected)) << c.name;
    }

    const auto next = OVDateToken::yearToken();
    next->setTypeFlags(DateTokenNextYearFlag);
    QVariantMap overridden = noCalendar;
    overridden.insert(DateTokenTypeFlagsParam, DateTokenPriorYearFlag);
    EXPECT_EQ(next->stringValueWithParams(overridden, TokenTextFor::Output), QStringLiteral("2006"))
        << "the flags parameter stands in for the token's flags";
}

TEST_F(DateTokenTest, YearDisplayChoicesExcludeEachOther)
{
    const struct { unsigned flags; int tag; unsigned expected; } cases[] = {
        {5, 0, 0}, {5, 2, 2}, {5, 1, 1}, {3, 4, 4}, {8 | 4, 1, 8 | 1}, {5, 9, 5},
    };
    for (const auto &c : cases) {
        const auto token = OVDateToken::yearToken();
        token->setTypeFlags(c.flags);
        token->changeYearDisplay(c.tag);
        EXPECT_EQ(token->typeFlags(), c.expected) << c.flags << " with tag " << c.tag;
    }
}

TEST_F(DateTokenTest, MenusListTheFormsByTheirOwnTextWithTheCurrentOneChecked)
{
    const ScopedDefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    const ScopedClock spring(CalendarDate(2009, 4, 3, 10, 0));
    inspectors.calendar = documentCalendar.calendar;
    documentCalendar.renameMonth(1, QStringLiteral("Gennaio"));

    const auto month = OVDateToken::monthToken();
    month->setSubtype(DateTokenMonthSingleCharNameSubtype);
    const TokenMenu menu = *month->menu();
    QStringList rows;
    for (const TokenMenuItem &item : menu)
        rows << QStringLiteral("%1 %2%3").arg(item.title).arg(item.tag).arg(item.checked ? QStringLiteral(" *") : QString());
    EXPECT_EQ(rows, (QStringList{"Calendar Month Names -1", "Gennaio 4", "Gen 6", "G 5", "Edit Month Names… -2", " -1",
                                 "System Month Names -1", "January 0", "Jan 1", "J 7 *", " 1 2", "01 3"}));
    EXPECT_EQ(menu[0].kind, TokenMenuItem::Kind::Header);
    EXPECT_EQ(menu[5].kind, TokenMenuItem::Kind::Separator);

    const auto year = OVDateToken::yearToken();
    year->setTypeFlags(DateTokenCalendarRangeFlag);
    QStringList checked;
    const TokenMenu yearMenu = *year->menu();
    for (const TokenMenuItem &item : yearMenu)
        if (item.checked)
            checked << item.title;
    EXPECT_EQ(checked, (QStringList{"2009", "Calendar's Years"})) << "the year menu shows today's year";

    inspectors.calendar = nullptr;
    EXPECT_EQ((*OVDateToken::weekDayToken()->menu())[1].title, QStringLiteral("Week Day Name"))
        << "without a document, a custom form is titled by its placeholder";
    EXPECT_FALSE(OVDateToken::dateTokenWithType(7, 0)->menu().has_value());
}

TEST_F(DateTokenTest, MenuChoicesChangeTheTokenOrOpenTheNamesEditor)
{
    const auto weekDay = OVDateToken::weekDayToken();
    QSignalSpy subtypeChanges(weekDay.get(), &OVDateToken::subtypeChanged);
    const TokenMenu menu = *weekDay->menu();
    weekDay->performMenuAction(menu[2]);
    EXPECT_EQ(weekDay->subtype(), DateTokenWeekDayThreeCharCustomNameSubtype);
    EXPECT_EQ(subtypeChanges.count(), 1);

    weekDay->performMenuAction(menu[4]);
    EXPECT_EQ(inspectors.requests,
              (std::vector<RecordingPanelServices::PaneRequest>{{0, 3, InspectorShow::Force}}));
    EXPECT_EQ(weekDay->subtype(), DateTokenWeekDayThreeCharCustomNameSubtype);

    EXPECT_TRUE(weekDay->setProperty("typeFlags", 4u)) << "the values are properties by their names";
    EXPECT_EQ(weekDay->typeFlags(), 4u);
}

TEST_F(DateTokenTest, DescriptionNamesThePartAndForm)
{
    const ScopedDefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    const ScopedClock spring(CalendarDate(2009, 4, 3, 10, 0));
    EXPECT_EQ(OVDateToken::monthDayToken()->description(),
              QStringLiteral("<OVDateToken: type DateTokenMonthDayType, subtype DateTokenMonthDaySingleDigitSubtype, text \"3\">"));
    EXPECT_EQ(OVDateToken::dateTokenWithType(1, 7)->description(),
              QStringLiteral("<OVDateToken: type DateTokenMonthType, subtype unknown 7, text \"A\">"));
}
