#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>

#include <ctime>

// What one step of a benchmark cost the process, from its making to
// finish(): the wall time, the processor time of all its threads (user and
// system), and the most memory it held resident meanwhile beyond what it
// held before.
class StepUsage
{
public:
    struct Figures
    {
        double seconds = 0;
        double processorSeconds = 0;
        double peakMegabytes = 0;
    };

    StepUsage()
    {
        // A new peak from the resident size of now.
        QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
        if (clearRefs.open(QIODevice::WriteOnly))
            clearRefs.write("5");
        m_residentBefore = statusKilobytes("VmRSS");
        m_processorBefore = processorSeconds();
        m_timer.start();
    }

    Figures finish() const
    {
        Figures figures;
        figures.seconds = double(m_timer.nsecsElapsed()) / 1e9;
        figures.processorSeconds = processorSeconds() - m_processorBefore;
        figures.peakMegabytes = double(statusKilobytes("VmHWM") - m_residentBefore) / 1024;
        return figures;
    }

    // A field of /proc/self/status in kilobytes ("VmRSS", "VmHWM").
    static qint64 statusKilobytes(const char *field)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray prefix = QByteArray(field) + ':';
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith(prefix))
                return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
        return 0;
    }

private:
    static double processorSeconds()
    {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    }

    QElapsedTimer m_timer;
    qint64 m_residentBefore = 0;
    double m_processorBefore = 0;
};
