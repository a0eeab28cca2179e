/*
 * Builds toolbars from descriptions, read from property list files or put together as maps in the
 * tests, and checks what comes out: identifiers, items, texts, sizes, selection and drawing. A
 * faulty description must show in the log, so a LogCapture is opened before the step whose
 * messages count. A recording delegate and a recording target stand in for the program's own and
 * write down each call as a string, which makes order and sender comparable. The delegate has to
 * be set before the items are asked for, and it is taken off again before it goes out of scope.
 */
#include "ToolbarFixture.h"

#include "support/LogCapture.h"
#include "widgets/WidgetsConstants.h"
#include "widgets/images/NamedImages.h"
#include "widgets/toolbar/KWToolbarItem.h"
#include "widgets/toolbar/KWToolbarItemValidation.h"

#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QTest>
#include <QToolButton>

namespace {

// Takes the moving commands and refuses one, as the element controller does
// for a selection that is already at the back.
class RecordingTarget : public QObject, public KWToolbarItemValidation
{
    Q_OBJECT

public:
    // One entry per action delivered, naming both the method that ran and the identifier of the
    // item that sent it.
    QStringList received;
    // Identifier of the item that validation turns down; once it is cleared, a named item is no
    // longer refused.
    QString refused;

    // Compares identifiers and not action names, so one item can be refused while others with the
    // same action stay enabled.
    bool validateToolbarItem(const KWToolbarItem &item) const override { return item.itemIdentifier() != refused; }

public Q_SLOTS:
    // Reached from the action name "moveSelectionToBack:" in a description; the colon stands for
    // the single sender argument, so the slot must keep exactly this signature to be found.
    void moveSelectionToBack(QObject *sender) { received << QStringLiteral("back from %1").arg(senderName(sender)); }
    void moveSelectionToFront(QObject *sender) { received << QStringLiteral("front from %1").arg(senderName(sender)); }

private:
    static QString senderName(QObject *sender)
    {
        // The cast gives null for a null sender or an object of another type; the "?" then fails
        // the comparison with a readable text instead of crashing.
        auto *item = qobject_cast<KWToolbarItem *>(sender);
        return item ? item->itemIdentifier() : QStringLiteral("?");
    }
};

// Answers the toolbar's questions in a way that leaves traces: it adds one identifier to the
// allowed list and one to the selectable list, supplies a single item of its own, and notes the
// finishing and adding of items in the order they happen.
class RecordingDelegate : public KWToolbarDelegate
{
public:
    // Entries begin with "allowed", "finish" or "add", so a test can pick out one kind with
    // filter() and still see its order.
    QStringList calls;
    // The only identifier this delegate makes an item for; for others it returns null and the
    // toolbar makes the item itself.
    QString suppliedIdentifier;
    // When true, the supplied item is handed over with finishSetup false, and the description's
    // settings and texts are not applied to it.
    bool keepDescriptionOff = false;

    void adjustToolbarAllowedItemIdentifiers(QStringList &identifiers, KWToolbar &) override
    {
        calls << QStringLiteral("allowed");
        // The check keeps "Added" single when the list comes back already changed; without it a
        // second request would make the count two.
        if (!identifiers.contains(QStringLiteral("Added")))
            identifiers << QStringLiteral("Added");
    }
    void adjustToolbarSelectableItemIdentifiers(QStringList &identifiers, KWToolbar &) override
    {
        // Appends without looking, on purpose for the test: if the toolbar handed back a list
        // changed earlier, "Selectable" would appear twice.
        identifiers << QStringLiteral("Selectable");
    }
    KWToolbarItem *toolbarItemForItemIdentifierFinishSetup(KWToolbar &, const QString &identifier, ToolbarItemUse,
                                                           bool *finishSetup) override
    {
        if (identifier != suppliedIdentifier)
            return nullptr;
        *finishSetup = !keepDescriptionOff;
        // Made without a parent, because the toolbar is expected to adopt it; the test checks the
        // parent afterwards.
        auto *item = new KWToolbarItem(identifier);
        // The view gives the description's minimum size something to act on, so the test can read
        // it back from the widget.
        item->setView(new QLabel(QStringLiteral("own view")));
        return item;
    }
    void finishSettingUpToolbarItem(KWToolbarItem &item, KWToolbar &, ToolbarItemUse) override
    {
        // Called for supplied items too, even when finishSetup was false: the test expects "finish
        // Own" in both of its rounds.
        calls << QStringLiteral("finish %1").arg(item.itemIdentifier());
    }
    void willAddToolbarItem(KWToolbarItem &item, KWToolbar &) override
    {
        calls << QStringLiteral("add %1").arg(item.itemIdentifier());
    }
};

using KWToolbarTest = ToolbarFixture;

QToolButton *buttonOf(KWToolbar &toolbar, KWToolbarItem *item)
{
    // Null if the item is not in the toolbar or is shown by a view that is no tool button, so use
    // it for items drawn as plain buttons.
    return qobject_cast<QToolButton *>(toolbar.widgetForAction(item));
}

} // namespace

