/*
 * Checks three event filters that watch the whole application: one announces modifier and space
 * bar changes, one keeps the windows' front-to-back order, and one counts window-modal dialogs.
 * Each test installs its filter on the shared qApp, drives real widgets through it and removes it
 * at the end, so that the next test starts without it.
 */
#include "app/KeyboardEventFilter.h"
#include "app/SheetCounter.h"
#include "app/WindowOrder.h"
#include "platform/keyboard/KeyModifiers.h"
#include "platform/keyboard/KeyboardNotifications.h"
#include "platform/notify/NotificationCenter.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A window with a focused field inside a frame: a key the field ignores
// travels up through its parents.
struct FocusedWindow
{
    FocusedWindow()
    {
        auto *frame = new QWidget(&window);
        auto *field = new QLineEdit(frame);
        (new QVBoxLayout(frame))->addWidget(field);
        (new QVBoxLayout(&window))->addWidget(frame);
        window.show();
        // A window that is not active yet only remembers this as its focus widget; the activation
        // that follows gives the field the focus.
        field->setFocus();
        QApplication::setActiveWindow(&window);
    }
    // Keys are sent to the native window so that Qt itself routes them to the focus widget. Null
    // until the window has been shown or otherwise made native, which the constructor sees to.
    QWindow *handle() { return window.windowHandle(); }
    QWidget window;
};

struct Heard
{
    QString name;
    QVariant value;
    bool operator==(const Heard &) const = default;
};

// googletest finds this by argument-dependent lookup, so a failed comparison prints name=value
// pairs rather than raw bytes.
void PrintTo(const Heard &heard, std::ostream *out)
{
    *out << heard.name.toStdString() << '=' << heard.value.toString().toStdString();
}

} // namespace

TEST(KeyboardEventFilter, AnnouncesModifiersAndTheSpaceBarOnceEachAndKnowsWhenTheSpaceBarIsHeldAlone)
{
    int sender = 0;
    // Only the address of sender matters, not its value: the filter and both observers are given
    // the same one.
    KeyboardEventFilter filter(&sender);
    qApp->installEventFilter(&filter);
    std::vector<Heard> heard;
    const NotificationObserver flags = NotificationCenter::defaultCenter().addObserver(
        FlagsChangedNotification, &sender,
        [&](const Notification &n) { heard.push_back({n.name(), n.userInfo().value(FlagsState)}); });
    const NotificationObserver space = NotificationCenter::defaultCenter().addObserver(
        SpacebarDownChangedNotification, &sender,
        [&](const Notification &n) { heard.push_back({n.name(), n.userInfo().value(SpacebarState)}); });
    FocusedWindow window;

    // One key event, the notifications it must bring, and what spacebarDown() must answer
    // afterwards. Steps build on the keys that earlier ones left down, so their order matters.
    struct Step
    {
        const char *what;
        QEvent::Type type;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::vector<Heard> expected;
        bool spacebarDown;
    };
    const Heard shiftDown{FlagsChangedNotification, ShiftKeyModifier};
    const Heard noFlags{FlagsChangedNotification, 0u};
    const Heard spacePressed{SpacebarDownChangedNotification, true};
    const Heard spaceReleased{SpacebarDownChangedNotification, false};
    // The space bar goes down while shift is held, so it is not yet alone. Releasing shift turns
    // spacebarDown() true without any space bar notification, and the letter A turns it false
    // again for as long as it is down.
    const Step steps[] = {
        {"shift down", QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, {shiftDown}, false},
        {"space with shift", QEvent::KeyPress, Qt::Key_Space, Qt::ShiftModifier, {spacePressed}, false},
        {"shift up: the space bar alone", QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, {noFlags}, true},
        {"a letter too", QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, {}, false},
        {"the letter up", QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, {}, true},
        {"space up", QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, {spaceReleased}, false},
        {"control (command) down", QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier,
         {{FlagsChangedNotification, CommandKeyModifier}}, false},
        {"control up", QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, {noFlags}, false},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        // Emptied for each step, so that a notification too many or too few is reported under the
        // step that caused it.
        heard.clear();
        if (step.type == QEvent::KeyPress)
            QTest::keyPress(window.handle(), step.key, step.modifiers);
        else
            QTest::keyRelease(window.handle(), step.key, step.modifiers);
        EXPECT_EQ(heard, step.expected);
        EXPECT_EQ(filter.spacebarDown(), step.spacebarDown);
    }

    // A held space bar repeats its press, and each is announced; the
    // release a repeat brings with it is none.
    QTest::keyPress(window.handle(), Qt::Key_Space);
    // Drops the announcement of the first press, leaving only what the repeat brings.
    heard.clear();
    // The final true marks the event as an auto-repeat. The pair is sent as release, then press,
    // so one announcement must come of the two.
    QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QCoreApplication::sendEvent(window.handle(), &repeatUp);
    QKeyEvent repeatDown(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QCoreApplication::sendEvent(window.handle(), &repeatDown);
    EXPECT_EQ(heard, std::vector<Heard>{spacePressed});
    EXPECT_TRUE(filter.spacebarDown());

    // The release of a key held when the program lost the focus goes elsewhere.
    QEvent deactivate(QEvent::ApplicationDeactivate);
    // The last space bar event was a press, so the bar still counts as held until this event
    // arrives.
    QCoreApplication::sendEvent(qApp, &deactivate);
    EXPECT_FALSE(filter.spacebarDown());
    qApp->removeEventFilter(&filter);
}

TEST(WindowOrder, FollowsActivationsAndWindowsShownFrontToBack)
{
    WindowOrder order;
    qApp->installEventFilter(&order);
    QWidget first;
    QWidget second;
    QWidget hidden;
    for (QWidget *window : {&first, &second})
        window->show();
    QApplication::setActiveWindow(&first);
    QApplication::setActiveWindow(&second);
    // Activated last, first must come before second, although second was shown after it.
    QApplication::setActiveWindow(&first);
    const QList<QWidget *> visible = order.visibleWindowsInOrder();
    // Other windows of the process may be visible too, so the test asks for at least two and
    // compares only the front ones.
    ASSERT_GE(visible.size(), 2);
    EXPECT_EQ(visible.mid(0, 2), (QList<QWidget *>{&first, &second}));
    EXPECT_FALSE(visible.contains(&hidden));
    EXPECT_TRUE(order.windowsInOrder().contains(&hidden));
    // Shown, a window is in front before its activation comes.
    QWidget third;
    third.show();
    EXPECT_EQ(order.visibleWindowsInOrder().first(), &third);
    qApp->removeEventFilter(&order);
}

TEST(SheetCounter, CountsDialogsModalToOneWindowWhileTheyShow)
{
    SheetCounter sheets;
    qApp->installEventFilter(&sheets);
    QWidget window;
    window.show();
    QDialog sheet(&window);
    sheet.setWindowModality(Qt::WindowModal);
    QDialog applicationModal(&window);
    // Both dialogs are modal and share a parent. Only the kind of modality differs, so the count
    // of 1 below shows that this one is left out.
    applicationModal.setWindowModality(Qt::ApplicationModal);

    sheet.show();
    applicationModal.show();
    EXPECT_EQ(sheets.displayingSheetCount(), 1);
    EXPECT_TRUE(sheets.isDisplayingSheet());
    // The application-modal dialog is still showing here, so the answer turns false by the sheet's
    // hiding alone.
    sheet.hide();
    EXPECT_FALSE(sheets.isDisplayingSheet());
    qApp->removeEventFilter(&sheets);
}
