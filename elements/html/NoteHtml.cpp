#include "elements/html/NoteHtml.h"

#include "elements/ElementsLogging.h"
#include "elements/html/ElementHtml.h"
#include "elements/html/HtmlConstants.h"
#include "elements/html/HtmlText.h"
#include "elements/html/WebPictureWriter.h"
#include "elements/items/Note.h"
#include "elements/tokens/TokenConstants.h"

namespace {

const QString PictureNameSuffix = QStringLiteral("_picture");

QString textOf(const Note &note)
{
    QString text = note.titleForDisplay().string();
    text.remove(ZeroWidthNonBreakingSpaceString);
    return htmlEscapedWithLineBreaks(text);
}

} // namespace

QString NoteHtml::fragment(const Note &note, const QImage &picture, QVariantMap &options)
{
    const QString style = ElementHtml::style(note, options);
    QString content = textOf(note);
    if (!picture.isNull()) {
        const WebPictureWriter::Written written = WebPictureWriter::write(picture, options, PictureNameSuffix);
        if (!written.link.isEmpty()) {
            content.prepend(QStringLiteral("<img src=\"%1\">").arg(htmlLinkAttribute(written.link)));
            options.insert(HtmlCreatedFilesKey, QStringList{written.link});
        } else if (!written.failedPath.isEmpty()) {
            qCWarning(elementsLog, "Note::htmlRepresentation: failed to write image %s: %s",
                      qPrintable(written.failedPath), qPrintable(written.error));
            QStringList failed = options.value(HtmlFailedFilesKey).toStringList();
            failed << written.failedPath;
            options.insert(HtmlFailedFilesKey, failed);
        }
    }
    return ElementHtml::fragment("HtmlRepresentationForNote", {style, content});
}
