#include "support/RecordingPanelServices.h"
#include "TokenViewFixture.h"
#include "elements/tokens/DateTokenKinds.h"
#include "elements/tokens/ScopedPanelServices.h"
#include "elements/tokens/TokenLozengeGeometry.h"
#include "elements/tokenviews/TokenMenuPresenter.h"
#include "platform/values/Clock.h"
#include "support/ScopedDefaultLocale.h"
#include "support/RenderOutput.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// A token with a fixed text, with or without a menu.
class FixedToken : public KWToken
{
public:
    FixedToken(QString text, bool menu) : text(std::move(text)), menu(menu) {}
    std::optional<QString> stringValueWithParams(const QVariantMap &, TokenTextFor) const override { return text; }
    bool hasMenu() const override { return menu; }
    QString text;
    bool menu;
};

// Stands for the user at the menu: does something while it is open.
class ScriptedMenuPresenter : public TokenMenuPresenter
{
public:
    explicit ScriptedMenuPresenter(std::function<void(QMenu &)> whileOpen) : whileOpen(std::move(whileOpen)) {}
    void popUpMenu(QMenu &menu, const QPoint &) override
    {
        ++shown;
        whileOpen(menu);
    }
    std::function<void(QMenu &)> whileOpen;
    int shown = 0;
};

void choose(QMenu &menu, int tag)
{
    for (QAction *action : menu.actions()) {
        if (action->isEnabled() && action->data().toInt() == tag) {
            action->trigger();
            return;
        }
    }
    ADD_FAILURE() << "no item with tag " << tag;
}

const QColor NormalFill(222, 231, 248);
const QColor MouseOverFill(187, 206, 241);
const QColor SelectedFill(89, 139, 236);

QRectF frameOfTokenAt(const KWTokenTextView &view, int index)
{
    return view.trackingRectForCell(tokenTextAttachmentAtIndex(view.attributedString(), index).get());
}

// A point of the lozenge's fill, left of its title.
QPoint fillPoint(const QRectF &frame)
{
    return QPoint(int(frame.left()) + 6, int(frame.center().y()));
}

// The middle of the pop-up arrow, near its wide top.
QPoint arrowPoint(const QRectF &frame)
{
    const QRectF popUp = TokenLozengeGeometry::popUpRectForCellFrame(frame);
    return QPoint(int(popUp.center().x()), int(popUp.top()) + 3);
}

QPoint arrowClickPoint(const QRectF &frame)
{
    return TokenLozengeGeometry::popUpRectForCellFrame(frame).center().toPoint();
}

bool hasPixel(const QImage &image, const QRect &area, const std::function<bool(QColor)> &test)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixelColor(x, y)))
                return true;
    return false;
}

bool isDark(QColor color)
{
    return color.lightness() < 100;
}

} // namespace

TEST(TokenLozenge, CellsAreTheTitlePlusPaddingAndRoomForTheMenuArrow)
{
    const ScopedApplicationFont font(lozengeTestFont());
    const qreal title = QFontMetricsF(lozengeTestFont()).horizontalAdvance(QStringLiteral("Sample"));
    ASSERT_GT(title, 40) << "DejaVu Sans 13 is installed";
    const FixedToken plain(QStringLiteral("Sample"), false);
    const FixedToken withMenu(QStringLiteral("Sample"), true);
    EXPECT_EQ(TokenLozengeGeometry::cellSize(&plain), QSizeF(std::ceil(title + 22), 22));
    EXPECT_EQ(TokenLozengeGeometry::cellSize(&withMenu), QSizeF(std::ceil(title + 30), 22));
    EXPECT_EQ(TokenLozengeGeometry::cellSizeForToken(&withMenu).width(), title + 30) << "rounded only by cellSize";
    const KWToken empty;
    EXPECT_EQ(TokenLozengeGeometry::cellSize(&empty), QSizeF(22, 22));
    EXPECT_EQ(TokenLozengeGeometry::lozengeRect(QRectF(10.5, 4.25, 60, 22)), QRectF(12, 6, 57, 19)) << "on whole points";
}

