/*
 * Checks the about box's version text, remembered position, closing keys, links and the room for
 * its texts. The first test reads the shared aboutBox(); the others build boxes of their own from
 * a settings file in a temporary folder and a project address, which may be empty. Settings are
 * declared before the box in each of those tests and so outlive it. Pages that would go to a
 * browser are caught by a recorder and compared there.
 */
#include "UrlOpenRecorder.h"

#include "app/services/AboutBox.h"
#include "platform/settings/UserSettings.h"
#include "support/WholeTexts.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(AboutBox, ShowsTheVersionWithItsBuildNumberWhenThereIsOne)
{
    EXPECT_EQ(AboutBox::versionText(QStringLiteral("5.0.4"), QStringLiteral("504")), QStringLiteral("5.0.4 (504)"));
    // A null build number leaves the bare version, with no empty brackets after it.
    EXPECT_EQ(AboutBox::versionText(QStringLiteral("5.0.4"), QString()), QStringLiteral("5.0.4"));
    EXPECT_EQ(AboutBox::aboutBox().shownVersion(), QStringLiteral("5.0.6 (506)"));
    EXPECT_EQ(&AboutBox::aboutBox(), &AboutBox::aboutBox()) << "one window";
    EXPECT_EQ(AboutBox::aboutBox().companyButton(), nullptr) << "no project page yet";
}

TEST(AboutBox, ReopensWhereTheUserLeftIt)
{
    QTemporaryDir folder;
    UserSettings settings(folder.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    {
        AboutBox box(settings, {});
        box.showAbout();
        // Moved off the place it first opened at, so a box that merely opens at its default place
        // again cannot pass.
        box.move(box.pos() + QPoint(40, 30));
        box.hide();
    }
    // Read once the first box is gone: what the second box knows of the place can only come
    // through the settings.
    const QString kept = settings.stringForKey(AboutBox::FrameKey);
    ASSERT_FALSE(kept.isEmpty());
    AboutBox again(settings, {});
    again.showAbout();
    // The kept text starts with x and y, parted by a space: from "140 130 500 400", sections 0 to
    // 1 give "140 130".
    EXPECT_EQ(QStringLiteral("%1 %2").arg(again.x()).arg(again.y()), kept.section(QLatin1Char(' '), 0, 1));
}

TEST(AboutBox, EscapeAndTheCloseKeyPutItAway)
{
    QTemporaryDir folder;
    UserSettings settings(folder.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    AboutBox box(settings, {});
    const struct
    {
        QKeySequence key;
        bool closes;
    } keys[] = {{QKeySequence(Qt::Key_Escape), true},
                {QKeySequence(QKeySequence::Close), true},
                {QKeySequence(Qt::Key_A), false},
                {QKeySequence(Qt::CTRL | Qt::Key_S), false}};
    // One box serves all four rounds, so a key that closed it must also leave it fit to be shown
    // again.
    for (const auto &key : keys) {
        SCOPED_TRACE(key.key.toString().toStdString());
        box.showAbout();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        // The key goes where the user's would: to the focused button, then up.
        QWidget *focused = box.focusWidget() ? box.focusWidget() : &box;
        QTest::keySequence(focused, key.key);
        EXPECT_EQ(box.isVisible(), !key.closes);
    }
}

TEST(AboutBox, OpensTheProjectPageAndOnlyWebAndMailCreditLinks)
{
    QTemporaryDir folder;
    UserSettings settings(folder.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    // In place before the click, so that the page lands in its list.
    UrlOpenRecorder browser;
    AboutBox box(settings, QStringLiteral("https://project.example.invalid/"));
    ASSERT_NE(box.companyButton(), nullptr);
    box.companyButton()->click();
    EXPECT_EQ(browser.opened, QList<QUrl>{QUrl(QStringLiteral("https://project.example.invalid/"))});

    const struct
    {
        const char *link;
        bool opens;
    } links[] = {{"https://www.qt.io/", true},
                 {"http://example.invalid/", true},
                 {"mailto:someone@example.invalid", true},
                 {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},
                 {"relative.html", false}};
    for (const auto &link : links)
        EXPECT_EQ(AboutBox::openCreditsLink(QUrl(QLatin1String(link.link))), link.opens) << link.link;

    box.showAbout();
    box.moreCredits();
    ASSERT_NE(box.creditsSheet(), nullptr);
    EXPECT_TRUE(box.creditsSheet()->isVisible());
    EXPECT_EQ(box.creditsSheet()->windowModality(), Qt::WindowModal);
}

// Its name, version and buttons, and the credits sheet's, show whole at the
// default font, with a project page's button too; and still when the
// desktop's font grows under the box, which lives for the whole run.
TEST(AboutBox, ShowsItsTextsWholeAtTheFontOfTheMoment)
{
    const DefaultFontScope dejaVu;
    QTemporaryDir folder;
    UserSettings settings(folder.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    for (const QString &companyAddress : {QString(), QStringLiteral("https://orvane.example.org/")}) {
        SCOPED_TRACE(companyAddress.toStdString());
        AboutBox box(settings, companyAddress);
        box.showAbout();
        box.moreCredits();
        ASSERT_TRUE(box.creditsSheet());
        expectTextsWhole(box, "about box");
        expectTextsWhole(*box.creditsSheet(), "credits");
        // Ends with the round, before the box does, so the second round starts at the outer font
        // again.
        const DefaultFontScope larger(16);
        // The new font reaches the box through events, so the texts are measured only once the box
        // has taken it on.
        EXPECT_TRUE(QTest::qWaitFor([&box] { return box.font() == QApplication::font(); }));
        expectTextsWhole(box, "about box at 16 points");
    }
}
