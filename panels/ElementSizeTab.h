#pragma once

#include "platform/bindings/BindingObservation.h"

#include <QWidget>

#include <memory>

class BoundCheckBox;
class BoundSlider;
class BoundTextField;
class BoundValue;
class DisplayItem;
class ElementAutoSizeView;
class KeyPathLink;
class PanelActiveDocumentController;
class QPushButton;

// The element pane's Size tab: where the selected elements stand and how
// large they are, in the display unit, their turn as the user counts it, and
// their lock. A value typed is written to every selected element as one undo
// step; a locked element's place and size take no input. "Size to Picture"
// gives every unlocked selected element with a picture its picture's own
// size, as one step.
class ElementSizeTab : public QWidget
{
    Q_OBJECT
public:
    // `activeDocument` is the panel's active-document controller.
    explicit ElementSizeTab(PanelActiveDocumentController &activeDocument, QWidget *parent = nullptr);
    ~ElementSizeTab() override;

    BoundTextField *xField() const { return m_x; }
    BoundTextField *yField() const { return m_y; }
    BoundTextField *widthField() const { return m_width; }
    BoundTextField *heightField() const { return m_height; }
    BoundTextField *rotationField() const { return m_rotation; }
    BoundCheckBox *lockButton() const { return m_lock; }
    BoundSlider *angleSlider() const { return m_angle; }
    ElementAutoSizeView *autoSizeView() const { return m_autoSize; }
    QPushButton *sizeToPictureButton() const { return m_sizeToPicture; }

    void sizeToPicture();

private:
    ElementSizeTab(PanelActiveDocumentController &controller, const KeyPathLink &activeDocument, QWidget *parent);
    void followLock();
    QList<DisplayItem *> elementsToSizeToPicture() const;

    PanelActiveDocumentController &m_activeDocument;

    BoundTextField *m_x;
    BoundTextField *m_y;
    BoundTextField *m_width;
    BoundTextField *m_height;
    BoundTextField *m_rotation;
    BoundCheckBox *m_lock;
    BoundSlider *m_angle;
    ElementAutoSizeView *m_autoSize;
    QPushButton *m_sizeToPicture;
    std::unique_ptr<BoundValue> m_locked;
    std::unique_ptr<BoundValue> m_pictureNames;
    BindingObservation m_lockWatch;
    BindingObservation m_pictureWatch;
};
