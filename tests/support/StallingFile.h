#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A path whose reading does not end until the test lets it go, as a file on
// a server that stopped answering: a named pipe nobody writes to, whose
// opening waits for a writer. Letting go (at the latest as it goes) opens it
// for writing and closes it, so a reader waiting in it sees an empty file,
// and removes it, so no later reader waits.
class StallingFile
{
public:
    explicit StallingFile(QString path)
        : m_path(std::move(path))
    {
        m_made = ::mkfifo(QFile::encodeName(m_path).constData(), 0600) == 0;
    }
    ~StallingFile() { letGo(); }
    StallingFile(const StallingFile &) = delete;
    StallingFile &operator=(const StallingFile &) = delete;

    bool isMade() const { return m_made; }
    QString path() const { return m_path; }

    void letGo()
    {
        if (!std::exchange(m_made, false))
            return;
        const QByteArray name = QFile::encodeName(m_path);
        // A reader may be on its way into the pipe: it is waited for a moment.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 500) {
            const int writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) {
                ::close(writer);
                break;
            }
            QThread::msleep(10);
        }
        ::unlink(name.constData());
    }

private:
    QString m_path;
    bool m_made = false;
};
