#pragma once

#include <QString>
#include <QVariantMap>

// A message that something happened: its name, the object it is about and any
// details. Senders are plain addresses because the model objects are not
// QObjects; they identify, they are never dereferenced.
class Notification
{
public:
    explicit Notification(QString name, const void *sender = nullptr, QVariantMap userInfo = {})
        : m_name(std::move(name))
        , m_sender(sender)
        , m_userInfo(std::move(userInfo))
    {
    }

    const QString &name() const { return m_name; }
    const void *sender() const { return m_sender; }
    const QVariantMap &userInfo() const { return m_userInfo; }

private:
    QString m_name;
    const void *m_sender;
    QVariantMap m_userInfo;
};
