#include "graphics/PageRecording.h"

#include "graphics/PdfPictureDrawing.h"
#include "graphics/ReplayedClips.h"
#include "graphics/ScopedPainterState.h"
#include "platform/text/PageResolution.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QPixmap>
#include <QPolygonF>
#include <QScopedValueRollback>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace {

// What a painter draws in place of a picture recorded by reference: the
// painter hands its state to the recording before the mark, so the
// reference is recorded where the picture would have been.
const QImage &pictureMark()
{
    static const QImage mark = [] {
        QImage made(1, 1, QImage::Format_ARGB32_Premultiplied);
        made.fill(Qt::transparent);
        return made;
    }();
    return mark;
}

// Text is set on one line as wide as any text can be.
constexpr qreal UnboundedLineWidth = 0x01000000;
// How far a run's width laid out again may lie from the width it was drawn
// at before it counts as set differently (justified, spaced).
constexpr qreal RunWidthTolerance = 0.01;

// One run of text, laid out once: on one left-to-right line whose baseline
// lies where the run was drawn. (The line's ascent is the font's own, in
// fractions of a point; the whole points QFontMetrics rounds it to would set
// the run up to half a point off.)
class LaidOutRun
{
public:
    LaidOutRun(const QString &text, const QFont &font, const QPointF &baseline)
        : m_layout(text, font)
    {
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        option.setAlignment(Qt::AlignLeft);
        m_layout.setTextOption(option);
        m_layout.setCacheEnabled(true);
        m_layout.beginLayout();
        QTextLine line = m_layout.createLine();
        if (line.isValid()) {
            line.setLineWidth(UnboundedLineWidth);
            line.setPosition(QPointF(0, 0));
        }
        m_layout.endLayout();
        m_topLeft = QPointF(baseline.x(), baseline.y() - (line.isValid() ? line.ascent() : 0));
    }

    // Whether the run comes out here as wide as it was drawn.
    bool isAsWideAs(qreal drawnWidth) const
    {
        return m_layout.lineCount() == 1
               && std::abs(m_layout.lineAt(0).horizontalAdvance() - drawnWidth) <= RunWidthTolerance;
    }

    void draw(QPainter &painter) const { m_layout.lineAt(0).draw(&painter, m_topLeft); }

private:
    QTextLayout m_layout;
    QPointF m_topLeft;
};

qreal undoneResolution(int recorded, int shown)
{
    return shown > 0 ? qreal(recorded) / shown : 1;
}

// A picture recording scales its replay by the device's resolution over its
// own; this undoes it, so that its units stay the painter's.
void drawPictureInPainterUnits(QPainter &painter, const QPicture &picture)
{
    const ScopedPainterState state(painter);
    if (const QPaintDevice *device = painter.device())
        painter.scale(undoneResolution(picture.logicalDpiX(), device->logicalDpiX()),
                      undoneResolution(picture.logicalDpiY(), device->logicalDpiY()));
    painter.drawPicture(0, 0, picture);
}

} // namespace

struct PageRecording::Replay
{
    // The painter's transform when the replay began.
    QTransform baseTransform;
    ReplayedClips clips;
};

// Records each call as a step of the recording, replayed as a picture
// recording would replay it: the same painter calls, in the same order, with
// the same state, so the two draw alike.
class PageRecordingEngine : public QPaintEngine
{
public:
    PageRecordingEngine()
        : QPaintEngine(AllFeatures)
    {
    }

    bool begin(QPaintDevice *device) override
    {
        m_recording = static_cast<PageRecording *>(device);
        m_recording->m_steps.clear();
        setActive(true);
        return true;
    }

    bool end() override
    {
        m_recording = nullptr;
        setActive(false);
        return true;
    }

    Type type() const override { return Picture; }

    void updateState(const QPaintEngineState &state) override
    {
        const DirtyFlags flags = state.state();
        if (flags & DirtyPen)
            add([pen = state.pen()](QPainter &painter, PageRecording::Replay &) { painter.setPen(pen); });
        if (flags & DirtyBrush)
            add([brush = state.brush()](QPainter &painter, PageRecording::Replay &) { painter.setBrush(brush); });
        if (flags & DirtyBrushOrigin)
            add([origin = state.brushOrigin()](QPainter &painter, PageRecording::Replay &) {
                painter.setBrushOrigin(origin);
            });
        if (flags & DirtyFont)
            add([font = state.font()](QPainter &painter, PageRecording::Replay &) { painter.setFont(font); });
        if (flags & DirtyBackground)
            add([color = state.backgroundBrush().color(), mode = state.backgroundMode()](QPainter &painter,
                                                                                        PageRecording::Replay &) {
                painter.setBackground(color);
                painter.setBackgroundMode(mode);
            });
        if (flags & DirtyTransform)
            add([transform = state.transform()](QPainter &painter, PageRecording::Replay &replay) {
                painter.setTransform(transform * replay.baseTransform);
            });
        if (flags & DirtyClipEnabled)
            add([enabled = state.isClipEnabled()](QPainter &, PageRecording::Replay &replay) {
                replay.clips.setEnabled(enabled);
            });
        if (flags & DirtyClipRegion)
            add([region = state.clipRegion(), operation = state.clipOperation()](QPainter &,
                                                                                PageRecording::Replay &replay) {
                replay.clips.clip(region, operation);
            });
        if (flags & DirtyClipPath)
            add([path = state.clipPath(), operation = state.clipOperation()](QPainter &,
                                                                            PageRecording::Replay &replay) {
                replay.clips.clip(path, operation);
            });
        if (flags & DirtyHints)
            add([hints = state.renderHints()](QPainter &painter, PageRecording::Replay &) {
                painter.setRenderHint(QPainter::Antialiasing, hints.testFlag(QPainter::Antialiasing));
                painter.setRenderHint(QPainter::SmoothPixmapTransform,
                                      hints.testFlag(QPainter::SmoothPixmapTransform));
            });
        if (flags & DirtyCompositionMode)
            add([mode = state.compositionMode()](QPainter &painter, PageRecording::Replay &) {
                painter.setCompositionMode(mode);
            });
        if (flags & DirtyOpacity)
            add([opacity = state.opacity()](QPainter &painter, PageRecording::Replay &) { painter.setOpacity(opacity); });
    }

