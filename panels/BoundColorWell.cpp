#include "panels/BoundColorWell.h"

#include "panels/PanelActiveDocumentController.h"
#include "platform/bindings/BindingMarker.h"
#include "platform/bindings/BoundValue.h"
#include "platform/undo/UndoManager.h"
#include "widgets/fontcolor/FontAndColorPanels.h"

#include <QApplication>
#include <QColorDialog>
#include <QEvent>
#include <QPainter>
#include <QKeyEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStyleOptionButton>

#include <utility>

namespace {

BoundColorWell *s_activeWell = nullptr;

// A checkerboard under a colour with alpha shows how clear it is.
void paintCheckerboard(QPainter &painter, const QRect &rect)
{
    constexpr int Square = 4;
    painter.fillRect(rect, Qt::white);
    for (int y = rect.top(); y <= rect.bottom(); y += Square) {
        for (int x = rect.left() + ((y - rect.top()) / Square % 2) * Square; x <= rect.right(); x += 2 * Square)
            painter.fillRect(QRect(x, y, Square, Square).intersected(rect), QColor(204, 204, 204));
    }
}

} // namespace

BoundColorWell::BoundColorWell(std::unique_ptr<BoundValue> value, PanelActiveDocumentController &activeDocument,
                               bool showsAlpha, QWidget *parent)
    : QAbstractButton(parent)
    , m_value(std::move(value))
    , m_activeDocument(activeDocument)
    , m_showsAlpha(showsAlpha)
{
    setCheckable(true);
    m_watch = m_value->observe([this] {
        showBoundValue();
        // Anything but the echo of our own colour (another selection, an
        // edit elsewhere) ends the pick's step.
        if (m_continuesStep && m_color != m_written)
            m_continuesStep = false;
        // The dialog goes on from the colour there is now (an undo, a redo):
        // a drag starts from it, not from the colour it was left with.
        if (isActive() && !m_writing)
            showColorInDialog();
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (isActive())
            deactivate();
        else
            activate(m_pressedByKey ? Keyboard::ToDialog : Keyboard::Kept);
    });
    showBoundValue();
}

BoundColorWell::~BoundColorWell()
{
    // Going with its pane (the program quits with the panel open): the
    // dialog is let go, and the button, half gone, is left as it is.
    if (isActive())
        releaseDialog();
}

QColorDialog *BoundColorWell::sharedColorDialog()
{
    // The program's one colour panel: the wells connect to it once.
    static QPointer<QColorDialog> connected;
    QColorDialog *dialog = FontAndColorPanels::shared().colorPanel();
    if (connected != dialog) {
        connected = dialog;
        QObject::connect(dialog, &QColorDialog::currentColorChanged, dialog, [](const QColor &color) {
            if (s_activeWell)
                s_activeWell->takeColor(color);
        });
        QObject::connect(dialog, &QDialog::finished, dialog, [] {
            if (s_activeWell)
                s_activeWell->deactivate();
        });
    }
    return dialog;
}

bool BoundColorWell::areColorWellsActive()
{
    return s_activeWell != nullptr;
}

BoundColorWell *BoundColorWell::activeWell()
{
    return s_activeWell;
}

bool BoundColorWell::isActive() const
{
    return s_activeWell == this;
}

void BoundColorWell::activate(Keyboard keyboard)
{
    if (isActive() || !isEnabled())
        return;
    if (s_activeWell)
        s_activeWell->deactivate();
    s_activeWell = this;
    FontAndColorPanels::shared().claimColorPanel(this);
    setChecked(true);
    QColorDialog *dialog = sharedColorDialog();
    {
        const QSignalBlocker quiet(dialog);
        dialog->setOption(QColorDialog::ShowAlphaChannel, m_showsAlpha);
    }
    showColorInDialog();
    dialog->show();
    dialog->raise();
    m_keyboardPick = keyboard == Keyboard::ToDialog;
    if (m_keyboardPick)
        FontAndColorPanels::shared().giveColorPanelTheKeyboard();
}

void BoundColorWell::showColorInDialog()
{
    QColorDialog *dialog = sharedColorDialog();
    if (!m_color.isValid() || m_color == dialog->currentColor())
        return;
    const QSignalBlocker quiet(dialog);
    const PanelKeyboardStays keyboard(*dialog);
    dialog->setCurrentColor(m_color);
}

void BoundColorWell::keyReleaseEvent(QKeyEvent *event)
{
    // The button clicks on the release of the key.
    const QScopedValueRollback byKey(m_pressedByKey, true);
    QAbstractButton::keyReleaseEvent(event);
}

void BoundColorWell::deactivate()
{
    if (!isActive())
        return;
    releaseDialog();
    setChecked(false);
    endPick();
    if (std::exchange(m_keyboardPick, false)) {
        window()->activateWindow();
        setFocus(Qt::OtherFocusReason);
    }
}

void BoundColorWell::releaseDialog()
{
    s_activeWell = nullptr;
    FontAndColorPanels::shared().releaseColorPanel(this);
}

void BoundColorWell::endPick()
{
    m_continuesStep = false;
    disconnect(m_recordWatch);
    disconnect(m_undoWatch);
    disconnect(m_redoWatch);
}

// The first colour of a pick is an undo step of its own; the colours after
// it change the model without registering, so undoing that step brings back
// the colours from before the pick and redoing it the last one picked.
void BoundColorWell::takeColor(const QColor &picked)
{
    const QColor color = m_showsAlpha ? picked : QColor(picked.rgb());
    if (!m_value->isEditable() || (color == m_color && !m_multiple))
        return;
    UndoManager *undo = m_activeDocument.undoManager();
    m_writing = true;
    if (m_continuesStep) {
        const UndoManager::RegistrationOff sameStep(undo);
        m_value->setValue(color);
    } else {
        m_value->setValue(color);
    }
    m_writing = false;
    m_written = color;
    if (!m_continuesStep && undo) {
        // A step of anything else, or an undo, ends the pick.
        const auto other = [this] {
            if (!m_writing)
                endPick();
        };
        m_recordWatch = connect(undo, &UndoManager::didRecordChange, this, other);
        m_undoWatch = connect(undo, &UndoManager::didUndoChange, this, other);
        m_redoWatch = connect(undo, &UndoManager::didRedoChange, this, other);
    }
    m_continuesStep = true;
    showBoundValue();
}

void BoundColorWell::showBoundValue()
{
    const QVariant value = m_value->value();
    m_multiple = isBindingMarker(value, BindingMarker::MultipleValues);
    m_color = isBindingMarker(value) ? QColor() : value.value<QColor>();
    setEnabled(m_value->isEditable());
    update();
}

void BoundColorWell::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        deactivate();
    QAbstractButton::changeEvent(event);
}

QSize BoundColorWell::sizeHint() const
{
    return {44, 23};
}

void BoundColorWell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= isChecked() || isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);

    const QRect swatch = rect().adjusted(5, 5, -5, -5);
    if (m_color.isValid()) {
        if (m_color.alpha() < 255)
            paintCheckerboard(painter, swatch);
        painter.fillRect(swatch, m_color);
    } else {
        painter.fillRect(swatch, palette().color(QPalette::Base));
        if (m_multiple) {
            painter.setPen(QPen(palette().color(QPalette::Text), 1));
            painter.drawLine(swatch.topLeft(), swatch.bottomRight());
            painter.drawLine(swatch.bottomLeft(), swatch.topRight());
        }
    }
    painter.setPen(QPen(isEnabled() ? QColor(96, 96, 96) : QColor(176, 176, 176), 1));
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
}
