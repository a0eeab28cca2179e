/*
 * Checks how a picture reaches the selected elements through the well of the Background tab: by
 * drop, paste, the open panel or the picture browser. Whatever the way in, both selected elements
 * get the same picture name, and where undo is checked a change is a single step. The tests read
 * the result from the elements and from the pixels the well paints. What the well cannot take must
 * leave the elements and the undo stack as they were.
 */
#include "ElementFixture.h"

#include "model/CalendarImage.h"
#include "model/UndoActionNames.h"
#include "panels/ElementBackgroundTab.h"
#include "panels/PanelConstants.h"
#include "panels/PictureWell.h"
#include "document/DocumentConstants.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/strings/LocalizedString.h"

#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// The Background tab over two elements, with a red and a blue picture file
// and a text file to offer it.
class PictureWellTest : public ElementPaneTest
{
protected:
    PictureWellTest()
        : ElementPaneTest(3)
    {
        well = panel->elementBackgroundTab()->pictureWell();
        red = pictureFile(QStringLiteral("red.png"), Qt::red);
        blue = pictureFile(QStringLiteral("blue.png"), Qt::blue);
        // The name ends in .png but the content is plain text, so the refusal has to come from
        // reading the file, not from its suffix.
        text = folder.filePath(QStringLiteral("notes.png"));
        QFile file(text);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture at all");
    }

    QString pictureFile(const QString &name, Qt::GlobalColor color)
    {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(color);
        const QString path = folder.filePath(name);
        EXPECT_TRUE(picture.save(path));
        return path;
    }

    // A drag of these files entering the well and dropped; answers whether
    // the well took the drag, then the drop.
    std::pair<bool, bool> drop(const QStringList &paths)
    {
        // The events keep a pointer to this data and do not own it, so it has to live until the
        // drop has been handled.
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls.append(QUrl::fromLocalFile(path));
        data.setUrls(urls);
        const QPoint middle = well->rect().center();
        QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(well, &enter);
        const bool entered = enter.isAccepted();
        // Read between the two events: the well shows its mark from the moment it accepts the drag
        // until the drop, so it must match the acceptance and be gone afterwards.
        const bool marked = well->isReceivingDrag();
        QDropEvent dropped(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(well, &dropped);
        EXPECT_EQ(marked, entered);
        EXPECT_FALSE(well->isReceivingDrag());
        turn();
        return {entered, dropped.isAccepted()};
    }

    QString nameOf(DisplayItem *item) const { return item->backgroundImage()->name(); }

    QColor middleOfWell() const
    {
        const QImage shown = well->grab().toImage();
        // The test pictures are of one colour, so the middle pixel tells which is shown. The
        // middle is taken from the grabbed image's own size, which differs from the widget's on a
        // scaled screen.
        return shown.pixelColor(shown.width() / 2, shown.height() / 2);
    }

    QTemporaryDir folder;
    QString red;
    QString blue;
    QString text;
    PictureWell *well = nullptr;
};

} // namespace

TEST_F(PictureWellTest, OneDroppedPictureFileGoesToEverySelectedElementAsOneStep)
{
    ASSERT_TRUE(well->isEnabled());
    EXPECT_TRUE(well->shownImage().isNull());
    EXPECT_EQ(drop({red}), std::make_pair(true, true));
    EXPECT_FALSE(nameOf(first).isEmpty());
    EXPECT_EQ(nameOf(first), nameOf(second));
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("ChangePictureActionName"));
    EXPECT_EQ(middleOfWell(), QColor(Qt::red));

    // A single undo empties both elements and leaves nothing more to undo, so the drop made one
    // step for the two of them.
    undo()->undo();
    turn();
    EXPECT_TRUE(nameOf(first).isEmpty());
    EXPECT_TRUE(nameOf(second).isEmpty());
    EXPECT_FALSE(undo()->canUndo());
    EXPECT_TRUE(well->shownImage().isNull());
}

TEST_F(PictureWellTest, WhatIsNoSinglePictureFileIsRefusedWithTheReason)
{
    // Each case is a drop that must change nothing: two files at once, a file with no picture in
    // it, and a folder. An empty reason means that the tool tip is not checked for that case.
    const struct
    {
        QStringList files;
        QString reason;
    } cases[] = {
        {{red, blue}, ovString(QStringLiteral("PictureWellSeveralFiles"))},
        {{text}, QStringLiteral("\u201Cnotes.png\u201D is not a picture file that can be read.")},
        {{folder.path()}, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.files.join(QLatin1Char(' ')).toStdString());
        drop(c.files);
        EXPECT_TRUE(nameOf(first).isEmpty());
        EXPECT_FALSE(undo()->canUndo());
        if (!c.reason.isEmpty()) {
            EXPECT_EQ(well->toolTip(), c.reason);
        }
    }
}

