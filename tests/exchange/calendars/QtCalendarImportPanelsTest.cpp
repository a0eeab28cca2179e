/*
 * Drives the real Qt sheets of the calendar import the way a user would and checks what they hand
 * back. Each sheet blocks its caller until it is closed, so a test first registers a script for
 * the next modal dialog, then runs the sheet, and looks at the results once the call returns. Some
 * tests call the panels directly with their own accounts, collections or lists. Others give the
 * panels to the import hub and follow importHolidays through to the events and alerts of the
 * fixture. The scripts find widgets by type, position or localized title, so the order in which a
 * sheet makes its fields matters here.
 */
#include "CalendarImportFixture.h"

#include "exchange/calendars/HolidayCategory.h"
#include "exchange/calendars/QtCalendarImportPanels.h"
#include "platform/strings/LocalizedString.h"
#include "platform/runloop/EventLoopTurn.h"
#include "support/ModalDialogScript.h"
#include "support/WholeTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Takes the first button box found in the sheet, so the sheet must have one. The result is null if
// that box lacks the button asked for.
QPushButton *sheetButton(QDialog &sheet, QDialogButtonBox::StandardButton which)
{
    return sheet.findChild<QDialogButtonBox *>()->button(which);
}

// Compares with the localized string of the key, not with English words, so the tests hold in
// whatever language the strings are loaded. The whole text must match; null if no button does.
QPushButton *buttonTitled(QDialog &sheet, const char *key)
{
    for (QPushButton *button : sheet.findChildren<QPushButton *>())
        if (button->text() == ovString(QLatin1String(key)))
            return button;
    return nullptr;
}

using QtCalendarImportPanelsTest = CalendarImportFixture;

// Runs `script` on the first modal dialog that comes up from now on, from its
// own event loop: before it, the import may run event loops of its own.
void whenModalDialogComesUp(const std::function<void(QDialog &)> &script)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, script] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // A modal widget that is no dialog, or one not visible yet, leaves the timer running for
        // another look 5 ms later.
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before the script runs, because the script may spin event loops in which the
        // timer would fire again and start the script a second time. The deletion is deferred
        // since this lambda, and the copy of the script it holds, belong to the timer's connection
        // and are still in use.
        poll->stop();
        poll->deleteLater();
        script(*dialog);
    });
    poll->start(5);
}

} // namespace

TEST_F(QtCalendarImportPanelsTest, TheAccountSheetNeedsAnAddressAndAUserAndHidesThePassword)
{
    DavAccount account;
    account.address = QUrl(QStringLiteral("https://dav.example.org/"));
    account.user = QStringLiteral("alice");
    QString password;
    whenModalDialogShown([](QDialog &sheet) {
        const QList<QLineEdit *> fields = sheet.findChildren<QLineEdit *>();
        // The fields are told apart by position only: address, user, password. A field added to
        // the sheet shifts these indexes.
        ASSERT_EQ(fields.size(), 3);
        EXPECT_EQ(fields.at(0)->text(), QStringLiteral("https://dav.example.org/"));
        EXPECT_EQ(fields.at(2)->echoMode(), QLineEdit::Password);
        QPushButton *ok = sheetButton(sheet, QDialogButtonBox::Ok);
        EXPECT_TRUE(ok->isEnabled()) << "the kept password may do";
        fields.at(1)->clear();
        EXPECT_FALSE(ok->isEnabled());
        fields.at(0)->setText(QStringLiteral("bob:typed-here@cal.example.org"));
        fields.at(1)->setText(QStringLiteral(" bob "));
        fields.at(2)->setText(QStringLiteral("s3cret"));
        ok->click();
    });
    QtCalendarImportPanels panels;
    ASSERT_TRUE(panels.runAccountSheet(account, password, nullptr));
    EXPECT_EQ(account.address, QUrl(QStringLiteral("https://cal.example.org")))
        << "a secure address, and no password in it";
    EXPECT_EQ(account.user, QStringLiteral("bob"));
    EXPECT_EQ(password, QStringLiteral("s3cret"));
}

