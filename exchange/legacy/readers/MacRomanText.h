#pragma once

#include <QByteArrayView>
#include <QString>

// Text in the legacy Roman character set of the old files (names, event
// texts, type codes), one byte a character.
QString macRomanText(QByteArrayView bytes);