TEST_F(KWToolbarTest, TheWindowsOwnDescriptionsReadWithoutComplaint)
{
    // Each name serves twice, to find the description file and as the identifier the toolbar must
    // report.
    for (const QString &name : {CalendarDocumentToolbar, PreferencesToolbar}) {
        // A new capture per description, opened before loading, so that a complaint is counted
        // against the description that caused it.
        const LogCapture log;
        const auto toolbar = KWToolbar::initWithWithFile(ToolbarDescription::resourcePath(name, ToolbarDescriptionType));
        ASSERT_TRUE(toolbar) << name.toStdString();
        EXPECT_EQ(toolbar->identifier(), name);
        EXPECT_FALSE(toolbar->items().isEmpty());
        for (const KWToolbarItem *item : toolbar->items()) {
            // A text missing from the table reads as its property word, so a label equal to that
            // word means a forgotten entry. Items with their own view are left out of this check.
            if (!item->view()) {
                EXPECT_NE(item->label(), LabelItemProperty) << item->itemIdentifier().toStdString();
            }
        }
        // Checked last, so that messages written while the items were asked for count as well as
        // those from reading the file.
        EXPECT_EQ(log.lines(), QStringList()) << name.toStdString();
    }
}

TEST_F(KWToolbarTest, ADescriptionThatCannotServeMakesNoToolbarAndSaysWhy)
{
    // Writes a file only to get a path that exists; its content is replaced below by a property
    // list that breaks off inside a key.
    const QString unreadable = writeDescription({});
    QFile damaged(unreadable);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("<plist><dict><key>");
    damaged.close();
    const struct
    {
        const char *name;
        QString path;
        // Part of the message expected for the case. The number 7 as identifier counts as no name,
        // although a QVariant could convert it to a string.
        const char *logged;
    } cases[] = {
        {"missing file", QStringLiteral("/nonexistent/toolbar.plist"), "cannot be read"},
        {"damaged file", unreadable, "cannot be read"},
        {"no identifier", writeDescription({{QStringLiteral("items"), QVariantMap()}}), "names no"},
        {"identifier no string", writeDescription({{QStringLiteral("toolbarIdentifier"), 7}}), "names no"},
    };
    for (const auto &sample : cases) {
        const LogCapture log;
        EXPECT_FALSE(KWToolbar::initWithWithFile(sample.path)) << sample.name;
        // Exactly one line: a failure may be neither silent nor reported twice.
        EXPECT_EQ(log.linesContaining(QLatin1String(sample.logged)).size(), 1) << sample.name;
    }
}

