#pragma once

#include "panels/PanelFieldEdit.h"
#include "platform/bindings/BindingObservation.h"

#include <QPlainTextEdit>

#include <functional>
#include <memory>

class BoundValue;

// The multi-line title of the selected events. It takes input only while
// it shows one real title (not nothing, not several different titles), and
// writes it back once, when the edit ends, and only when it changed. Return
// starts a new line; Enter commits and moves to the next field, unless the
// owner says not to (several events selected: the focus then just leaves
// the field); Tab and Shift-Tab commit and move on or back. Drags are refused
// unless the field has the focus and takes input.
class EventTitleField : public QPlainTextEdit, public PanelFieldEdit
{
    Q_OBJECT
public:
    // `advancesOnEnter` answers whether Enter moves the focus to the next field.
    EventTitleField(std::unique_ptr<BoundValue> title, std::function<bool()> advancesOnEnter,
                    QWidget *parent = nullptr);
    ~EventTitleField() override;

    void commit();

    // PanelFieldEdit: a step of the typing, back to the title shown.
    bool undoFieldEdit() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;

private:
    void showBoundValue();
    bool takesDrops() const;
    void moveFocus(bool forward);

    std::unique_ptr<BoundValue> m_title;
    std::function<bool()> m_advancesOnEnter;
    BindingObservation m_watch;
    QString m_shown;
};
