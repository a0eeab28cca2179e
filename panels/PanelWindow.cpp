#include "panels/PanelWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

PanelWindow::PanelWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // A click on anything that takes no focus of its own gives it to the
    // window, which ends the edit in its field and writes the value.
    setFocusPolicy(Qt::ClickFocus);
    qApp->installEventFilter(this);
}

PanelWindow::~PanelWindow() = default;

void PanelWindow::orderFront()
{
    show();
    raise();
}

bool PanelWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto *clicked = static_cast<QWidget *>(watched);
        if (clicked->window() == this)
            Q_EMIT mousePressed();
    }
    return QWidget::eventFilter(watched, event);
}

bool PanelWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        Q_EMIT activated();
    return QWidget::event(event);
}

void PanelWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Q_EMIT keyboardReturnAsked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PanelWindow::closeEvent(QCloseEvent *event)
{
    Q_EMIT closing();
    QWidget::closeEvent(event);
}
