#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QTypeInfo>

// Builds a four-character type code from its text: fourCharCode("PICT").
constexpr quint32 fourCharCode(const char (&code)[5])
{
    return quint32(uchar(code[0])) << 24 | quint32(uchar(code[1])) << 16 | quint32(uchar(code[2])) << 8
        | quint32(uchar(code[3]));
}

// The text of a four-character type code (legacy Roman).
QString fourCharCodeText(quint32 code);

// One typed, numbered block of an old document. It shares the file's bytes
// rather than copying them, so many hunks over one large span cost nothing.
class OV4Hunk
{
public:
    OV4Hunk(quint32 type, quint32 id, quint32 offset, const QByteArray &contents, qsizetype length);

    quint32 typeCode() const { return m_type; }
    QString hunkType() const { return fourCharCodeText(m_type); }
    quint32 hunkID() const { return m_id; }
    quint32 hunkOffset() const { return m_offset; }
    // Inside the file's bytes, which the constructor's caller checked.
    QByteArrayView hunkData() const { return QByteArrayView(m_contents).sliced(m_offset, m_length); }

private:
    quint32 m_type;
    quint32 m_id;
    quint32 m_offset;
    QByteArray m_contents;
    qsizetype m_length;
};

Q_DECLARE_TYPEINFO(OV4Hunk, Q_RELOCATABLE_TYPE);