TEST_F(KWToolbarTest, FaultyKeysAreLoggedAndLeftOutWhileTheRestIsApplied)
{
    // Mixes faulty keys with good ones in the same item, so the test can tell whether one bad
    // value spoils its neighbours.
    QVariantMap description = documentDescription(
        {QStringLiteral("Back"), QStringLiteral("Front")},
        {{QStringLiteral("Back"), QVariantMap{{QStringLiteral("tag"), QStringLiteral("seven")},
                                              {QStringLiteral("enabled"), false},
                                              {QStringLiteral("minWidth"), 40},
                                              {QStringLiteral("maxWidth"), 80.5},
                                              {QStringLiteral("maxHeight"), 32},
                                              {QStringLiteral("colour"), QStringLiteral("red")},
                                              {QStringLiteral("action"), QStringLiteral("delete Later")}}},
         {QStringLiteral("Front"), QStringLiteral("not a dictionary")}});
    description.insert(QStringLiteral("showsBaselineSeparator"), QStringLiteral("yes"));
    description.insert(QStringLiteral("toolbarColour"), QStringLiteral("blue"));
    // Two different faults in one list: 3 is not a string, and "Unlisted" is a proper identifier
    // that the allowed list lacks.
    description.insert(QStringLiteral("selectableItemIdentifiers"), QVariantList{3, QStringLiteral("Unlisted")});

    const LogCapture log;
    const auto toolbar = toolbarFrom(description);
    ASSERT_TRUE(toolbar);
    for (const char *fault : {"\"tag\" is not a whole number", "unknown key \"colour\"", "unknown key \"toolbarColour\"",
                              "\"minWidth\" and \"minHeight\" come only together", "no action name",
                              "\"Front\": the item is not a dictionary", "\"showsBaselineSeparator\" is not a boolean",
                              "holds an entry that is no identifier", "\"Unlisted\": the item is listed but not allowed"})
        EXPECT_EQ(log.linesContaining(QLatin1String(fault)).size(), 1) << fault;

    const KWToolbarItem *back = toolbar->itemWithIdentifier(QStringLiteral("Back"));
    ASSERT_TRUE(back);
    // "seven" is rejected, so the tag keeps its default of 0.
    EXPECT_EQ(back->tag(), 0);
    // A good value beside the faulty ones still takes effect.
    EXPECT_FALSE(back->isEnabled());
    // A width of 40 without a height is dropped altogether, leaving the size invalid instead of 40
    // by something.
    EXPECT_FALSE(back->minSize().isValid());
    // Both halves are present here, so the pair is applied, and the fraction in 80.5 survives.
    EXPECT_EQ(back->maxSize(), QSizeF(80.5, 32));
    // The space in "delete Later" disqualifies it as an action name, and nothing of it is kept.
    EXPECT_TRUE(back->actionName().isEmpty());
    // The string "yes" is not converted to a boolean; the default, true, stays in force.
    EXPECT_TRUE(toolbar->showsBaselineSeparator());
}

TEST_F(KWToolbarTest, PseudoIdentifiersBecomeTheStandardItemsWhereverTheyStand)
{
    // The colours identifier stands twice, before and after "Back", so that a translation reaching
    // only the first occurrence, or one that removes duplicates, would fail.
    QStringList identifiers{QStringLiteral("SystemShowColorsItemIdentifier"), QStringLiteral("Back"),
                            QStringLiteral("SystemShowColorsItemIdentifier"), QStringLiteral("SystemSeparatorItemIdentifier"),
                            QStringLiteral("SystemSpaceItemIdentifier"), QStringLiteral("SystemFlexibleSpaceItemIdentifier"),
                            QStringLiteral("SystemShowFontsItemIdentifier"), QStringLiteral("SystemCustomizeToolbarItemIdentifier"),
                            QStringLiteral("SystemPrintItemIdentifier")};
    const auto toolbar = toolbarFrom(documentDescription(identifiers));
    ASSERT_TRUE(toolbar);
    const QStringList expected{NSToolbarShowColorsItemIdentifier,       QStringLiteral("Back"),
                               NSToolbarShowColorsItemIdentifier,       NSToolbarSeparatorItemIdentifier,
                               NSToolbarSpaceItemIdentifier,            NSToolbarFlexibleSpaceItemIdentifier,
                               NSToolbarShowFontsItemIdentifier,        NSToolbarCustomizeToolbarItemIdentifier,
                               NSToolbarPrintItemIdentifier};
    EXPECT_EQ(toolbar->toolbarAllowedItemIdentifiers(), expected);
    EXPECT_EQ(toolbar->toolbarDefaultItemIdentifiers(), expected);

    // The items themselves must follow the list as well, including the second colours item.
    QStringList made;
    for (const KWToolbarItem *item : toolbar->items())
        made << item->itemIdentifier();
    EXPECT_EQ(made, expected);
    const KWToolbarItem *colours = toolbar->itemWithIdentifier(NSToolbarShowColorsItemIdentifier);
    // The test gives no settings for this item, so its label and action come from the standard
    // item.
    EXPECT_EQ(colours->label(), QStringLiteral("Colors"));
    EXPECT_EQ(colours->actionName(), QStringLiteral("orderFrontColorPanel:"));
    EXPECT_TRUE(toolbar->itemWithIdentifier(NSToolbarFlexibleSpaceItemIdentifier)->view());
}

