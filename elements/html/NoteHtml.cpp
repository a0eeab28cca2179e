#include "elements/html/NoteHtml.h"

#include "elements/html/ElementHtml.h"
#include "elements/html/HtmlText.h"
#include "elements/html/WebPictureWriter.h"
#include "elements/items/Note.h"

namespace {

const QString PictureNameSuffix = QStringLiteral("_picture");

} // namespace

QString NoteHtml::fragment(const Note &note, const QImage &picture, QVariantMap &options)
{
    const QString style = ElementHtml::style(note, options);
    QString content = ElementHtml::titleText(note.titleForDisplay());
    if (!picture.isNull()) {
        const QString link = WebPictureWriter::writeRecorded(picture, options, PictureNameSuffix,
                                                             "Note::htmlRepresentation");
        if (!link.isEmpty())
            content.prepend(htmlImageTag(link));
    }
    return ElementHtml::fragment("HtmlRepresentationForNote", {style, content});
}
