/*
 * Works the web export's options sheet and its advanced options through scripted modal dialogs.
 * Each script is handed over before the panel is run, since running it blocks until the dialog
 * closes. The scripts find the controls by type and position rather than by name, so the order in
 * which the sheets create them matters here. Results are read from the settings object after the
 * dialog was accepted.
 */
#include "exchange/web/QtWebExportPanels.h"
#include "exchange/web/WebExportSettings.h"
#include "support/ModalDialogScript.h"
#include "support/WholeTexts.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>

TEST(QtWebExportPanels, TheOptionsSheetFollowsTheRangeRulesAndKeepsThemOnOk)
{
    QStringList names;
    // One name for each of the 12 pages the settings are made with, so the last has index 11.
    for (int month = 1; month <= 12; ++month)
        names << QStringLiteral("Month %1").arg(month);
    WebExportSettings settings({12, 4});
    QtWebExportPanels panels;
    bool advancedOpened = false;
    whenModalDialogShown([](QDialog &sheet) {
        const QList<QRadioButton *> styles = sheet.findChildren<QRadioButton *>();
        ASSERT_EQ(styles.size(), 3);
        const QList<QComboBox *> pops = sheet.findChildren<QComboBox *>();
        styles.at(1)->click();
        // The range now runs over every page, not to be chosen.
        EXPECT_EQ(pops.at(1)->currentIndex(), 11);
        EXPECT_FALSE(pops.at(0)->isEnabled());
        styles.at(2)->click();
        EXPECT_TRUE(pops.at(0)->isEnabled());
        pops.at(0)->setCurrentIndex(5);
        // The start stood at 5, and an end of 3 would lie before it; the start is pulled down to
        // 3, which leaves a range of one page.
        pops.at(1)->setCurrentIndex(3);
        EXPECT_EQ(pops.at(0)->currentIndex(), 3);
        // The button that opens the advanced options is found as a push button outside the button
        // box; pressing it calls the function that sets advancedOpened.
        for (QPushButton *button : sheet.findChildren<QPushButton *>()) {
            if (!sheet.findChild<QDialogButtonBox *>()->buttons().contains(button))
                button->click();
        }
        sheet.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_TRUE(panels.runOptionsSheet(settings, names, [&advancedOpened] { advancedOpened = true; }, nullptr));
    EXPECT_TRUE(advancedOpened);
    EXPECT_EQ(settings.exportRangeStyle(), WebExportSettings::PageRange);
    EXPECT_EQ(settings.exportRangeStart(), 3);
    EXPECT_EQ(settings.exportRangeEnd(), 3);
}

TEST(QtWebExportPanels, ALinkOfAnotherKindStartsFromItsScheme)
{
    WebExportSettings settings;
    QtWebExportPanels panels;
    whenModalDialogShown([](QDialog &window) {
        QComboBox *linkType = window.findChildren<QComboBox *>().at(0);
        // The list's rows are in the order of the link type values, so the value serves as the
        // index.
        linkType->setCurrentIndex(WebExportSettings::MailAddress);
        window.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_TRUE(panels.runAdvancedOptions(settings, WebExportPanels::AdvancedPane::Html, nullptr));
    EXPECT_EQ(settings.customLinkType(), WebExportSettings::MailAddress);
    // No address was typed: choosing the kind alone put the scheme in the field, and OK kept it.
    EXPECT_EQ(settings.customLinkUrl(), QStringLiteral("mailto:"));
}

// The options sheet and both panes of the advanced options show every text
// whole at the default font, with the longest page names.
TEST(QtWebExportPanels, TheSheetsShowTheirTextsWhole)
{
    const DefaultFontScope dejaVu;
    // Prepares the next dialog only, so it has to be called again before each panel is run.
    // Rejecting the dialog lets the blocked call return.
    const auto expectWholeOnceShown = [](const char *where) {
        whenModalDialogShown([where](QDialog &sheet) {
            expectTextsWhole(sheet, where);
            sheet.reject();
        });
    };
    WebExportSettings settings({12, 4});
    QtWebExportPanels panels;
    expectWholeOnceShown("options");
    panels.runOptionsSheet(settings, {QStringLiteral("September 2008"), QStringLiteral("Week of 29 December 2008")}, [] {},
                           nullptr);
    for (const WebExportPanels::AdvancedPane pane : {WebExportPanels::AdvancedPane::Graphics, WebExportPanels::AdvancedPane::Html}) {
        expectWholeOnceShown(pane == WebExportPanels::AdvancedPane::Graphics ? "advanced pictures" : "advanced HTML");
        panels.runAdvancedOptions(settings, pane, nullptr);
    }
}
