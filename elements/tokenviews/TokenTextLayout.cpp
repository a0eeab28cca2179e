#include "elements/tokenviews/TokenTextLayout.h"

#include "elements/tokens/TokenConstants.h"
#include "elements/tokenviews/TokenTextDocument.h"

#include <QTextLayout>

namespace {

QString layoutText(const QString &text)
{
    QString characters = text;
    for (QChar &c : characters) {
        // An object character with no handler takes no room on a layout; a
        // marker drawn itself would be a box, and a layout breaks lines only
        // at a line separator.
        if (c == QChar(TokenMarkerCharacter))
            c = QChar::ObjectReplacementCharacter;
        else if (c == u'\n')
            c = QChar::LineSeparator;
    }
    return characters;
}

} // namespace

void TokenTextLayout::setText(QTextLayout &layout, const AttributedString &text)
{
    QList<QTextLayout::FormatRange> formats;
    formats.reserve(text.runs().size());
    int start = 0;
    for (const AttributedString::Run &run : text.runs()) {
        formats.append({start, run.length, TokenTextDocument::characterFormat(run.attributes)});
        start += run.length;
    }
    layout.setText(layoutText(text.string()));
    layout.setFormats(formats);
}
