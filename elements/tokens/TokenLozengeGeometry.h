#pragma once

#include "elements/tokens/KWToken.h"
#include "platform/text/AttributedString.h"

#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QVariantMap>

// The measures of the lozenge a token is drawn as while its text is edited,
// in a view's units, y growing downward; titles are measured as the view lays
// its text out, at the screen's resolution. The attachment's size in the
// text and the views' drawing and hit tests all come from here.
class TokenLozengeGeometry
{
public:
    static constexpr qreal CellHeight = 22;
    // Room around the title: 12 before it, 10 after it.
    static constexpr qreal TitlePadding = 22;
    // More room after the title for the pop-up arrow.
    static constexpr qreal MenuPadding = 8;
    static constexpr qreal LozengeInset = 2;

    // The font of lozenge titles: the interface's own.
    static QFont standardFont();
    // The token's text (none gives an empty text) in the standard font, with
    // `params` (TokenConstants.h; none gives the sample texts).
    static AttributedString drawableStringForToken(const KWToken *token, TokenTextFor use,
                                                   const QVariantMap &params = {});

    // The title's width plus the padding (and the menu's room when the token
    // has a menu); 22 high. cellSize() rounds the width up to a whole point.
    static QSizeF cellSizeForToken(const KWToken *token, const QVariantMap &params = {});
    static QSizeF cellSize(const KWToken *token, const QVariantMap &params = {});

    // The cell frame inset by 2 on each side, on whole points.
    static QRectF lozengeRect(const QRectF &cellFrame);
    // A lozenge: the rounded rectangle with half its height as radius.
    static QPainterPath lozengePath(const QRectF &cellFrame);
    // The 10 x 10 square at the right end of the lozenge that opens the menu.
    static QRectF popUpRectForCellFrame(const QRectF &cellFrame);
    // The arrow inside it: a triangle pointing down, 8 wide and 6 high.
    static QPainterPath popUpPathForCellFrame(const QRectF &cellFrame);
    // Where the title's top-left corner goes, and how wide it may be.
    static QPointF titleOrigin(const QRectF &cellFrame);
    static qreal titleWidthLimit(const QRectF &cellFrame);
};
