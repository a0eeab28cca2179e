/*
 * Exercises the round trip of layout templates: a layout is turned into a dictionary, written to a
 * template file, listed in the browser and applied to a document again. Most tests drive a
 * TemplateController as the sheets would, by opening a window, filling in or selecting something
 * and confirming; others call the saving, listing and applying classes directly. The fixture puts
 * the data folders in a temporary place and answers alerts from a script, so an answer has to be
 * queued before the step that raises the alert. Layouts are compared through an encoded text of
 * their template dictionary, and failures are checked to leave the document as it was.
 */
#include "LayoutFixture.h"

#include "document/CalendarLayoutArrayController.h"
#include "document/DocumentConstants.h"
#include "document/printing/LayoutPaperMatch.h"
#include "document/templates/SaveTemplateSheet.h"
#include "document/templates/TemplateBrowserSheet.h"
#include "document/templates/TemplateApplication.h"
#include "document/templates/TemplateConstants.h"
#include "document/templates/TemplateController.h"
#include "document/templates/TemplateFile.h"
#include "document/templates/TemplateFolders.h"
#include "document/templates/TemplateLibrary.h"
#include "document/templates/TemplateSaving.h"
#include "model/ArchivedAppearance.h"
#include "model/ModelConstants.h"
#include "platform/archive/Archive.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "support/ScopedUserSetting.h"
#include "support/TemporaryDataFolders.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>

namespace {

// Members are built in the order they are declared, and that order matters here: the folder check
// reads the temporary folders, and the scoped prompter refers to the scripted one. Destruction
// runs the other way, so the scoped prompter goes before the prompter it refers to.
class TemplatesTest : public LayoutTest
{
protected:
    // Timed and all-day events both get a look here, since a question about a missing one would
    // upset the tests that count alerts exactly.
    TemplatesTest()
    {
        // Event looks travel with the template; without them saving asks first.
        calendar->setDefaultTimedEventAppearanceData(archivedAppearance({{QStringLiteral("look"), QStringLiteral("timed")}}),
                                                     AppearanceDefaultScope::DocumentOnly);
        calendar->setDefaultAllDayEventAppearanceData(
            archivedAppearance({{QStringLiteral("look"), QStringLiteral("all-day")}}), AppearanceDefaultScope::DocumentOnly);
    }

    // A per-page note and a month grid, on a named wider page.
    void designLayout()
    {
        // The tests rely on this title: it is the file name in the first round trip and the
        // fallback when a typed name has nothing usable left.
        layout->setTitle(QStringLiteral("Family"));
        layout->setWidth(600);
        addTurnedNoteAndMonthGrid();
        settle();
    }

    // Saves the current layout through the save sheet.
    static void saveThroughSheet(TemplateController &templates, const QString &name, const QString &category)
    {
        // The sheet has to be opened before its fields are filled, and confirming reads them. A
        // failed assertion here leaves this helper alone, not the calling test, so callers check
        // the saved path or the alerts themselves.
        templates.createTemplate();
        ASSERT_TRUE(templates.saveTemplateWindow()->isVisible());
        templates.saveTemplateWindow()->templateNameField()->setText(name);
        templates.saveTemplateWindow()->categoryComboBox()->setCurrentText(category);
        templates.okCreateTemplate();
    }

    // A layout as one comparable string: its template dictionary, archived and written as hex. The
    // event looks are taken out first because they come from the document's defaults, which differ
    // between the fixture's calendar and a newly made one, while the layouts should still compare
    // equal.
    static std::string layoutText(const CalendarLayout &layout)
    {
        QVariantMap dictionary = layout.dictionaryRepresentationForTemplate(LayoutDictionaryPurpose::Template);
        dictionary.remove(EventAppearancesKey);
        return QString::fromLatin1(Archive::encode(dictionary)->toHex()).toStdString();
    }

    // The titles of the templates listed under the category row titled `category`.
    static QStringList listed(TemplateController &templates, const QString &category)
    {
        const QList<QVariantMap> &rows = templates.categoriesArrayController().arrangedObjects();
        for (int row = 0; row < rows.size(); ++row) {
            if (rows[row].value(TemplateCategoryTitleKey) != category)
                continue;
            // Selecting the row is what fills the template list read below. The selection stays
            // after the return, and tests that call okChooseTemplate next depend on it.
            templates.selectCategory(row);
            QStringList titles;
            for (const QVariantMap &entry : templates.templateArrayController().arrangedObjects())
                titles << entry.value(TemplateTitleKey).toString();
            return titles;
        }
        // A missing category gives a list with a message in it rather than an empty list, so a
        // comparison fails with a readable reason and cannot pass for a category without
        // templates.
        return {QStringLiteral("no category %1").arg(category)};
    }