// The sheet has no title bar: it says what it is for, and every text in it,
// the password's hint included, shows whole at the default font.
TEST_F(QtCalendarImportPanelsTest, TheAccountSheetSaysWhatItIsForAndShowsItsTextsWhole)
{
    const DefaultFontScope dejaVu;
    // Both kinds are tried because the title depends on the kind.
    for (const DavAccount::Kind kind : {DavAccount::Kind::Calendars, DavAccount::Kind::AddressBooks}) {
        DavAccount account;
        account.kind = kind;
        QString password;
        whenModalDialogShown([kind](QDialog &sheet) {
            const auto *title = sheet.findChild<QLabel *>(QStringLiteral("sheetTitle"));
            const auto *explanation = sheet.findChild<QLabel *>(QStringLiteral("sheetExplanation"));
            ASSERT_TRUE(title && explanation);
            EXPECT_EQ(title->text(), ovString(kind == DavAccount::Kind::Calendars ? QStringLiteral("DavAccountCalendarsTitle")
                                                                                  : QStringLiteral("DavAccountAddressBooksTitle")));
            EXPECT_FALSE(explanation->text().isEmpty());
            expectTextsWhole(sheet, "account sheet");
            // Rejecting the sheet is what makes runAccountSheet return false below.
            sheet.reject();
        });
        QtCalendarImportPanels panels;
        EXPECT_FALSE(panels.runAccountSheet(account, password, nullptr));
    }
}

TEST_F(QtCalendarImportPanelsTest, TheCollectionsSheetTicksWhatTheListingBroughtAndOkWaitsForIt)
{
    QList<CollectionChoice> collections;
    bool update = true;
    whenModalDialogShown([](QDialog &sheet) {
        EXPECT_FALSE(sheetButton(sheet, QDialogButtonBox::Ok)->isEnabled()) << "nothing listed yet";
        // After the listing, which the sheet starts once it is up.
        QTimer::singleShot(0, &sheet, [&sheet] {
            // By now the listing has returned its two names. This runs one turn of the event loop
            // later than the check above, which had to see the sheet while it was still empty.
            auto *names = sheet.findChild<QListWidget *>();
            ASSERT_EQ(names->count(), 2);
            EXPECT_EQ(names->item(0)->checkState(), Qt::Checked);
            // Only the second name is unticked, so the result shows that each tick reaches its own
            // collection: Work stays true, Home becomes false.
            names->item(1)->setCheckState(Qt::Unchecked);
            // This box carries `update`, which went in as true, so false after the call can only
            // come from here.
            sheet.findChild<QCheckBox *>()->setChecked(false);
            ASSERT_TRUE(sheetButton(sheet, QDialogButtonBox::Ok)->isEnabled());
            sheetButton(sheet, QDialogButtonBox::Ok)->click();
        });
    });
    QtCalendarImportPanels panels;
    ASSERT_TRUE(panels.runCollectionsSheet(
        DavAccount::Kind::Calendars, [] { return std::optional<QStringList>({QStringLiteral("Work"), QStringLiteral("Home")}); },
        [] {}, collections, update, nullptr));
    // An unticked collection is not dropped from the result; it comes back with `import` false.
    ASSERT_EQ(collections.size(), 2);
    EXPECT_TRUE(collections.at(0).import);
    EXPECT_FALSE(collections.at(1).import);
    EXPECT_FALSE(update);
}

TEST_F(QtCalendarImportPanelsTest, CancelWhileListingStopsTheListing)
{
    QList<CollectionChoice> collections;
    bool update = true;
    bool stopped = false;
    QEventLoop waiting;
    // A listing that waits, as a slow server makes it, until it is stopped.
    const auto list = [&]() -> std::optional<QStringList> {
        // Queued before the wait begins, so it fires inside waiting.exec() while the listing is
        // still under way. Cancel then has to call `stop`, which quits the loop and lets the
        // listing return.
        QTimer::singleShot(0, [] {
            auto *sheet = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(sheet, nullptr);
            sheetButton(*sheet, QDialogButtonBox::Cancel)->click();
        });
        waiting.exec();
        return std::nullopt;
    };
    // The only thing that ends the wait: a sheet that closed without calling it would leave the
    // listing in its loop and the test hanging.
    const auto stop = [&] {
        stopped = true;
        waiting.quit();
    };
    QtCalendarImportPanels panels;
    EXPECT_FALSE(panels.runCollectionsSheet(DavAccount::Kind::AddressBooks, list, stop, collections, update, nullptr));
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(collections.isEmpty());
}

