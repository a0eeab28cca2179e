#include "graphics/PageTextLine.h"

#include "platform/text/PageResolution.h"

#include <QCache>
#include <QCoreApplication>
#include <QTextLayout>

namespace {

// A page's day numbers draw the same few texts in one font and width again
// and again: each is laid out once, rather than shaped anew on every draw.
// Everything a layout is made from is in its key, so a kept one is never
// stale; past this many the least recently drawn go.
constexpr qsizetype KeptLineCount = 512;

struct LineKey
{
    QString text;
    QFont font;
    int alignment = 0;
    qreal width = 0;

    bool operator==(const LineKey &) const = default;
};

size_t qHash(const LineKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font, key.alignment, key.width);
}

QTextLayout *laidOutLine(const LineKey &key)
{
    auto *layout = new QTextLayout(key.text, key.font, pageMeasuringDevice());
    QTextOption option(Qt::Alignment(key.alignment));
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (line.isValid()) {
        line.setLineWidth(key.width);
        line.setPosition(QPointF(0, 0));
    }
    layout->endLayout();
    return layout;
}

// The kept layouts, on the thread that draws the pages.
class KeptLines
{
public:
    static const QTextLayout &of(const LineKey &key)
    {
        QCache<LineKey, QTextLayout> &lines = shared().m_lines;
        if (const QTextLayout *found = lines.object(key))
            return *found;
        QTextLayout *made = laidOutLine(key);
        lines.insert(key, made);
        return *made;
    }

private:
    KeptLines()
        : m_lines(KeptLineCount)
    {
        // The layouts hold fonts: they go with the application, while its
        // fonts still stand.
        qAddPostRoutine([] { shared().m_lines.clear(); });
    }

    static KeptLines &shared()
    {
        static KeptLines kept;
        return kept;
    }

    QCache<LineKey, QTextLayout> m_lines;
};

} // namespace

void drawPageTextLine(QPainter &painter, const QRectF &rect, Qt::Alignment alignment, const QString &text,
                      const QFont &font)
{
    KeptLines::of({text, font, int(alignment & Qt::AlignHorizontal_Mask), rect.width()}).draw(&painter, rect.topLeft());
}
