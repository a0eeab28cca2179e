#include "support/LogCapture.h"
#include "support/RenderOutput.h"

#include "graphics/PageRecording.h"
#include "graphics/PictureRecording.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPicture>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// A little of everything an element's layer holds: fills, a gradient, a
// stroked curve, nested clips, a translucent picture, opacity and text.
void drawShapesAndText(QPainter &painter)
{
    painter.fillRect(QRectF(5, 5, 60, 40), QColor(200, 220, 255));
    QLinearGradient gradient(70, 0, 190, 0);
    gradient.setColorAt(0, Qt::red);
    gradient.setColorAt(1, Qt::blue);
    painter.fillRect(QRectF(70, 5, 120, 20), gradient);
    painter.save();
    painter.translate(10, 50);
    painter.rotate(5);
    QPainterPath curve;
    curve.moveTo(0, 0);
    curve.cubicTo(30, -20, 60, 40, 90, 0);
    painter.setPen(QPen(Qt::darkGreen, 2.5));
    painter.drawPath(curve);
    painter.restore();

    painter.save();
    QPainterPath round;
    round.addEllipse(QRectF(100, 30, 80, 60));
    painter.setClipPath(round);
    painter.setClipRect(QRectF(90, 50, 100, 60), Qt::IntersectClip);
    QImage tint(40, 30, QImage::Format_ARGB32_Premultiplied);
    tint.fill(QColor(0, 0, 0, 90));
    painter.drawImage(QRectF(110, 40, 80, 60), tint);
    painter.restore();

    painter.setOpacity(0.6);
    painter.setPen(Qt::black);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    painter.drawText(QPointF(10, 80), QStringLiteral("Flight 1472"));
    painter.setOpacity(1);
}

// With a justified paragraph, whose runs a recording sets again at their
// justified width.
void drawScene(QPainter &painter)
{
    drawShapesAndText(painter);
    QTextDocument paragraph;
    paragraph.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 7));
    paragraph.setHtml(QStringLiteral("<p align=justify>Pack the bags, water the plants and leave the keys "
                                     "with the neighbours before the early train.</p>"));
    paragraph.setTextWidth(90);
    painter.save();
    painter.translate(5, 85);
    paragraph.drawContents(&painter);
    painter.restore();
}

// Qt's own picture recording at page resolution: what element layers were
// kept in before, and what the drawing tests' pictures were made with.
class StockPageRecording : public QPicture
{
protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return PagePointsPerInch;
        default:
            return QPicture::metric(metric);
        }
    }
};

void drawStockRecording(QPainter &painter, const QPicture &recording)
{
    // A stock replay is scaled by the device's resolution over a plain
    // picture's.
    const QPicture plain;
    painter.scale(qreal(plain.logicalDpiX()) / painter.device()->logicalDpiX(),
                  qreal(plain.logicalDpiY()) / painter.device()->logicalDpiY());
    painter.drawPicture(0, 0, recording);
}

int differingPixels(const QImage &one, const QImage &other)
{
    int differing = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            differing += one.pixel(x, y) != other.pixel(x, y);
    return differing;
}

// A device that keeps nothing but counts the clips a painter gives it.
class ClipCounter : public QPaintDevice
{
public:
    int clipsSet() const { return m_engine.clipsSet; }

    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 200;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return PagePointsPerInch;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    struct Engine : QPaintEngine
    {
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &state) override
        {
            clipsSet += bool(state.state() & (DirtyClipPath | DirtyClipRegion));
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        Type type() const override { return User; }

        int clipsSet = 0;
    };
    mutable Engine m_engine;
};

// The drawing of a row of cells as a grid draws them: each cell clipped to
// itself inside the page's clip and restored, a few filled, the rest empty.
void drawCellsInsideThePage(QPainter &painter, const QBrush &fill, int filledEvery)
{
    painter.setClipRect(QRectF(0, 0, 200, 100), Qt::IntersectClip);
    for (int cell = 0; cell < 12; ++cell) {
        const QRectF rect(cell * 16, 10, 14, 40);
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
        if (cell % filledEvery == 0)
            painter.fillRect(rect.adjusted(-2, -2, 2, 2), fill);
        painter.restore();
    }
}

