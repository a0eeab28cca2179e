/*
 * Puts a sheet of a document window over one panel and away from another, and checks that only the
 * overlapped panel fades and lets clicks through. Showing, moving or hiding the sheet runs the
 * overlap check, which sets a fade going. Tests that need exact values then call fadeStep
 * themselves; the others let the timer run in an event loop.
 */
#include "PanelFixture.h"

#include "panels/BoundColorWell.h"
#include "panels/SheetFading.h"
#include "platform/keyboard/KeyModifiers.h"
#include "platform/keyboard/ScopedKeyModifiers.h"
#include "platform/prompt/QtPrompter.h"

#include <QColorDialog>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// A plain window standing in for the document's, two panels beside it (the
// first where the sheet will open, the second far from it) and the sheet,
// a window-modal dialog of the window, not yet shown.
class SheetFadingTest : public PanelTest
{
protected:
    SheetFadingTest()
        : sheet(&documentWindow)
    {
        // The sheet will span x 80 to 280 and y 60 to 210, so a panel at (100, 50) overlaps it,
        // while one starting at x 620 is well past its right edge.
        documentWindow.setGeometry(0, 0, 500, 400);
        documentWindow.show();
        registry->setActiveDocument(&document, &documentWindow);
        covered = registry->makeNewPanelAndShow(true);
        covered->window()->move(100, 50);
        apart = registry->makeNewPanelAndShow(true);
        apart->window()->move(620, 50);
        sheet.setWindowModality(Qt::WindowModal);
        sheet.setGeometry(80, 60, 200, 150);
    }
    ~SheetFadingTest() override
    {
        sheet.hide();
        // The colour dialog is shared and no member of the fixture, so unless hidden here it could
        // stay on screen into the next test.
        BoundColorWell::sharedColorDialog()->hide();
    }

    SheetFading &fading() { return registry->sheetFading(); }

    // The steps until the fade stops, each as the timer would run it.
    int stepsToEnd()
    {
        // The call that finds nothing left to do is what ends the fade, so it is counted and then
        // taken off: nine changes take ten calls and give 9. With no fade running the result is
        // -1, and a fade that never ends gives 99 instead of hanging the test.
        int steps = 0;
        while (fading().isFading() && steps < 100) {
            fading().fadeStep();
            ++steps;
        }
        return steps - 1;
    }

    static qreal opacity(const Panel *panel) { return SheetFading::opacityOf(panel->window()); }
    static bool letsClicksThrough(const QWidget *window)
    {
        return window->windowHandle()->flags().testFlag(Qt::WindowTransparentForInput);
    }

    const ScopedUserSetting keptFade{OVFadeInspectorsOverSheets};
    const ScopedUserSetting keptOpacity{OVFadeInspectorOpacity};
    QWidget documentWindow;
    QDialog sheet;
    Panel *covered = nullptr;
    Panel *apart = nullptr;
};

} // namespace

TEST_F(SheetFadingTest, APanelOverASheetFadesInNineStepsAndLetsClicksThrough)
{
    EXPECT_FALSE(fading().isFading());
    sheet.show();
    ASSERT_TRUE(fading().isFading()) << "showing the sheet runs the check";
    std::vector<qreal> seen;
    while (fading().isFading()) {
        fading().fadeStep();
        seen.push_back(opacity(covered));
    }
    // Each step takes off 0.1: eight bring 1.0 down to 0.2, the ninth would pass 0.15 and is held
    // there, and the tenth ends the fade.
    EXPECT_EQ(seen.size(), 10u) << "nine steps and one that finds nothing left to do";
    EXPECT_NEAR(seen.front(), 0.9, 1e-9);
    EXPECT_EQ(seen.at(8), 0.15) << "the last step stops at the setting";
    EXPECT_NEAR(covered->window()->windowOpacity(), 0.15, 0.01);
    EXPECT_TRUE(letsClicksThrough(covered->window()));
    EXPECT_TRUE(covered->window()->isVisible()) << "changed without hiding it";
    EXPECT_EQ(opacity(apart), 1.0) << "the panel beside the sheet stays";
    EXPECT_FALSE(letsClicksThrough(apart->window()));

    sheet.hide();
    // Going up from 0.15, eight steps reach 0.95 and the ninth is cut short at 1.0.
    EXPECT_EQ(stepsToEnd(), 9) << "the sheet closing brings it back";
    EXPECT_EQ(opacity(covered), 1.0);
    EXPECT_FALSE(letsClicksThrough(covered->window()));
}

