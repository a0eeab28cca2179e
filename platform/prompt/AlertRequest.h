#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

enum class AlertStyle {
    Warning,
    Informational,
    Critical,
};

// Which of the alert's buttons ended it, counted in the order they were given.
enum class AlertAnswer {
    First,
    Second,
    Third,
};

struct AlertRequest
{
    QString messageText;
    QString informativeText;
    AlertStyle style = AlertStyle::Warning;
    // Up to three titles; none gives a single "OK".
    QStringList buttons;
    // The button Return presses.
    int defaultButton = 0;
    // The button Escape presses; -1 means the last one of two or more.
    int escapeButton = -1;
    // The window the alert belongs to, or null for an application-modal alert.
    QPointer<QWidget> window;
};