TEST(TokenLozenge, ALongTitleIsCutToTheLineAndEndsBeforeThePadding)
{
    ShownView<KWTokenTextView> shown(QSize(160, 80));
    AttributedString text;
    appendToken(text, std::make_shared<FixedToken>(QStringLiteral("A very long name for a month indeed"), false));
    shown.view.setAttributedString(text);
    const QImage image = shown.render();
    keepRendering(image, QStringLiteral("lozenge-truncated"));

    const QRectF frame = frameOfTokenAt(shown.view, 1);
    const qreal line = shown.view.document()->textWidth() - 2 * shown.view.document()->documentMargin();
    EXPECT_EQ(frame.width(), std::floor(line)) << "no wider than the line";
    const QRect titleArea(int(frame.left()) + 12, int(frame.top()) + 4, int(frame.width()) - 30, 12);
    EXPECT_TRUE(hasPixel(image, titleArea, isDark)) << "the title is drawn";
    const QRect padding(int(frame.right()) - 9, int(frame.top()) + 4, 8, 12);
    EXPECT_FALSE(hasPixel(image, padding, isDark)) << "and cut before the last 10 points";
}

TEST(TokenLozenge, StatesByPixels)
{
    const ScopedClock clock(CalendarDate(2008, 5, 1, 12, 0));
    ShownView<KWTokenTextView> shown;
    KWTokenTextView &view = shown.view;
    AttributedString text = twoLettersTokenTwoLetters(OVDateToken::yearToken());
    appendToken(text, std::make_shared<FixedToken>(QStringLiteral("none"), false));
    view.setAttributedString(text);
    view.setSelectedRange({0, 0});

    QImage image = shown.render();
    keepRendering(image, QStringLiteral("lozenge-normal"));
    const QRectF year = frameOfTokenAt(view, 3);
    const QRectF plain = frameOfTokenAt(view, 7);
    ASSERT_FALSE(year.isEmpty());
    ASSERT_FALSE(plain.isEmpty());
    EXPECT_EQ(plain.width(), TokenLozengeGeometry::cellSize(tokenAtIndex(text, 7).get()).width());
    EXPECT_EQ(image.pixelColor(fillPoint(year)), NormalFill);
    EXPECT_EQ(image.pixelColor(arrowPoint(year)), NormalFill) << "no arrow without the mouse";

    QTest::mouseMove(view.viewport(), year.center().toPoint());
    image = shown.render();
    keepRendering(image, QStringLiteral("lozenge-mouse-over"));
    EXPECT_EQ(image.pixelColor(fillPoint(year)), MouseOverFill);
    EXPECT_EQ(image.pixelColor(arrowPoint(year)), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(fillPoint(plain)), NormalFill);

    view.setSelectedRange({0, view.attributedString().length()});
    image = shown.render();
    keepRendering(image, QStringLiteral("lozenge-selected"));
    EXPECT_EQ(image.pixelColor(fillPoint(year)), SelectedFill);
    EXPECT_EQ(image.pixelColor(arrowPoint(year)), QColor(Qt::white)) << "the arrow also on a selected token";
    const QRect title(int(year.left()) + 12, int(year.top()) + 4, 30, 14);
    EXPECT_TRUE(hasPixel(image, title, [](QColor c) { return c == QColor(Qt::white); })) << "a white title";
    EXPECT_FALSE(hasPixel(image, title, isDark));

    view.setSelectedRange({0, 0});
    QTest::mouseMove(view.viewport(), plain.center().toPoint());
    image = shown.render();
    EXPECT_EQ(image.pixelColor(fillPoint(year)), NormalFill);
    EXPECT_EQ(image.pixelColor(fillPoint(plain)), MouseOverFill);
    EXPECT_EQ(image.pixelColor(arrowPoint(plain)), MouseOverFill) << "a token without a menu has no arrow";

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view.viewport(), &leave);
    image = shown.render();
    EXPECT_EQ(image.pixelColor(fillPoint(plain)), NormalFill) << "leaving the view clears every highlight";
}

class TokenMenuTest : public ::testing::Test
{
protected:
    TokenMenuTest()
    {
        shown.view.setAttributedString(twoLettersTokenTwoLetters(month));
        shown.render();
    }

    void clickArrowOfTokenAt(int index)
    {
        QTest::mouseClick(shown.view.viewport(), Qt::LeftButton, {}, arrowClickPoint(frameOfTokenAt(shown.view, index)));
    }

