#pragma once

#include "document/commands/GoToDatePanel.h"

#include <QPointer>

class QCalendarWidget;
class QDialog;
class QWidget;

// The go-to-date sheet of a document window: modal to that window only, so
// asking never blocks the other documents. Keeps its picker's date between
// uses, as the sheet of the window's interface does.
class QtGoToDatePanel : public GoToDatePanel
{
public:
    explicit QtGoToDatePanel(QWidget *window);
    ~QtGoToDatePanel() override;

    std::optional<CalendarDate> runGoToDate(const GoToDateRequest &request) override;

private:
    QPointer<QWidget> m_window;
    QPointer<QDialog> m_sheet;
    QCalendarWidget *m_picker = nullptr;
};
