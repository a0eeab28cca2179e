#pragma once

#include <QByteArray>
#include <QFile>

#include <cstddef>

// The most memory the process held above what it held at the start, as
// the kernel counts it: the peak of its resident size, which the start
// resets. Nothing samples meanwhile, so work that turns the event loop (a
// server exchange) runs as it would without it.
class HeapPeak
{
public:
    HeapPeak()
    {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (reset.open(QIODevice::WriteOnly))
            reset.write("5");
        m_before = figure("VmRSS:");
    }
    size_t growth() const
    {
        const size_t peak = figure("VmHWM:");
        return peak > m_before ? peak - m_before : 0;
    }

private:
    // In bytes.
    static size_t figure(const QByteArray &name)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith(name))
                return line.mid(name.size()).trimmed().split(' ').value(0).toULongLong() * 1024;
        return 0;
    }

    size_t m_before = 0;
};