TEST_F(QtCalendarImportPanelsTest, TheHolidaySheetShowsTheChosenListAndItsButtonsTickIt)
{
    // Writes a calendar file with a single all-day event and reads it as a holiday list. The day
    // serves as the UID too, which keeps the two lists' events distinct.
    const auto holidayList = [this](const QString &name, const QByteArray &day, const QByteArray &title) {
        return HolidayCategory(writeFile(name + QStringLiteral(".ics"),
                                         calendarText("BEGIN:VEVENT\r\nUID:" + day + "\r\nSUMMARY:" + title +
                                                      "\r\nDTSTART;VALUE=DATE:" + day + "\r\nEND:VEVENT\r\n")));
    };
    QList<HolidayCategory> categories{holidayList(QStringLiteral("First"), "20080704", "Fourth"),
                                      holidayList(QStringLiteral("Second"), "20081225", "Christmas")};
    whenModalDialogShown([](QDialog &sheet) {
        auto *lists = sheet.findChild<QListWidget *>();
        auto *holidays = sheet.findChild<QTreeWidget *>();
        ASSERT_EQ(lists->count(), 2);
        EXPECT_EQ(holidays->topLevelItem(0)->text(1), QStringLiteral("Fourth"));
        lists->setCurrentRow(1);
        // One row, not two: choosing another list replaces the holidays shown instead of adding to
        // them.
        ASSERT_EQ(holidays->topLevelItemCount(), 1);
        EXPECT_EQ(holidays->topLevelItem(0)->text(1), QStringLiteral("Christmas"));
        EXPECT_EQ(holidays->topLevelItem(0)->checkState(0), Qt::Checked);
        buttonTitled(sheet, "HolidayUntickAll")->click();
        EXPECT_EQ(holidays->topLevelItem(0)->checkState(0), Qt::Unchecked);
        buttonTitled(sheet, "HolidayTickAll")->click();
        EXPECT_EQ(holidays->topLevelItem(0)->checkState(0), Qt::Checked);
        // Leaves Christmas unticked at OK, so that the second list ends up different from the
        // first, which was never touched.
        holidays->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        sheetButton(sheet, QDialogButtonBox::Ok)->click();
    });
    QtCalendarImportPanels panels;
    // The 0 is the row the sheet opens on, which is why Fourth is shown first; the result is the
    // row current at OK, here 1.
    EXPECT_EQ(panels.runHolidaySheet(categories, calendar(), 0, nullptr), std::optional<qsizetype>(1));
    EXPECT_TRUE(categories[0].holidays(calendar()).first().import) << "the other list keeps its ticks";
    EXPECT_FALSE(categories[1].holidays(calendar()).first().import);
}

TEST_F(QtCalendarImportPanelsTest, TheHolidaySheetOpensAtTheCalendarsYearAndAddsOnlyTheListShown)
{
    QtCalendarImportPanels panels;
    importHub->setCalendarImportPanels(&panels);
    QString topWhenOpened;
    whenModalDialogComesUp([&topWhenOpened](QDialog &sheet) {
        auto *lists = sheet.findChild<QListWidget *>();
        ASSERT_EQ(lists->currentItem()->text(), QStringLiteral("UK Bank Holidays"));
        ASSERT_GT(lists->count(), 1);
        // The item at the top edge of the visible part, not the first of the list: this is how the
        // test sees where the sheet has scrolled to.
        const QTreeWidgetItem *top = sheet.findChild<QTreeWidget *>()->itemAt(QPoint(1, 1));
        ASSERT_NE(top, nullptr);
        topWhenOpened = top->text(0) + u' ' + top->text(1);
        QTest::mouseClick(buttonTitled(sheet, "HolidayTickInsideCalendar"), Qt::LeftButton);
        QTest::mouseClick(sheetButton(sheet, QDialogButtonBox::Ok), Qt::LeftButton);
    });
    importHub->importHolidays();
    EventLoopTurn::finish();
    EXPECT_EQ(topWhenOpened,
              QLocale().toString(QDate(2008, 1, 1), QLocale::ShortFormat) + QStringLiteral(" New Year's Day"));
    QStringList made;
    // The events come as lines of tab-separated fields, of which field 2 is the day and field 4
    // the title, giving for instance "20080101 New Year's Day".
    for (const QString &line : events())
        made.append(line.section(u'\t', 2, 2) + u' ' + line.section(u'\t', 4, 4));
    EXPECT_EQ(made, (QStringList{"20080101 New Year's Day", "20080321 Good Friday", "20080324 Easter Monday",
                                 "20080505 Early May Bank Holiday", "20080526 Spring Bank Holiday",
                                 "20080825 Summer Bank Holiday", "20081225 Christmas Day", "20081226 Boxing Day"}));
}

