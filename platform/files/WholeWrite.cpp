#include "platform/files/WholeWrite.h"

#include <QSaveFile>

namespace WholeWrite {

namespace {

// After a write cut short, what is left is written again: it goes, or the
// system tells why it cannot.
bool flushed(QFileDevice &file)
{
    return file.flush() || file.flush();
}

} // namespace

bool write(QFileDevice &file, QByteArrayView bytes)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 part = file.write(bytes.data() + written, bytes.size() - written);
        if (part < 0) {
            // A buffered part cut short stays behind: trying it again
            // gets the system's reason into the file's error.
            flushed(file);
            return false;
        }
        if (part == 0 && !flushed(file))
            return false;
        written += part;
    }
    return true;
}

bool commit(QSaveFile &file, QString *reason)
{
    if (!flushed(file)) {
        if (reason)
            *reason = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (file.commit())
        return true;
    if (reason)
        *reason = file.errorString();
    return false;
}

Device::Device(QFileDevice &file)
    : m_file(file)
{
    open(QIODevice::WriteOnly);
}

qint64 Device::writeData(const char *data, qint64 length)
{
    if (!WholeWrite::write(m_file, QByteArrayView(data, length))) {
        setErrorString(m_file.errorString());
        return -1;
    }
    return length;
}

} // namespace WholeWrite
