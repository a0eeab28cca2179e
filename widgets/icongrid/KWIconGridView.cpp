/*
 * Draws a controller's items as a grid and turns clicks and arrow keys into selections. The items
 * are copied here when the controller signals new ones, while the selection is kept only in the
 * controller: input sets it there, and the controller's signal brings the repaint. Positions come
 * from the layout, which is refitted when the items, the cell size or the viewport's size change.
 * Pictures are scaled on first paint and cached by item index until the items or the cell size
 * change.
 */
#include "widgets/icongrid/KWIconGridView.h"

#include "graphics/DropShadow.h"
#include "graphics/ImageVariants.h"
#include "graphics/ScopedPainterState.h"
#include "graphics/ShapePaths.h"
#include "platform/notify/NotificationCenter.h"
#include "widgets/WidgetsConstants.h"
#include "widgets/icongrid/IconGridItem.h"
#include "widgets/icongrid/ItemArrayController.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

#include <cmath>

namespace {

constexpr qreal SelectionCornerRadius = 6.0;
constexpr qreal SelectionLineWidth = 2.0;

const DropShadow &pictureShadow()
{
    static const DropShadow shadow(QPointF(4.0, 4.0), 4.0, QColor(Qt::gray));
    return shadow;
}

// None for other keys, which tells keyPressEvent to hand the event on.
std::optional<IconGridLayout::Move> moveForKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
        return IconGridLayout::Move::Up;
    case Qt::Key_Down:
        return IconGridLayout::Move::Down;
    case Qt::Key_Left:
        return IconGridLayout::Move::Left;
    case Qt::Key_Right:
        return IconGridLayout::Move::Right;
    default:
        return std::nullopt;
    }
}

} // namespace

KWIconGridView::KWIconGridView(ItemArrayController &templateArrayController, QWidget *parent)
    : QWidget(parent)
    , m_templateArrayController(templateArrayController)
{
    // Lets the grid take the focus by click as well as by Tab; the arrow keys reach it only while
    // it has the focus.
    setFocusPolicy(Qt::StrongFocus);
    connect(&m_templateArrayController, &ItemArrayController::arrangedObjectsChanged, this,
            [this] { setItemsArray(m_templateArrayController.arrangedObjects()); });
    connect(&m_templateArrayController, &ItemArrayController::selectionIndexChanged, this,
            qOverload<>(&QWidget::update));
    // The controller may hold items already, and it signals only later changes.
    setItemsArray(m_templateArrayController.arrangedObjects());
}

QColor KWIconGridView::scrollViewBackgroundColor()
{
    return QColor::fromRgbF(0.675f, 0.698f, 0.733f, 1.0f);
}

void KWIconGridView::setItemsArray(const QList<QVariantMap> &items)
{
    m_itemsArray = items;
    // One null image per item, meaning not made yet. This list must stay as long as m_itemsArray,
    // because drawnPicture uses the same index in both.
    m_drawnPictures = QList<QImage>(items.size());
    Q_EMIT itemsArrayChanged();
    updateFrameSize();
    update();
}

void KWIconGridView::setCellSize(const QSizeF &size)
{
    m_layout.setCellSize(size);
    // The pictures were scaled for the old cells.
    m_drawnPictures = QList<QImage>(m_itemsArray.size());
    updateFrameSize();
    update();
}

// A scroll area is the parent widget of its viewport; with another kind of parent, or none, the
// result is null.
QScrollArea *KWIconGridView::enclosingScrollArea(const QWidget *viewport)
{
    return viewport ? qobject_cast<QScrollArea *>(viewport->parentWidget()) : nullptr;
}

void KWIconGridView::attachToScrollArea()
{
    QWidget *viewport = enclosingScrollArea(parentWidget()) ? parentWidget() : nullptr;
    if (viewport == m_viewport)
        return;
    // The old viewport's resizes must no longer refit this grid. If that viewport was destroyed,
    // the QPointer is null by now and there is nothing to remove.
    if (m_viewport)
        m_viewport->removeEventFilter(this);
    m_viewport = viewport;
    if (!m_viewport)
        return;
    QPalette palette = m_viewport->palette();
    palette.setColor(QPalette::Window, scrollViewBackgroundColor());
    m_viewport->setPalette(palette);
    m_viewport->setAutoFillBackground(true);
    // The viewport's resizes now reach eventFilter, which refits the columns.
    m_viewport->installEventFilter(this);
    updateFrameSize();
}

void KWIconGridView::updateFrameSize()
{
    // Outside a scroll area the view fits its columns to its own width. With the default cells, a
    // visible width of 500 gives 3 columns, and 7 items then need 3 rows: 3 * 180 + 4 = 544 high.
    const QSize visible = m_viewport ? m_viewport->size() : size();
    // The columns first, so the rows are counted for the width there is now.
    m_layout.fitColumnsToWidth(visible.width());
    const qreal height = m_layout.contentHeight(m_itemsArray.size(), visible.height());
    resize(visible.width(), int(std::ceil(height)));
}

bool KWIconGridView::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // ParentChange arrives once the new parent is in place, so parentWidget() can be relied on in
    // attachToScrollArea.
    if (event->type() == QEvent::ParentChange)
        attachToScrollArea();
    return handled;
}

bool KWIconGridView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_viewport && event->type() == QEvent::Resize)
        updateFrameSize();
    // The base filter returns false, so the viewport still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

std::optional<qsizetype> KWIconGridView::selection() const
{
    const qsizetype index = m_templateArrayController.selectionIndex();
    return index == ItemArrayController::NoSelection ? std::nullopt : std::optional(index);
}

void KWIconGridView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        selectItemAt(event->position(), 1);
    else
        QWidget::mousePressEvent(event);
}