// Tick All ticks the holidays of years before the calendar too: those are
// left out with a word, as every import leaves them. After "No holidays were
// added" the sheet comes back on the list the user chose.
TEST_F(QtCalendarImportPanelsTest, TickAllTellsWhatWasLeftOutAndTheSheetComesBackOnTheListChosen)
{
    QtCalendarImportPanels panels;
    importHub->setCalendarImportPanels(&panels);
    QString chosen;
    QString shownAgain;
    whenModalDialogComesUp([&](QDialog &sheet) {
        auto *lists = sheet.findChild<QListWidget *>();
        ASSERT_GT(lists->count(), 1);
        lists->setCurrentRow(1);
        chosen = lists->currentItem()->text();
        // Only the last holiday before the calendar, ticked by hand.
        auto *holidays = sheet.findChild<QTreeWidget *>();
        QTest::mouseClick(buttonTitled(sheet, "HolidayTickInsideCalendar"), Qt::LeftButton);
        // The button ticks just the holidays inside the calendar, so the first ticked row marks
        // its start, and the row before it is the last holiday that is too early. If rows 0 to 2
        // are too early, the search stops at 3 and row 2 is ticked below.
        int firstInside = 0;
        while (holidays->topLevelItem(firstInside)->checkState(0) != Qt::Checked)
            ++firstInside;
        // With no earlier row there would be nothing to tick at firstInside - 1.
        ASSERT_GT(firstInside, 0);
        QTest::mouseClick(buttonTitled(sheet, "HolidayUntickAll"), Qt::LeftButton);
        holidays->topLevelItem(firstInside - 1)->setCheckState(0, Qt::Checked);
        QTest::mouseClick(sheetButton(sheet, QDialogButtonBox::Ok), Qt::LeftButton);
        // Registered only after OK was clicked, so that it meets the sheet that comes back and not
        // the one just closed.
        whenModalDialogComesUp([&](QDialog &again) {
            shownAgain = again.findChild<QListWidget *>()->currentItem()->text();
            QTest::mouseClick(buttonTitled(again, "HolidayTickAll"), Qt::LeftButton);
            QTest::mouseClick(sheetButton(again, QDialogButtonBox::Ok), Qt::LeftButton);
        });
    });
    importHub->importHolidays();
    EventLoopTurn::finish();
    EXPECT_EQ(shownAgain, chosen);
    const QString beforeStart = ovString(QStringLiteral("ImportedEventsWereBeforeCalendarStartTitle")) + u' ' +
                                ovString(QStringLiteral("ImportedEventsWereBeforeCalendarStartMsg"));
    // In the order they came up: the first round added nothing, the second added events but left
    // out the early ones.
    EXPECT_EQ(answers.alerts(),
              (QStringList{ovString(QStringLiteral("NoHolidaysImportedTitle")) + u' ' +
                               ovString(QStringLiteral("NoHolidaysImportedBeforeCalendarStartMsg")),
                           beforeStart}));
    // Days written as yyyyMMdd sort as text in date order, so a plain string comparison will do.
    // The check after the loop keeps it from passing on no events at all.
    for (const QString &line : events())
        EXPECT_GE(line.section(u'\t', 2, 2), QStringLiteral("20080101")) << line.toStdString();
    EXPECT_FALSE(events().isEmpty());
}

// The collections sheet while it lists and once it has, and the holiday
// sheet on the shipped lists, show every text whole at the default font.
TEST_F(QtCalendarImportPanelsTest, TheCollectionsAndHolidaySheetsShowTheirTextsWhole)
{
    const DefaultFontScope dejaVu;
    QtCalendarImportPanels panels;
    for (const DavAccount::Kind kind : {DavAccount::Kind::Calendars, DavAccount::Kind::AddressBooks}) {
        QList<CollectionChoice> collections;
        bool update = true;
        // Asked once the sheet is up, its spinner turning.
        const auto list = []() -> std::optional<QStringList> {
            auto *sheet = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!sheet) {
                ADD_FAILURE() << "no sheet";
                return std::nullopt;
            }
            // Checked before the names are returned, while the sheet still shows its listing
            // state. The timer below runs after the return, when the names are in.
            expectTextsWhole(*sheet, "collections, listing");
            QTimer::singleShot(0, sheet, [sheet] {
                expectTextsWhole(*sheet, "collections, listed");
                sheet->reject();
            });
            return QStringList{QStringLiteral("Family birthdays and anniversaries"), QStringLiteral("Work")};
        };
        EXPECT_FALSE(panels.runCollectionsSheet(kind, list, [] {}, collections, update, nullptr));
    }

    importHub->setCalendarImportPanels(&panels);
    whenModalDialogComesUp([](QDialog &sheet) {
        auto *lists = sheet.findChild<QListWidget *>();
        // Each list brings its own holiday names into the tree, so the texts are measured again
        // for every row.
        for (int row = 0; row < lists->count(); ++row) {
            lists->setCurrentRow(row);
            expectTextsWhole(sheet, "holidays of " + lists->item(row)->text().toStdString());
        }
        sheet.reject();
    });
    importHub->importHolidays();
    EventLoopTurn::finish();
}
