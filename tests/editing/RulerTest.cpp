/*
 * Checks the rulers beside the page: the spacing and text of their labels, how they follow the
 * user settings, and the marks they show during a drag. The spacing is tested as a plain
 * calculation; the rest uses a fixture that turns the rulers on before the view is set up. Since
 * the settings are shared, tests put back what they change.
 */
#include "PageMouseFixture.h"

#include "editing/OVRulerView.h"
#include "editing/OVScrollView.h"
#include "model/ModelConstants.h"
#include "platform/settings/UserSettings.h"
#include "support/RenderOutput.h"

#include <QRegularExpression>

namespace {

// Whole units: at high zooms the parts of a unit are ticks, not labels.
TEST(Ruler, LabelsStandAtLeastFortyPixelsApartAtAnyZoom)
{
    struct Case
    {
        LengthUnit unit;
        double zoom;
        int step;
    };
    // The step times the unit's pixels has to reach 40. A centimetre is about 28.3 pixels at zoom
    // 1, so 1 is too close and 2 gives 57; at 0.5, 2 gives only 28 and the step becomes 5. Inches
    // at 8 stay at 1, the smallest step.
    const Case cases[] = {
        {LengthUnit::Points, 1, 50},       {LengthUnit::Points, 4, 10},       {LengthUnit::Points, 0.25, 200},
        {LengthUnit::Points, 0.1, 500},    {LengthUnit::Inches, 1, 1},        {LengthUnit::Inches, 8, 1},
        {LengthUnit::Inches, 0.1, 10},     {LengthUnit::Centimeters, 1, 2},   {LengthUnit::Centimeters, 0.5, 5},
        {LengthUnit::Centimeters, 4, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.zoom);
        EXPECT_EQ(OVRulerView::labelStep(c.unit, c.zoom), c.step);
    }
}

class RulerTest : public PageMouseFixture
{
public:
    void SetUp() override
    {
        // Set before the base fixture builds its view, so the rulers are there from the start.
        UserSettings::standard().setBool(true, OVShowRulers);
        PageMouseFixture::SetUp();
    }
    void TearDown() override
    {
        PageMouseFixture::TearDown();
        UserSettings::standard().setBool(false, OVShowRulers);
    }

    // Settles first, so that the picture shows the latest setting, and keeps a copy under the
    // given name.
    QImage rulerPicture(OVRulerView &ruler, const QString &name)
    {
        ShownPageView::settle();
        const QImage picture = ruler.grab().toImage();
        keepRendering(picture, name);
        return picture;
    }
};

TEST_F(RulerTest, TheRulersFollowTheUnitAndTheirSettingAtOnce)
{
    OVRulerView &ruler = shown->scroll().horizontalRuler();
    ASSERT_TRUE(ruler.isVisible());
    EXPECT_EQ(shown->scroll().viewport()->geometry().top(), OVRulerView::Thickness);
    const QImage points = rulerPicture(ruler, QStringLiteral("ruler-points"));
    UserSettings::standard().setInteger(2, OVDisplayUnits);
    const QImage centimetres = rulerPicture(ruler, QStringLiteral("ruler-centimetres"));
    UserSettings::standard().setInteger(0, OVDisplayUnits);
    EXPECT_NE(points, centimetres) << "relabelled";

    // No settling before the checks: the ruler and the viewport's top edge have to follow within
    // the call.
    UserSettings::standard().setBool(false, OVShowRulers);
    EXPECT_FALSE(ruler.isVisible());
    EXPECT_EQ(shown->scroll().viewport()->geometry().top(), 0);
    UserSettings::standard().setBool(true, OVShowRulers);
    EXPECT_TRUE(ruler.isVisible());
}

// A window wide enough for the labels of ten thousand points at 10 %, and
// the parts of an inch or a centimetre at the highest zooms.
TEST_F(RulerTest, LabelsAreWholeNumbersOfTheUnitAtEveryZoom)
{
    shown->window().resize(2800, 600);
    shown->scroll().resize(2800, 600);
    const struct
    {
        int units;
        double zoom;
        // A label that has to be present. At 10 % labels stand 500 points apart, so 10500 is the
        // 21st after zero, 1050 pixels along.
        const char *farLabel;
    } cases[]{{0, 10, "10500"}, {1, 400, "2"}, {2, 400, "4"}};
    const QRegularExpression wholeNumber(QStringLiteral("^-?\\d+$"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.zoom);
        UserSettings::standard().setInteger(c.units, OVDisplayUnits);
        setZoomPercent(c.zoom);
        rulerPicture(shown->scroll().horizontalRuler(), QStringLiteral("ruler-labels-%1").arg(c.zoom));
        QStringList texts;
        for (const OVRulerView::Label &label : shown->scroll().horizontalRuler().labels())
            texts << label.text;
        EXPECT_TRUE(texts.contains(QLatin1String(c.farLabel))) << texts.join(u' ').toStdString();
        for (const QString &text : std::as_const(texts))
            EXPECT_TRUE(wholeNumber.match(text).hasMatch()) << text.toStdString();
    }
    // TearDown resets only whether rulers show, so the unit is put back here.
    UserSettings::standard().setInteger(0, OVDisplayUnits);
}

TEST_F(RulerTest, WhileMovingTheMarksStandAtTheSelectionsEdges)
{
    shown->window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown->window()));
    press(QPointF(110, 110));
    // The button stays down until the marks are read, as they are wanted in mid-move.
    dragBy(QPointF(10, 0));
    // The selection's outline on whole points: its first and last point.
    const QRect edges = view().selectionBounds().toAlignedRect();
    const QPoint origin = view().mapTo(&shown->scroll(), QPoint(0, 0));
    // From the view's coordinates to the ruler's own: the view's corner within the scroll view,
    // less the ruler's place there, plus the edge. Adding points to pixels like this needs a zoom
    // of 100 %.
    const int left = origin.x() - shown->scroll().horizontalRuler().x() + edges.left();
    // The second mark is on the last point, not past it: an outline 80 wide has its marks 79
    // apart.
    EXPECT_EQ(shown->scroll().horizontalRuler().markPositions(), (QList<int>{left, left + edges.width() - 1}));
    const int top = origin.y() - shown->scroll().verticalRuler().y() + edges.top();
    EXPECT_EQ(shown->scroll().verticalRuler().markPositions(), (QList<int>{top, top + edges.height() - 1}));
    release();
}

} // namespace