// The first press of the pair has already gone through mousePressEvent as a single click. This one
// selects again, which the controller ignores when the index is the same, and posts the
// notification.
void KWIconGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        selectItemAt(event->position(), 2);
    else
        QWidget::mouseDoubleClickEvent(event);
}

void KWIconGridView::mouseReleaseEvent(QMouseEvent *event)
{
    // The press did all there is to do; the release is the click's own.
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QWidget::mouseReleaseEvent(event);
}

void KWIconGridView::selectItemAt(const QPointF &point, int clickCount)
{
    const std::optional<qsizetype> index = m_layout.indexAtPoint(point, m_itemsArray.size());
    // A click that hits no item clears the selection.
    m_templateArrayController.setSelectionIndex(index.value_or(ItemArrayController::NoSelection));
    if (!index)
        return;
    scrollItemToVisible(*index);
    if (clickCount > 1)
        NotificationCenter::defaultCenter().post(KWGridViewItemDoubleClickedNotification, this);
}

void KWIconGridView::keyPressEvent(QKeyEvent *event)
{
    // Keys other than the arrows leave the selection alone: Return or Escape
    // belong to the browser around the grid, which must see what the user
    // selected, not an item picked for them.
    const std::optional<IconGridLayout::Move> move = moveForKey(event->key());
    if (!move) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A move to a cell without an item keeps the old selection, which is still scrolled into view
    // below. With nothing selected the move starts from cell 0: in 3 columns, Down picks item 3 if
    // there is one, and Up picks item 0.
    if (const auto moved = m_layout.indexAfterMove(*move, selection(), m_itemsArray.size()))
        m_templateArrayController.setSelectionIndex(*moved);
    if (const auto selected = selection())
        scrollItemToVisible(*selected);
    update();
}

void KWIconGridView::scrollItemToVisible(qsizetype index)
{
    QScrollArea *scrollArea = enclosingScrollArea(m_viewport);
    if (!scrollArea)
        return;
    const QRectF cell = m_layout.cellRect(index);
    // The point is the cell's centre and the margins are half its size, so the whole cell comes
    // into view: for cell 0 at the default size, 78 and 90 around (78, 90) cover 156 by 180.
    scrollArea->ensureVisible(int(cell.center().x()), int(cell.center().y()), int(cell.width() / 2),
                                int(cell.height() / 2));
}

void KWIconGridView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    redrawFocusRing();
}

void KWIconGridView::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    redrawFocusRing();
}

void KWIconGridView::redrawFocusRing()
{
    // The scroll area draws the ring around the grid while it has the focus.
    if (QWidget *scrollArea = m_viewport ? m_viewport->parentWidget() : nullptr)
        scrollArea->update();
}

QImage KWIconGridView::drawnPicture(qsizetype index)
{
    // A reference, so the assignments below fill the cache. An item without a picture stays null
    // and is looked up on each paint, but its data are not decoded again.
    QImage &drawn = m_drawnPictures[index];
    if (!drawn.isNull())
        return drawn;
    // The decoded picture is kept in this view's copy of the item; the controller's list is not
    // changed.
    const QImage picture = iconGridItemPicture(m_itemsArray[index]);
    if (picture.isNull())
        return drawn;
    const QSizeF pictureSize = picture.deviceIndependentSize();
    const QSizeF size = m_layout.pictureRect(index, pictureSize).size();
    if (size == pictureSize) {
        drawn = picture;
    } else {
        // Scaled to device pixels and marked with the ratio: at ratio 2 a picture drawn 120 wide
        // has 240 pixels, yet its device-independent width is still 120.
        const qreal ratio = devicePixelRatioF();
        drawn = smoothScaledImageWithSize(picture, (size * ratio).toSize());
        drawn.setDevicePixelRatio(ratio);
    }
    return drawn;
}

void KWIconGridView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setFont(font());
    // An empty optional equals no index, so without a selection no item is drawn as selected.
    const std::optional<qsizetype> selected = selection();
    for (qsizetype i = 0; i < m_itemsArray.size(); ++i) {
        // The shadow reaches past the cell's picture, never past the cell.
        if (m_layout.cellRect(i).intersects(event->rect()))
            drawItem(painter, i, selected == i);
    }
}

void KWIconGridView::drawItem(QPainter &painter, qsizetype index, bool selected)
{
    const ScopedPainterState state(painter);
    const QImage picture = drawnPicture(index);
    if (!picture.isNull()) {
        // Asked again with the scaled picture's own size, to centre it in the box.
        const QPointF topLeft = m_layout.pictureRect(index, picture.deviceIndependentSize()).topLeft();
        if (selected) {
            const QPainterPath box = roundRectPath(m_layout.selectionRect(index), SelectionCornerRadius);
            // The order matters: the dark box lies under the picture and its outline over it. A
            // selected picture is drawn without the shadow.
            painter.fillPath(box, QColor(0, 0, 0, 128));
            painter.drawImage(topLeft, picture);
            painter.strokePath(box, QPen(QColor(255, 255, 255, 128), SelectionLineWidth));
        } else {
            pictureShadow().draw(painter, topLeft, picture);
        }
    }

    const QString title = iconGridItemTitle(m_itemsArray.at(index));
    const qreal captionHeight = 2 * QFontMetricsF(painter.font(), this).height();
    // Only grows, and captions are placed up from the bottom it gives. With the default cell and a
    // caption 32 high, the box runs from 18 + 120 + 6 = 144 to 176, within the cell's 180.
    m_tallestCaptionHeight = std::max(m_tallestCaptionHeight, captionHeight);
    painter.setPen(Qt::black);
    painter.drawText(m_layout.captionRect(index, captionHeight, m_tallestCaptionHeight),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, title);
}
