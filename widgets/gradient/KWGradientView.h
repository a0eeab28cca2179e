#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>

#include <optional>

// A plain view filled with a two-colour gradient at an angle: the bar under
// the page is one, and the window can be dragged by it.
//
// The setters only keep their values: the owner sets its colours before the
// view shows, or asks for a redraw itself (update()) after changing them.
class KWGradientView : public QWidget
{
public:
    explicit KWGradientView(QWidget *parent = nullptr);

    // A light grey halfway to white, down to white a touch darker.
    static QColor defaultStartColor();
    static QColor defaultEndColor();

    bool mouseDownCanMoveWindow() const { return m_mouseDownCanMoveWindow; }
    void setMouseDownCanMoveWindow(bool canMove) { m_mouseDownCanMoveWindow = canMove; }
    QColor startColor() const { return m_startColor; }
    void setStartColor(const QColor &color) { m_startColor = color; }
    QColor endColor() const { return m_endColor; }
    void setEndColor(const QColor &color) { m_endColor = color; }
    // Degrees; 0 runs from the top down.
    qreal angle() const { return m_angle; }
    void setAngle(qreal angle) { m_angle = angle; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_mouseDownCanMoveWindow = false;
    QColor m_startColor;
    QColor m_endColor;
    qreal m_angle = 0;
    // Where the window was grabbed, from its frame's top left, while this
    // view moves it itself (where the window system cannot).
    std::optional<QPoint> m_grabOffset;
};
