/*
 * Ties a slider's position to one bound value and, while the left button holds it, shows a second
 * one, formatted, in a tooltip. A press opens an undo group and endDrag() closes it, so the writes
 * of one drag share a group. If closing it records a change, the manager is remembered until
 * something else is recorded, undone or redone, so that a double-click can take back the first
 * click's step before writing its own value.
 */
#include "panels/BoundSlider.h"

#include "panels/PanelActiveDocumentController.h"
#include "platform/bindings/BindingMarker.h"
#include "platform/bindings/BoundValue.h"
#include "platform/undo/UndoManager.h"
#include "widgets/tooltip/KWToolTip.h"

#include <QMouseEvent>
#include <QScopedValueRollback>

#include <cmath>

BoundSlider::BoundSlider(int minimum, int maximum, std::unique_ptr<BoundValue> value,
                         std::unique_ptr<BoundValue> readOut, Format format,
                         PanelActiveDocumentController &activeDocument, QWidget *parent)
    : QSlider(Qt::Horizontal, parent)
    , m_value(std::move(value))
    , m_readOut(std::move(readOut))
    , m_format(std::move(format))
    , m_activeDocument(activeDocument)
{
    setRange(minimum, maximum);
    m_watch = m_value->observe([this] { showBoundValue(); });
    m_readOutWatch = m_readOut->observe([this] { showReadOut(); });
    connect(this, &QSlider::valueChanged, this, [this](int position) {
        if (!m_showing)
            write(position);
    });
    showBoundValue();
}

BoundSlider::~BoundSlider()
{
    // A slider destroyed in mid-drag would otherwise leave its undo group open.
    endDrag();
}

void BoundSlider::showBoundValue()
{
    // Keeps setValue() from writing back: a model value of 2.6 moves the handle to 3, and without
    // the flag that 3 would replace it.
    const QScopedValueRollback showing(m_showing, true);
    const QVariant value = m_value->value();
    bool ok = false;
    const double position = value.toDouble(&ok);
    if (!isBindingMarker(value) && ok)
        setValue(int(std::lround(position)));
    setEnabled(m_editingAllowed && m_value->isEditable());
}

void BoundSlider::setEditingAllowed(bool allowed)
{
    m_editingAllowed = allowed;
    setEnabled(m_editingAllowed && m_value->isEditable());
}

void BoundSlider::write(int position)
{
    m_value->setValue(position);
    showReadOut();
}

// Read at once, not once per turn: the tooltip follows the drag.
void BoundSlider::showReadOut()
{
    if (!m_tracking)
        return;
    const QVariant value = m_readOut->value();
    bool ok = false;
    value.toDouble(&ok);
    const QString text = isBindingMarker(value) || !ok ? QString() : m_format(value);
    if (text.isEmpty()) {
        m_toolTip.reset();
        return;
    }
    if (!m_toolTip)
        m_toolTip = std::make_unique<KWToolTip>();
    m_toolTip->setString(text);
}

QString BoundSlider::toolTipText() const
{
    return m_toolTip && m_toolTip->isShown() ? m_toolTip->string() : QString();
}

void BoundSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !m_tracking && isEnabled()) {
        m_tracking = true;
        // Kept for the whole drag, so the group is closed on the manager that opened it even if
        // the active document changes meanwhile.
        m_dragUndo = m_activeDocument.undoManager();
        if (m_dragUndo)
            m_dragUndo->beginUndoGrouping();
    }
    // The base class may move the handle on the press itself, so the group has to be open by now.
    QSlider::mousePressEvent(event);
    showReadOut();
}

void BoundSlider::mouseReleaseEvent(QMouseEvent *event)
{
    QSlider::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        endDrag();
}

void BoundSlider::endDrag()
{
    if (!m_tracking)
        return;
    m_tracking = false;
    m_toolTip.reset();
    forgetClickStep();
    if (!m_dragUndo)
        return;
    // A click that changed nothing leaves no step, and a double-click must then not undo an
    // earlier one.
    bool recorded = false;
    const QMetaObject::Connection recording =
        connect(m_dragUndo, &UndoManager::didRecordChange, this, [&recorded] { recorded = true; });
    m_dragUndo->endUndoGrouping();
    disconnect(recording);
    if (recorded) {
        // Watched only once the group is closed, or the click's own record would make the slider
        // forget it.
        m_clickStepUndo = m_dragUndo;
        // Anything done or undone after the click puts its step out of reach.
        for (auto signal : {&UndoManager::didRecordChange, &UndoManager::didUndoChange, &UndoManager::didRedoChange})
            connect(m_clickStepUndo, signal, this, &BoundSlider::forgetClickStep);
    }
    m_dragUndo.clear();
}

void BoundSlider::forgetClickStep()
{
    if (m_clickStepUndo)
        disconnect(m_clickStepUndo, nullptr, this, nullptr);
    m_clickStepUndo.clear();
}

void BoundSlider::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_doubleClickValue.isValid() || !isEnabled()) {
        // QWidget passes a double-click on to mousePressEvent(), so this second press starts a
        // drag.
        QSlider::mouseDoubleClickEvent(event);
        return;
    }
    // The first click of the pair may have paged the handle along the groove.
    if (m_clickStepUndo && m_clickStepUndo == m_activeDocument.undoManager())
        m_clickStepUndo->undoCancelledChange();
    forgetClickStep();
    // Written straight to the model, so the value is not rounded to a slider position.
    m_value->setValue(m_doubleClickValue);
    showBoundValue();
}
