/*
 * Draws end-cap buttons and pop-ups into pictures and checks single pixels of them. The fixture
 * registers three flat-coloured cap pictures under names built from "testcap", and a button finds
 * them once it is given that name. Because each part has a colour of its own, one pixel tells
 * which part was drawn there and whether it was shaded. Later cases cover the graphite tint, the
 * moment shading takes effect, and where images and titles stand.
 */
#include "ScopedNamedImages.h"

#include "support/RenderOutput.h"
#include "widgets/buttons/KWEndCapButton.h"
#include "widgets/buttons/KWEndCapPopUpButton.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

constexpr int CapHeight = 20;
const QColor LeftColour(200, 0, 0);
const QColor MiddleColour(0, 160, 0);
const QColor RightColour(0, 0, 200);
const QColor PressedLeftColour(200, 200, 0);

// A grey accent for the length of a test: the graphite tint.
class ScopedGraphiteTint
{
public:
    ScopedGraphiteTint()
        : m_previous(QApplication::palette())
    {
        // Just the highlight colour changes. The palette belongs to the whole application, so the
        // destructor puts the old one back, or later tests would run under the grey accent too.
        QPalette grey = m_previous;
        grey.setColor(QPalette::Highlight, QColor(128, 128, 128));
        QApplication::setPalette(grey);
    }
    ~ScopedGraphiteTint() { QApplication::setPalette(m_previous); }

private:
    QPalette m_previous;
};

class KWEndCapButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The widths 6, 2 and 8 differ, so a swapped or misplaced cap shows up in the pixel
        // checks. The pictures are registered before a test names them to a button.
        m_pictures.add(QStringLiteral("testcap_leftcap"), QSize(6, CapHeight), LeftColour);
        m_pictures.add(QStringLiteral("testcap_middlecap"), QSize(2, CapHeight), MiddleColour);
        m_pictures.add(QStringLiteral("testcap_rightcap"), QSize(8, CapHeight), RightColour);
    }

    static QImage render(QWidget &control, const QSize &size, const QString &name)
    {
        control.resize(size);
        QImage picture(size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        // Without the flag for the window background, whatever the control leaves unpainted stays
        // white, and the tests can check for that.
        control.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        keepRendering(picture, name);
        return picture;
    }

    ScopedNamedImages m_pictures;
};

// The pixels of dark grey text ink, leaving the coloured pictures aside.
int textPixelsIn(const QImage &picture, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            // The cap colours are fully saturated and so never count. Pale, smoothed edges of
            // letters are left out too, as their value is 128 or more. The area's last row and
            // column are included.
            count += pixel.saturation() < 30 && pixel.value() < 128 ? 1 : 0;
        }
    }
    return count;
}

} // namespace

TEST_F(KWEndCapButtonTest, CapsStandOnTheBottomAtTheirOwnHeightWithTheMiddleStretchedBetween)
{
    KWEndCapButton button;
    button.setCapImageName(QStringLiteral("testcap"));
    // The caps are 20 high in a height of 30, so they fill rows 10 to 29. Across, the left cap
    // takes columns 0 to 5, the middle 6 to 51 and the right cap 52 to 59; the checks sit on both
    // sides of these borders.
    const QImage picture = render(button, QSize(60, 30), QStringLiteral("endcap_button"));
    EXPECT_EQ(picture.pixelColor(2, 29), LeftColour);
    EXPECT_EQ(picture.pixelColor(2, 10), LeftColour);
    EXPECT_EQ(picture.pixelColor(2, 9), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(30, 20), MiddleColour);
    EXPECT_EQ(picture.pixelColor(6, 20), MiddleColour);
    EXPECT_EQ(picture.pixelColor(51, 20), MiddleColour);
    EXPECT_EQ(picture.pixelColor(52, 20), RightColour);
    EXPECT_EQ(picture.pixelColor(59, 29), RightColour);

    // Narrower than its caps: no middle, and the caps overlap.
    const QImage narrow = render(button, QSize(10, 30), QStringLiteral("endcap_button_narrow"));
    // The right cap starts at 10 - 8 = 2 and covers the left one from there, leaving the left cap
    // columns 0 and 1.
    EXPECT_EQ(narrow.pixelColor(1, 20), LeftColour);
    EXPECT_EQ(narrow.pixelColor(3, 20), RightColour);
    for (int x = 0; x < 10; ++x)
        EXPECT_NE(narrow.pixelColor(x, 20), MiddleColour) << x;
}

