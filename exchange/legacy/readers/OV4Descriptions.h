#pragma once

#include <QVariantMap>

class OV4File;
struct OV4Event;
struct OV4Generator;
struct OV4Instance;

// Diagnostic descriptions of old event records, for looking into a file;
// the import does not use them. Values outside their tables read "Bad".
// Dates are given in the storage form "%Y%m%d%H%M".

QVariantMap dictionaryDescription(const OV4Instance &instance);
QVariantMap dictionaryDescription(const OV4Generator &generator);
// Empty when the generator has no constraints.
QVariantMap constraintsDictionary(const OV4Generator &generator);
// "Picture" holds the QImage of the event's picture hunk.
QVariantMap dictionaryDescriptionWithFile(const OV4Event &event, const OV4File &file);
