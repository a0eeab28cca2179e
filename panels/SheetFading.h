#pragma once

#include "platform/notify/NotificationObserver.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <functional>

class QWidget;
class QWindow;

// While a sheet (a visible window-modal dialog of the active document's
// window) lies under a panel, the panel fades to the "fadeInspectorOpacity"
// setting and lets clicks through to the sheet; when the sheet goes or
// moves away, the panel comes back. Holding exactly the Shift and Control
// keys shows faded panels fully; "fadeInspectorsOverSheets" off fades
// nothing. The candidates are the open panels, the floating windows that
// stand with them and the shared colour and font dialogs.
//
// A fade moves the opacity by 0.1 every 25 ms on a timer, which runs inside
// modal loops and drags too; a new check may turn a fade round midway.
// Without a compositing window manager the opacity is not seen, but it and
// the click-through still hold.
class SheetFading : public QObject
{
    Q_OBJECT
public:
    static constexpr int StepMilliseconds = 25;
    static constexpr qreal Step = 0.1;

    // `candidates` answers the windows that may fade, in order.
    explicit SheetFading(std::function<QList<QWidget *>()> candidates, QObject *parent = nullptr);
    ~SheetFading() override;

    // The active document's window; null for none (everything fades back).
    void setDocumentWindow(QWidget *window);
    // Decides which windows fade out and which in, and starts that fade.
    void updateSheetIntersections();

    bool isFading() const { return m_timer.isActive(); }
    // One step of the fade, as the timer runs it.
    void fadeStep();
    // The opacity a faded window takes, within 0.05 and 1.
    static qreal fadedOpacity();
    // A candidate's opacity as the fade counts it.
    static qreal opacityOf(const QWidget *window);
    // The visible sheet of the window, if any.
    static const QWindow *sheetOf(const QWidget *window);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void letClicksThrough(QWidget *window, bool through);
    static void setOpacity(QWidget *window, qreal opacity);

    std::function<QList<QWidget *>()> m_candidates;
    QPointer<QWidget> m_documentWindow;
    QTimer m_timer;
    QList<QPointer<QWidget>> m_fadingOut;
    QList<QPointer<QWidget>> m_fadingIn;
    NotificationObserver m_flagsObserver;
};
