/*
 * Turns a layout into a template file in the user's template folder. templateDictionary() gathers
 * the layout and its event looks, two helpers find out whether looks are missing and ask whether
 * to go on without them, and save() adds the preview and the template's own keys before it writes.
 * save() does not ask about missing looks, so that question belongs before it. Its outcome tells a
 * declined overwrite from a failure, and a failure has already been logged and shown to the user.
 */
#include "document/templates/TemplateSaving.h"

#include "document/CalendarLayout.h"
#include "document/DocumentConstants.h"
#include "document/DocumentLogging.h"
#include "document/printing/LayoutPageDrawing.h"
#include "document/templates/TemplateConstants.h"
#include "document/templates/TemplateFile.h"
#include "document/templates/TemplateFolders.h"
#include "graphics/ImageEncoding.h"
#include "model/Event.h"
#include "model/ModelConstants.h"
#include "platform/archive/Archive.h"
#include "platform/files/SafeFileName.h"
#include "platform/prompt/Prompter.h"
#include "platform/strings/StringFormat.h"

#include <QDir>
#include <QPainter>

#include <algorithm>

namespace {

QString safeCategoryPath(const QString &category)
{
    QStringList parts;
    // Each part is cleaned on its own, so the slashes keep separating sub-folders. Empty parts and
    // those with nothing left after cleaning are dropped; if none remain, the name for no category
    // becomes the folder.
    for (const QString &part : category.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (QString safe = safeFileNameComponent(part, {}); !safe.isEmpty())
            parts << safe;
    }
    return parts.isEmpty() ? safeFileNameComponent(ovString(NoneString), NoneString) : parts.join(QLatin1Char('/'));
}

} // namespace

QVariantMap TemplateSaving::selectedEventAppearances(const QList<ManagedObject *> &events)
{
    QVariantMap appearances;
    for (ManagedObject *object : events) {
        // Objects that are not events may be in the selection and are passed over.
        const auto *event = dynamic_cast<const Event *>(object);
        if (!event)
            continue;
        const QString key = event->allDay() ? AllDayEventAppearanceDataKey : TimedEventAppearanceDataKey;
        // The first event of each kind gives the look. If its look cannot be encoded the key stays
        // free, and the next event of that kind is tried.
        if (!appearances.contains(key)) {
            if (std::optional<QByteArray> data = Archive::encode(event->defaultAppearanceDictionary()))
                appearances.insert(key, *data);
        }
        // There are only two keys, all-day and timed, so later events cannot add anything.
        if (appearances.size() == 2)
            break;
    }
    return appearances;
}

QVariantMap TemplateSaving::templateDictionary(const CalendarLayout &layout, const QList<ManagedObject *> &selectedEvents,
                                               bool preferSelected)
{
    QVariantMap dictionary = layout.dictionaryRepresentationForTemplate(LayoutDictionaryPurpose::Template);
    const QVariantMap appearances = dictionary.value(EventAppearancesKey).toMap();
    // The selection is consulted when the caller prefers it or when the layout lacks either kind
    // of look. A selection that yields none leaves the layout's own looks in place.
    if (preferSelected || !appearances.contains(TimedEventAppearanceDataKey)
        || !appearances.contains(AllDayEventAppearanceDataKey)) {
        if (QVariantMap selected = selectedEventAppearances(selectedEvents); !selected.isEmpty())
            dictionary.insert(EventAppearancesKey, selected);
    }
    return dictionary;
}

bool TemplateSaving::lacksEventAppearances(const QVariantMap &dictionary)
{
    // A missing key reads as an empty map. One kind of look is enough to count as having them.
    return dictionary.value(EventAppearancesKey).toMap().isEmpty();
}

bool TemplateSaving::confirmWithoutEventAppearances(QWidget *window)
{
    AlertRequest alert;
    alert.messageText = ovString(TemplateMissingEventAppearanceTitle);
    alert.informativeText = ovString(TemplateMissingEventAppearanceMsg);
    alert.buttons = {ovString(QStringLiteral("OK")), ovString(QStringLiteral("Cancel"))};
    alert.window = window;
    // Only the first button, OK, goes on; any other answer counts as a refusal.
    return Prompter::current().runAlert(alert) == AlertAnswer::First;
}

