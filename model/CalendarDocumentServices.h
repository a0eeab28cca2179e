#pragma once

#include "platform/print/PrintInfo.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/values/CalendarDate.h"

#include <QByteArray>
#include <QFont>
#include <QFlags>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <memory>

class CalendarEvent;
class PictureSource;
class ManagedObject;
class QMimeData;

// How selecting an event changes the event list's selection.
enum class SelectionChange {
    Replace,
    Add,
};

// Whether more new events follow the one asked for in the same command.
enum class MoreToCome {
    No,
    // An import: the new event is not selected and the inspector stays as it is.
    Yes,
};

// How a new event is made.
enum class NewEventOption {
    // The caller makes the undo step that holds it.
    NoUndoGroup = 2,
    // An all-day or a timed event, with the look of its kind, whatever kind
    // the user's new events are (imports know the kind of each event).
    AllDay = 4,
    Timed = 8,
    // Nothing is made when an event of the title already starts on the day.
    SkipWhenTitleExists = 16,
};
Q_DECLARE_FLAGS(NewEventOptions, NewEventOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(NewEventOptions)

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
    // The titles of the events take the font, or the alignment, as one undo
    // step (a series asks first).
    virtual void setFontOfEvents(const QFont &font, const QList<ManagedObject *> &events) = 0;
    virtual void setTextAlignmentOfEvents(TextAlignment alignment, const QList<ManagedObject *> &events) = 0;
    // A new calendar event of the user's, on the day of `date` (the current
    // page's first day for a null date) and titled `title` (a new event's
    // name for a null one); unless more are to come it is selected alone
    // and the inspector turns to it. Null when none was made.
    virtual CalendarEvent *newCalendarEventForDate(const CalendarDate &date, const QString &title, MoreToCome more,
                                                   NewEventOptions options) = 0;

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

    // Every pixel of the picture stored under `name`, null for an empty or
    // unknown name; `updated` tells whether it was read again because its
    // file changed.
    virtual QImage imageNamed(const QString &name, bool *updated) = 0;
    // The same picture as drawings take it, its pixels asked for at the
    // size drawn; null for an empty or unknown name or a file that holds no
    // picture.
    virtual std::shared_ptr<const PictureSource> pictureNamed(const QString &name) = 0;
    // The same to draw it now: `updated` tells whether its file changed
    // since it was last drawn, and one that cannot be drawn is noted among
    // the pictures not drawn (which a print run names).
    virtual std::shared_ptr<const PictureSource> pictureToDraw(const QString &name, bool *updated) = 0;
    // Why the picture stored under `name` is not drawn, as far as it was
    // tried; empty when it is drawn, or was never tried.
    virtual QString pictureProblem(const QString &name) = 0;
    // In points; zero when none is recorded.
    virtual QSizeF nativeSizeForImageNamed(const QString &name) = 0;
    // Stores the picture file at `path` in the document; answers its name,
    // or a null string when the path is no regular picture file or the
    // picture does not decode, `refusal` telling why.
    virtual QString addImageFile(const QString &path, QString *refusal) = 0;
    // Stores a pasted picture in the document under `name` (or a default name)
    // made unique; answers the name given, or a null string when it could not
    // be stored.
    virtual QString addPastedImage(const QImage &image, const QString &name) = 0;
    // The same for a pasted picture file's bytes, stored as they are in a
    // file of their format ("jpeg", "png"); a null string when they are no
    // picture of that format.
    virtual QString addPastedImageFile(const QByteArray &data, const QByteArray &format, const QString &name) = 0;
    // The bytes of the file the picture stored under `name` was read from;
    // empty for an unknown name or a file that no longer reads whole.
    virtual QByteArray imageFileData(const QString &name) const = 0;

    // The default look of a kind of element or event: the document's own, else
    // the user's setting of the same key, else empty.
    virtual QByteArray defaultAppearanceData(const QString &key) const = 0;
    virtual void setDefaultAppearanceData(const QByteArray &data, const QString &key, AppearanceDefaultScope scope) = 0;
};
