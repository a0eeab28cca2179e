#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

struct ProgressRequest
{
    QString title;
    QString message;
    // An indeterminate panel shows activity without a value.
    bool determinate = true;
    double maximum = 100.0;
    bool cancellable = true;
    QPointer<QWidget> window;
};

// A panel showing the progress of long work; it closes when destroyed. Work
// that can be cancelled asks isCancelled() between its steps, which is also
// when the Qt panel lets the user interface respond.
class ProgressPanel
{
public:
    virtual ~ProgressPanel() = default;

    virtual void setMessage(const QString &message) = 0;
    // Between 0 and the request's maximum.
    virtual void setValue(double value) = 0;
    virtual bool isCancelled() = 0;
};
