/*
 * Tracks shown window-modal windows from the events it filters, in a set, so that a repeated show
 * counts once.
 */
#include "app/SheetCounter.h"

#include <QEvent>
#include <QWidget>

int SheetCounter::displayingSheetCount() const
{
    return int(m_sheets.size());
}

bool SheetCounter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && watched->isWidgetType()) {
        const auto *widget = static_cast<QWidget *>(watched);
        if (type == QEvent::Show && widget->isWindow() && widget->windowModality() == Qt::WindowModal)
            m_sheets.insert(watched);
        else if (type == QEvent::Hide)
            m_sheets.remove(watched);
    }
    // The event is only observed, and goes on to its receiver.
    return false;
}
