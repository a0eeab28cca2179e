#include "grids/MonthGridFactoryLooks.h"

#include "graphics/ColorAdditions.h"
#include "grids/MonthGrid.h"
#include "model/DisplayStyle.h"
#include "platform/text/UserFont.h"

#include <functional>
#include <optional>
#include <utility>

namespace {

// What a look sets on one master; unset values stay as they are. Set in
// this order, the shape before its parameter (a new shape resets it).
struct StyleLook
{
    std::optional<int> fillMode = std::nullopt;
    std::optional<float> frameThickness = std::nullopt;
    std::optional<int> shape = std::nullopt;
    std::optional<float> shapeParam1 = std::nullopt;
    std::optional<QColor> fillColor = std::nullopt;
    std::optional<QColor> fillEndColor = std::nullopt;
    std::optional<float> fillAngle = std::nullopt;
    std::optional<QColor> textColor = std::nullopt;
    // The user's font at this size.
    std::optional<qreal> textFontSize = std::nullopt;
    std::optional<float> dayNumberHorizPlacement = std::nullopt;
    std::optional<float> dayNumberVertPlacement = std::nullopt;
    std::optional<bool> dayNumberCausesWrap = std::nullopt;
};

using FactoryMasterLooks = std::initializer_list<std::pair<GridCellKind, StyleLook>>;

QColor whiteWithAlpha(qreal alpha)
{
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}

const QColor &monthGridBlue()
{
    static const QColor blue = colorWith8BitRed(123, 173, 216, 1.0);
    return blue;
}

void applyStyleLook(DisplayStyle &style, const StyleLook &look)
{
    const NestingCounter::Scope noOwnUndo = style.suppressingCustomUndoReg();
    if (look.fillMode)
        style.setFillMode(*look.fillMode);
    if (look.frameThickness)
        style.setFrameThickness(*look.frameThickness);
    if (look.shape)
        style.setShape(*look.shape);
    if (look.shapeParam1)
        style.setShapeParam1(*look.shapeParam1);
    if (look.fillColor)
        style.setFillColor(*look.fillColor);
    if (look.fillEndColor)
        style.setFillEndColor(*look.fillEndColor);
    if (look.fillAngle)
        style.setFillAngle(*look.fillAngle);
    if (look.textColor)
        style.setTextColor(*look.textColor);
    if (look.textFontSize)
        style.setTextFont(userFontOfSize(*look.textFontSize));
    if (look.dayNumberHorizPlacement)
        style.setDayNumberHorizPlacement(*look.dayNumberHorizPlacement);
    if (look.dayNumberVertPlacement)
        style.setDayNumberVertPlacement(*look.dayNumberVertPlacement);
    if (look.dayNumberCausesWrap)
        style.setDayNumberCausesWrap(*look.dayNumberCausesWrap);
}

// The masters' looks and then the element's, as one change drawn once.
void applyLook(CellGrid &grid, FactoryMasterLooks masters, const std::function<void()> &elementLook)
{
    {
        const NestingCounter::Scope noRedraws = grid.redraw().suppressingNeedsDisplay();
        const NestingCounter::Scope noOwnUndo = grid.suppressingCustomUndoReg();
        for (const auto &[kind, look] : masters)
            if (DisplayStyle *master = grid.masterStyles().master(kind))
                applyStyleLook(*master, look);
        elementLook();
    }
    grid.needsDisplay();
}

} // namespace

void MonthGridFactoryLooks::applyMonthGridLook(CellGrid &grid)
{
    const StyleLook roundedWhite{.fillMode = DisplayStyle::SolidFill,
                                 .frameThickness = 0,
                                 .shape = DisplayStyle::RoundedRectangleShape,
                                 .shapeParam1 = 0.06f};
    StyleLook paleWhite = roundedWhite;
    paleWhite.fillColor = whiteWithAlpha(0.8);
    // A printed calendar shows every day's number: the events flow around it.
    StyleLook inMonth = paleWhite;
    inMonth.dayNumberCausesWrap = true;
    StyleLook outOfMonth = roundedWhite;
    outOfMonth.fillColor = whiteWithAlpha(0.6);
    outOfMonth.textColor = QColor::fromRgbF(1 / 3.0f, 1 / 3.0f, 1 / 3.0f, 0.4f);
    outOfMonth.dayNumberCausesWrap = true;
    StyleLook title = paleWhite;
    title.fillMode = DisplayStyle::GradientFill;
    title.fillEndColor = monthGridBlue();
    title.fillAngle = 269;
    StyleLook dayNames = paleWhite;
    dayNames.textFontSize = 10;

    applyLook(grid,
              {{GridCellKind::InInterval, inMonth},
               {GridCellKind::OutOfInterval, outOfMonth},
               {GridCellKind::Title, title},
               {GridCellKind::DayName, dayNames}},
              [&grid] {
                  constexpr float Margin = 4;
                  grid.setFrameMode(0);
                  grid.setCornerRadius(10);
                  grid.setFillMode(DisplayItem::GradientFill);
                  grid.setFillColor(colorWith8BitRed(179, 213, 255, 1.0));
                  grid.setFillEndColor(monthGridBlue());
                  grid.setHorizSpacing(4);
                  grid.setVertSpacing(4);
                  grid.setLeftMargin(Margin);
                  grid.setRightMargin(Margin);
                  grid.setTopMargin(Margin);
                  grid.setBottomMargin(Margin);
                  grid.setShadowEnabled(true);
                  grid.alignTitleLeft();
              });
}

void MonthGridFactoryLooks::applyMiniCalendarLook(MonthGrid &grid)
{
    const StyleLook numbersOnly{.fillMode = DisplayStyle::NoFill,
                                .textFontSize = 9,
                                .dayNumberHorizPlacement = 0.5f,
                                .dayNumberVertPlacement = 0.5f};
    const StyleLook title{.fillMode = DisplayStyle::SolidFill,
                          .frameThickness = 0,
                          .shape = DisplayStyle::RoundedRectangleShape,
                          .shapeParam1 = 0.04f,
                          .fillColor = colorWith8BitRed(201, 223, 255, 1.0),
                          .textFontSize = 9};
    const StyleLook dayNames{.fillMode = DisplayStyle::NoFill, .textFontSize = 9};

    applyLook(grid,
              {{GridCellKind::InInterval, numbersOnly},
               {GridCellKind::OutOfInterval, numbersOnly},
               {GridCellKind::Title, title},
               {GridCellKind::DayName, dayNames}},
              [&grid] {
                  constexpr float Margin = 3;
                  grid.setShowEvents(false);
                  grid.setShowNonIntervalDays(false);
                  // The bottom margin keeps its value.
                  grid.setLeftMargin(Margin);
                  grid.setRightMargin(Margin);
                  grid.setTopMargin(Margin);
                  grid.setFrameMode(1);
                  grid.setFrameColor(colorWith8BitRed(161, 179, 226, 1.0));
                  grid.setCornerRadius(6);
                  grid.setFillMode(DisplayItem::GradientFill);
                  grid.setFillColor(colorWith8BitRed(239, 243, 255, 1.0));
                  grid.setFillEndColor(colorWith8BitRed(226, 235, 255, 1.0));
                  grid.setShadowEnabled(true);
                  grid.setShadowColor(QColor::fromRgbF(0, 0, 0, 0.4f));
              });
}
