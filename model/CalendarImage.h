#pragma once

#include "model/OVManagedObject.h"
#include "platform/notify/NotificationObserver.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class Calendar;
class DisplayStyle;
class Event;
class Notification;

// A placed picture (entity "CalendarImage"): the name of one picture of the
// document's picture store and how it sits in a rectangle. It belongs to one
// owner only: a page element, a display style or a page layout. The picture
// data stays in the document; copies carry it in their dictionary form.
class CalendarImage : public OVManagedObject
{
public:
    enum ImageMode {
        CenteredMode = 0,
        StretchedMode = 1,
        FreeMode = 2,
        TiledMode = 3,
        FittedMode = 4,
        MinXEdgeMode = 11,
        MaxXEdgeMode = 12,
        MinYEdgeMode = 13,
        MaxYEdgeMode = 14,
    };
    // Bits of the runtime flags.
    enum RuntimeFlag : quint32 {
        ReadingDictionaryFlag = 1,
        ApplyingNewNameFlag = 2,
    };

    CalendarImage();
    ~CalendarImage() override;

    static const QStringList &copyKeys();

    // Stored attributes, each setter one undo step of its own.
    QString name() const;
    void setName(const QString &name);
    // 0 when nothing is stored (and 0 is stored then).
    int imageMode() const;
    void setImageMode(int mode);
    float xOffset() const;
    void setXOffset(float offset);
    float yOffset() const;
    void setYOffset(float offset);
    float scale() const;
    void setScale(float scale);
    float alpha() const;
    void setAlpha(float alpha);
    float rotation() const;
    void setRotation(float rotation);

    // The owner; setting one clears the other two.
    ManagedObject *displayItem() const;
    void setDisplayItem(ManagedObject *item);
    DisplayStyle *dayDisplayStyle() const;
    void setDayDisplayStyle(DisplayStyle *style);
    ManagedObject *calendarLayout() const;
    void setCalendarLayout(ManagedObject *layout);
    // The event whose display style owns the picture, if any.
    Event *event() const;

    // The document's root calendar; null for a picture of a scratch copy.
    Calendar *calendar() const;
    // The named picture from the document, null when the name is unknown.
    QImage image() const;
    // Stores nothing: tells observers to read the picture again.
    void setImage(const QImage &image);
    void setImageWithPath(const QString &path);
    void setPastedImage(const QImage &image);
    void invalidateImage();
    QSizeF nativeImageSize() const;

    static std::optional<QString> runOpenFilePanelForImages();
    bool runOpenFilePanel();

    bool scaleEnabled() const { return imageMode() == FreeMode; }
    void setScaleEnabled(bool);
    bool canMoveByDragging() const { return imageMode() == FreeMode; }

    // The bitmap of the last on-screen drawing.
    const QImage &cacheImage() const { return m_cacheImage; }
    void clearCache() { m_cacheImage = QImage(); }
    QRectF lastDrawRect() const { return m_lastDrawRect; }
    quint32 runtimeFlags() const { return m_runtimeFlags; }
    static bool forceHighRezDrawing() { return s_forceHighRezDrawing; }
    static void setForceHighRezDrawing(bool force) { s_forceHighRezDrawing = force; }

    // Drops the cache and asks the owner to redraw.
    void needsDisplay();
    // Fits the scale (or an event's picture box) to a new picture.
    void recalcScaleOnNameChange();
    void updateForEventDrawing();

    // {"entityName", "internal": the copy keys' values, "imageData2": the
    // picture}; registers the picture for the copy in progress.
    QVariantMap dictionaryRepresentation();
    // Reads a pasted or template form without undo steps. Its name comes from
    // outside and is reduced to one safe file-name component.
    void setFromDictionaryRepresentation(const QVariantMap &dictionary);

    QVariant valueForKey(const QString &key) const override;
    bool validateValueForKey(QVariant &value, const QString &key) override;
    using ManagedObject::didChangeValueForKey;
    void didChangeValueForKey(const QString &key) override;
    void awakeFromInsert() override;
    void awakeFromFetch() override;

private:
    void standardAwake();
    void documentImagesInvalidatedNotification(const Notification &notification);
    void setFloat(void (CalendarImage::*setter)(float), const QString &key, float value, const char *actionNameKey);
    float floatValue(const QString &key) const;
    void clearOtherOwners(const QString &ownerKey);
    bool belongsToScratchInspection() const;

    QImage m_cacheImage;
    QRectF m_lastDrawRect;
    bool m_inMakeCacheInRect = false;
    bool m_inDrawHighRezInRect = false;
    quint32 m_runtimeFlags = 0;
    bool m_changedSinceLastDictCache = true;
    QVariantMap m_dictRepCache;
    NotificationObserver m_invalidationObserver;

    static bool s_forceHighRezDrawing;
};
