#include "panels/SheetFading.h"

#include "model/ModelConstants.h"
#include "panels/PanelsLogging.h"
#include "platform/keyboard/KeyModifiers.h"
#include "platform/keyboard/KeyboardNotifications.h"
#include "platform/keyboard/KeyboardState.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/settings/UserSettings.h"
#include "platform/windowsystem/WindowSystemRequests.h"

#include <QGuiApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

constexpr qreal LeastFadedOpacity = 0.05;

// Shift and the keyboard's Control key, held alone: the program reads that
// key as Command (a Mac's Control is Meta here, the key the desktop keeps
// for itself).
constexpr quint32 ShowFullyModifiers = ShiftKeyModifier | CommandKeyModifier;
constexpr qreal DefaultFadedOpacity = 0.15;

bool isAmong(const QList<QPointer<QWidget>> &windows, const QWidget *window)
{
    return std::any_of(windows.begin(), windows.end(), [window](const QPointer<QWidget> &each) { return each == window; });
}

// The window keeps its opacity in 1/255 steps; the fade counts in exact
// tenths beside it, so a fade takes the same number of steps both ways.
const char *const FadeOpacityProperty = "fadeOpacity";

// A window-modal window of the document's, shown or not: a dialog asked from
// any widget inside the document's window stands in front of that window.
bool isSheetOf(const QWindow *candidate, const QWindow *window)
{
    return candidate->modality() == Qt::WindowModal && candidate->transientParent() == window;
}

// The native window of a window or its widget; null for other objects.
const QWindow *nativeWindowOf(QObject *object)
{
    if (object->isWidgetType()) {
        const auto *widget = static_cast<QWidget *>(object);
        return widget->isWindow() ? widget->windowHandle() : nullptr;
    }
    return qobject_cast<QWindow *>(object);
}

// Where the window system has put the window, frame included. The native
// window reads its frame again once the window manager changed it; the
// widget's copy waits for the window's next move or resize.
QRect placedFrame(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle ? handle->frameGeometry() : window->frameGeometry();
}

} // namespace

SheetFading::SheetFading(std::function<QList<QWidget *>()> candidates, QObject *parent)
    : QObject(parent)
    , m_candidates(std::move(candidates))
{
    m_timer.setInterval(StepMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &SheetFading::fadeStep);
    m_flagsObserver = NotificationCenter::defaultCenter().addObserver(
        FlagsChangedNotification, nullptr, [this](const Notification &) { updateSheetIntersections(); });
    qApp->installEventFilter(this);
}

SheetFading::~SheetFading()
{
    qApp->removeEventFilter(this);
}

void SheetFading::setDocumentWindow(QWidget *window)
{
    m_documentWindow = window;
    updateSheetIntersections();
}

qreal SheetFading::fadedOpacity()
{
    const QVariant value = UserSettings::standard().objectForKey(OVFadeInspectorOpacity);
    bool isNumber = false;
    const qreal opacity = value.toDouble(&isNumber);
    if (!isNumber) {
        qCWarning(panelsLog, "SheetFading::fadedOpacity: \"%s\" is no number; it reads as %g",
                  qPrintable(OVFadeInspectorOpacity), DefaultFadedOpacity);
        return DefaultFadedOpacity;
    }
    if (opacity < LeastFadedOpacity || opacity > 1) {
        qCWarning(panelsLog, "SheetFading::fadedOpacity: \"%s\" is %g, outside %g to 1", qPrintable(OVFadeInspectorOpacity),
                  opacity, LeastFadedOpacity);
        return std::clamp(opacity, LeastFadedOpacity, 1.0);
    }
    return opacity;
}

const QWindow *SheetFading::sheetOf(const QWidget *window)
{
    const QWindow *handle = window ? window->windowHandle() : nullptr;
    if (!handle)
        return nullptr;
    // The program's native windows, a few, rather than all its widgets.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    const auto sheet = std::find_if(windows.cbegin(), windows.cend(), [handle](const QWindow *each) {
        return each->isVisible() && isSheetOf(each, handle);
    });
    return sheet != windows.cend() ? *sheet : nullptr;
}

qreal SheetFading::opacityOf(const QWidget *window)
{
    const QVariant exact = window->property(FadeOpacityProperty);
    return exact.isValid() ? exact.toDouble() : window->windowOpacity();
}

void SheetFading::setOpacity(QWidget *window, qreal opacity)
{
    window->setProperty(FadeOpacityProperty, opacity);
    window->setWindowOpacity(opacity);
}

void SheetFading::updateSheetIntersections()
{
    const QWindow *sheet = sheetOf(m_documentWindow);
    const QRect sheetRect = sheet ? sheet->frameGeometry() : QRect();
    const bool override = (KeyboardState::currentKeyModifiers() & KeyModifierMask) == ShowFullyModifiers;
    const bool fadingOn = UserSettings::standard().boolForKey(OVFadeInspectorsOverSheets);
    const qreal faded = fadedOpacity();

    QList<QPointer<QWidget>> fadeOut;
    QList<QPointer<QWidget>> fadeIn;
    for (QWidget *window : m_candidates()) {
        if (!window)
            continue;
        if (sheet && !override && fadingOn && window->isVisible() && placedFrame(window).intersects(sheetRect)) {
            if (opacityOf(window) > faded || isAmong(m_fadingIn, window)) {
                fadeOut.append(window);
                letClicksThrough(window, true);
            }
        } else if (opacityOf(window) < 1.0 || isAmong(m_fadingOut, window)) {
            fadeIn.append(window);
            letClicksThrough(window, false);
        }
    }
    if (fadeOut.isEmpty() && fadeIn.isEmpty())
        return;
    m_fadingOut = fadeOut;
    m_fadingIn = fadeIn;
    // A running fade keeps its pace: restarting it at each check would hold
    // it back for as long as checks come quicker than steps (a dragged sheet).
    if (!m_timer.isActive())
        m_timer.start();
}

void SheetFading::fadeStep()
{
    const qreal faded = fadedOpacity();
    bool changed = false;
    for (const QPointer<QWidget> &window : std::as_const(m_fadingOut)) {
        if (window && opacityOf(window) > faded) {
            setOpacity(window, std::max(opacityOf(window) - Step, faded));
            changed = true;
        }
    }
    for (const QPointer<QWidget> &window : std::as_const(m_fadingIn)) {
        if (window && opacityOf(window) < 1.0) {
            setOpacity(window, std::min(opacityOf(window) + Step, 1.0));
            changed = true;
        }
    }
    if (changed) {
        sendWindowSystemRequests();
    } else {
        m_timer.stop();
        m_fadingOut.clear();
        m_fadingIn.clear();
    }
}

// Changed on the window itself: a widget's flags would hide it.
void SheetFading::letClicksThrough(QWidget *window, bool through)
{
    window->winId();
    if (QWindow *handle = window->windowHandle())
        handle->setFlag(Qt::WindowTransparentForInput, through);
}

bool SheetFading::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    // Shown before the window manager framed and placed it: a sheet's first
    // exposure is where it really stands.
    case QEvent::Expose: {
        // A sheet of the active document's window, or that window itself
        // moving with its sheet; told to the widget at once, to its native
        // window once the window system has done it.
        const QWindow *document = m_documentWindow ? m_documentWindow->windowHandle() : nullptr;
        const QWindow *window = document ? nativeWindowOf(watched) : nullptr;
        if (window && (window == document || isSheetOf(window, document)))
            updateSheetIntersections();
        break;
    }
    default:
        break;
    }
    return false;
}
