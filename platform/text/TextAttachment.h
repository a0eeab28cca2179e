#pragma once

#include <QFont>
#include <QMetaType>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <memory>

// An object embedded in styled text on an attachment character (U+FFFC).
// Subclasses carry their own object (a token, a picture, ...). Attachments are
// shared and compared by identity: two attachment characters next to each
// other are two objects, never one run.
//
// To survive archiving, a subclass names its kind, gives its state as a
// dictionary of archivable values, and registers a factory for the kind with
// TextAttachmentKinds; archives of unregistered kinds are rejected.
class TextAttachment
{
public:
    virtual ~TextAttachment() = default;

    virtual QString kindName() const = 0;
    virtual QVariantMap archivedProperties() const = 0;

    // The room the attachment takes on the line when drawn with `font`.
    virtual QSizeF cellSize(const QFont &font) const = 0;
};

using TextAttachmentPointer = std::shared_ptr<TextAttachment>;

Q_DECLARE_METATYPE(TextAttachmentPointer)
