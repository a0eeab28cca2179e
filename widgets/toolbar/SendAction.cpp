/*
 * Delivers a named action to an object, either through the ActionTarget interface or by looking up
 * a matching method in the Qt meta-object. The query and the send share the same lookup, so they
 * agree on which methods count.
 */
#include "widgets/toolbar/SendAction.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QObject>

namespace {

QMetaMethod actionMethod(const QObject *target, const QString &action)
{
    if (!target || !action.endsWith(QLatin1Char(':')))
        return {};
    // "print:" becomes "print(QObject*)", normalized because indexOfMethod compares signatures in
    // that form.
    const QByteArray signature = QMetaObject::normalizedSignature(
        QStringLiteral("%1(QObject*)").arg(action.chopped(1)).toLatin1().constData());
    const QMetaObject *metaObject = target->metaObject();
    const int index = metaObject->indexOfMethod(signature.constData());
    // Inherited methods come first in the index, so this drops QObject's own as well as the -1 for
    // no match.
    if (index < QObject::staticMetaObject.methodCount())
        return {};
    const QMetaMethod method = metaObject->method(index);
    const bool callable = method.methodType() == QMetaMethod::Slot || method.methodType() == QMetaMethod::Method;
    return callable && method.access() == QMetaMethod::Public ? method : QMetaMethod();
}

} // namespace

bool respondsToAction(const QObject *target, const QString &action)
{
    if (const auto *named = dynamic_cast<const ActionTarget *>(target))
        return named->respondsToActionNamed(action);
    return actionMethod(target, action).isValid();
}

bool sendAction(QObject *target, const QString &action, QObject *sender)
{
    if (auto *named = dynamic_cast<ActionTarget *>(target))
        return named->performActionNamed(action, sender);
    // A null target fails the cast above and ends here with an invalid method. The direct
    // connection runs the slot before this returns.
    const QMetaMethod method = actionMethod(target, action);
    return method.isValid() && method.invoke(target, Qt::DirectConnection, Q_ARG(QObject *, sender));
}
