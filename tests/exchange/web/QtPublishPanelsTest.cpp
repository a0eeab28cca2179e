/*
 * Plays the user in the publish options sheet, with a function in place of the real account check.
 * Running the sheet blocks in a modal event loop, so each test queues a zero timer first; it fires
 * inside that loop, finds the sheet as the active modal widget and works its fields and buttons.
 * What the sheet returned and wrote into the options is examined after it has closed. The widgets
 * are found by object name, so renaming them in the sheet breaks these tests.
 */
#include "exchange/calendars/DavStop.h"
#include "exchange/publish/QtPublishPanels.h"
#include "exchange/web/WebExportSettings.h"
#include "support/QStringPrinting.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

TEST(QtPublishPanels, OkIsOfferedOnlyForACheckedAccountAndAFolderThatStaysBelowTheAddress)
{
    PublishOptions options{QStringLiteral("https://dav.example.org/files/"), QStringLiteral("alice"), QStringLiteral("old"),
                           QStringLiteral("Calendar/2008")};
    WebExportSettings settings({12, 0});
    std::vector<PublishOptions> checked;
    // Accepts a single password and keeps a copy of the options of each call, so that the test can
    // count the checks and tell when one ran.
    const PublishPanels::AccountCheck check = [&checked](const PublishOptions &asked, const DavStop &) {
        checked.push_back(asked);
        return asked.password == QLatin1String("new-Pw") ? PublishTask::AccountCheck{PublishTask::AccountState::Valid, {}}
                                                         : PublishTask::AccountCheck{PublishTask::AccountState::NoAccount, {}};
    };
    QTimer::singleShot(0, [&checked] {
        auto *sheet = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        QPushButton *ok = sheet->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        const auto field = [sheet](const char *name) { return sheet->findChild<QLineEdit *>(QLatin1String(name)); };
        const QLabel *state = sheet->findChild<QLabel *>(QStringLiteral("state"));
        // Checked as it opened, with the stored account: no valid account.
        ASSERT_EQ(checked.size(), 1u);
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_TRUE(state->text().startsWith(QStringLiteral("No valid account."))) << state->text().toStdString();
        EXPECT_EQ(field("password")->echoMode(), QLineEdit::Password);

        field("password")->clear();
        // Typed key by key as a user does: QLineEdit then emits textEdited as well as textChanged,
        // while setText emits only textChanged.
        QTest::keyClicks(field("password"), QStringLiteral("new-Pw"));
        sheet->findChild<QPushButton *>(QStringLiteral("check"))->click();
        // The check function returns at once, so its result is already on the sheet when click()
        // comes back.
        EXPECT_TRUE(ok->isEnabled());
        // The path would resolve to "b", which is still below the address, yet the ".." step in it
        // is enough for a refusal.
        field("destination")->setText(QStringLiteral("a/../b"));
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_TRUE(state->text().contains(QStringLiteral("leads out"))) << state->text().toStdString();
        EXPECT_TRUE(state->text().startsWith(QStringLiteral("The destination folder “a/../b”")) && state->text().endsWith(u'.'))
            << "a sentence, as the sheet's other states: " << state->text().toStdString();
        field("destination")->setText(QStringLiteral("Calendar/2009"));
        // The account stayed valid while the folder was wrong, so a good folder brings OK back
        // without another check.
        EXPECT_TRUE(ok->isEnabled());
        // A changed account is checked again before OK.
        QTest::keyClicks(field("user"), QStringLiteral("x"));
        EXPECT_FALSE(ok->isEnabled());
        // The name is again the one that was accepted, but the test still asks for a fresh check
        // before it presses OK.
        field("user")->setText(QStringLiteral("alice"));
        sheet->findChild<QPushButton *>(QStringLiteral("check"))->click();
        ok->click();
    });
    ASSERT_TRUE(QtPublishPanels().runOptionsSheet(options, settings, {}, check, [] {}, nullptr));
    // One check as the sheet opened, one for the new password and one after the user name was
    // changed. Editing the destination adds none.
    EXPECT_EQ(checked.size(), 3u);
    EXPECT_EQ(options.password, QStringLiteral("new-Pw"));
    EXPECT_EQ(options.destination, QStringLiteral("Calendar/2009"));
    EXPECT_EQ(options.user, QStringLiteral("alice"));
}

