#include "DocumentFileFixture.h"

#include "document/DocumentSettings.h"
#include "document/DocumentVersionCheck.h"
#include "platform/info/ApplicationInfo.h"
#include "platform/plist/PropertyList.h"
#include "platform/settings/UserSettings.h"

#include <QUuid>

#include <cmath>
#include <limits>

namespace {

// The settings file of a saved package, changed by `edit`.
void editSettings(const QString &packagePath, const std::function<void(QVariantMap &)> &edit)
{
    const QString path = QDir(packagePath).filePath(DocumentSettingsFileName);
    QVariantMap settings = PropertyList::readFile(path)->toMap();
    edit(settings);
    ASSERT_TRUE(PropertyList::writeFile(settings, path));
}

const QString app = ApplicationInfo::infoValue(CFBundleShortVersionString);
const QString appBuild = ApplicationInfo::infoValue(CFBundleVersion);

} // namespace

TEST_F(DocumentFileTest, VersionStampsDecideWhetherAndHowToAsk)
{
    ASSERT_EQ(app, QStringLiteral("5.0.6"));
    ASSERT_TRUE(saveAs(*document, packagePath()));
    const QVariantMap stamped = PropertyList::readFile(QDir(packagePath()).filePath(DocumentSettingsFileName))->toMap();
    EXPECT_EQ(stamped.value(OVDocumentEditorVersion), app);
    EXPECT_EQ(stamped.value(OVDocumentEditorBuildNumber), appBuild);
    EXPECT_EQ(stamped.value(OVDocumentMinimumEditorVersion), QStringLiteral("5.0.6"));

    const struct
    {
        const char *what;
        QVariantMap stamps;
        std::optional<QString> answer; // nothing: no alert expected
        QString alertTitleStart;
        AlertStyle style;
        int defaultButton;
        bool opens;
    } cases[] = {
        {"same version and build", {}, std::nullopt, {}, AlertStyle::Warning, 0, true},
        {"newer build of this version", {{OVDocumentEditorBuildNumber, QString::number(appBuild.toInt() + 1)}},
         QStringLiteral("OK"), QStringLiteral("“Year” was saved by a newer"), AlertStyle::Warning, 0, true},
        {"newer version, declined", {{OVDocumentEditorVersion, QStringLiteral("5.1b2")}}, QStringLiteral("Cancel"),
         QStringLiteral("“Year” was saved by a newer"), AlertStyle::Warning, 0, false},
        {"older build after the repair", {{OVDocumentEditorBuildNumber, QString::number(appBuild.toInt() - 1)}},
         QStringLiteral("OK"),
         QStringLiteral("“Year” was saved by an older"), AlertStyle::Warning, 0, true},
        {"the release before this store format",
         {{OVDocumentEditorVersion, QStringLiteral("5.0.5")},
          {OVDocumentEditorBuildNumber, QStringLiteral("505")},
          {OVDocumentMinimumEditorVersion, QStringLiteral("5.0.5")}},
         QStringLiteral("OK"), QStringLiteral("“Year” was saved by an older"), AlertStyle::Warning, 0, true},
        {"older version before the repair", {{OVDocumentEditorVersion, QStringLiteral("5.0.3")}}, QStringLiteral("OK"),
         QStringLiteral("“Year” will be brought up to date"), AlertStyle::Critical, 1, true},
        {"stamps missing", {{OVDocumentEditorBuildNumber, QVariant()}}, QStringLiteral("OK"),
         QStringLiteral("“Year” was saved by an unknown"), AlertStyle::Warning, 0, true},
        {"needs a newer program", {{OVDocumentMinimumEditorVersion, QStringLiteral("6.0")}}, QStringLiteral("OK"),
         QStringLiteral("“Year” needs a newer version"), AlertStyle::Warning, 0, false},
    };
    const QString path = packagePath();
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.what);
        editSettings(path, [&](QVariantMap &settings) {
            settings = stamped;
            for (auto it = testCase.stamps.cbegin(); it != testCase.stamps.cend(); ++it) {
                if (it.value().isNull())
                    settings.remove(it.key());
                else
                    settings.insert(it.key(), it.value());
            }
        });
        const size_t asked = prompter.alerts().size();
        if (testCase.answer)
            prompter.answerAlertWithButton(*testCase.answer);
        const DocumentOpenResult result = reopen(path);
        EXPECT_EQ(bool(result.document), testCase.opens);
        EXPECT_FALSE(result.error) << "the alert was the word on it";
        ASSERT_EQ(prompter.alerts().size(), asked + (testCase.answer ? 1 : 0));
        if (!testCase.answer)
            continue;
        const AlertRequest &alert = prompter.alerts().back();
        EXPECT_TRUE(alert.messageText.startsWith(testCase.alertTitleStart)) << alert.messageText.toStdString();
        EXPECT_EQ(alert.style, testCase.style);
        EXPECT_EQ(alert.defaultButton, testCase.defaultButton);
        EXPECT_EQ(alert.buttons.size(), testCase.opens || *testCase.answer == QStringLiteral("Cancel") ? 2 : 1);
    }
}