// A grid's cells as it draws them on its page: inside the page's rounded
// outline, each cell clipped to itself and restored, its number written
// after in the outline alone with a pen, font and place of its own, with
// antialiasing throughout.
void drawCellsInsideARoundedPage(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(2, 2, 196, 96), 14, 14);
    painter.setClipPath(outline);
    painter.setPen(QPen(Qt::darkBlue, 1.5));
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 6));
    for (int cell = 0; cell < 12; ++cell) {
        const QRectF rect(cell * 16 + 0.5, 4.25, 15, 90);
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
        painter.setBrush(cell % 2 ? Qt::yellow : Qt::green);
        painter.drawEllipse(rect.adjusted(-4, -4, 4, 4));
        painter.restore();
        painter.setPen(QColor::fromHsv(cell * 30, 255, 160));
        QFont font = painter.font();
        font.setPointSizeF(5 + cell % 3);
        painter.setFont(font);
        painter.translate(0, 1);
        painter.drawText(rect.bottomLeft() + QPointF(2, 3), QString::number(cell));
    }
}

QString deviceName(const PageDevice &device)
{
    return QStringLiteral("%1 at %2x").arg(QLatin1String(device.name)).arg(device.pixelsPerPoint);
}

} // namespace

TEST(PageRecordingTest, AReplayOnAPageDrawsWhatTheDrawingDrew)
{
    PageRecording recording;
    {
        const LogCapture log;
        QPainter painter(&recording);
        drawShapesAndText(painter);
        painter.end();
        EXPECT_EQ(log.lines(), QStringList()) << "the recording answers every metric a painter asks";
    }
    for (const PageDevice &device : PageDevices) {
        if (!device.pageResolution)
            continue;
        const QImage drawn = renderOnDevice(device, {200, 130}, QStringLiteral("RecordedSceneDrawn"), drawShapesAndText);
        const QImage replayed = renderOnDevice(device, {200, 130}, QStringLiteral("RecordedSceneReplayed"),
                                               [&recording](QPainter &painter) {
                                                   drawRecording(painter, QPointF(0, 0), recording);
                                               });
        EXPECT_EQ(differingPixels(drawn, replayed), 0) << deviceName(device).toStdString();
    }
}

TEST(PageRecordingTest, AReplayDrawsAsQtsPictureRecordingDidOnEveryDevice)
{
    StockPageRecording stock;
    PageRecording recording;
    for (QPaintDevice *device : std::initializer_list<QPaintDevice *>{&stock, &recording}) {
        QPainter painter(device);
        drawScene(painter);
    }
    for (const PageDevice &device : PageDevices) {
        const QImage before = renderOnDevice(device, {200, 130}, QStringLiteral("StockRecording"),
                                             [&stock](QPainter &painter) { drawStockRecording(painter, stock); });
        const QImage now = renderOnDevice(device, {200, 130}, QStringLiteral("PageRecording"),
                                          [&recording](QPainter &painter) {
                                              drawRecording(painter, QPointF(0, 0), recording);
                                          });
        EXPECT_EQ(differingPixels(before, now), 0) << deviceName(device).toStdString();
    }
}


// A recording made on its own sets its clips afresh; replayed on a painter
// with a clip of its own (a printed sheet's edge) it still draws only inside
// that clip, and its own clips narrow it further.
TEST(PageRecordingTest, AReplayStaysInsideThePaintersOwnClip)
{
    const QRect painterClip(20, 20, 40, 40);
    const QRectF leftHalf(0, 0, 50, 100);
    struct Case
    {
        const char *name;
        std::function<void(QPainter &)> clip;
        QRect painted;
    };
    const std::vector<Case> cases{
        {"no clip of its own", [](QPainter &) {}, painterClip},
        {"a clip replacing the painter's", [&](QPainter &p) { p.setClipRect(leftHalf); }, QRect(20, 20, 30, 40)},
        {"its clip narrowed",
         [&](QPainter &p) {
             p.setClipRect(leftHalf);
             p.setClipRect(QRectF(30, 0, 100, 100), Qt::IntersectClip);
         },
         QRect(30, 20, 20, 40)},
        {"its clip switched off",
         [&](QPainter &p) {
             p.setClipRect(leftHalf);
             p.setClipping(false);
         },
         painterClip},
        {"its clip switched off and on again",
         [&](QPainter &p) {
             p.setClipRect(leftHalf);
             p.setClipping(false);
             p.setClipping(true);
         },
         QRect(20, 20, 30, 40)},
        {"its clip restored away",
         [&](QPainter &p) {
             p.save();
             p.setClipRect(leftHalf);
             p.restore();
         },
         painterClip},
    };
    for (const Case &test : cases) {
        PageRecording recording;
        {
            QPainter painter(&recording);
            test.clip(painter);
            painter.fillRect(QRectF(0, 0, 100, 100), Qt::black);
        }
        QImage replayed(100, 100, QImage::Format_ARGB32_Premultiplied);
        replayed.fill(Qt::white);
        {
            QPainter painter(&replayed);
            painter.setClipRect(painterClip);
            drawRecording(painter, QPointF(0, 0), recording);
            EXPECT_EQ(painter.clipBoundingRect(), QRectF(painterClip)) << test.name << ": the painter's clip is back";
        }
        QRect painted;
        for (int y = 0; y < replayed.height(); ++y)
            for (int x = 0; x < replayed.width(); ++x)
                if (replayed.pixel(x, y) != qRgb(255, 255, 255))
                    painted |= QRect(x, y, 1, 1);
        EXPECT_EQ(painted, test.painted) << test.name;
    }
}

