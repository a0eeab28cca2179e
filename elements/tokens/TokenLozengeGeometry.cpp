#include "elements/tokens/TokenLozengeGeometry.h"

#include "graphics/ShapePaths.h"
#include "platform/text/TextConstants.h"

#include <QGuiApplication>

#include <cmath>

QFont TokenLozengeGeometry::standardFont()
{
    return QGuiApplication::font();
}

AttributedString TokenLozengeGeometry::drawableStringForToken(const KWToken *token, TokenTextFor use,
                                                              const QVariantMap &params)
{
    const std::optional<QString> text = token ? token->stringValueWithParams(params, use) : std::nullopt;
    return AttributedString(text.value_or(QString()), {{FontAttributeName, standardFont()}});
}

QSizeF TokenLozengeGeometry::cellSizeForToken(const KWToken *token, const QVariantMap &params)
{
    qreal width = drawableStringForToken(token, TokenTextFor::UserInterface, params)
                      .size(AttributedString::Measure::OnScreen)
                      .width()
                  + TitlePadding;
    if (token && token->hasMenu())
        width += MenuPadding;
    return {width, CellHeight};
}

QSizeF TokenLozengeGeometry::cellSize(const KWToken *token, const QVariantMap &params)
{
    const QSizeF size = cellSizeForToken(token, params);
    return {std::ceil(size.width()), size.height()};
}

QRectF TokenLozengeGeometry::lozengeRect(const QRectF &cellFrame)
{
    const QRectF inset = cellFrame.adjusted(LozengeInset, LozengeInset, -LozengeInset, -LozengeInset);
    if (inset.width() <= 0 || inset.height() <= 0)
        return {};
    const qreal left = std::floor(inset.left());
    const qreal top = std::floor(inset.top());
    return QRectF(left, top, std::ceil(inset.right()) - left, std::ceil(inset.bottom()) - top);
}

QPainterPath TokenLozengeGeometry::lozengePath(const QRectF &cellFrame)
{
    const QRectF lozenge = lozengeRect(cellFrame);
    return roundRectPath(lozenge, lozenge.height() * 0.5);
}

QRectF TokenLozengeGeometry::popUpRectForCellFrame(const QRectF &cellFrame)
{
    const QRectF lozenge = lozengeRect(cellFrame);
    return QRectF(lozenge.x() + lozenge.width() - 14, lozenge.y() + lozenge.height() / 2 - 5, 10, 10);
}

QPainterPath TokenLozengeGeometry::popUpPathForCellFrame(const QRectF &cellFrame)
{
    const QRectF arrow = popUpRectForCellFrame(cellFrame).adjusted(1, 2, -1, -2);
    QPainterPath path;
    path.moveTo(arrow.topLeft());
    path.lineTo(arrow.topRight());
    path.lineTo(arrow.center().x(), arrow.bottom());
    path.closeSubpath();
    return path;
}

QPointF TokenLozengeGeometry::titleOrigin(const QRectF &cellFrame)
{
    return cellFrame.topLeft() + QPointF(12, 2);
}

qreal TokenLozengeGeometry::titleWidthLimit(const QRectF &cellFrame)
{
    return cellFrame.width() - TitlePadding;
}
