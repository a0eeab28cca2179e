#pragma once

#include "model/CalendarDocumentServices.h"

#include <QByteArray>
#include <QString>

class DocumentSettings;
class UserSettings;

// Where a document keeps the default look of a kind of new element or event
// (an archived appearance dictionary under the kind's key): its own settings
// first, so it keeps its look on another machine, then the user's settings.
//
// A stored look that does not read back as an appearance dictionary is
// passed over for the next place (logged once per key), and nothing is
// written back until the user sets one.
//
// Setting a look (`data` not empty) writes the document's entry, and for
// DocumentAndUser the user's too. Resetting (`data` empty) with
// DocumentAndUser removes the user's entry first; then the document takes
// the user's look now in force, or loses its entry when there is none.
class DefaultAppearanceSlots
{
public:
    static QByteArray read(const DocumentSettings &document, const UserSettings &user, const QString &key);
    static void write(DocumentSettings &document, UserSettings &user, const QString &key, const QByteArray &data,
                      AppearanceDefaultScope scope);
};
