#pragma once

#include <QByteArrayView>
#include <QString>

// The text of an event text file from its bytes. A byte-order mark names the
// encoding (UTF-8, UTF-16 either way round); without one the bytes are read
// as UTF-8 when they are valid UTF-8. Other bytes come from an 8-bit
// encoding, which reads any bytes.
class EventFileText
{
public:
    // A file with the date-format header lines was written by the previous
    // version, in Mac OS Roman; one without them comes from a spreadsheet or
    // another program here, in Windows-1252 (which Latin-1 text reads as too).
    static QString decode(QByteArrayView bytes);
    // A previous version's file of dated lines: Mac OS Roman.
    static QString decodePreviousVersionFile(QByteArrayView bytes);
};