TEST_F(SheetFadingTest, ShiftAndControlShowTheFadedPanelAndTheSettingTurnsFadingOff)
{
    sheet.show();
    stepsToEnd();
    {
        // What a keyboard's Shift and Control keys give.
        const ScopedKeyModifiers held(keyModifiersFromQt(Qt::ShiftModifier | Qt::ControlModifier));
        fading().updateSheetIntersections();
        stepsToEnd();
        EXPECT_EQ(opacity(covered), 1.0);
    }
    fading().updateSheetIntersections();
    stepsToEnd();
    EXPECT_EQ(opacity(covered), 0.15) << "letting go fades it again";
    {
        const ScopedKeyModifiers held(keyModifiersFromQt(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
        fading().updateSheetIntersections();
        // The panel already stands at 0.15, so a check that still wants it faded has nothing to
        // change and starts no fade.
        EXPECT_FALSE(fading().isFading()) << "a third key is no override";
    }

    settings().setBool(false, OVFadeInspectorsOverSheets);
    fading().updateSheetIntersections();
    stepsToEnd();
    EXPECT_EQ(opacity(covered), 1.0);
    settings().setBool(true, OVFadeInspectorsOverSheets);

    settings().setDouble(7.0, OVFadeInspectorOpacity);
    EXPECT_EQ(SheetFading::fadedOpacity(), 1.0) << "out of range is clamped";
    settings().setObject(QStringLiteral("dim"), OVFadeInspectorOpacity);
    EXPECT_EQ(SheetFading::fadedOpacity(), 0.15) << "no number reads as the default";
}

TEST_F(SheetFadingTest, ANewCheckTurnsAFadeRoundMidway)
{
    sheet.show();
    // Four steps take 1.0 to 0.6, and the way back starts from there: 0.7, 0.8, 0.9, 1.0, so four
    // steps and not nine.
    for (int i = 0; i < 4; ++i)
        fading().fadeStep();
    EXPECT_NEAR(opacity(covered), 0.6, 1e-9);
    sheet.move(300, 300);
    ASSERT_TRUE(fading().isFading()) << "moving the sheet away runs the check";
    EXPECT_EQ(stepsToEnd(), 4);
    EXPECT_EQ(opacity(covered), 1.0);
}

TEST_F(SheetFadingTest, TheColourDialogOverTheSheetFadesLikeAPanel)
{
    QColorDialog *colours = BoundColorWell::sharedColorDialog();
    colours->show();
    colours->move(150, 100);
    sheet.show();
    stepsToEnd();
    EXPECT_EQ(SheetFading::opacityOf(colours), 0.15);
    colours->hide();
    fading().updateSheetIntersections();
    stepsToEnd();
    EXPECT_EQ(SheetFading::opacityOf(colours), 1.0) << "a hidden window is brought back for when it shows";
}

TEST_F(SheetFadingTest, TheTimerFadesInsideTheEventLoop)
{
    sheet.show();
    QTRY_COMPARE_WITH_TIMEOUT(opacity(covered), 0.15, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!fading().isFading(), 20000);
    // The sheet is still up here: having no active document is enough to bring the panel back.
    registry->setActiveDocument(nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(opacity(covered), 1.0, 20000);
}

// Moves come many times a step while the user drags the sheet's window:
// each one checks again, and the fade goes on at its pace to its end.
TEST_F(SheetFadingTest, ChecksInQuickSuccessionDoNotHoldTheFadeBack)
{
    sheet.show();
    QElapsedTimer dragging;
    dragging.start();
    for (int step = 0; fading().isFading() && dragging.elapsed() < 20000; ++step) {
        // Alternating between x 80 and 81 makes each call a real move while the sheet stays over
        // the panel.
        sheet.move(80 + step % 2, 60);
        QTest::qWait(5);
    }
    EXPECT_FALSE(fading().isFading()) << "the moves held the fade back";
    EXPECT_EQ(opacity(covered), 0.15);
}

// A question about the document asked for a widget inside its window (as the
// page view asks) is a sheet of the window too: the panel under it fades
// while the question's own event loop waits for the answer.
TEST_F(SheetFadingTest, AQuestionAskedInTheWindowFadesThePanelWhileItWaits)
{
    QWidget page(&documentWindow);
    AlertRequest question;
    question.messageText = QStringLiteral("Save the changes?");
    question.buttons = {QStringLiteral("Save"), QStringLiteral("Cancel")};
    question.window = &page;
    bool fadedWhileAsking = false;
    // runAlert returns only once the question is answered, so this is queued beforehand and runs
    // in the question's own loop. It rejects the box even when the fade never came, or the test
    // would hang.
    QTimer::singleShot(0, [&] {
        fadedWhileAsking = QTest::qWaitFor([&] { return opacity(covered) == 0.15; }, 20000);
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->reject();
    });
    QtPrompter().runAlert(question);
    EXPECT_TRUE(fadedWhileAsking);
    EXPECT_EQ(opacity(apart), 1.0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return opacity(covered) == 1.0; }, 20000)) << "answered, it comes back";
}