// The releases before this store format (5.0.5, of every build) read no file
// of it right: they must turn a document of this release down as needing a
// newer version, not open its store and call it damaged or read an event's
// look as the model's defaults.
TEST_F(DocumentFileTest, TheReleaseBeforeThisStoreFormatSaysADocumentOfItNeedsANewerVersion)
{
    ASSERT_TRUE(saveAs(*document, packagePath()));
    const QVariantMap stamped = PropertyList::readFile(QDir(packagePath()).filePath(DocumentSettingsFileName))->toMap();
    prompter.answerAlertWithButton(QStringLiteral("OK"));

    EXPECT_FALSE(DocumentVersionCheck::confirmDocumentVersion(stamped, packagePath(), {QStringLiteral("5.0.5"),
                                                                                       QStringLiteral("505")}));

    ASSERT_EQ(prompter.alerts().size(), 1u);
    EXPECT_TRUE(prompter.alerts().back().messageText.startsWith(QStringLiteral("“Year” needs a newer version")))
        << prompter.alerts().back().messageText.toStdString();
    EXPECT_EQ(prompter.alerts().back().buttons.size(), 1);
}

TEST_F(DocumentFileTest, DocumentBeforeTheRepairVersionIsRepairedOnceAndMarkedEdited)
{
    newEvent(QStringLiteral("Kept"), CalendarDate(2008, 3, 3));
    ASSERT_TRUE(saveAs(*document, packagePath()));
    editSettings(packagePath(), [](QVariantMap &settings) {
        settings.insert(OVDocumentEditorVersion, QStringLiteral("5.0.3"));
        settings.insert(OVEventDateMap, QVariantMap{{QStringLiteral("2008-03-03"), QVariantList{}}});
    });
    prompter.answerAlertWithButton(QStringLiteral("OK"));
    const DocumentOpenResult result = reopen(packagePath());
    ASSERT_TRUE(result.document);
    EXPECT_TRUE(result.document->isDocumentEdited()) << "so the user is asked to save the repair";
    EXPECT_FALSE(result.document->documentSettings().contains(OVEventDateMap)) << "rebuilt on the next save";
    ASSERT_EQ(prompter.progressPanels().size(), 1u);
    EXPECT_TRUE(prompter.progressPanels().front().closed);
    EXPECT_EQ(result.document->calendar()->allEvents().size(), 1);
    EXPECT_FALSE(result.document->undoManager()->canUndo());

    // Saved once, it carries this version's stamps and opens without a question.
    ASSERT_TRUE(DocumentSaving::saveDocument(*result.document));
    const size_t asked = prompter.alerts().size();
    EXPECT_TRUE(reopen(packagePath()).document);
    EXPECT_EQ(prompter.alerts().size(), asked);
}

TEST(DocumentSettingsTest, NewSettingsHoldTheDefaults)
{
    UserSettings::standard().removeObjectForKey(LastClosedDocumentEventTableWidth);
    const DocumentSettings fresh;
    const DocumentSettings other;
    EXPECT_EQ(fresh.documentVersion(), 1);
    EXPECT_FALSE(QUuid::fromString(fresh.guidString()).isNull());
    EXPECT_NE(fresh.guidString(), other.guidString());
    EXPECT_TRUE(fresh.eventTableShowing());
    EXPECT_FALSE(fresh.documentOpenCurrDateBehavior());
    EXPECT_EQ(fresh.eventTableWidth(), 300);
    EXPECT_EQ(fresh.eventTableSortDescriptors(),
              (QList<SortDescriptor>{{QStringLiteral("title"), true, SortComparator::CaseInsensitiveNumericCompare},
                                     {QStringLiteral("startDate"), true, SortComparator::Compare}}));
    UserSettings::standard().setDouble(250, LastClosedDocumentEventTableWidth);
    EXPECT_EQ(DocumentSettings().eventTableWidth(), 250) << "as the last document closed left it";
    UserSettings::standard().removeObjectForKey(LastClosedDocumentEventTableWidth);
}

TEST(DocumentSettingsTest, ReadSettingsGainMissingDefaultsAndLoseWrongOnes)
{
    DocumentSettings settings;
    settings.setValues({{QStringLiteral("SomeoneElsesKey"), QStringLiteral("kept")},
                        {OVDocumentEventTableShowing, false},
                        {OVDocumentGUID, QStringLiteral("../../home")},
                        {OVDocumentEventTableWidth, QStringLiteral("wide")}});
    EXPECT_EQ(settings.value(QStringLiteral("SomeoneElsesKey")), QStringLiteral("kept"));
    EXPECT_FALSE(settings.eventTableShowing());
    EXPECT_FALSE(QUuid::fromString(settings.guidString()).isNull()) << "the identity names a folder";
    EXPECT_EQ(settings.eventTableWidth(), 300);
    EXPECT_EQ(settings.documentVersion(), 1);

    for (const double width : {-40.0, 0.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        settings.setValues({{OVDocumentEventTableWidth, width}});
        EXPECT_EQ(settings.eventTableWidth(), 300) << "a damaged width " << width;
    }

    settings.setDocumentOpenBehavior(0);
    EXPECT_TRUE(settings.documentOpenCurrDateBehavior());
    settings.setDocumentOpenBehavior(7);
    EXPECT_TRUE(settings.documentOpenCurrDateBehavior()) << "other tags change nothing";

    const QRectF onScreen(100.6, 80.2, 500.9, 300.5);
    settings.setWindowContentRect(onScreen);
    EXPECT_EQ(settings.windowContentRect(), QRectF(100, 80, 500, 300));
    settings.setWindowContentRect(QRectF(100, 80, 1, 300));
    EXPECT_TRUE(settings.windowContentRect().isNull());
    settings.setWindowContentRect(QRectF(-90000, -90000, 300, 200));
    EXPECT_TRUE(settings.windowContentRect().isNull()) << "on no screen";
    settings.setValue(OVDocumentWindowRect, QStringLiteral("{{1, 2}, {x, 4}}"));
    EXPECT_TRUE(settings.windowContentRect().isNull());
}
