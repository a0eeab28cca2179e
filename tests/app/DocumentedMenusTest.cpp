#include "app/services/ServicesFixture.h"

#include "app/ApplicationMenus.h"
#include "document/templates/TemplateFolders.h"
#include "platform/files/UserData.h"
#include "platform/strings/LocalizedString.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TemporaryDataFolders.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

#include <map>

namespace {

// A menu as the user reads it: its items' titles without their mnemonic
// marks and trailing ellipses, each with its submenu if it has one.
struct MenuTree
{
    std::map<QString, MenuTree> items;
};

QString readTitle(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    if (text.endsWith(QChar(0x2026)))
        text.chop(1);
    return text.trimmed();
}

MenuTree treeOf(QMenu &menu)
{
    // Opened, the items take the titles they show (Show or Hide...).
    Q_EMIT menu.aboutToShow();
    MenuTree tree;
    for (QAction *action : menu.actions()) {
        if (action->isSeparator())
            continue;
        const QString title = readTitle(action->text());
        tree.items[title] = action->menu() ? treeOf(*action->menu()) : MenuTree();
        // A toggle reads Show or Hide by what is shown now; the help names
        // it either way.
        for (const auto &[shown, hidden] : {std::pair(u"Show ", u"Hide "), std::pair(u"Hide ", u"Show ")})
            if (title.startsWith(QStringView(shown)))
                tree.items[QString::fromUtf16(hidden) + title.mid(5)] = MenuTree();
        // Change Picture reads by what it changes; the help names it as a
        // selected picture element shows it.
        if (ApplicationMenus::commandOf(*action) == QLatin1String("changePicture:"))
            tree.items[readTitle(ovString(QStringLiteral("ChangePictureBackgroundPicture")))] = MenuTree();
    }
    Q_EMIT menu.aboutToHide();
    return tree;
}

// The window's menus and the toolbar's Add Element pull-down, by title.
MenuTree menusOf(CalendarWindow &window)
{
    MenuTree menus;
    for (QAction *action : window.menuBar()->actions())
        if (action->menu())
            menus.items[readTitle(action->text())] = treeOf(*action->menu());
    for (QToolButton *button : window.findChildren<QToolButton *>())
        if (button->menu() && button->text() == QStringLiteral("Add Element"))
            menus.items[button->text()] = treeOf(*button->menu());
    return menus;
}

QString fileText(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// The longest item of `menu` that `text` starts with, as a word.
const std::pair<const QString, MenuTree> *itemStarting(const MenuTree &menu, const QString &text)
{
    const std::pair<const QString, MenuTree> *found = nullptr;
    for (const auto &item : menu.items) {
        const bool whole = text.size() == item.first.size() || !text.at(item.first.size()).isLetterOrNumber();
        if (text.startsWith(item.first) && whole && (!found || item.first.size() > found->first.size()))
            found = &item;
    }
    return found;
}

// Each "Menu ▸ Item ▸ Item" the README names, followed through the menus;
// the paths it cannot follow.
QStringList readmePathsMissing(const MenuTree &menus, const QString &readme)
{
    QStringList missing;
    const QString arrow = QStringLiteral(" \u25b8 ");
    qsizetype at = 0;
    while ((at = readme.indexOf(arrow, at)) >= 0) {
        // The menu is the one whose title the text before the arrow ends with.
        const QString before = readme.left(at).simplified();
        const MenuTree *menu = nullptr;
        QString path;
        for (const auto &[title, tree] : menus.items)
            if (before.endsWith(title) && (before.size() == title.size() || !before.at(before.size() - title.size() - 1).isLetter()))
                menu = &tree, path = title;
        QString rest = readme.mid(at + arrow.size()).simplified();
        at += arrow.size();
        if (!menu) {
            missing.append(before.right(20) + arrow + rest.left(20));
            continue;
        }
        for (;;) {
            const auto *item = itemStarting(*menu, rest);
            if (!item) {
                missing.append(path + arrow + rest.left(30));
                break;
            }
            path += arrow + item->first;
            rest = rest.mid(item->first.size());
            if (!rest.startsWith(arrow))
                break;
            // The next arrow is this path's own.
            at = readme.indexOf(arrow, at) + arrow.size();
            rest = rest.mid(arrow.size());
            menu = &item->second;
        }
    }
    return missing;
}

// Each bold "Menu &gt; Item" of a help page, followed through the menus.
QStringList helpPathsMissing(const MenuTree &menus, const QString &page)
{
    QStringList missing;
    static const QRegularExpression bold(QStringLiteral("<b>([^<]*&gt;[^<]*)</b>"));
    for (const QRegularExpressionMatch &match : bold.globalMatch(page)) {
        const MenuTree *menu = &menus;
        for (const QString &step : match.captured(1).split(QStringLiteral("&gt;"))) {
            const auto item = menu->items.find(step.simplified());
            if (item == menu->items.end()) {
                missing.append(match.captured(1));
                break;
            }
            menu = &item->second;
        }
    }
    return missing;
}

} // namespace

// What the README and the help pages tell a new user to choose is there to
// choose, under the names they give it.
TEST_F(ServicesTest, EveryMenuCommandTheReadmeAndTheHelpNameIsInTheMenus)
{
    launch({packagePath(QStringLiteral("Year"))});
    const MenuTree menus = menusOf(*windows().first());
    ASSERT_TRUE(menus.items.count(QStringLiteral("Insert")) && menus.items.count(QStringLiteral("Add Element")));

    const QString readme = fileText(QStringLiteral(ORVANE_SOURCE_DIR "/README.md"));
    ASSERT_GT(readme.count(QStringLiteral(" \u25b8 ")), 10);
    EXPECT_EQ(readmePathsMissing(menus, readme).join(u'\n').toStdString(), "");
    for (const char *page : {"manual.html", "quickstart.html"}) {
        SCOPED_TRACE(page);
        const QString help = fileText(QStringLiteral(":/help/") + QLatin1String(page));
        ASSERT_GT(help.count(QStringLiteral("&gt;")), 5);
        EXPECT_EQ(helpPathsMissing(menus, help).join(u'\n').toStdString(), "");
    }
}

// The help names the folders the program reads the user's own holiday lists
// and templates from, as the program finds them from the home folder.
TEST(HelpFolders, TheHelpNamesTheFoldersOfTheUsersOwnHolidayListsAndTemplates)
{
    const TemporaryDataFolders standardPaths;
    const QTemporaryDir home;
    const ScopedEnvironmentVariable homeFolder("HOME", home.path().toLocal8Bit());
    const ScopedEnvironmentVariable dataHome("XDG_DATA_HOME", QByteArray());
    const QString help = fileText(QStringLiteral(":/help/manual.html"));
    for (const QString &folder : {UserData::path(QStringLiteral("Holidays")), TemplateFolders::userFolder()}) {
        ASSERT_TRUE(folder.startsWith(home.path())) << folder.toStdString();
        const QString named = QStringLiteral("<code>~%1</code>").arg(folder.mid(home.path().size()));
        EXPECT_TRUE(help.contains(named)) << named.toStdString();
    }
}
