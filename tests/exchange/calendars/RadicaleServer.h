#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A calendar and address server of its own for one test: Radicale on
// 127.0.0.1 on a free port, with its storage in a temporary folder and one
// user, over plain http or, given a certificate and key, https. It is
// stopped by its process id when the object goes, also when the test fails.
class RadicaleServer
{
public:
    static constexpr const char *User = "alice";
    static constexpr const char *Password = "secret";

    // Started and answering, or isRunning() is false (see ServerProcess.h).
    RadicaleServer(const QString &certificate = {}, const QString &key = {});
    ~RadicaleServer();
    RadicaleServer(const RadicaleServer &) = delete;
    RadicaleServer &operator=(const RadicaleServer &) = delete;

    bool isRunning() const { return m_running; }
    QString address() const;

    // Fixtures go in as the user: a calendar or address book at `path` (as
    // "/alice/work/") named `name`, and objects put into them. True on success.
    bool makeCalendar(const QString &path, const QString &name);
    bool makeAddressBook(const QString &path, const QString &name);
    bool put(const QString &path, const QByteArray &body, const QByteArray &contentType);

private:
    int request(const QByteArray &verb, const QString &path, const QByteArray &body, const QByteArray &contentType);

    QTemporaryDir m_folder;
    QProcess m_process;
    int m_port = 0;
    // The server's own certificate, which the fixture requests trust.
    QString m_certificate;
    bool m_tls = false;
    bool m_running = false;
};
