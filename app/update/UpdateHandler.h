#pragma once

#include "app/update/ReleaseCheck.h"
#include "app/update/ReleaseFetch.h"
#include "platform/notify/NotificationObserver.h"

#include <QObject>

class UserSettings;

// The update check: at launch when the user's schedule says it is due, and
// at once when asked (the preferences' button and the Help menu post
// UpdateHandlerCheckForUpdateNowNotification). One check at a time; the
// fetch is asynchronous, so nothing waits for it. Every completed check,
// failures included, is recorded in "UpdateLastCheckedDate" with its status
// line in "UpdateStatusText". No address (the setting "UpdateHandlerCheckURL"
// empty) means no check and no change.
class UpdateHandler : public QObject
{
    Q_OBJECT
public:
    explicit UpdateHandler(UserSettings &settings, QObject *parent = nullptr);

    // The address's default comes from the string table.
    static void registerDefaults(UserSettings &settings);

    bool isChecking() const { return m_checking; }
    // Whether a check asked for now would start: none runs and there is an address.
    bool canCheckNow() const;
    // The check at launch, when it is due.
    void performUpdateCheck();
    // Answers whether a check started: not while one runs, nor without an address.
    bool checkForUpdateNow();

    void setTimeout(int milliseconds) { m_fetch.setTimeout(milliseconds); }

Q_SIGNALS:
    // A check ended and was recorded.
    void checked(const ReleaseCheck &check);

private:
    void handleUpdateCheckResults(const std::optional<QByteArray> &description);

    UserSettings &m_settings;
    ReleaseFetch m_fetch;
    NotificationObserver m_checkNowObserver;
    bool m_checking = false;
};
