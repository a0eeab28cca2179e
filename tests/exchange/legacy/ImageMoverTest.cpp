/*
 * Drives a real ImageMover window through its widgets and checks which files it lists, what it
 * copies into the picture library and what it tells the user. Source files are written to one
 * temporary folder and copies land in another, so libraryFiles shows just what copying made. Open
 * panels and alerts go to a scripted prompter, whose answers must be queued before the action that
 * asks for them. Afterwards the prompter's recorded requests show what was asked, and of which
 * window. The last tests cover the first-run page, its fit, its buttons and its keys.
 */
#include "exchange/legacy/ImageMover.h"
#include "exchange/legacy/ImageMoverFileList.h"
#include "exchange/legacy/LegacyConstants.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/strings/LocalizedString.h"
#include "support/LegacyFileWriter.h"
#include "support/TemporaryPictureLibrary.h"
#include "support/WholeTexts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace legacy;

namespace {

// Each test gets a fresh library, source folder, prompter and window, so no listed file or queued
// answer carries over.
class ImageMoverTest : public ::testing::Test
{
protected:
    QString write(const QString &name, const QByteArray &contents)
    {
        const QString path = m_sources.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return path;
    }

    // Looks the view up by its object name, as the tests do with the buttons; renaming one in the
    // window breaks them.
    QListView *list() { return m_mover.findChild<QListView *>("list"); }