    ScopedDefaultLocale english{QLocale(QLocale::English, QLocale::UnitedStates)};
    RecordingPanelServices inspectors;
    ScopedPanelServices installed{inspectors};
    std::shared_ptr<OVDateToken> month = OVDateToken::monthToken();
    ShownView<KWTokenTextView> shown;
};

TEST_F(TokenMenuTest, AChoiceReplacesTheTokenByAChangedCopyAsOneUndoableEdit)
{
    ScriptedMenuPresenter presenter([](QMenu &menu) { choose(menu, DateTokenMonthAbbreviatedNameSubtype); });
    shown.view.setTokenMenuPresenter(&presenter);
    const qreal placeholderWidth = frameOfTokenAt(shown.view, 3).width();

    clickArrowOfTokenAt(3);
    ASSERT_EQ(presenter.shown, 1);
    EXPECT_EQ(shape(shown.view.attributedString()), QStringLiteral("ab^#cd")) << "exactly one marker before the token";
    const auto chosen = std::dynamic_pointer_cast<OVDateToken>(tokenAtIndex(shown.view.attributedString(), 3));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->subtype(), DateTokenMonthAbbreviatedNameSubtype);
    EXPECT_EQ(month->subtype(), DateTokenMonthCustomNameSubtype) << "the menu changed a copy";
    shown.render();
    EXPECT_LT(frameOfTokenAt(shown.view, 3).width(), placeholderWidth) << "\"Jan\" is narrower than \"Month Name\"";

    shown.view.undo();
    EXPECT_EQ(tokenAtIndex(shown.view.attributedString(), 3), month);
    EXPECT_EQ(shape(shown.view.attributedString()), QStringLiteral("ab^#cd"));
}

TEST_F(TokenMenuTest, ChoosingNothingOrOpeningTheNamesEditorLeavesTheTextAlone)
{
    ScriptedMenuPresenter dismissed([](QMenu &) {});
    shown.view.setTokenMenuPresenter(&dismissed);
    clickArrowOfTokenAt(3);
    ScriptedMenuPresenter editNames([](QMenu &menu) { choose(menu, -2); });
    shown.view.setTokenMenuPresenter(&editNames);
    clickArrowOfTokenAt(3);

    EXPECT_EQ(tokenAtIndex(shown.view.attributedString(), 3), month);
    EXPECT_FALSE(shown.view.document()->isUndoAvailable()) << "no empty edit";
    EXPECT_EQ(inspectors.requests.size(), 1u);
}

TEST_F(TokenMenuTest, AMenuClosingAfterItsTokenLeftTheTextInsertsNothing)
{
    ScriptedMenuPresenter presenter([this](QMenu &menu) {
        shown.view.setSelectedRange({2, 2});
        shown.view.textCursor().removeSelectedText();
        choose(menu, DateTokenMonthNameSubtype);
    });
    shown.view.setTokenMenuPresenter(&presenter);
    clickArrowOfTokenAt(3);
    ASSERT_EQ(presenter.shown, 1);
    EXPECT_EQ(shape(shown.view.attributedString()), QStringLiteral("abcd"));
}

TEST_F(TokenMenuTest, AClickBesideTheArrowOpensNoMenu)
{
    ScriptedMenuPresenter presenter([](QMenu &) {});
    shown.view.setTokenMenuPresenter(&presenter);
    QTest::mouseClick(shown.view.viewport(), Qt::LeftButton, {}, fillPoint(frameOfTokenAt(shown.view, 3)));
    EXPECT_EQ(presenter.shown, 0);
}

TEST_F(TokenMenuTest, TheRealMenuRunsInItsOwnEventLoop)
{
    QTimer::singleShot(0, [] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu) << "the menu is open";
        for (QAction *action : menu->actions()) {
            if (action->isEnabled() && action->data().toInt() == DateTokenMonthMultiDigitSubtype)
                menu->setActiveAction(action);
        }
        QTest::keyClick(menu, Qt::Key_Return);
    });
    clickArrowOfTokenAt(3);
    const auto chosen = std::dynamic_pointer_cast<OVDateToken>(tokenAtIndex(shown.view.attributedString(), 3));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->subtype(), DateTokenMonthMultiDigitSubtype);
}