QImage TemplateSaving::previewImage(CalendarLayout &layout)
{
    const QSizeF page(layout.width(), layout.height());
    const double longer = std::max(page.width(), page.height());
    // Pages are shrunk but never enlarged. With an extent of 120, a page of 600 by 800 gets the
    // scale 0.15 and a picture of 90 by 120.
    const double scale = longer > PreviewExtent ? PreviewExtent / longer : 1.0;
    // A very narrow page could round to a side of 0, which would make a null image that cannot be
    // painted on.
    const QSize size((page * scale).toSize().expandedTo(QSize(1, 1)));
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    // This changes the layout itself and not a copy, so it must be undone after drawing, or the
    // layout would stay in template mode at the preview's scale.
    layout.setDrawingToTemplate(true, float(scale));
    {
        // The painter lives in its own block so that it has finished with the picture before the
        // picture is returned.
        QPainter painter(&picture);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.scale(scale, scale);
        drawLayoutPage(layout, painter, QRectF(QPointF(), page), ElementDrawingCache::Output::Display);
    }
    layout.setDrawingToTemplate(false, 1);
    return picture;
}

TemplateSaving::TemplateSaving(CalendarLayout &layout, QWidget *window)
    : m_layout(layout)
    , m_window(window)
{
}

TemplateSaving::Outcome TemplateSaving::save(QVariantMap dictionary, const QString &name, const QString &category)
{
    // A name that cannot be used falls back to the layout's title, or to the name for none when
    // the layout has no title.
    const QString safeName = safeFileNameComponent(name, m_layout.title().isEmpty() ? NoneString : m_layout.title());
    const QString folder = QDir(TemplateFolders::userFolder()).filePath(safeCategoryPath(category));
    m_path = QDir(folder).filePath(QStringLiteral("%1.%2").arg(safeName, OVTemplateFileType));
    // Asked before anything is made or written, so declining leaves the disk as it was.
    if (QFileInfo::exists(m_path)) {
        AlertRequest alert;
        alert.messageText = stringWithFormat(ovString(TemplateWithNameExistsAlertTitle), {safeName});
        alert.informativeText = stringWithFormat(ovString(TemplateWithNameExistsAlertMsg), {category});
        alert.buttons = {ovString(QStringLiteral("Overwrite")), ovString(QStringLiteral("Cancel"))};
        alert.defaultButton = 1;
        alert.window = m_window;
        if (Prompter::current().runAlert(alert) != AlertAnswer::First)
            return Outcome::NotOverwritten;
    }
    dictionary.insert(PreviewImageDataKey, encodedImage(previewImage(m_layout), "png"));
    QVariantMap internal = dictionary.value(InternalKey).toMap();
    // The layout's own title follows the file name, so it agrees with the template's title.
    // toMap() gave a copy, which has to be put back into the dictionary.
    internal.insert(CalendarLayout::keys().title.name(), safeName);
    dictionary.insert(InternalKey, internal);
    dictionary.insert(TemplateTitleKey, safeName);
    dictionary.insert(TemplateIntervalKey, internal.value(CalendarLayout::keys().layoutInterval.name()).toInt());
    // Stored as two whole numbers, any fraction dropped, because TemplateLibrary::fitsPaper()
    // expects exactly two values and compares them as integers.
    dictionary.insert(TemplatePageSizeKey, QVariantList{int(m_layout.width()), int(m_layout.height())});
    dictionary.insert(TemplateCustomKey, TemplateCustomValue);

    // Must come before the write, which does not make folders; mkpath() also succeeds when the
    // folder is already there.
    if (!QDir().mkpath(folder)) {
        reportFailure(QStringLiteral("the folder %1 cannot be made").arg(folder));
        return Outcome::Failed;
    }
    if (const QString problem = TemplateFile::write(m_path, dictionary); !problem.isEmpty()) {
        reportFailure(problem);
        return Outcome::Failed;
    }
    m_layout.needsDisplay();
    return Outcome::Saved;
}

void TemplateSaving::reportFailure(const QString &problem) const
{
    // Names the file through m_path, so save() has to set that before it can report a failure.
    qCWarning(documentLog, "TemplateSaving::save: failed to write the template %s: %s", qPrintable(m_path),
              qPrintable(problem));
    AlertRequest alert;
    alert.style = AlertStyle::Critical;
    alert.messageText = ovString(TemplateNotSavedTitle);
    alert.informativeText = stringWithFormat(ovString(TemplateNotSavedMsg), {m_path, problem});
    alert.window = m_window;
    Prompter::current().runAlert(alert);
}