TEST_F(KWEndCapButtonTest, MissingStatePicturesAreShadedFromThePlainOnesOnlyWhenAskedFor)
{
    enum class State { Normal, Pressed, Disabled };
    const struct
    {
        bool autoShade;
        State state;
        int brightnessChange; // the sign, of the left cap against its plain picture
    } cases[] = {
        {true, State::Normal, 0},   {true, State::Pressed, -1},  {true, State::Disabled, +1},
        {false, State::Normal, 0},  {false, State::Pressed, 0},  {false, State::Disabled, 0},
    };
    for (const auto &sample : cases) {
        KWEndCapButton button;
        // Set before the name, because the shaded pictures are made when the name loads them.
        button.setAutoShadeImages(sample.autoShade);
        button.setCapImageName(QStringLiteral("testcap"));
        button.setDown(sample.state == State::Pressed);
        button.setEnabled(sample.state != State::Disabled);
        const QColor left = render(button, QSize(60, 24), QStringLiteral("endcap_shading")).pixelColor(2, 20);
        // The plain left cap has a value of 200; a darker pixel gives a negative change, a lighter
        // one a positive change.
        const int change = left.value() - LeftColour.value();
        // The two comparisons yield the sign, -1, 0 or 1, so the test does not depend on how
        // strong the shading is.
        EXPECT_EQ((change > 0) - (change < 0), sample.brightnessChange)
            << sample.autoShade << " " << int(sample.state) << " " << left.name().toStdString();
    }
}

TEST_F(KWEndCapButtonTest, UnderTheGraphiteTintThePlainAndPressedPicturesServeAsFallbacks)
{
    // A pressed picture exists for the left cap, but none of the registered pictures is a graphite
    // one. The button has to fall back to the plain and the pressed picture.
    m_pictures.add(QStringLiteral("testcap_leftcap_pressed"), QSize(6, CapHeight), PressedLeftColour);
    const ScopedGraphiteTint graphite;
    for (const bool autoShade : {false, true}) {
        KWEndCapButton button;
        button.setAutoShadeImages(autoShade);
        button.setCapImageName(QStringLiteral("testcap"));
        EXPECT_EQ(render(button, QSize(60, 24), QStringLiteral("endcap_graphite")).pixelColor(2, 20), LeftColour);
        button.setDown(true);
        const QColor pressed = render(button, QSize(60, 24), QStringLiteral("endcap_graphite_pressed")).pixelColor(2, 20);
        // A fallback of the graphite pressed picture is darkened once more.
        if (autoShade)
            EXPECT_LT(pressed.value(), PressedLeftColour.value());
        else
            EXPECT_EQ(pressed, PressedLeftColour);
    }
}

TEST_F(KWEndCapButtonTest, ShadingTakesEffectAtTheNextLoadingAndANamelessButtonDrawsNoCaps)
{
    KWEndCapButton button;
    button.setText(QStringLiteral("Events"));
    // Disabled from the start, so shading, once in effect, changes the left cap's colour.
    button.setEnabled(false);
    const QImage nameless = render(button, QSize(80, 24), QStringLiteral("endcap_nameless"));
    EXPECT_EQ(nameless.pixelColor(2, 20), QColor(Qt::white));
    EXPECT_EQ(nameless.pixelColor(77, 20), QColor(Qt::white));

    button.setCapImageName(QStringLiteral("testcap"));
    // The plain pictures are already loaded at this point, so switching the shading on does not
    // change them yet.
    button.setAutoShadeImages(true);
    EXPECT_EQ(render(button, QSize(80, 24), QStringLiteral("endcap_late_shading")).pixelColor(2, 20), LeftColour);
    // Giving the same name again loads the pictures afresh, this time with shading.
    button.setCapImageName(QStringLiteral("testcap"));
    EXPECT_NE(render(button, QSize(80, 24), QStringLiteral("endcap_late_shading")).pixelColor(2, 20), LeftColour);
}

