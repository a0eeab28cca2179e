#pragma once

#include "platform/bindings/BindingObservation.h"

#include <QWidget>

class BoundCheckBox;
class BoundColorWell;
class GridPartTarget;
class PanelActiveDocumentController;
class QPushButton;

// The day pane's Display tab: the look of the grid part the panel edits
// (GridPartTarget), each control bound to every style of it; the lock for
// the selected days' own styles, and the look applied to or taken from the
// whole calendar.
class DayDisplayTab : public QWidget
{
    Q_OBJECT
public:
    DayDisplayTab(PanelActiveDocumentController &activeDocument, GridPartTarget &target, QWidget *parent = nullptr);
    ~DayDisplayTab() override;

    BoundColorWell *fillColorWell() const { return m_fill; }
    BoundColorWell *frameColorWell() const { return m_frame; }
    BoundColorWell *textColorWell() const { return m_text; }
    BoundCheckBox *lockBox() const { return m_lock; }
    QPushButton *applyToCalendarButton() const { return m_applyTo; }
    QPushButton *applyFromCalendarButton() const { return m_applyFrom; }

private:
    void showPart();

    GridPartTarget &m_target;
    BoundColorWell *m_fill;
    BoundColorWell *m_frame;
    BoundColorWell *m_text;
    BoundCheckBox *m_dayNumber;
    BoundCheckBox *m_lock;
    QPushButton *m_applyTo;
    QPushButton *m_applyFrom;
    BindingObservation m_watch;
};