    // Creates the missing folders first, so a path may name a category folder that does not exist
    // yet. TemplateFile::write returns an empty string on success and otherwise a text, which the
    // assertion prints.
    static void writeTemplate(const QString &path, const QVariantMap &dictionary)
    {
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_EQ(TemplateFile::write(path, dictionary), QString());
    }

    TemporaryDataFolders folders;
    // The user's folder is the temporary one, not the real one.
    const bool insideTemporaryFolders = [this] {
        // Runs while the fixture is being built, before any test body can write a template. The
        // value stored is true either way; a wrong folder is reported by the expectation.
        EXPECT_TRUE(TemplateFolders::userFolder().startsWith(folders.home())) << TemplateFolders::userFolder().toStdString();
        return true;
    }();
    ScriptedPrompter prompter;
    ScopedPrompter scopedPrompter{prompter};
};

} // namespace

// The whole path from one document to another: save through the sheet, read the file back, list it
// in a second document's browser, apply it, and undo.
TEST_F(TemplatesTest, ATemplateSavedFromOneDocumentGivesAnotherTheSameLayout)
{
    designLayout();
    TemplateController templates(document);
    saveThroughSheet(templates, layout->title(), QStringLiteral("Family/Trips"));
    const QString path = QDir(TemplateFolders::userFolder()).filePath(QStringLiteral("Family/Trips/Family.orvanetemplate"));
    ASSERT_EQ(templates.lastSavedTemplatePath(), path);
    const QVariantMap saved = TemplateFile::read(path).dictionary;
    EXPECT_EQ(saved.value(TemplateCustomKey), TemplateCustomValue);
    // The longer side, the height, is 120 points.
    EXPECT_EQ(QImage::fromData(saved.value(PreviewImageDataKey).toByteArray()).size(),
              QSize(qRound(600 * 120 / layout->height()), 120));

    CalendarDocument other;
    {
        // The clock is held at a fixed day just while the calendar is made, so nothing the new
        // document takes from the current date varies with the day of the run.
        const ScopedClock clock(CalendarDate(2008, 1, 10));
        other.makeNewCalendar();
    }
    settle();
    // Empties the undo stack of what making the document left there, so the undo at the end can
    // reach nothing but the added layout.
    other.undoManager()->removeAllActions();
    // Elements the same, not locked for the user as templates usually come.
    const ScopedUserSetting keptLocking(OVLockNewElementsFromTemplate);
    UserSettings::standard().setBool(false, OVLockNewElementsFromTemplate);
    TemplateController otherTemplates(other);
    otherTemplates.setAddNewLayout(TemplateTarget::NewLayout);
    otherTemplates.displayTemplatesWindow();
    // Besides checking the list, this call selects the category, and with it the template that
    // okChooseTemplate applies.
    ASSERT_EQ(listed(otherTemplates, QStringLiteral("Family/Trips")), QStringList{QStringLiteral("Family")});
    otherTemplates.okChooseTemplate();

    const auto *added = dynamic_cast<CalendarLayout *>(other.calendar()->currentLayout());
    ASSERT_EQ(other.calendar()->layouts().size(), 2);
    EXPECT_EQ(layoutText(*added), layoutText(*layout));
    EXPECT_EQ(other.undoManager()->undoActionName(), localizedUndoActionName("AddLayoutFromTemplateActionName"));
    // Adding the layout is a single undo step: one undo takes the count from 2 back to 1.
    other.undoManager()->undo();
    EXPECT_EQ(other.calendar()->layouts().size(), 1);
}

