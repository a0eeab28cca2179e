#pragma once

#include <QByteArrayView>
#include <QString>

// The text of an event text file from its bytes, in every encoding the
// calendar file import reads. A byte-order mark names the encoding (UTF-8,
// UTF-16 or UTF-32 either way round); without one, text in UTF-16 or UTF-32
// shows itself by the NUL bytes of its characters below U+0100 (its digits,
// tabs and line ends), and the bytes are read as UTF-8 when they are valid
// UTF-8. Other bytes come from an 8-bit encoding, which reads any bytes.
class EventFileText
{
public:
    // Other bytes come from a spreadsheet or an editor on Windows, in
    // Windows-1252 (which Latin-1 text reads as too), unless the file plainly
    // comes from classic Mac OS, in Mac OS Roman: its lines end in CR alone,
    // or it has bytes only Mac OS Roman gives a character. The header lines
    // tell nothing here: today's files carry them too.
    static QString decode(QByteArrayView bytes);
    // A previous version's file of dated lines: Mac OS Roman.
    static QString decodePreviousVersionFile(QByteArrayView bytes);
};