TEST_F(KWEndCapButtonTest, ASwitchInTheOnStateShowsItsAlternateImageAndTitleCentred)
{
    KWEndCapButton button;
    button.setCheckable(true);
    QImage plain(10, 10, QImage::Format_ARGB32_Premultiplied);
    plain.fill(Qt::black);
    QImage alternate(16, 8, QImage::Format_ARGB32_Premultiplied);
    alternate.fill(QColor(255, 0, 255));
    button.setImage(plain);
    button.setAlternateImage(alternate);
    button.setText(QStringLiteral("Off"));
    button.setAlternateTitle(QStringLiteral("Switched on"));
    // With both titles starting at the left, their difference in length shows at the right end.
    button.setTitleAlignment(Qt::AlignLeft);

    const QImage off = render(button, QSize(120, 30), QStringLiteral("endcap_switch_off"));
    // The black plain image would count as text ink, but it stands around the middle, outside both
    // areas measured below.
    EXPECT_EQ(off.pixelColor(60, 15), QColor(Qt::black));
    button.setChecked(true);
    const QImage on = render(button, QSize(120, 30), QStringLiteral("endcap_switch_on"));
    // 16 x 8 centred: from 60 - 8 across, from 15 + 4 - 8 down.
    EXPECT_EQ(on.pixelColor(52, 11), QColor(255, 0, 255));
    // The image's last pixel: 52 + 16 - 1 = 67 and 11 + 8 - 1 = 18. The next check looks one
    // column left of its first pixel.
    EXPECT_EQ(on.pixelColor(67, 18), QColor(255, 0, 255));
    EXPECT_NE(on.pixelColor(51, 11), QColor(255, 0, 255));
    // The longer alternate title, set from the left inset, reaches further right.
    EXPECT_EQ(textPixelsIn(off, QRect(0, 0, 12, 30)), 0);
    EXPECT_GT(textPixelsIn(on, QRect(80, 0, 40, 30)) - textPixelsIn(off, QRect(80, 0, 40, 30)), 0);
}

TEST_F(KWEndCapButtonTest, APopUpShowsTheChosenItemsTitleAtTheLeftAndNoneWhenEmpty)
{
    KWEndCapPopUpButton popUp;
    popUp.setCapImageName(QStringLiteral("testcap"));
    // The caps are drawn even with no item to show.
    const QImage empty = render(popUp, QSize(120, 24), QStringLiteral("endcap_popup_empty"));
    EXPECT_EQ(empty.pixelColor(2, 20), LeftColour);
    EXPECT_EQ(textPixelsIn(empty, QRect(0, 0, 120, 24)), 0);

    popUp.addItems({QStringLiteral("Month"), QStringLiteral("Week")});
    popUp.setCurrentIndex(0);
    const QImage chosen = render(popUp, QSize(120, 24), QStringLiteral("endcap_popup"));
    // Together the three areas place the title: nothing in columns 0 to 11, ink somewhere in 12 to
    // 31, and nothing from 70 on, where a title set at the right would reach.
    EXPECT_EQ(textPixelsIn(chosen, QRect(0, 0, 12, 24)), 0);
    EXPECT_GT(textPixelsIn(chosen, QRect(12, 0, 20, 24)), 0);
    EXPECT_EQ(textPixelsIn(chosen, QRect(70, 0, 50, 24)), 0);
}