TEST_F(KWToolbarTest, ItemsTakeTheirTextsFromTheToolbarsTableAndTheirSettingsFromTheDescription)
{
    QImage picture(32, 32, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);
    // The picture has to be known by name before the toolbar is built, since the description
    // refers to it only by that name.
    NamedImages::setImage(QStringLiteral("toolbarTestPicture"), picture);
    const auto toolbar = toolbarFrom(documentDescription(
        {QStringLiteral("Back"), QStringLiteral("Untitled")},
        {{QStringLiteral("Back"), QVariantMap{{QStringLiteral("tag"), 4},
                                              {QStringLiteral("autoValidates"), false},
                                              {QStringLiteral("visibilityPriority"), 1000},
                                              {QStringLiteral("imageName"), QStringLiteral("toolbarTestPicture")},
                                              {QStringLiteral("action"), QStringLiteral("moveSelectionToBack:")}}},
         {QStringLiteral("Untitled"), QVariantMap()},
         {QStringLiteral("NotAllowed"), QVariantMap{{QStringLiteral("tag"), 1}}}}));
    ASSERT_TRUE(toolbar);
    const KWToolbarItem *back = toolbar->itemWithIdentifier(QStringLiteral("Back"));
    // Setting a null image takes the name out of use again for later tests. The item was fetched
    // before this, and the red pixel checked below shows that it holds its own picture.
    NamedImages::setImage(QStringLiteral("toolbarTestPicture"), QImage());
    // The description gives no texts for "Back"; label and palette label come from the toolbar's
    // table and differ, so a mix-up of the two would show.
    EXPECT_EQ(back->label(), QStringLiteral("To Back"));
    EXPECT_EQ(back->paletteLabel(), QStringLiteral("Send to Back"));
    EXPECT_FALSE(back->toolTip().isEmpty());
    EXPECT_EQ(back->tag(), 4);
    EXPECT_FALSE(back->autovalidates());
    EXPECT_EQ(back->visibilityPriority(), 1000);
    EXPECT_EQ(back->image().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(back->actionName(), QStringLiteral("moveSelectionToBack:"));

    // The table has nothing for this item: each text is its property word.
    const KWToolbarItem *untitled = toolbar->itemWithIdentifier(QStringLiteral("Untitled"));
    EXPECT_EQ(untitled->label(), QStringLiteral("label"));
    EXPECT_EQ(untitled->paletteLabel(), QStringLiteral("paletteLabel"));
    EXPECT_EQ(untitled->toolTip(), QStringLiteral("toolTip"));

    // Being described is not enough: an identifier outside the allowed list gets no item, though
    // its dictionary can still be read.
    EXPECT_FALSE(toolbar->toolbarItemForItemIdentifier(QStringLiteral("NotAllowed"), ToolbarItemUse::ShownApart));
    EXPECT_EQ(toolbar->itemDictionaryForItemIdentifier(QStringLiteral("NotAllowed")).value(QStringLiteral("tag")), 1);
}

TEST_F(KWToolbarTest, TheDelegateAdjustsTheListsSuppliesItemsAndFinishesEveryOne)
{
    QVariantMap description = documentDescription(
        {QStringLiteral("Back"), QStringLiteral("Own")},
        {{QStringLiteral("Own"), QVariantMap{{QStringLiteral("minWidth"), 60}, {QStringLiteral("minHeight"), 20}}}});
    description.insert(QStringLiteral("selectableItemIdentifiers"), QStringList{QStringLiteral("Back")});
    // Both rounds use the same description, so differences in the supplied item come from
    // finishSetup alone.
    for (const bool keepDescriptionOff : {false, true}) {
        const auto toolbar = toolbarFrom(description);
        RecordingDelegate delegate;
        delegate.suppliedIdentifier = QStringLiteral("Own");
        delegate.keepDescriptionOff = keepDescriptionOff;
        // Comes before items(), because the delegate must be in place to supply "Own" and to hear
        // of the items being finished and added.
        toolbar->setToolbarDelegate(&delegate);

        // Called for its effect on the delegate; the list it returns is not needed.
        toolbar->items();
        // "Added" is missing here because it only joined the allowed list, not the default one
        // that decides what is shown.
        EXPECT_EQ(delegate.calls.filter(QStringLiteral("finish")),
                  (QStringList{QStringLiteral("finish Back"), QStringLiteral("finish Own")}));
        EXPECT_EQ(delegate.calls.filter(QStringLiteral("add")),
                  (QStringList{QStringLiteral("add Back"), QStringLiteral("add Own")}));

        const KWToolbarItem *own = toolbar->itemWithIdentifier(QStringLiteral("Own"));
        ASSERT_TRUE(own && own->view());
        // The toolbar takes over the delegate's item as its child, so the delegate must not delete
        // it.
        EXPECT_EQ(own->parent(), toolbar.get());
        // With setup on, the label widget gets the 60 by 20 of the description; with it off, it
        // keeps a widget's normal minimum of 0 by 0.
        EXPECT_EQ(own->view()->minimumSize(), keepDescriptionOff ? QSize(0, 0) : QSize(60, 20));
        // "Own" has no entry in the table, so finishing the setup yields the property word, while
        // skipping it leaves the label empty.
        EXPECT_EQ(own->label(), keepDescriptionOff ? QString() : QStringLiteral("label"));

        // The kept allowed list carries the delegate's change from one request
        // to the next; the selectable one is made afresh each time.
        EXPECT_EQ(toolbar->toolbarAllowedItemIdentifiers().count(QStringLiteral("Added")), 1);
        EXPECT_EQ(toolbar->toolbarSelectableItemIdentifiers(), (QStringList{QStringLiteral("Back"), QStringLiteral("Selectable")}));
        EXPECT_EQ(toolbar->toolbarSelectableItemIdentifiers(), (QStringList{QStringLiteral("Back"), QStringLiteral("Selectable")}));
        // The description does not mention "Added"; the delegate's addition alone makes it an
        // allowed item.
        EXPECT_TRUE(toolbar->toolbarItemForItemIdentifier(QStringLiteral("Added"), ToolbarItemUse::ShownApart));
        // The delegate is declared after the toolbar and so is destroyed first; the toolbar must
        // let go of it before that.
        toolbar->setToolbarDelegate(nullptr);
    }
}

TEST_F(KWToolbarTest, AClickedItemSendsItsActionToItsTargetOrTheToolbarsAndOnlyToAnActionMethod)
{
    QMainWindow window;
    KWToolbar *toolbar = toolbarIn(window, documentDescription(
        {QStringLiteral("Back"), QStringLiteral("Front"), QStringLiteral("Forward")},
        {{QStringLiteral("Back"), QVariantMap{{QStringLiteral("action"), QStringLiteral("moveSelectionToBack:")}}},
         {QStringLiteral("Front"), QVariantMap{{QStringLiteral("action"), QStringLiteral("moveSelectionToFront:")}}},
         // A description must not reach the target's QObject methods by name.
         {QStringLiteral("Forward"), QVariantMap{{QStringLiteral("action"), QStringLiteral("deleteLater:")},
                                                 {QStringLiteral("autoValidates"), false}}}}));
    RecordingTarget windowTarget;
    RecordingTarget itemTarget;
    toolbar->setActionTarget(&windowTarget);
    // An item's own target goes before the toolbar's, so "Front" must not show up at windowTarget.
    toolbar->itemWithIdentifier(QStringLiteral("Front"))->setTarget(&itemTarget);
    window.show();

    KWToolbarItem *back = toolbar->itemWithIdentifier(QStringLiteral("Back"));
    QTest::mouseClick(buttonOf(*toolbar, back), Qt::LeftButton);
    QTest::mouseClick(buttonOf(*toolbar, toolbar->itemWithIdentifier(QStringLiteral("Front"))), Qt::LeftButton);
    // Opened just before the third click, so the message counted below belongs to "Forward". That
    // item has automatic validation off, which keeps it clickable although no target takes its
    // action.
    const LogCapture log;
    QTest::mouseClick(buttonOf(*toolbar, toolbar->itemWithIdentifier(QStringLiteral("Forward"))), Qt::LeftButton);
    // Gives anything the clicks may have queued a chance to run before the results are read.
    QCoreApplication::processEvents();

    EXPECT_EQ(windowTarget.received, QStringList{QStringLiteral("back from Back")});
    EXPECT_EQ(itemTarget.received, QStringList{QStringLiteral("front from Front")});
    EXPECT_EQ(log.linesContaining(QStringLiteral("no target takes \"deleteLater:\"")).size(), 1);

    // Validation asks the target: refused, or no target taking the action,
    // disables the item.
    windowTarget.refused = QStringLiteral("Back");
    toolbar->validateVisibleItems();
    EXPECT_FALSE(back->isEnabled());
    // "Front" asks its own target, which refuses nothing, so the refusal at the toolbar's target
    // leaves it alone.
    EXPECT_TRUE(toolbar->itemWithIdentifier(QStringLiteral("Front"))->isEnabled());
    toolbar->setActionTarget(nullptr);
    // The refusal is lifted together with the target, so the item can now be disabled only for
    // want of a target.
    windowTarget.refused.clear();
    toolbar->validateVisibleItems();
    EXPECT_FALSE(back->isEnabled());
}

TEST_F(KWToolbarTest, SelectableItemsAreSelectedOneAtATimeByClickOrByIdentifier)
{
    QMainWindow window;
    // Ownership is released here because addToolBar makes the window the parent, which then
    // deletes the toolbar.
    KWToolbar *toolbar = KWToolbar::initWithWithFile(ToolbarDescription::resourcePath(PreferencesToolbar, ToolbarDescriptionType)).release();
    ASSERT_TRUE(toolbar);
    window.addToolBar(toolbar);
    window.show();

    EXPECT_EQ(toolbar->selectedItemIdentifier(), QString());
    toolbar->setSelectedItemIdentifier(QStringLiteral("EventPrefs"));
    EXPECT_EQ(toolbar->selectedItemIdentifier(), QStringLiteral("EventPrefs"));
    QTest::mouseClick(buttonOf(*toolbar, toolbar->itemWithIdentifier(QStringLiteral("UpdatePrefs"))), Qt::LeftButton);
    EXPECT_EQ(toolbar->selectedItemIdentifier(), QStringLiteral("UpdatePrefs"));
    // The click must also uncheck the earlier item, not merely change the identifier reported.
    EXPECT_FALSE(toolbar->itemWithIdentifier(QStringLiteral("EventPrefs"))->isChecked());
    // An unknown identifier leaves the selection as it was; it does not clear it.
    toolbar->setSelectedItemIdentifier(QStringLiteral("NoSuchPane"));
    EXPECT_EQ(toolbar->selectedItemIdentifier(), QStringLiteral("UpdatePrefs"));
}

TEST_F(KWToolbarTest, TheBaselineSeparatorIsDrawnOnlyWhenAskedFor)
{
    QVariantMap description = documentDescription({QStringLiteral("Back")});
    for (const bool shows : {true, false}) {
        description.insert(QStringLiteral("showsBaselineSeparator"), shows);
        const auto toolbar = toolbarFrom(description);
        toolbar->resize(200, 60);
        QPalette palette = toolbar->palette();
        // Red for the Mid role makes the separator easy to tell from the rest of the toolbar.
        palette.setColor(QPalette::Mid, Qt::red);
        toolbar->setPalette(palette);
        const QImage picture = toolbar->grab().toImage();
        // Samples the bottom row halfway along the width of 200. Comparing with shows also makes
        // the second round prove that the line is absent.
        EXPECT_EQ(picture.pixelColor(100, picture.height() - 1) == QColor(Qt::red), shows);
    }
}

#include "KWToolbarTest.moc"