    // Drags the files onto the list: answers whether the drag was taken.
    bool drop(const QStringList &paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls.append(QUrl::fromLocalFile(path));
        data.setUrls(urls);
        // Item views receive their drags through the viewport, so the events are sent there and
        // not to the list itself.
        QWidget *target = list()->viewport();
        const QPointF where(10, 10);
        // Offers both copy and move, so that the check of dropAction below proves the window picks
        // copy and leaves the source files alone.
        QDragEnterEvent enter(where.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // Qt delivers no drop to a widget that refused the drag, so none is sent here either.
        if (!enter.isAccepted())
            return false;
        EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
        QDropEvent dropEvent(where, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropEvent);
        return dropEvent.isAccepted();
    }

    // Every file in the library, relative to it.
    QStringList libraryFiles() const
    {
        QStringList files;
        QDirIterator it(m_library.library(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(m_library.library()).relativeFilePath(it.next()));
        // QDirIterator promises no order, so the names are sorted before they are compared with a
        // fixed list.
        files.sort();
        return files;
    }

    // The order of these members matters. They are built from top to bottom and destroyed in
    // reverse, so the prompter is in place before the window exists and remains until the window
    // is gone.
    TemporaryPictureLibrary m_library;
    QTemporaryDir m_sources;
    ScriptedPrompter m_prompter;
    ScopedPrompter m_scoped{m_prompter};
    ImageMover m_mover;
};

} // namespace

TEST_F(ImageMoverTest, DropsAddFilesOnceInOrderOfTheirNames)
{
    // The names mix cases on purpose: comparing bytes would put "Mango" and "Zebra" before
    // "apple", whereas the list ignores case.
    const QString zebra = write("Zebra.ov4", "z");
    const QString apple = write("apple.rsrc", "a");
    const QString mango = write("Mango", "m");

    EXPECT_TRUE(drop({zebra, apple}));
    // One path is listed already and another comes twice in the same drag; the drag is taken for
    // its one new file, which is added once.
    EXPECT_TRUE(drop({apple, mango, mango}));
    EXPECT_EQ(m_mover.filePaths(), QStringList({apple, mango, zebra}));
    // A drag of listed files only, or of a folder, is refused.
    EXPECT_FALSE(drop({zebra, apple}));
    // The folder is refused even though it holds files that could be listed one by one.
    EXPECT_FALSE(drop({m_sources.path()}));
    EXPECT_FALSE(drop({}));
    EXPECT_EQ(m_mover.filePaths().size(), 3);

    // The row tells its path as its tooltip, and shows the name without extension.
    const QModelIndex first = list()->model()->index(0, 0);
    EXPECT_EQ(first.data(Qt::ToolTipRole).toString(), apple);
    EXPECT_EQ(first.data(Qt::DisplayRole).toString(), "apple");
}

TEST_F(ImageMoverTest, TheOpenPanelHidesListedFilesAndAddsTheChosenOnes)
{
    const QString listed = write("Listed.ov4", "l");
    const QString chosen = write("Chosen.ov4", "c");
    m_mover.addFilePath(listed);
    // Queued before the click, since the panel is answered while the click is handled. The answer
    // includes a listed file as well, which must not be listed twice.
    m_prompter.answerOpenPanelForFiles(QStringList{chosen, listed});
    m_mover.findChild<QPushButton *>("addButton")->click();

    ASSERT_EQ(m_prompter.openPanels().size(), 1u);
    const FilePanelRequest &request = m_prompter.openPanels().front();
    EXPECT_EQ(request.window, &m_mover);
    EXPECT_FALSE(request.showsFile(listed));
    // This file was never written: the panel's filter hides listed paths and does not ask whether
    // a path exists.
    EXPECT_TRUE(request.showsFile(m_sources.filePath("Other.ov4")));
    EXPECT_EQ(m_mover.filePaths(), QStringList({chosen, listed}));

    // No value stands for a cancelled panel, which leaves the list as it was.
    m_prompter.answerOpenPanelForFiles(std::nullopt);
    m_mover.addFiles();
    EXPECT_EQ(m_mover.filePaths().size(), 2);
}

TEST_F(ImageMoverTest, RemovesTheSelectedFilesAndEmptiesOnClosing)
{
    for (const char *name : {"a", "b", "c"})
        m_mover.addFilePath(write(name, name));
    auto *remove = m_mover.findChild<QPushButton *>("removeButton");
    EXPECT_FALSE(remove->isEnabled());
    // Rows 0 and 2 are chosen with a gap between them: once row 0 is gone, "c" moves up to row 1,
    // so removing by stale row numbers would not leave just "b".
    list()->selectionModel()->select(list()->model()->index(0, 0), QItemSelectionModel::Select);
    list()->selectionModel()->select(list()->model()->index(2, 0), QItemSelectionModel::Select);
    ASSERT_TRUE(remove->isEnabled());
    remove->click();
    EXPECT_EQ(m_mover.filePaths(), QStringList{m_sources.filePath("b")});

    m_mover.show();
    m_mover.close();
    EXPECT_TRUE(m_mover.filePaths().isEmpty());
    // Copy has nothing to work on once closing has emptied the list.
    EXPECT_FALSE(m_mover.findChild<QPushButton *>("copyButton")->isEnabled());
}

TEST_F(ImageMoverTest, CopyingEmptiesTheListAndSaysItIsDone)
{
    // The qualifier is needed because the variable of the same name is already in scope in its own
    // initializer. The pictures have numbers 7 and 8 but no names, so their files are numbered 1
    // and 2 after the document.
    const QString document = write("Family.ov4", legacy::document({{"PICT", 7, smallPicture()}, {"PICT", 8, smallPicture()}}));
    const QString icons = write("Holiday Art.rsrc", resourceFork({{"ICON", 128, std::nullopt, QByteArray(128, '\xF0')}}));
    m_mover.addFilePath(document);
    m_mover.addFilePath(icons);
    int reloads = 0;
    // Declared after the count it refers to, so it goes out of scope first.
    const NotificationObserver observer = NotificationCenter::defaultCenter().addObserver(
        ReloadMediaBrowserNotification, nullptr, [&](const Notification &) { ++reloads; });
    m_prompter.answerAlert(AlertAnswer::First);

    m_mover.findChild<QPushButton *>("copyButton")->click();

    EXPECT_TRUE(m_mover.filePaths().isEmpty());
    // Each source file gets a folder of its own, named without the extension, and each picture
    // becomes a TIFF in it.
    EXPECT_EQ(libraryFiles(), QStringList({"Family/Family 1.tiff", "Family/Family 2.tiff", "Holiday Art/Holiday Art 1.tiff"}));
    ASSERT_EQ(m_prompter.alerts().size(), 1u);
    EXPECT_EQ(m_prompter.alerts().front().messageText, ovString("CopiedImagesIsDoneTitle"));
    EXPECT_TRUE(m_prompter.alerts().front().informativeText.isEmpty());
    EXPECT_EQ(m_prompter.alerts().front().window, &m_mover);
    // One notice for the whole copy, not one for each of the two files or three pictures.
    EXPECT_EQ(reloads, 1);
}

TEST_F(ImageMoverTest, FilesWithoutPicturesStayAndTheAlertSaysSo)
{
    // One file without pictures and one with an icon are copied together, to show that a failure
    // does not hold back the rest.
    const QString plain = write("Notes.txt", "nothing in here");
    const QString icons = write("Art.rsrc", resourceFork({{"ICON", 1, "Star", QByteArray(128, '\x0F')}}));
    m_mover.addFilePath(plain);
    m_mover.addFilePath(icons);
    m_prompter.answerAlert(AlertAnswer::First);

    m_mover.save();

    // Only the file that gave nothing stays listed; the copied one leaves the list.
    EXPECT_EQ(m_mover.filePaths(), QStringList{plain});
    EXPECT_EQ(libraryFiles(), QStringList{"Art/Star.tiff"});
    ASSERT_EQ(m_prompter.alerts().size(), 1u);
    // A partial success still ends in a single alert, the failure one, and unlike the alert of a
    // full success it has an explanation.
    EXPECT_EQ(m_prompter.alerts().front().messageText, ovString("CopiedImagesFailedTitle"));
    EXPECT_EQ(m_prompter.alerts().front().informativeText, ovString("CopiedImagesFailedMsg"));
}

TEST_F(ImageMoverTest, TheFirstRunPageLeadsToTheFileList)
{
    // Held for the whole test, because the height checks below depend on the font.
    const DefaultFontScope dejaVu;
    QApplication::processEvents();
    m_mover.showFirstRun();
    EXPECT_EQ(m_mover.currentTab(), ImageMover::FirstRunTab);
    EXPECT_TRUE(m_mover.isVisible());
    // Lets pending layout work finish, so that the label has its final size when it is measured.
    QApplication::processEvents();
    // The message fills its room: no empty band under it.
    QLabel *message = nullptr;
    // Finds the message by its traits, wrapped and visible, as labels on the hidden page must not
    // match.
    for (QLabel *label : m_mover.findChildren<QLabel *>())
        if (label->wordWrap() && label->isVisible())
            message = label;
    ASSERT_TRUE(message);
    EXPECT_LT(message->height() - message->heightForWidth(message->width()), message->fontMetrics().height());
    expectTextsWhole(m_mover, "first-run page");
    m_mover.findChild<QPushButton *>("continueButton")->click();
    EXPECT_EQ(m_mover.currentTab(), ImageMover::NormalTab);

    // With nothing to copy, Not Now sends the window away.
    m_mover.showFirstRun();
    QPushButton *notNow = m_mover.findChild<QPushButton *>("notNowButton");
    ASSERT_TRUE(notNow && notNow->isVisible());
    EXPECT_EQ(notNow->text(), QStringLiteral("Not Now"));
    QTest::mouseClick(notNow, Qt::LeftButton);
    EXPECT_FALSE(m_mover.isVisible());

    // A plain show after the greeting goes back to the file list, so the first-run page does not
    // stick.
    m_mover.showFirstRun();
    m_mover.show();
    EXPECT_EQ(m_mover.currentTab(), ImageMover::NormalTab);
    // Two calls must give the same object. It is not the fixture's window, so the test deletes it
    // itself.
    EXPECT_EQ(&ImageMover::sharedImageMover(), &ImageMover::sharedImageMover());
    delete &ImageMover::sharedImageMover();
}

// The greeting's default button, Continue, has the keyboard and shows it
// from the start, as it would once reached with Tab, and Return goes on to
// the list of files; Escape sends the greeting away, as Not Now does.
TEST_F(ImageMoverTest, TheGreetingsDefaultButtonShowsItHasTheKeyboardAndEscapeIsNotNow)
{
    m_mover.showFirstRun();
    // A widget has the keyboard focus only while its window is active, so the focus checks have to
    // wait for that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_mover));
    auto *continueButton = m_mover.findChild<QPushButton *>("continueButton");
    ASSERT_NE(continueButton, nullptr);
    EXPECT_TRUE(continueButton->isDefault());
    EXPECT_TRUE(continueButton->hasFocus());
    // initFrom copies the state the button would be painted with, including whether focus reached
    // it by keyboard, which hasFocus alone does not tell.
    QStyleOptionButton shown;
    shown.initFrom(continueButton);
    EXPECT_TRUE(shown.state.testFlag(QStyle::State_KeyboardFocusChange)) << "the keyboard is shown";
    // Its frame is drawn in the highlight, the other button's plain.
    const QImage focused = continueButton->grab().toImage();
    const QImage plain = m_mover.findChild<QPushButton *>("notNowButton")->grab().toImage();
    // One pixel in from the left edge at half height: on the frame, clear of the corners and the
    // text.
    const QPoint frame(1, focused.height() / 2);
    EXPECT_NE(focused.pixel(frame), plain.pixel(frame)) << "the keyboard is drawn";
    QTest::keyClick(continueButton, Qt::Key_Return);
    EXPECT_EQ(m_mover.currentTab(), ImageMover::NormalTab);

    // Return has moved on to the file list, so the greeting is brought back before Escape is
    // tried.
    m_mover.showFirstRun();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_mover));
    QTest::keyClick(continueButton, Qt::Key_Escape);
    EXPECT_FALSE(m_mover.isVisible());
}
