#pragma once

#include "platform/bindings/BindingObservation.h"

#include <QAbstractButton>
#include <QColor>
#include <QMetaObject>

#include <memory>

class BoundValue;
class PanelActiveDocumentController;
class QColorDialog;

// A button showing a bound colour. A click makes it the active well: the
// one shared colour dialog (not modal) shows its colour, and every colour
// picked there is written to the binding, to every selected object. One well
// is active at a time; clicking it again, closing the dialog or activating
// another well ends it. While the well is active the dialog follows the
// bound colour (an undo, a redo). Pressed from the keyboard (Space), the well gives
// the dialog the keyboard, on its HTML field; closing the dialog (Escape)
// gives it back to the well. The colours of one pick, from activation until
// something else changes the document or the selection, are one undo step.
//
// MultipleValues shows a crossed swatch; no selection or a key that does
// not apply turns the well off.
class BoundColorWell : public QAbstractButton
{
    Q_OBJECT
public:
    // `showsAlpha`: the bound colour keeps its alpha, so the dialog offers it.
    BoundColorWell(std::unique_ptr<BoundValue> value, PanelActiveDocumentController &activeDocument,
                   bool showsAlpha, QWidget *parent = nullptr);
    ~BoundColorWell() override;

    // The colour shown; invalid for a marker.
    QColor color() const { return m_color; }
    bool isActive() const;
    // Where the keyboard goes with the dialog.
    enum class Keyboard {
        Kept,
        ToDialog,
    };
    void activate(Keyboard keyboard = Keyboard::Kept);
    void deactivate();

    // The wells active now (at most one) and the dialog they share.
    static bool areColorWellsActive();
    static BoundColorWell *activeWell();
    static QColorDialog *sharedColorDialog();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showBoundValue();
    // The dialog shows the well's colour, silently.
    void showColorInDialog();
    void takeColor(const QColor &color);
    void releaseDialog();
    void endPick();

    std::unique_ptr<BoundValue> m_value;
    PanelActiveDocumentController &m_activeDocument;
    bool m_showsAlpha;
    QColor m_color;
    bool m_multiple = false;
    BindingObservation m_watch;
    // The pick under way: the colour last written, whose step the next
    // colour continues while nothing else changed.
    QColor m_written;
    bool m_continuesStep = false;
    bool m_writing = false;
    // The click comes from a key; the pick under way began from one.
    bool m_pressedByKey = false;
    bool m_keyboardPick = false;
    QMetaObject::Connection m_recordWatch;
    QMetaObject::Connection m_undoWatch;
    QMetaObject::Connection m_redoWatch;
};
