#include "elements/tokenviews/PanelTokenTextView.h"

#include "elements/tokenviews/TokenViewConstants.h"
#include "platform/bindings/BindingMarker.h"
#include "platform/bindings/BoundValue.h"
#include "platform/values/VariantKinds.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTextFrame>

namespace {

constexpr Qt::KeyboardModifiers NavigationModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool isRealValue(const QVariant &value)
{
    return !isNullVariant(value) && !isBindingMarker(value);
}

} // namespace

PanelTokenTextView::PanelTokenTextView(QWidget *parent)
    : OVDateTokenTextView(parent)
{
    // The document's margin is its root frame's: cleared first, then the
    // inset set above and below the text.
    document()->setDocumentMargin(0);
    QTextFrameFormat root = document()->rootFrame()->frameFormat();
    root.setTopMargin(TextContainerInset);
    root.setBottomMargin(TextContainerInset);
    document()->rootFrame()->setFrameFormat(root);
}

PanelTokenTextView::~PanelTokenTextView()
{
    unbind(InspectorTokenAttributedStringBinding);
}

void PanelTokenTextView::bind(const QString &binding, BoundValue *value)
{
    if (binding != InspectorTokenAttributedStringBinding || !value)
        return;
    unbind(binding);
    m_boundValue = value;
    m_observation = value->observe([this] { showBoundValue(); });
    showBoundValue();
}

void PanelTokenTextView::unbind(const QString &binding)
{
    if (binding != InspectorTokenAttributedStringBinding || !m_boundValue)
        return;
    m_observation.reset();
    m_boundValue = nullptr;
    viewport()->update();
}

void PanelTokenTextView::showBoundValue()
{
    const QVariant value = m_boundValue->value();
    setEnabled(isRealValue(value));
    setAttributedString(value.typeId() == qMetaTypeId<AttributedString>() ? value.value<AttributedString>()
                                                                           : AttributedString());
}

void PanelTokenTextView::writeBackEdit()
{
    if (!m_boundValue || !document()->isModified())
        return;
    document()->setModified(false);
    m_boundValue->setValue(QVariant::fromValue(attributedString()));
}

void PanelTokenTextView::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & NavigationModifiers;
    const bool enterOrTab = event->key() == Qt::Key_Enter || event->key() == Qt::Key_Tab;
    if (enterOrTab && modifiers == Qt::NoModifier) {
        QWidget::focusNextPrevChild(true);
        return;
    }
    if (event->key() == Qt::Key_Backtab && modifiers == Qt::ShiftModifier) {
        QWidget::focusNextPrevChild(false);
        return;
    }
    OVDateTokenTextView::keyPressEvent(event);
}

void PanelTokenTextView::focusInEvent(QFocusEvent *event)
{
    OVDateTokenTextView::focusInEvent(event);
    update();
}

void PanelTokenTextView::focusOutEvent(QFocusEvent *event)
{
    OVDateTokenTextView::focusOutEvent(event);
    writeBackEdit();
    update();
}

void PanelTokenTextView::changeEvent(QEvent *event)
{
    OVDateTokenTextView::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        Q_EMIT textViewEnabledChanged(isEnabled());
        update();
    }
}

void PanelTokenTextView::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(viewport());
        painter.setPen(Qt::white);
        painter.drawRect(QRectF(viewport()->rect()).adjusted(0.5, TextContainerInset + 0.5, -0.5, -TextContainerInset - 0.5));
    }
    OVDateTokenTextView::paintEvent(event);
    if (hasFocus() && isEnabled()) {
        QPainter painter(viewport());
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
    }
}
