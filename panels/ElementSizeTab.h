#pragma once

#include "platform/bindings/BindingObservation.h"

#include <QWidget>

#include <memory>

class BoundCheckBox;
class BoundTextField;
class BoundValue;
class KeyPathLink;

// The element pane's Size tab: where the selected elements stand and how
// large they are, in the display unit, their turn as the user counts it, and
// their lock. A value typed is written to every selected element as one undo
// step; a locked element's place and size take no input.
class ElementSizeTab : public QWidget
{
    Q_OBJECT
public:
    // `activeDocument` is the panel's active-document controller.
    explicit ElementSizeTab(const KeyPathLink &activeDocument, QWidget *parent = nullptr);
    ~ElementSizeTab() override;

    BoundTextField *xField() const { return m_x; }
    BoundTextField *yField() const { return m_y; }
    BoundTextField *widthField() const { return m_width; }
    BoundTextField *heightField() const { return m_height; }
    BoundTextField *rotationField() const { return m_rotation; }
    BoundCheckBox *lockButton() const { return m_lock; }

private:
    void followLock();

    BoundTextField *m_x;
    BoundTextField *m_y;
    BoundTextField *m_width;
    BoundTextField *m_height;
    BoundTextField *m_rotation;
    BoundCheckBox *m_lock;
    std::unique_ptr<BoundValue> m_locked;
    BindingObservation m_lockWatch;
};
