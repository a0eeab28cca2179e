#include "platform/bindings/BindingFaults.h"

#include "platform/PlatformLog.h"

#include <QSet>

#include <utility>

namespace {

BindingFaults::Handler &currentHandler()
{
    static BindingFaults::Handler handler = BindingFaults::logOnce;
    return handler;
}

} // namespace

void BindingFaults::logOnce(const QString &message)
{
    static QSet<QString> logged;
    if (!logged.contains(message)) {
        logged.insert(message);
        qCWarning(platformLog, "%s", qPrintable(message));
    }
}

void BindingFaults::report(const QString &message)
{
    currentHandler()(message);
}

void BindingFaults::reportMissingKey(const QString &key, const QString &object, const QString &path)
{
    report(QStringLiteral("A binding to \"%1\" of %2 (path \"%3\"): it has no such key").arg(key, object, path));
}

BindingFaults::ScopedHandler::ScopedHandler(Handler handler)
    : m_previous(std::exchange(currentHandler(), std::move(handler)))
{
}

BindingFaults::ScopedHandler::~ScopedHandler()
{
    currentHandler() = std::move(m_previous);
}