    void drawEllipse(const QRectF &rect) override
    {
        addDrawing([rect](QPainter &painter, PageRecording::Replay &) { painter.drawEllipse(rect); });
    }

    void drawPath(const QPainterPath &path) override
    {
        addDrawing([path](QPainter &painter, PageRecording::Replay &) { painter.drawPath(path); });
    }

    void drawPolygon(const QPointF *points, int pointCount, PolygonDrawMode mode) override
    {
        QPolygonF polygon(points, points + pointCount);
        if (mode == PolylineMode) {
            addDrawing([polygon](QPainter &painter, PageRecording::Replay &) { painter.drawPolyline(polygon); });
            return;
        }
        const Qt::FillRule rule = mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill;
        addDrawing([polygon, rule](QPainter &painter, PageRecording::Replay &) {
            painter.drawPolygon(polygon, rule);
        });
    }

    void drawPixmap(const QRectF &rect, const QPixmap &pixmap, const QRectF &source) override
    {
        addDrawing([rect, pixmap, source](QPainter &painter, PageRecording::Replay &) {
            painter.drawPixmap(rect, pixmap, source);
        });
    }

    void drawTiledPixmap(const QRectF &rect, const QPixmap &pixmap, const QPointF &offset) override
    {
        addDrawing([rect, pixmap, offset](QPainter &painter, PageRecording::Replay &) {
            painter.drawTiledPixmap(rect, pixmap, offset);
        });
    }

    void drawImage(const QRectF &rect, const QImage &image, const QRectF &source,
                   Qt::ImageConversionFlags conversion) override
    {
        if (m_referenced && image.cacheKey() == pictureMark().cacheKey()) {
            addDrawing([rect, picture = m_referenced](QPainter &painter, PageRecording::Replay &) {
                drawPictureSource(painter, rect, picture);
            });
            return;
        }
        addDrawing([rect, image, source, conversion](QPainter &painter, PageRecording::Replay &) {
            painter.drawImage(rect, image, source, conversion);
        });
    }

    // The picture the next mark stands for, while it is drawn.
    std::shared_ptr<const PictureSource> m_referenced;

    void drawTextItem(const QPointF &baseline, const QTextItem &item) override
    {
        const QString text = item.text();
        // Glyphs without their characters: drawn as shapes.
        if (text.isEmpty()) {
            QPaintEngine::drawTextItem(baseline, item);
            return;
        }
        QFont font = item.font();
        font.setUnderline(false);
        font.setStrikeOut(false);
        font.setOverline(false);
        auto run = std::make_shared<const LaidOutRun>(text, font, baseline);
        if (run->isAsWideAs(item.width())) {
            addDrawing([run](QPainter &painter, PageRecording::Replay &) { run->draw(painter); });
            return;
        }
        // Set otherwise (a justified line's run): kept as a picture
        // recording keeps it, which sets it again as it was.
        auto picture = std::make_shared<QPicture>();
        {
            QPainter recorder(picture.get());
            recorder.paintEngine()->drawTextItem(baseline, item);
        }
        addDrawing([picture](QPainter &painter, PageRecording::Replay &) {
            drawPictureInPainterUnits(painter, *picture);
        });
    }

private:
    void add(PageRecording::Call call) { m_recording->m_steps.push_back({std::move(call), false}); }
    void addDrawing(PageRecording::Call call) { m_recording->m_steps.push_back({std::move(call), true}); }

    PageRecording *m_recording = nullptr;
};

PageRecording::PageRecording() = default;

PageRecording::~PageRecording() = default;

void PageRecording::clear()
{
    m_steps.clear();
    m_boundingRect = QRect();
    m_replayedOnlyOnVectorOutput = false;
}

void PageRecording::replay(QPainter &painter) const
{
    const ScopedPainterState state(painter);
    Replay replay{painter.transform(), ReplayedClips(painter)};
    for (const Step &step : m_steps) {
        if (step.draws)
            replay.clips.apply();
        step.call(painter, replay);
    }
}

QPaintEngine *PageRecording::paintEngine() const
{
    if (!m_engine)
        m_engine = std::make_unique<PageRecordingEngine>();
    return m_engine.get();
}

bool PageRecording::records(const QPainter &painter)
{
    return dynamic_cast<const PageRecording *>(painter.device()) != nullptr;
}

void PageRecording::recordPicture(QPainter &painter, const QRectF &target, std::shared_ptr<const PictureSource> picture)
{
    auto *engine = static_cast<PageRecordingEngine *>(painter.paintEngine());
    const QScopedValueRollback referenced(engine->m_referenced, std::move(picture));
    painter.drawImage(target, pictureMark(), QRectF(0, 0, 1, 1));
}

int PageRecording::devType() const
{
    return QInternal::Picture;
}

int PageRecording::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_boundingRect.width();
    case PdmHeight:
        return m_boundingRect.height();
    case PdmWidthMM:
        return int(25.4 / PagePointsPerInch * m_boundingRect.width());
    case PdmHeightMM:
        return int(25.4 / PagePointsPerInch * m_boundingRect.height());
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return PagePointsPerInch;
    case PdmNumColors:
        return 16777216;
    case PdmDepth:
        return 24;
    // A recording is in page points, replayed at whatever resolution the
    // target has.
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}
