#pragma once

#include <QPainter>

// Saves a painter's state for the length of a scope: clip, transform, pen,
// brush, opacity and hints come back however the scope is left.
class ScopedPainterState
{
public:
    explicit ScopedPainterState(QPainter &painter)
        : m_painter(painter)
    {
        m_painter.save();
    }
    ~ScopedPainterState() { m_painter.restore(); }

    Q_DISABLE_COPY_MOVE(ScopedPainterState)

private:
    QPainter &m_painter;
};
