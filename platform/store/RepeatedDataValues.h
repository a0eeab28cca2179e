#pragma once

#include <QByteArray>
#include <QHash>

#include <optional>

// The data values a store holds more than once (an event's colours, the
// styled title of every "Lunch"), numbered so that a file writes each once
// and names it by its number after that. Values held once stay as they are:
// a number would only lengthen them. Every value to be written is counted
// first, then written in the file's order.
class RepeatedDataValues
{
public:
    void count(const QByteArray &value);

    struct Writing
    {
        quint64 number;
        // The first writing carries the value; the others name it.
        bool first;
    };
    // How `value` is written this time, when it is repeated.
    std::optional<Writing> write(const QByteArray &value);

private:
    static constexpr quint64 SeenOnce = 0;
    static constexpr quint64 Unwritten = ~quint64(0);

    // The values share their bytes with the objects: counting copies none.
    QHash<QByteArray, quint64> m_numbers;
    quint64 m_written = 0;
};