// A recording resets its clip and sets it again at every restore, drawn into
// or not; replayed, the painter gets a clip only when something is drawn
// under a clip it does not have yet (on a PDF each clip is written with the
// pen and brush again, a gradient's pattern made anew), and draws as the
// drawing did, inside its own clip or not.
TEST(PageRecordingTest, AReplayGivesThePainterOnlyTheClipsItsDrawingsNeed)
{
    QLinearGradient gradient(0, 0, 200, 0);
    gradient.setColorAt(0, Qt::red);
    gradient.setColorAt(1, Qt::blue);
    constexpr int cells = 12;
    struct Case
    {
        const char *name;
        int filledEvery;
    };
    for (const Case &test : {Case{"one cell filled", cells}, Case{"every fourth cell filled", 4},
                             Case{"every cell filled", 1}}) {
        const int fills = (cells + test.filledEvery - 1) / test.filledEvery;
        PageRecording recording;
        {
            QPainter painter(&recording);
            drawCellsInsideThePage(painter, gradient, test.filledEvery);
        }
        ClipCounter counter;
        {
            QPainter painter(&counter);
            painter.setClipRect(QRectF(5, 0, 190, 100));
            drawRecording(painter, QPointF(0, 0), recording);
        }
        // The painter's own clip, set and restored; for each fill the
        // painter's clip again, then the page's and the cell's.
        EXPECT_LE(counter.clipsSet(), 2 + 3 * fills) << test.name;

        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(PagePointsPerInch);
        {
            QPainter painter(&writer);
            drawRecording(painter, QPointF(0, 0), recording);
        }
        EXPECT_EQ(pdf.count("/PatternType"), fills) << test.name << ": one pattern a gradient fill";

        // Without antialiasing, so that the clips set as paths cover the
        // pixels the rectangles drawn straight do.
        for (const bool clipped : {false, true}) {
            const auto render = [clipped](const std::function<void(QPainter &)> &draw) {
                QImage picture(200, 100, QImage::Format_ARGB32_Premultiplied);
                picture.fill(Qt::white);
                QPainter painter(&picture);
                if (clipped)
                    painter.setClipRect(QRectF(5, 0, 190, 100));
                draw(painter);
                return picture;
            };
            const QImage drawn = render([&](QPainter &painter) {
                painter.save();
                drawCellsInsideThePage(painter, gradient, test.filledEvery);
                painter.restore();
            });
            const QImage replayed =
                render([&](QPainter &painter) { drawRecording(painter, QPointF(0, 0), recording); });
            EXPECT_EQ(differingPixels(drawn, replayed), 0) << test.name << (clipped ? ", clipped" : "");
        }
    }
}

// A replay on an image goes back to a clip it had by restoring it, not by
// making it again; it draws as Qt's picture recording did, and leaves the
// painter as it found it.
TEST(PageRecordingTest, AReplayOnAnImageReturnsToItsClipsAsQtsPictureRecordingDid)
{
    StockPageRecording stock;
    PageRecording recording;
    for (QPaintDevice *device : std::initializer_list<QPaintDevice *>{&stock, &recording}) {
        QPainter painter(device);
        drawCellsInsideARoundedPage(painter);
    }
    const auto render = [&](const std::function<void(QPainter &)> &draw) {
        QImage picture(200, 100, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setPen(Qt::red);
        draw(painter);
        EXPECT_EQ(painter.pen().color(), QColor(Qt::red));
        EXPECT_FALSE(painter.hasClipping());
        EXPECT_FALSE(painter.renderHints().testFlag(QPainter::Antialiasing));
        return picture;
    };
    const QImage before = render([&](QPainter &painter) {
        painter.save();
        drawStockRecording(painter, stock);
        painter.restore();
    });
    const QImage now = render([&](QPainter &painter) { drawRecording(painter, QPointF(0, 0), recording); });
    EXPECT_EQ(differingPixels(before, now), 0);
}