TEST_F(PictureWellTest, PasteCopyAndDeleteWorkThroughTheRealClipboard)
{
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QApplication::clipboard()->setImage(picture);
    well->setFocus();
    QTest::keyClick(well, Qt::Key_V, Qt::ControlModifier);
    turn();
    ASSERT_FALSE(nameOf(first).isEmpty());
    EXPECT_EQ(nameOf(first), nameOf(second));
    EXPECT_EQ(middleOfWell(), QColor(Qt::green));
    settle();

    // Clearing first makes sure the image found afterwards was put there by the copy and is not
    // the one left from the paste.
    QApplication::clipboard()->clear();
    QTest::keyClick(well, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->image().pixelColor(5, 5), QColor(Qt::green));

    // The same element picture survives Delete with Control held, then goes with a plain
    // Backspace, which clears both elements in one change.
    QTest::keyClick(well, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_FALSE(nameOf(first).isEmpty()) << "Delete with a modifier is no delete";
    QTest::keyClick(well, Qt::Key_Backspace);
    turn();
    EXPECT_TRUE(nameOf(first).isEmpty());
    EXPECT_TRUE(nameOf(second).isEmpty());
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("ChangePictureActionName"));

    // A picture file on the clipboard is taken as the file.
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(blue)});
    // The clipboard takes ownership of the data, which is why it is made with new and not deleted
    // here.
    QApplication::clipboard()->setMimeData(data);
    well->paste();
    turn();
    EXPECT_EQ(middleOfWell(), QColor(Qt::blue));
}

TEST_F(PictureWellTest, SeveralPicturesShowOnlyWhenTheyAreTheSame)
{
    first->backgroundImage()->setImageWithPath(red);
    const QString redName = nameOf(first);
    // Giving the second element the first one's picture name is enough for the well to treat the
    // two pictures as the same and show them as one.
    second->backgroundImage()->setName(redName);
    settle();
    EXPECT_EQ(well->pictures().size(), 2);
    EXPECT_EQ(middleOfWell(), QColor(Qt::red));

    second->backgroundImage()->setImageWithPath(blue);
    settle();
    // With a red and a blue picture there is no common one to show, so the well is empty yet still
    // enabled. Without a selection, below, it is disabled.
    EXPECT_TRUE(well->shownImage().isNull());
    EXPECT_TRUE(well->isEnabled()) << "one picture may still be given to both";

    document.setSelectedDisplayItems({});
    turn();
    EXPECT_FALSE(well->isEnabled());
}

TEST_F(PictureWellTest, TheChooseButtonOpensThePanelThroughThePrompter)
{
    ScriptedPrompter prompter;
    const ScopedPrompter installed(prompter);
    // The answer is scripted before the click, since the open panel is asked for while the click
    // is being handled.
    prompter.answerOpenPanel(blue);
    panel->elementBackgroundTab()->sourceButtons()->findChild<QPushButton *>(QStringLiteral("choosePicture"))->click();
    turn();
    EXPECT_EQ(middleOfWell(), QColor(Qt::blue));
    EXPECT_EQ(nameOf(first), nameOf(second));
    ASSERT_EQ(prompter.openPanels().size(), 1u);
    EXPECT_TRUE(prompter.openPanels().front().allowedFileTypes.contains(QStringLiteral("png")));
}

// The browser opens from the well's button and from a double-click on the
// well; a picture double-clicked in the browser goes to the well only while
// it has its panel's focus.
TEST_F(PictureWellTest, TheBrowserOpensFromTheWellAndItsPictureGoesToTheFocusedWell)
{
    int browserRequests = 0;
    const NotificationObserver counting = NotificationCenter::defaultCenter().addObserver(
        showiMediaBrowserNotification, nullptr, [&browserRequests](const Notification &) { ++browserRequests; });
    // Plays the browser's part: posts the notification of a double-clicked picture with its path,
    // then lets the well react.
    const auto browserDoubleClicks = [](const QString &path) {
        NotificationCenter::defaultCenter().post(OVImageViewMediaBrowserImagePathDoubleClickedNotification, nullptr,
                                                 {{OVImageViewMediaBrowserImagePath, path}});
        turn();
    };
    QWidget &window = *well->window();
    window.show();
    window.activateWindow();
    // A widget has the focus only in an active window, and the well's focus decides whether it
    // takes the picture.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    panel->elementBackgroundTab()->sourceButtons()->findChild<QPushButton *>(QStringLiteral("showPictureBrowser"))->click();
    EXPECT_EQ(browserRequests, 1);
    EXPECT_TRUE(well->hasFocus()) << "the well the browser serves";
    browserDoubleClicks(blue);
    EXPECT_EQ(middleOfWell(), QColor(Qt::blue));
    EXPECT_EQ(nameOf(first), nameOf(second));

    // Moves the focus to a button in the same tab, so red is ignored and the well stays blue. The
    // double-click further down gives the focus back, and the same red picture is then taken.
    panel->elementBackgroundTab()->sourceButtons()->findChild<QPushButton *>(QStringLiteral("choosePicture"))->setFocus();
    browserDoubleClicks(red);
    EXPECT_EQ(middleOfWell(), QColor(Qt::blue)) << "without the focus the well takes nothing";

    QTest::mouseDClick(well, Qt::LeftButton, {}, well->rect().center());
    EXPECT_EQ(browserRequests, 2);
    EXPECT_TRUE(well->hasFocus());
    browserDoubleClicks(red);
    EXPECT_EQ(middleOfWell(), QColor(Qt::red));
}
