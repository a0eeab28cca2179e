#include "elements/tokens/KWToken.h"

#include "elements/tokens/TokenConstants.h"
#include "platform/notify/NotificationQueue.h"

std::optional<QString> KWToken::stringValueWithParams(const QVariantMap &params, TokenTextFor use) const
{
    Q_UNUSED(params);
    Q_UNUSED(use);
    return QString();
}

QString KWToken::className() const
{
    return QStringLiteral("KWToken");
}

QString KWToken::description() const
{
    return QStringLiteral("<%1: 0x%2>").arg(className()).arg(quintptr(this), 0, 16);
}

void KWToken::postTokenChanged()
{
    NotificationQueue::defaultQueue().enqueue(Notification(KWTokenChangedNotification, this),
                                              NotificationQueue::CoalesceOnSender);
}
