/*
 * Keeps a toolbar item's own settings in step with the QWidgetAction state behind them: the label
 * becomes text and icon text, the image becomes the icon. Size bounds and view may be set in
 * either order, since each of their setters applies the stored bounds again.
 */
#include "widgets/toolbar/KWToolbarItem.h"

#include <QPixmap>
#include <QWidget>

#include <cmath>

KWToolbarItem::KWToolbarItem(const QString &itemIdentifier, QObject *parent)
    : QWidgetAction(parent)
    , m_itemIdentifier(itemIdentifier)
{
}

void KWToolbarItem::setLabel(const QString &label)
{
    setText(label);
    setIconText(label);
}

void KWToolbarItem::setMinSize(const QSizeF &size)
{
    m_minSize = size;
    applySizeBounds();
}

void KWToolbarItem::setMaxSize(const QSizeF &size)
{
    m_maxSize = size;
    applySizeBounds();
}

void KWToolbarItem::setImage(const QImage &image)
{
    m_image = image;
    setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
}

void KWToolbarItem::setView(QWidget *view)
{
    setDefaultWidget(view);
    applySizeBounds();
}

void KWToolbarItem::applySizeBounds()
{
    QWidget *widget = view();
    if (!widget)
        return;
    // Minimums round up and maximums down, so whole sizes stay within fractional bounds: 20.5 to
    // 40.5 becomes 21 to 40.
    if (m_minSize.isValid())
        widget->setMinimumSize(int(std::ceil(m_minSize.width())), int(std::ceil(m_minSize.height())));
    if (m_maxSize.isValid())
        widget->setMaximumSize(int(std::floor(m_maxSize.width())), int(std::floor(m_maxSize.height())));
}
