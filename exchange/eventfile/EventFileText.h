#pragma once

#include <QByteArrayView>
#include <QString>

// The text of an event text file from its bytes. A byte-order mark names the
// encoding (UTF-8, UTF-16 either way round); without one the bytes are read
// as UTF-8 when they are valid UTF-8, else as the 8-bit Mac OS Roman
// encoding files of older programs were written in, which reads any bytes.
class EventFileText
{
public:
    static QString decode(QByteArrayView bytes);
};
