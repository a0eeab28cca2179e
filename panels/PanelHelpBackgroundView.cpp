/*
 * Shows a word-wrapped label on a rounded field painted in the colours of a category. The height
 * follows from the width: the label's own height for the width left inside the insets, plus the
 * insets above and below. resizeEvent gives the label that same inner rectangle, so the text fits
 * what was measured.
 */
#include "panels/PanelHelpBackgroundView.h"

#include "panels/PanelsLogging.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

// The text keeps clear of the rounded frame.
constexpr int TextInset = 8;

} // namespace

PanelHelpBackgroundView::PanelHelpBackgroundView(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(new QLabel(text, this))
{
    m_text->setWordWrap(true);
    QFont small = m_text->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    m_text->setFont(small);
    m_text->setPalette([&] {
        QPalette palette = m_text->palette();
        // The fills are fixed light colours whatever the desktop palette, so the text must not
        // take a light colour from a dark palette.
        palette.setColor(QPalette::WindowText, Qt::black);
        return palette;
    }());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void PanelHelpBackgroundView::setCategory(int category)
{
    m_category = category;
    update();
}

PanelHelpBackgroundView::Colours PanelHelpBackgroundView::coloursForCategory(int category)
{
    switch (category) {
    case 1:
        return {QColor(255, 212, 171), QColor(228, 154, 56)};
    case 2:
        return {QColor(196, 236, 255), QColor(102, 204, 255)};
    case 3:
        return {QColor(219, 255, 221), QColor(102, 255, 102)};
    case 4:
        return {QColor(220, 220, 255), QColor(170, 170, 255)};
    case 5:
        return {QColor(237, 197, 254), QColor(204, 102, 255)};
    default:
        return {QColor(Qt::white), QColor(Qt::gray)};
    }
}

int PanelHelpBackgroundView::heightForWidth(int width) const
{
    // A width of 260 asks the label for 260 - 16 = 244 and adds 16 to its answer.
    return m_text->heightForWidth(width - 2 * TextInset) + 2 * TextInset;
}

QSize PanelHelpBackgroundView::sizeHint() const
{
    const int width = 260;
    return QSize(width, heightForWidth(width));
}

void PanelHelpBackgroundView::resizeEvent(QResizeEvent *)
{
    m_text->setGeometry(rect().adjusted(TextInset, TextInset, -TextInset, -TextInset));
}

void PanelHelpBackgroundView::paintEvent(QPaintEvent *)
{
    if (m_category < 1 || m_category > 5)
        qCWarning(panelsLog, "PanelHelpBackgroundView::paintEvent: no category set");
    const Colours colours = coloursForCategory(m_category);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The pen, 2 wide, is centred on the path and reaches 1 beyond it, so the inset of 2 keeps the
    // frame from being cut off.
    path.addRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 8, 8);
    painter.fillPath(path, colours.fill);
    painter.setPen(QPen(colours.frame, 2));
    painter.drawPath(path);
}
