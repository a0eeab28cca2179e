/*
 * Paints a small swatch of the target's fill and announces when it may have changed. Four fill
 * keys and the target share one callback, which repaints and emits fillChanged. With no target, or
 * a binding marker in one of the four values, only the base colour and the border are painted.
 */
#include "panels/DayFillPreview.h"

#include "grids/DisplayStyleDrawing.h"
#include "model/DisplayStyle.h"
#include "panels/GridPartTarget.h"
#include "platform/bindings/BindingMarker.h"
#include "platform/bindings/BoundValue.h"
#include "platform/bindings/KeyPathLink.h"
#include "platform/bindings/ViewBinding.h"

#include <QPainter>

DayFillPreview::DayFillPreview(GridPartTarget &target, QWidget *parent)
    : QWidget(parent)
    , m_target(target)
{
    setObjectName(QStringLiteral("fillPreview"));
    const KeyPathLink styles(&target.targetStyles());
    const auto changed = [this] {
        update();
        Q_EMIT fillChanged();
    };
    // Keep fillMode at the head of the list: showsVisibleFill() reads it as the front element.
    for (const char *key : {"fillMode", "fillColor", "fillEndColor", "fillAngle"}) {
        m_fill.push_back(bindValue(styles, QStringLiteral("selection.") + QLatin1String(key)));
        m_watches.push_back(m_fill.back()->observe(changed));
    }
    m_watches.push_back(target.observe(changed));
}

DayFillPreview::~DayFillPreview() = default;

bool DayFillPreview::showsFill() const
{
    // Also protects paintEvent(), which takes the first target once this method returns true.
    if (m_target.targets().isEmpty())
        return false;
    return std::none_of(m_fill.begin(), m_fill.end(),
                        [](const std::unique_ptr<BoundValue> &value) { return isBindingMarker(value->value()); });
}

bool DayFillPreview::showsVisibleFill() const
{
    // The fill mode is bound first.
    return showsFill() && m_fill.front()->value().toInt() != DisplayStyle::NoFill;
}

void DayFillPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Half a pixel in on each side puts the one-pixel border on pixel centres: 120 by 24 becomes
    // 119 by 23, starting at 0.5.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.fillRect(frame, palette().color(QPalette::Base));
    if (showsFill())
        DisplayStyleDrawing(*m_target.targets().first()).drawBackgroundPreviewInRect(painter, frame);
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
}
