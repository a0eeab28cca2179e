#pragma once

#include "platform/store/XmlStoreFormat.h"

#include <QByteArray>

// The store root's format attribute as files are written now, for a test
// that makes a file of an older format out of a new one.
inline QByteArray currentFormat()
{
    return "format=\"" + QByteArray::number(XmlStoreFormat::version) + '"';
}
