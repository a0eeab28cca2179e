#pragma once

#include "elements/tokens/KWToken.h"

#include <QObject>
#include <QTextObjectInterface>

class KWTokenTextView;

// Lays out and draws the tokens of one token text view: each token as a
// lozenge (TokenLozengeGeometry) with its user-interface text, light blue,
// darker under the mouse, white on blue when selected, with a pop-up arrow
// while the mouse is over a token that has a menu; each marker as nothing.
// Drawing a lozenge records where it is, for the view's hit tests.
class KWTokenTextAttachmentCell : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    explicit KWTokenTextAttachmentCell(KWTokenTextView *view);

    // A lozenge no wider than the lines, so a long title is cut to fit.
    QSizeF intrinsicSize(QTextDocument *document, int position, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int position,
                    const QTextFormat &format) override;

    static void drawToken(QPainter *painter, const KWToken *token, const QRectF &frame, bool selected, bool mouseIn,
                          const QVariantMap &params);

private:
    KWTokenTextView *m_view;
};
