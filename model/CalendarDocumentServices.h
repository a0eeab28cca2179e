#pragma once

#include "platform/print/PrintInfo.h"
#include "platform/values/CalendarDate.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

class ManagedObject;
class QMimeData;

// How selecting an event changes the event list's selection.
enum class SelectionChange {
    Replace,
    Add,
};

// Where a new default look is kept.
enum class AppearanceDefaultScope {
    DocumentOnly,
    // The user's setting of the same key too, for documents to come.
    DocumentAndUser,
};

// What the calendar asks of the document that owns it. The document lives in
// a higher layer and implements this; model objects reach it only through the
// calendar's relays.
class CalendarDocumentServices
{
public:
    virtual ~CalendarDocumentServices() = default;

    // Identifies the document; pictures copied between documents carry it.
    virtual QString guidString() const = 0;
    // The document's print settings, given to the first layout of a new document.
    virtual PrintInfo printInfo() const = 0;
    // The list of pages of the current layout in the document window is stale.
    virtual void rebuildIntervalPopUpButton() = 0;
    // The calendar's per-day event lists as saved with the document (day key
    // to lists of object identifiers); empty when none were saved.
    virtual QVariantMap eventDateMap() const = 0;

    // The event list's selection.
    virtual void clearEventListSelection() = 0;
    virtual bool isEventSelected(const ManagedObject *event) const = 0;
    virtual bool isOnlyEventSelected(const ManagedObject *event) const = 0;
    virtual void selectEvent(ManagedObject *event, SelectionChange change) = 0;
    virtual void unselectEvent(ManagedObject *event) = 0;
    // Whether the page view has the keyboard.
    virtual bool isCalendarViewFocused() const = 0;
    // Brings forward what edits the selected events.
    virtual void focusUIForEvent() = 0;

    // The event clipboard ("OrvaneEventItemPBoardType"); a null `pasteboard`
    // is the general clipboard. Cutting, pasting and deleting are one undo
    // step each; pasting moves every event to `date` (when not null) and
    // selects the new events, which it answers.
    virtual void copyEvents(const QList<ManagedObject *> &events, QMimeData *pasteboard) = 0;
    virtual void cutEvents(const QList<ManagedObject *> &events, QMimeData *pasteboard) = 0;
    virtual QList<ManagedObject *> pasteEventsOnDate(const CalendarDate &date, const QMimeData *pasteboard) = 0;
    virtual void deleteEvents(const QList<ManagedObject *> &events) = 0;
    virtual bool canPasteEventsFromPasteboard(const QMimeData *pasteboard) const = 0;
    // All-day events become timed ones and timed ones all-day, as one undo
    // step (a series asks first).
    virtual void toggleTypeOfEvents(const QList<ManagedObject *> &events) = 0;

    // The picture stored under `name`, null for an empty or unknown name;
    // `updated` tells whether it was read again because its file changed.
    virtual QImage imageNamed(const QString &name, bool *updated) = 0;
    // In points; zero when none is recorded.
    virtual QSizeF nativeSizeForImageNamed(const QString &name) const = 0;
    // Stores the picture file at `path` in the document; answers its name, or
    // a null string when the path is no regular picture file.
    virtual QString addImageFile(const QString &path) = 0;
    // Stores a pasted picture in the document under `name` (or a default name)
    // made unique; answers the name given, or a null string when it could not
    // be stored.
    virtual QString addPastedImage(const QImage &image, const QString &name) = 0;

    // The default look of a kind of element or event: the document's own, else
    // the user's setting of the same key, else empty.
    virtual QByteArray defaultAppearanceData(const QString &key) const = 0;
    virtual void setDefaultAppearanceData(const QByteArray &data, const QString &key, AppearanceDefaultScope scope) = 0;
};
