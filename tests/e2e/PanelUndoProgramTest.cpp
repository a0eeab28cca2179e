#include "EventPackage.h"
#include "ReturningUser.h"
#include "ScreenPicture.h"

namespace {

// The one event of the saved calendar, as read back.
struct SwimLook
{
    QColor shadow;
    qreal fontSize = 0;
    bool italic = false;
};

SwimLook swimLookSaved(const QString &package)
{
    return savedOnlyEvent(package, [](const Event &swim) {
        const QFont font = swim.font().value_or(QFont());
        return SwimLook{swim.shadowColor(), font.pointSizeF(), font.italic()};
    });
}

// The program on the calendar with its one event, "Swim", for a returning
// user under a window manager; the event chosen in the list with the keys.
class PanelUndo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.isRunning());
        year = packageWithEvents(
            session, {{QStringLiteral("Swim"), CalendarDate(2025, 1, 6, 7, 0), CalendarDate(2025, 1, 6, 8, 0)}});
        store = QDir(year).filePath(QStringLiteral("calendar.xml"));
        before = swimLookSaved(year);
        ASSERT_TRUE(before.shadow.isValid());
        window = openForReturningUser(session, tool, year, display.name(), QStringLiteral("^Year"));
        ASSERT_FALSE(window.isEmpty()) << session.state();
        keys({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Down")});
    }

    void keys(const QStringList &pressed)
    {
        for (const QString &key : pressed)
            tool.key(key);
        EXPECT_TRUE(tool.caughtUp(window));
    }
    bool activeIs(const QString &titlePattern)
    {
        return Polling::until([&] {
            return tool.windowName(tool.activeWindow()).contains(QRegularExpression(titlePattern));
        });
    }
    // Ctrl+S where the keyboard is; the calendar as then saved.
    SwimLook saved()
    {
        EXPECT_TRUE(savePressWritesAgain(tool, store));
        return swimLookSaved(year);
    }
    // The text of the field with the keyboard, copied with the keys.
    QString fieldText()
    {
        keys({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
        return QString::fromUtf8(clipboardData(display.name(), QStringLiteral("UTF8_STRING")));
    }
    // Ctrl+Q where the keyboard is: the program ends well, the panel still open.
    void quit()
    {
        tool.key(QStringLiteral("ctrl+q"));
        EXPECT_EQ(session.waitForExit(), 0) << session.standardError().toStdString();
    }

    const FramedDisplay display{WindowFraming::ByWindowManager};
    ProgramSession session;
    const XDoTool tool{display.name()};
    QString year;
    QString store;
    SwimLook before;
    QString window;
};

} // namespace

// The colour panel opened from the shadow's well of the event pane, with
// "#cc0000" typed into its HTML field and Return: with the panel still the
// active window, Ctrl+S saves the red shadow, Ctrl+Z takes it back and the
// panel's field shows the colour there is again, Ctrl+Shift+Z brings the red
// back, each saved with Ctrl+S from the panel.
TEST_F(PanelUndo, KeysPressedInTheColourPanelUndoRedoAndSaveTheDocumentAndThePanelShowsItsColour)
{
    keys({QStringLiteral("F6"), QStringLiteral("Right")});
    ASSERT_TRUE(activeIs(QStringLiteral("^Event"))) << "the keyboard is in the event pane";
    // The font, its size, the four alignments, the shadow, its colour.
    for (int field = 0; field < 8; ++field)
        tool.key(QStringLiteral("Tab"));
    keys({QStringLiteral("space")});
    ASSERT_TRUE(activeIs(QStringLiteral("^Select Color"))) << "the colour panel has the keyboard";
    tool.type(QStringLiteral("#cc0000"));
    keys({QStringLiteral("Return")});
    QColor red(0xcc, 0, 0);
    red.setAlpha(before.shadow.alpha());

    ASSERT_TRUE(activeIs(QStringLiteral("^Select Color")));
    EXPECT_EQ(saved().shadow, red) << "saved from the colour panel";
    keys({QStringLiteral("ctrl+z")});
    EXPECT_EQ(saved().shadow, before.shadow) << "undone from the colour panel";
    EXPECT_EQ(fieldText(), before.shadow.name()) << "the panel shows the colour there is";
    keys({QStringLiteral("ctrl+shift+z")});
    EXPECT_EQ(saved().shadow, red) << "redone from the colour panel";
    EXPECT_EQ(fieldText(), red.name());
    ASSERT_TRUE(activeIs(QStringLiteral("^Select Color"))) << "all along";
    quit();
}

// The font panel opened on the event chosen in the list, its size field
// reached with its key and 14 typed there with Return: with the panel the
// active window, Ctrl+S saves the new size, Ctrl+Z takes it back in one step
// and the field shows the size there is again; Ctrl+P opens the document's
// print sheet and Ctrl+W closes the document, saved as it is, and with it
// the program.
TEST_F(PanelUndo, KeysPressedInTheFontPanelUndoSavePrintAndCloseTheDocumentAndThePanelShowsItsSize)
{
    ASSERT_NE(before.fontSize, 14);
    keys({QStringLiteral("ctrl+shift+f")});
    const QString fonts = tool.waitForWindow(QStringLiteral("^Select Font"));
    ASSERT_FALSE(fonts.isEmpty());
    ASSERT_TRUE(tool.focus(fonts));
    keys({QStringLiteral("alt+s")});
    tool.type(QStringLiteral("14"));
    keys({QStringLiteral("Return")});

    ASSERT_TRUE(activeIs(QStringLiteral("^Select Font")));
    const SwimLook sized = saved();
    EXPECT_EQ(sized.fontSize, 14) << "saved from the font panel";
    EXPECT_EQ(sized.italic, before.italic) << "the size alone";
    keys({QStringLiteral("ctrl+z")});
    EXPECT_EQ(saved().fontSize, before.fontSize) << "one step undone from the font panel";
    EXPECT_EQ(fieldText(), QString::number(qRound(before.fontSize))) << "the panel shows the size there is";
    ASSERT_TRUE(activeIs(QStringLiteral("^Select Font"))) << "all along";

    tool.key(QStringLiteral("ctrl+p"));
    const QString print = tool.waitForWindow(QStringLiteral("^Print"));
    ASSERT_FALSE(print.isEmpty()) << "the print sheet, from the font panel";
    ASSERT_TRUE(tool.focus(print));
    tool.key(QStringLiteral("Escape"));
    ASSERT_TRUE(Polling::until([&] { return !tool.hasWindow(QStringLiteral("^Print")); }));
    ASSERT_TRUE(tool.focus(fonts));
    ASSERT_TRUE(activeIs(QStringLiteral("^Select Font")));
    tool.key(QStringLiteral("ctrl+w"));
    EXPECT_TRUE(Polling::until([&] { return !tool.hasWindow(QStringLiteral("^Year")); }))
        << "the document closed from the font panel";
    EXPECT_EQ(session.waitForExit(), 0)
        << "ends well with its last document: " << session.standardError().toStdString();
}
