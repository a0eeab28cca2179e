#pragma once

#include "support/ServerProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A WebDAV server of its own for one test: lighttpd with its WebDAV module
// on 127.0.0.1 on a free port, over TLS with a self-signed certificate made
// for it, one user with a password, a temporary document root, and an access
// log. Addresses below "/moved/" are sent on to plain http on this machine.
// It is stopped by its process id when the object goes, also when the test
// fails.
class WebDavServer
{
public:
    static constexpr const char *User = "alice";
    static constexpr const char *Password = "s3cret-Pw";

    // Started and answering, or isRunning() is false (see ServerProcess.h).
    WebDavServer()
    {
        QDir(m_folder.path()).mkpath(QStringLiteral("root"));
        QDir(m_folder.path()).mkpath(QStringLiteral("uploads"));
        if (!makeCertificate() || !writeFile(QStringLiteral("users"), QByteArray(User) + ':' + Password + '\n'))
            return;
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(path(QStringLiteral("stderr.log")));
        m_port = ServerProcess::startOnFreePort(m_process, [this](int port) {
            if (writeFile(QStringLiteral("server.conf"), config(port)))
                m_process.start(QStringLiteral("lighttpd"), {QStringLiteral("-D"), QStringLiteral("-f"), path(QStringLiteral("server.conf"))});
        });
        m_running = m_port != 0;
    }
    ~WebDavServer() { stop(); }
    WebDavServer(const WebDavServer &) = delete;
    WebDavServer &operator=(const WebDavServer &) = delete;

    bool isRunning() const { return m_running; }
    QString address() const { return QStringLiteral("https://127.0.0.1:%1/").arg(m_port); }
    // The certificate to trust.
    QString certificate() const { return path(QStringLiteral("cert.pem")); }
    // The served files.
    QString root() const { return path(QStringLiteral("root")); }
    // What the server wrote to its error output (why it did not start).
    QByteArray errors() const
    {
        QFile file(path(QStringLiteral("stderr.log")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The request lines ("PUT /a/b.html") of the access log.
    QStringList requests() const
    {
        QFile log(path(QStringLiteral("access.log")));
        QStringList lines;
        if (!log.open(QIODevice::ReadOnly))
            return lines;
        for (const QByteArray &line : log.readAll().split('\n')) {
            const qsizetype start = line.indexOf('"');
            const qsizetype end = line.indexOf('"', start + 1);
            if (start < 0 || end < 0)
                continue;
            const QList<QByteArray> words = line.mid(start + 1, end - start - 1).split(' ');
            if (words.size() >= 2 && words.at(0) != "PRI")
                lines << QString::fromLatin1(words.at(0) + ' ' + words.at(1));
        }
        return lines;
    }
    // Every file below the root, relative to it, sorted.
    QStringList files() const
    {
        QStringList found;
        collect(QDir(root()), QString(), found);
        found.sort();
        return found;
    }

    void stop()
    {
        ServerProcess::stop(m_process);
        m_running = false;
    }

private:
    static void collect(const QDir &dir, const QString &prefix, QStringList &found)
    {
        for (const QFileInfo &entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (entry.isDir())
                collect(QDir(entry.filePath()), prefix + entry.fileName() + u'/', found);
            else
                found << prefix + entry.fileName();
        }
    }

    QString path(const QString &name) const { return m_folder.filePath(name); }

    bool writeFile(const QString &name, const QByteArray &data) const
    {
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
    }

    bool makeCertificate() const
    {
        QProcess openssl;
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                       QStringLiteral("-keyout"), path(QStringLiteral("key.pem")), QStringLiteral("-out"), certificate(),
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
        return openssl.waitForFinished(30000) && openssl.exitCode() == 0;
    }

    QByteArray config(int port) const
    {
        const auto quoted = [this](const QString &name) { return '"' + path(name).toUtf8() + '"'; };
        return "server.modules = (\"mod_webdav\", \"mod_auth\", \"mod_authn_file\", \"mod_openssl\", "
               "\"mod_accesslog\", \"mod_redirect\")\n"
               "server.document-root = " + quoted(QStringLiteral("root")) + "\n"
               "server.bind = \"127.0.0.1\"\n"
               "server.port = " + QByteArray::number(port) + "\n"
               "server.upload-dirs = (" + quoted(QStringLiteral("uploads")) + ")\n"
               "server.errorlog = " + quoted(QStringLiteral("error.log")) + "\n"
               "accesslog.filename = " + quoted(QStringLiteral("access.log")) + "\n"
               "ssl.engine = \"enable\"\n"
               "ssl.pemfile = " + quoted(QStringLiteral("cert.pem")) + "\n"
               "ssl.privkey = " + quoted(QStringLiteral("key.pem")) + "\n"
               "webdav.activate = \"enable\"\n"
               "webdav.is-readonly = \"disable\"\n"
               "webdav.sqlite-db-name = " + quoted(QStringLiteral("webdav.db")) + "\n"
               "auth.backend = \"plain\"\n"
               "auth.backend.plain.userfile = " + quoted(QStringLiteral("users")) + "\n"
               "auth.require = (\"\" => (\"method\" => \"basic\", \"realm\" => \"publish\", \"require\" => \"valid-user\"))\n"
               "url.redirect = (\"^/moved/(.*)$\" => \"http://127.0.0.1:" + QByteArray::number(port) + "/$1\")\n";
    }

    QTemporaryDir m_folder;
    QProcess m_process;
    int m_port = 0;
    bool m_running = false;
};
