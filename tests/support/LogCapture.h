#pragma once

#include <QMessageLogContext>
#include <QString>
#include <QStringList>

// Collects what is logged while it lives, instead of printing it.
class LogCapture
{
public:
    LogCapture()
    {
        s_lines().clear();
        s_previous = qInstallMessageHandler(&LogCapture::collect);
    }
    ~LogCapture() { qInstallMessageHandler(s_previous); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    const QStringList &lines() const { return s_lines(); }
    // The lines that hold `text`.
    QStringList linesContaining(const QString &text) const { return s_lines().filter(text); }

private:
    static void collect(QtMsgType, const QMessageLogContext &, const QString &message) { s_lines().append(message); }
    static QStringList &s_lines()
    {
        static QStringList lines;
        return lines;
    }
    static inline QtMessageHandler s_previous = nullptr;
};
