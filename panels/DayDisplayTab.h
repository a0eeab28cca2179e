#pragma once

#include "platform/bindings/BindingObservation.h"

#include <QMetaObject>
#include <QWidget>

#include <memory>

class BoundCheckBox;
class BoundColorWell;
class BoundPopUpButton;
class BoundSlider;
class BoundTextField;
class BoundValue;
class GridPartTarget;
class PanelActiveDocumentController;
class QFormLayout;
class QPushButton;

// The day pane's Display tab: the look of the grid part the panel edits
// (GridPartTarget), each control bound to one key of every style of it: the
// shape with the parameters it reads, the frame, the text colour and font, and
// the day number; the lock for the selected days' own styles, and the look
// applied to or taken from the whole calendar.
class DayDisplayTab : public QWidget
{
    Q_OBJECT
public:
    DayDisplayTab(PanelActiveDocumentController &activeDocument, GridPartTarget &target, QWidget *parent = nullptr);
    ~DayDisplayTab() override;

    BoundPopUpButton *shapePopUp() const { return m_shape; }
    // Corner radius for the rounded shapes, the number of points for a star.
    BoundSlider *shapeParameterSlider() const { return m_param1; }
    // The depth of a star's notches.
    BoundSlider *starDepthSlider() const { return m_param2; }
    BoundColorWell *frameColorWell() const { return m_frame; }
    BoundTextField *frameThicknessField() const { return m_frameThickness; }
    BoundColorWell *textColorWell() const { return m_text; }
    QPushButton *fontButton() const { return m_font; }
    BoundSlider *dayNumberAcrossSlider() const { return m_dayNumberAcross; }
    BoundSlider *dayNumberDownSlider() const { return m_dayNumberDown; }
    BoundCheckBox *dayNumberWrapBox() const { return m_dayNumberWraps; }
    BoundCheckBox *lockBox() const { return m_lock; }
    QPushButton *applyToCalendarButton() const { return m_applyTo; }
    QPushButton *applyFromCalendarButton() const { return m_applyFrom; }

private:
    void showPart();
    void showShapeParameters();
    void showFontDialog();
    // While the shared font dialog serves this tab it shows the font there
    // is (after an undo, a redo), silently.
    void showFontInDialog();

    GridPartTarget &m_target;
    std::unique_ptr<BoundValue> m_shapeValue;
    std::unique_ptr<BoundValue> m_fontValue;
    QFormLayout *m_form;
    BoundPopUpButton *m_shape;
    BoundSlider *m_param1;
    BoundSlider *m_param2;
    BoundColorWell *m_frame;
    BoundTextField *m_frameThickness;
    BoundColorWell *m_text;
    QPushButton *m_font;
    BoundCheckBox *m_dayNumber;
    BoundSlider *m_dayNumberAcross;
    BoundSlider *m_dayNumberDown;
    BoundCheckBox *m_dayNumberWraps;
    BoundCheckBox *m_lock;
    QPushButton *m_applyTo;
    QPushButton *m_applyFrom;
    BindingObservation m_watch;
    BindingObservation m_shapeWatch;
    BindingObservation m_fontWatch;
    // The shared dialog's fonts come here; broken when another control takes it.
    QMetaObject::Connection m_fontDialogChoice;
};
