#pragma once

#include <QByteArrayView>
#include <QIODevice>

class QFileDevice;

// Writing that does not stop at a write cut short. A full disk (or the file
// size limit) first takes part of a write and answers with the part's
// length, which Qt records as an error without a reason ("Unknown error"),
// and a file put in place after its last buffered part was cut short would lack it.
// Writing the rest gets the system's reason ("No space left on device"),
// and nothing is committed that did not reach the disk whole.
namespace WholeWrite {

// All of `bytes`, or false with the file's errorString telling why.
bool write(QFileDevice &file, QByteArrayView bytes);

// Everything buffered, or false with the file's errorString telling why.
bool flush(QFileDevice &file);

// A device for writers of their own (QXmlStreamWriter) that passes whole
// writes on to `file`.
class Device : public QIODevice
{
public:
    explicit Device(QFileDevice &file);

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override;

private:
    QFileDevice &m_file;
};

} // namespace WholeWrite
