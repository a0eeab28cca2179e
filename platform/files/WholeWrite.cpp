#include "platform/files/WholeWrite.h"

#include <QFileDevice>

namespace WholeWrite {

// After a write cut short, what is left is written again: it goes, or the
// system tells why it cannot.
bool flush(QFileDevice &file)
{
    return file.flush() || file.flush();
}

bool write(QFileDevice &file, QByteArrayView bytes)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 part = file.write(bytes.data() + written, bytes.size() - written);
        if (part < 0) {
            // A buffered part cut short stays behind: trying it again
            // gets the system's reason into the file's error.
            flush(file);
            return false;
        }
        if (part == 0 && !flush(file))
            return false;
        written += part;
    }
    return true;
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