// The account's state is a few lines of wrapped text that arrive once the
// sheet is up; the sheet grows for them instead of squeezing them and the
// rows below.
TEST(QtPublishPanels, TheAccountStateIsShownWholeAsItChanges)
{
    // The sentence has 41 characters with its final space, so four of them make 164, enough to
    // need several lines.
    const QString longFailure = QStringLiteral("The server's certificate is not trusted: ").repeated(4);
    PublishOptions options{QStringLiteral("https://dav.example.org/files/"), QStringLiteral("alice"), QStringLiteral("pw"),
                           QStringLiteral("Calendar")};
    WebExportSettings settings({12, 0});
    int checks = 0;
    const PublishPanels::AccountCheck check = [&](const PublishOptions &, const DavStop &) {
        // The first call is the check made as the sheet opens and gets the short state; the one
        // asked for by the button gets the long failure.
        return ++checks == 1 ? PublishTask::AccountCheck{PublishTask::AccountState::NoAccount, {}}
                             : PublishTask::AccountCheck{PublishTask::AccountState::Failed, longFailure};
    };
    QTimer::singleShot(0, [] {
        auto *sheet = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        const auto expectWhole = [sheet](const char *when) {
            SCOPED_TRACE(when);
            // Layouts are recomputed through posted events, so the heights are only worth reading
            // after these have been handled.
            QApplication::processEvents();
            const QLabel *state = sheet->findChild<QLabel *>(QStringLiteral("state"));
            // For wrapped text the needed height depends on the width the label was given; a
            // smaller height would cut off lines.
            EXPECT_GE(state->height(), state->heightForWidth(state->width())) << state->text().toStdString();
            // Labels are left out here because their height depends on wrapping, and widgets
            // without a valid size hint because they state no height to compare with.
            for (const QWidget *row : sheet->findChildren<QWidget *>())
                if (row->isVisible() && !row->inherits("QLabel") && row->sizeHint().isValid()) {
                    EXPECT_GE(row->height(), row->minimumSizeHint().height()) << row->metaObject()->className();
                }
        };
        expectWhole("no valid account, as the sheet opens");
        sheet->findChild<QPushButton *>(QStringLiteral("check"))->click();
        expectWhole("a long failure");
        sheet->reject();
    });
    EXPECT_FALSE(QtPublishPanels().runOptionsSheet(options, settings, {}, check, [] {}, nullptr));
    EXPECT_EQ(checks, 2);
}

// While the account is checked the sheet says so and answers: its button
// stops the check, and so does Cancel, which also closes the sheet.
TEST(QtPublishPanels, ARunningCheckIsShownAndStopsAtTheUsersWord)
{
    PublishOptions options{QStringLiteral("https://dav.example.org/files/"), QStringLiteral("alice"), QStringLiteral("pw"),
                           QStringLiteral("Calendar")};
    WebExportSettings settings({12, 0});
    // Stands for a slow server: it holds the caller in an event loop of its own, which keeps the
    // sheet responsive, until the stop is signalled.
    const PublishPanels::AccountCheck check = [](const PublishOptions &, const DavStop &stop) {
        QEventLoop waiting;
        QObject::connect(&stop, &DavStop::stopped, &waiting, &QEventLoop::quit);
        // A stop that came before the connection would not be signalled again, and the loop would
        // then wait forever.
        if (!stop.isStopped())
            waiting.exec();
        return PublishTask::AccountCheck{PublishTask::AccountState::Stopped, {}};
    };
    for (const bool byCancel : {false, true}) {
        SCOPED_TRACE(byCancel ? "Cancel" : "the check's button");
        bool looked = false;
        QTimer::singleShot(0, [&] {
            auto *sheet = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(sheet, nullptr);
            auto *button = sheet->findChild<QPushButton *>(QStringLiteral("check"));
            const QLabel *state = sheet->findChild<QLabel *>(QStringLiteral("state"));
            EXPECT_EQ(state->text(), QStringLiteral("Checking the account…"));
            EXPECT_EQ(button->text(), QStringLiteral("Stop Checking"));
            EXPECT_TRUE(button->isEnabled() && sheet->isEnabled());
            // The account's fields are locked while it is checked, so the answer belongs to what
            // they show; the sheet itself stays enabled for its buttons.
            EXPECT_TRUE(sheet->findChild<QLineEdit *>(QStringLiteral("password"))->isReadOnly());
            looked = true;
            if (byCancel) {
                sheet->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
                return;
            }
            // This only asks for the stop. The check is still waiting further down the call stack
            // and can return only after this function has.
            button->click();
            // Looked at once the check has returned.
            QTimer::singleShot(0, sheet, [sheet, button, state] {
                EXPECT_TRUE(state->text().startsWith(QStringLiteral("The check was stopped"))) << state->text().toStdString();
                EXPECT_EQ(button->text(), QStringLiteral("Check Account"));
                EXPECT_FALSE(sheet->findChild<QLineEdit *>(QStringLiteral("password"))->isReadOnly());
                // A stopped check says nothing about the account, so OK stays off.
                EXPECT_FALSE(sheet->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled());
                sheet->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
            });
        });
        EXPECT_FALSE(QtPublishPanels().runOptionsSheet(options, settings, {}, check, [] {}, nullptr));
        // Guards against a round that passes without its expectations: the sheet could also return
        // false without the timer's function having run to this point.
        EXPECT_TRUE(looked);
    }
}
