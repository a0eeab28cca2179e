#pragma once

#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class CalendarView;

// The selection feedback over the visible part of the page: the printed
// sheets' boundaries (with the "showPrintBoundaries" setting), the dashed
// outline moving round what is selected inside elements (days, events),
// the handles of the selected elements and the rubber band. It is a
// transparent child of the scroll view's viewport that takes neither the
// mouse nor the keyboard; the page under it is copied from the page view's
// drawing, never drawn again for feedback.
//
// Handles show in the active style (black frames) while the page view has
// the keyboard and nothing is selected inside the elements, else in light
// grey; a locked element's handles carry a cross. The outline's dashes move
// (a step every 0.06 s, the phase running 10, 9, ... 1) only while the
// window is active, and its timer runs only while there is an outline.
// Nothing shows while the window has a prompt open or the page is printed
// or exported; then a bubble says "OverlayStatusPrinting" or
// "OverlayStatusExporting" beside a turning spinner, from the start of a
// print or export run to its end (the document announces it), or while the
// page is lent to one output alone.
class PageOverlay : public QWidget
{
    Q_OBJECT
public:
    static constexpr int DashStepMilliseconds = 60;
    static constexpr int SpinnerSpokes = 12;
    static constexpr int SpinnerStepMilliseconds = 80;

    PageOverlay(CalendarView &view, QWidget &viewport);

    double dashPhase() const { return m_phase; }
    bool isAnimating() const { return m_dashTimer.isActive(); }
    // The spoke the bubble's spinner has lit, while the page is printed.
    int spinnerStep() const { return m_spinnerStep; }
    // What the bubble says while the page is printed or exported; empty
    // while it shows no bubble.
    QString statusText() const;
    // The status of a print or export run, for its whole length; empty when
    // it is over. Shown at once, before the run holds the event loop.
    void setOverlayStatus(const QString &status);
    // One step of the dashes, as the timer takes it: none while the window
    // is in the background.
    void dashStep();
    // Another prompt than the scripted ones blocks the window.
    static bool isPromptShowing(const QWidget &window);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The page's points in this widget's pixels.
    QTransform pageToOverlay() const;
    void drawPrintBoundaries(QPainter &painter) const;
    bool drawAnimatedOutline(QPainter &painter);
    void drawHandles(QPainter &painter, bool active) const;
    void drawBand(QPainter &painter) const;
    void drawStatusBubble(QPainter &painter, const QString &text) const;
    void drawSpinner(QPainter &painter, const QRectF &square) const;
    QPainterPath animatedSelectionPath() const;

    CalendarView &m_view;
    QTimer m_dashTimer;
    double m_phase = 0;
    QTimer m_spinnerTimer;
    int m_spinnerStep = 0;
    QString m_runStatus;
};
