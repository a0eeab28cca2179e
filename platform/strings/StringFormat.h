#pragma once

#include <QString>
#include <QVariantList>

// Fills a format in the classic form of the string tables: %@ takes an
// argument as text, %i and %d as a whole number, %f as a real (with an
// optional precision, "%.0f"), %% is a percent sign. "%2$@" picks an argument
// by position, so a translation may reorder them. A placeholder without an
// argument is left as written.
QString stringWithFormat(const QString &format, const QVariantList &arguments);
