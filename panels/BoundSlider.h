#pragma once

#include "platform/bindings/BindingObservation.h"

#include <QPointer>
#include <QSlider>
#include <QVariant>

#include <functional>
#include <memory>

class BoundValue;
class KWToolTip;
class PanelActiveDocumentController;
class UndoManager;

// A slider showing a bound number. A drag writes each position to the
// binding (every selected object) and is one undo step from press to
// release; while the mouse is down a floating tooltip by the pointer reads
// the model's value out. A step by keyboard or a click on the groove is a
// step of its own. A marker leaves the handle where it is; no selection or a
// key that does not apply turns the slider off.
class BoundSlider : public QSlider
{
    Q_OBJECT
public:
    using Format = std::function<QString(const QVariant &)>;

    // `value` is in the slider's units; `readOut` is what the tooltip reads
    // (the model's value through its own converter), written by `format`.
    BoundSlider(int minimum, int maximum, std::unique_ptr<BoundValue> value, std::unique_ptr<BoundValue> readOut,
                Format format, PanelActiveDocumentController &activeDocument, QWidget *parent = nullptr);
    ~BoundSlider() override;

    // Turns input off whatever the binding says (a locked element).
    void setEditingAllowed(bool allowed);

    // Where a double click puts the slider, as one step; none by default. A
    // click on the groove just before it (its first half) is taken back, so
    // the double click is the gesture's only step.
    void setDoubleClickValue(const QVariant &value) { m_doubleClickValue = value; }

    // The text of the tooltip now; empty while it is hidden.
    QString toolTipText() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void showBoundValue();
    void write(int position);
    void showReadOut();
    void endDrag();
    void forgetClickStep();

    std::unique_ptr<BoundValue> m_value;
    std::unique_ptr<BoundValue> m_readOut;
    Format m_format;
    PanelActiveDocumentController &m_activeDocument;
    QVariant m_doubleClickValue;
    BindingObservation m_watch;
    BindingObservation m_readOutWatch;
    std::unique_ptr<KWToolTip> m_toolTip;
    // The history the drag's step is open in, while the mouse is down.
    QPointer<UndoManager> m_dragUndo;
    // The history holding the step the last click made, while that step is
    // still on top.
    QPointer<UndoManager> m_clickStepUndo;
    bool m_tracking = false;
    bool m_editingAllowed = true;
    bool m_showing = false;
};
