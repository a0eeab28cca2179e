#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

// The application's windows front to back, as the user brought them forward:
// the window activated or shown last comes first. Windows never activated
// nor shown follow in the order they were made.
class WindowOrder : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    QList<QWidget *> windowsInOrder() const;
    QList<QWidget *> visibleWindowsInOrder() const;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QPointer<QWidget>> m_activated;
};
