#pragma once

#include "panels/BoundPopUpButton.h"

#include <QPointer>

class CustomRecurrenceEditor;
class EventRecurrenceStyle;
class PanelActiveDocumentController;

// The event pane's repeat pop-up: none, every day, week, month or year, or
// custom, which opens the custom repeat editor under the pop-up. Saving
// writes the editor's rule to the selected events; cancelling puts the
// pop-up back on the repeat the events have.
class EventRepeatPopUp : public BoundPopUpButton
{
    Q_OBJECT
public:
    EventRepeatPopUp(PanelActiveDocumentController &activeDocument, QWidget *parent = nullptr);
    ~EventRepeatPopUp() override;

    // The editor while it is open.
    CustomRecurrenceEditor *editor() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    EventRepeatPopUp(EventRecurrenceStyle *style, QWidget *parent);
    void editCustomRecurrence();

    EventRecurrenceStyle *m_style;
    QPointer<CustomRecurrenceEditor> m_editor;
};
