#include "panels/SheetFading.h"

#include "model/ModelConstants.h"
#include "panels/PanelsLogging.h"
#include "platform/keyboard/KeyModifiers.h"
#include "platform/keyboard/KeyboardNotifications.h"
#include "platform/keyboard/KeyboardState.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/settings/UserSettings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

constexpr qreal LeastFadedOpacity = 0.05;
constexpr qreal DefaultFadedOpacity = 0.15;

bool isAmong(const QList<QPointer<QWidget>> &windows, const QWidget *window)
{
    return std::any_of(windows.begin(), windows.end(), [window](const QPointer<QWidget> &each) { return each == window; });
}

// The window keeps its opacity in 1/255 steps; the fade counts in exact
// tenths beside it, so a fade takes the same number of steps both ways.
const char *const FadeOpacityProperty = "fadeOpacity";

bool isSheet(const QWidget *widget)
{
    return widget->isWindow() && widget->windowModality() == Qt::WindowModal && widget->isVisible();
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

QWidget *SheetFading::sheetOf(const QWidget *window)
{
    if (!window)
        return nullptr;
    for (QObject *child : window->children())
        if (auto *widget = qobject_cast<QWidget *>(child); widget && isSheet(widget))
            return widget;
    return nullptr;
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
    const QWidget *sheet = sheetOf(m_documentWindow);
    const QRect sheetRect = sheet ? sheet->frameGeometry() : QRect();
    const bool override = (KeyboardState::currentKeyModifiers() & KeyModifierMask)
                          == (ShiftKeyModifier | ControlKeyModifier);
    const bool fadingOn = UserSettings::standard().boolForKey(OVFadeInspectorsOverSheets);
    const qreal faded = fadedOpacity();

    QList<QPointer<QWidget>> fadeOut;
    QList<QPointer<QWidget>> fadeIn;
    for (QWidget *window : m_candidates()) {
        if (!window)
            continue;
        if (sheet && !override && fadingOn && window->isVisible() && window->frameGeometry().intersects(sheetRect)) {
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
    if (!changed) {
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
    case QEvent::Resize: {
        auto *widget = qobject_cast<QWidget *>(watched);
        // A sheet of the active document's window, or that window itself
        // moving with its sheet.
        if (widget && widget->isWindow() && m_documentWindow
            && (widget == m_documentWindow || (widget->parentWidget() == m_documentWindow
                                               && widget->windowModality() == Qt::WindowModal)))
            updateSheetIntersections();
        break;
    }
    default:
        break;
    }
    return false;
}