// All the files written here hold the same layout, titled "Family", yet are listed under other
// names: the browser takes a template's title from its file name.
TEST_F(TemplatesTest, TheBrowserListsSharedAndUserTemplatesByCategoryAndLeavesOutBadFiles)
{
    designLayout();
    QVariantMap dictionary = layout->dictionaryRepresentationForTemplate(LayoutDictionaryPurpose::Template);
    const QString shared = QDir(folders.shared()).filePath(QStringLiteral("orvane/Templates"));
    writeTemplate(shared + QStringLiteral("/Holidays/Winter.orvanetemplate"), dictionary);
    writeTemplate(TemplateFolders::userFolder() + QStringLiteral("/Sports/Football.orvanetemplate"), dictionary);
    // Directly in the user's folder, so it belongs to no category: it is expected under the two
    // "All" rows and adds no row of its own.
    writeTemplate(TemplateFolders::userFolder() + QStringLiteral("/loose.orvanetemplate"), dictionary);
    QVariantMap old = dictionary;
    // A template whose creator version is 4.2 is left out of the listing, although its layout is
    // the same as the others'.
    old.insert(CreatorVersionKey, QStringLiteral("4.2"));
    writeTemplate(TemplateFolders::userFolder() + QStringLiteral("/Old.orvanetemplate"), old);
    // Opening a QFile creates no folders; the user's folder exists by now because writeTemplate
    // made it above.
    QFile garbage(TemplateFolders::userFolder() + QStringLiteral("/Garbage.orvanetemplate"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not an archive");
    garbage.close();

    TemplateController templates(document);
    templates.displayTemplatesWindow();
    QStringList rows;
    for (const QVariantMap &row : templates.categoriesArrayController().arrangedObjects())
        rows << row.value(TemplateCategoryTitleKey).toString();
    // The empty titles are separators. The shared category, Holidays, stands above the second one
    // and the user's categories below it.
    EXPECT_EQ(rows, (QStringList{"All Templates", "", "Blank", "Holidays", "", "All Custom Templates", "Sports"}));
    EXPECT_TRUE(templates.categoriesArrayController().isSeparatorAtIndex(1));
    EXPECT_FALSE(templates.categoriesArrayController().flags(templates.categoriesArrayController().index(1))
                 & Qt::ItemIsSelectable);
    // Shared and user templates are merged and sorted without regard to case: "loose" comes
    // between "Football" and "Winter", where a plain comparison would put it last.
    EXPECT_EQ(listed(templates, "All Templates"), (QStringList{"Blank Monthly", "Football", "loose", "Winter"}));
    EXPECT_EQ(listed(templates, "Holidays"), QStringList{"Winter"});
    EXPECT_EQ(listed(templates, "All Custom Templates"), (QStringList{"Football", "loose"}));
    EXPECT_EQ(listed(templates, "Sports"), QStringList{"Football"});
    templates.cancelChooseTemplate();
}

TEST_F(TemplatesTest, ADamagedTemplateIsRefusedWithAnAlertAndChangesNothing)
{
    designLayout();
    QVariantMap damaged = layout->dictionaryRepresentationForTemplate(LayoutDictionaryPurpose::Template);
    // toMap gives a copy, so the changed inner map has to be put back into the outer one below.
    QVariantMap internal = damaged.value(InternalKey).toMap();
    internal.insert(QStringLiteral("width"), -5);
    damaged.insert(InternalKey, internal);
    writeTemplate(TemplateFolders::userFolder() + QStringLiteral("/Broken.orvanetemplate"), damaged);
    const std::string before = layoutText(*layout);

    TemplateController templates(document);
    templates.setAddNewLayout(TemplateTarget::NewLayout);
    templates.displayTemplatesWindow();
    // The damaged template is still listed, as the listing does not look at the layout's values;
    // the width of -5 is found when the template is applied.
    ASSERT_EQ(listed(templates, "All Custom Templates"), QStringList{"Broken"});
    prompter.answerAlert(AlertAnswer::First);
    templates.okChooseTemplate();

    ASSERT_EQ(prompter.alerts().size(), 1u);
    EXPECT_EQ(prompter.alerts()[0].messageText, ovString(TemplateDamagedTitle));
    EXPECT_TRUE(prompter.alerts()[0].informativeText.contains("out of range"));
    EXPECT_EQ(calendar->layouts().size(), 1);
    EXPECT_EQ(layoutText(*layout), before);
}

TEST_F(TemplatesTest, SavingOverATemplateAsksAndCancelReopensTheSheet)
{
    designLayout();
    TemplateController templates(document);
    // An empty category is saved in a folder named "None".
    saveThroughSheet(templates, "Family", "");
    const QString path = templates.lastSavedTemplatePath();
    EXPECT_EQ(QFileInfo(path).dir().dirName(), "None");
    const QByteArray first = [&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();

    // A different width tells the two versions apart: the file must still hold the first bytes
    // after Cancel and a width of 500 after Overwrite.
    layout->setWidth(500);
    settle();
    prompter.answerAlertWithButton("Cancel");
    saveThroughSheet(templates, "Family", "");
    ASSERT_EQ(prompter.alerts().size(), 1u);
    EXPECT_EQ(prompter.alerts()[0].messageText, QString::fromUtf8("A template named “Family” already exists."));
    EXPECT_TRUE(templates.saveTemplateWindow()->isVisible());
    QFile unchanged(path);
    ASSERT_TRUE(unchanged.open(QIODevice::ReadOnly));
    EXPECT_EQ(unchanged.readAll(), first);

    prompter.answerAlertWithButton("Overwrite");
    // Confirms again without filling anything in: after Cancel the sheet is open with the name and
    // category typed before.
    templates.okCreateTemplate();
    EXPECT_FALSE(templates.saveTemplateWindow()->isVisible());
    EXPECT_EQ(TemplateFile::read(path).dictionary.value(InternalKey).toMap().value("width").toDouble(), 500);
}

TEST_F(TemplatesTest, NamesFromOutsideStayOneComponentInsideTheTemplateFolder)
{
    designLayout();
    // In a name, slashes become underscores and leading dots go: "../../escape" turns into
    // ".._.._escape" and then "_.._escape". In a category, ".." parts are dropped, so
    // "Sports/../../x" leaves "Sports/x" and "../.." leaves nothing, which means "None". A name of
    // ".." leaves nothing either, and the layout's title is used.
    const struct
    {
        const char *name;
        const char *category;
        const char *relative;
    } cases[] = {
        {"../../escape", "../..", "None/_.._escape.orvanetemplate"},
        {"a/b", "Sports/../../x", "Sports/x/a_b.orvanetemplate"},
        {"..", "", "None/Family.orvanetemplate"},
    };
    for (const auto &c : cases) {
        TemplateSaving saving(*layout);
        prompter.answerAlertWithButton("Overwrite");
        saving.save(layout->dictionaryRepresentationForTemplate(LayoutDictionaryPurpose::Template), c.name, c.category);
        EXPECT_EQ(QDir(TemplateFolders::userFolder()).relativeFilePath(saving.path()), c.relative) << c.name;
        EXPECT_TRUE(QFile::exists(saving.path())) << c.name;
    }
}

// Checks the rule for names on its own, then that the sheet applies it as the user types.
TEST_F(TemplatesTest, TheNameFieldDropsWhatNoFileNameMayHold)
{
    const struct
    {
        const char *typed;
        const char *kept;
        bool removed;
    } cases[] = {{".Family:Trip", "FamilyTrip", true}, {"A\\b/c*d?e\"f<g>h|i", "Abcdefghi", true},
                 {"Summer 2008", "Summer 2008", false}};
    for (const auto &c : cases) {
        // Set back to false on each pass, so a case cannot inherit the answer of the one before.
        bool removed = false;
        EXPECT_EQ(SaveTemplateSheet::legalTemplateName(c.typed, &removed), c.kept);
        EXPECT_EQ(removed, c.removed) << c.typed;
    }
    SaveTemplateSheet sheet(nullptr);
    QSignalSpy beeps(&sheet, &SaveTemplateSheet::beeped);
    // Emitted by hand because QLineEdit sends textEdited for the user's typing and not for
    // setText. Two characters are dropped, the dot and the colon, but the edit beeps once.
    Q_EMIT sheet.templateNameField()->textEdited(".Family:Trip");
    EXPECT_EQ(sheet.templateNameField()->text(), "FamilyTrip");
    EXPECT_EQ(beeps.count(), 1);
}

TEST_F(TemplatesTest, CancellingTheBrowserClosesOnlyABrandNewDocument)
{
    TemplateController templates(document);
    QSignalSpy closing(&templates, &TemplateController::documentMustClose);
    templates.displayTemplatesWindow();
    templates.cancelChooseTemplate();
    EXPECT_EQ(closing.count(), 1);

    // With a second layout the document no longer counts as brand new, so the second cancel leaves
    // the signal count at 1.
    document.layoutsController()->addCalendarLayout();
    settle();
    templates.displayTemplatesWindow();
    templates.cancelChooseTemplate();
    EXPECT_EQ(closing.count(), 1);
}

TEST_F(TemplatesTest, TheBlankTemplateKeepsTheTitleAndTakesTheDates)
{
    // Already the paper's size: nothing to ask.
    const LayoutPaperMatch::Fit paper = LayoutPaperMatch::paperFit(
        document.printInfo(), int(UserSettings::standard().integerForKey(OVDefaultLayoutSizeHandling)));
    // Rounded down to whole points, which keeps the layout from being larger than the paper.
    layout->setWidth(std::floor(paper.size.width()));
    layout->setHeight(std::floor(paper.size.height()));
    layout->setTitle("Mine");
    settle();
    TemplateController templates(document);
    templates.displayTemplatesWindow();
    templates.setTemplateStartDate(CalendarDate(2009, 1, 1));
    // After the end: the end follows, five months on.
    EXPECT_EQ(templates.templateEndDate(), CalendarDate(2009, 6, 1));
    // The same rule the other way round: an end before the start of 1 January 2009 pulls the start
    // back to five months before the new end, 1 July 2008.
    templates.setTemplateEndDate(CalendarDate(2008, 12, 1));
    EXPECT_EQ(templates.templateStartDate(), CalendarDate(2008, 7, 1));
    // The blank template is selected from the moment the browser opens; no category or template
    // was chosen here.
    ASSERT_EQ(templates.templateArrayController().selectedObject().value(BlankTemplateKey), true);
    templates.okChooseTemplate();
    EXPECT_EQ(layout->title(), "Mine");
    EXPECT_EQ(calendar->startDate(), CalendarDate(2008, 7, 1));
}

TEST_F(TemplatesTest, TheListingReadsOnlyWhatItShowsAndATemplateIsReadWholeOnlyWhenUsed)
{
    designLayout();
    QVariantMap dictionary = layout->dictionaryRepresentationForTemplate(LayoutDictionaryPurpose::Template);
    // Recognisable bytes rather than an image: the listing is expected to hand them on unchanged.
    dictionary.insert(PreviewImageDataKey, QByteArray("preview"));
    const QDir user(TemplateFolders::userFolder());
    writeTemplate(user.filePath(QStringLiteral("Family.orvanetemplate")), dictionary);
    // A large template: most of it is what the listing never needs.
    QVariantMap large = dictionary;
    large.insert(QStringLiteral("notes"), QByteArray(24 * 1024 * 1024, 'x'));
    writeTemplate(user.filePath(QStringLiteral("Large.orvanetemplate")), large);
    // A damaged one, cut off in the middle, is left out.
    writeTemplate(user.filePath(QStringLiteral("Torn.orvanetemplate")), dictionary);
    QFile torn(user.filePath(QStringLiteral("Torn.orvanetemplate")));
    // ReadWrite keeps the contents, where WriteOnly alone would empty the file before it could be
    // cut to two thirds.
    ASSERT_TRUE(torn.open(QIODevice::ReadWrite));
    ASSERT_TRUE(torn.resize(torn.size() * 2 / 3));
    torn.close();

    // Given one folder, the library still lists the built-in blank template first. That entry
    // comes from no file, so the loop skips it before checking the keys.
    TemplateLibrary library({{user.path(), UserCategory}});
    library.loadTemplatesAndCategories();
    QStringList titles;
    for (const QVariantMap &entry : library.templates()) {
        titles << entry.value(TemplateTitleKey).toString();
        if (entry.value(BlankTemplateKey).toBool())
            continue;
        SCOPED_TRACE(titles.last().toStdString());
        EXPECT_FALSE(entry.contains(InternalKey)) << "the layout is not read to list it";
        EXPECT_FALSE(entry.contains(QStringLiteral("notes")));
        EXPECT_EQ(entry.value(PreviewImageDataKey), QByteArray("preview"));
        EXPECT_EQ(entry.value(TemplateCustomKey), dictionary.value(TemplateCustomKey));
    }
    EXPECT_EQ(titles, (QStringList{"Blank Monthly", "Family", "Large"}));

    // Used, the template is read whole: the new layout is the designed one.
    const ScopedUserSetting keptLocking(OVLockNewElementsFromTemplate);
    UserSettings::standard().setBool(false, OVLockNewElementsFromTemplate);
    // Index 1 is "Family", after "Blank Monthly". The entry carries no layout, so applying it has
    // to go back to the file.
    const QVariantMap family = library.templates().at(1);
    TemplateApplication application(document);
    // Taken before applying, which makes the new layout the current one; `layout` still points to
    // the designed one.
    const std::string designed = layoutText(*layout);
    ASSERT_EQ(application.apply(family, TemplateTarget::NewLayout, {}), QString());
    EXPECT_EQ(layoutText(*dynamic_cast<CalendarLayout *>(calendar->currentLayout())), designed);

    // A file damaged after it was listed is refused when used; nothing changes.
    ASSERT_TRUE(QFile::remove(user.filePath(QStringLiteral("Family.orvanetemplate"))));
    const qsizetype layouts = calendar->layouts().size();
    // The entry listed earlier is still held although its file is gone. apply returns a non-empty
    // text for the failure, where success gives an empty one, and the number of layouts stays the
    // same.
    EXPECT_FALSE(application.apply(family, TemplateTarget::NewLayout, {}).isEmpty());
    EXPECT_EQ(calendar->layouts().size(), layouts);
}
