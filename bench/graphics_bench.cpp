// A drop shadow cast by a 400 x 300 picture at blur radii 2, 8 and 32: the
// time per shadow and per pixel of the shadow picture, which grows by the
// padding but should cost the same per pixel at any radius. (Radius 2 is
// cheaper still: two of its three box passes have no width and are skipped.) Then the float
// region a day cell's text flows through: 30 obstacles, and the 1-point
// column test a text line makes across the cell.
#include "bench/support/FastestTimes.h"
#include "graphics/DropShadow.h"
#include "graphics/Region.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QPainterPath>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

const QSize pictureSize(400, 300);

QImage picture()
{
    static const QImage shape = [] {
        QImage image(pictureSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outline;
        outline.addRoundedRect(QRectF(20, 20, 360, 260), 24, 24);
        painter.fillPath(outline, QColor(250, 240, 130));
        return image;
    }();
    return shape;
}

// The fastest shadow of each radius and the pixels it made.
struct ShadowFigure
{
    double seconds = 0;
    qint64 pixels = 0;
};

std::map<int, ShadowFigure> &shadowFigures()
{
    static std::map<int, ShadowFigure> figures;
    return figures;
}

void BM_DropShadow(benchmark::State &state)
{
    const int radius = int(state.range(0));
    const DropShadow shadow(QPointF(4, 6), radius, QColor(0, 0, 0, 102));
    const QImage source = picture();
    const std::string step = "shadow r=" + std::to_string(radius);
    ShadowFigure &figure = shadowFigures()[radius];
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QImage cast = shadow.castBy(source);
        const double seconds = timer.nsecsElapsed() / 1e9;
        benchmark::DoNotOptimize(cast.constBits());
        FastestTimes::shared().record(state, step.c_str(), seconds);
        figure.pixels = qint64(cast.width()) * cast.height();
        if (figure.seconds == 0 || seconds < figure.seconds)
            figure.seconds = seconds;
    }
}

// A 150 x 100 cell less 30 event frames and a day number, scanned one
// 1-point column at a time along 8 text lines, as a text container does.
void BM_RegionTextFlow(benchmark::State &state)
{
    Region obstacles;
    for (int i = 0; i < 30; ++i)
        obstacles = obstacles.united(Region(QRectF(0.5 + (i * 37) % 120, 0.5 + i * 3, 18 + i % 7, 2.5)));
    obstacles = obstacles.united(Region(QRectF(128.5, 0.5, 20, 14)));
    const Region visible = Region(QRectF(0.5, 0.5, 150, 100)).subtracted(obstacles);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        int free = 0;
        for (int line = 0; line < 8; ++line) {
            for (int column = 0; column < 150; ++column)
                free += visible.contains(QRectF(0.5 + column, 0.5 + line * 12, 1, 12));
        }
        benchmark::DoNotOptimize(free);
        FastestTimes::shared().record(state, "region scan", timer.nsecsElapsed() / 1e9);
    }
    state.counters["rects"] = double(visible.rects().size());
}

BENCHMARK(BM_DropShadow)->Arg(2)->Arg(8)->Arg(32)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_RegionTextFlow)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace

int main(int argc, char **argv)
{
    runBenchmarksWithApplication(argc, argv);
    FastestTimes::shared().print();
    const auto perPixel = [](const ShadowFigure &figure) { return figure.seconds * 1e9 / figure.pixels; };
    for (const auto &[radius, figure] : shadowFigures())
        std::printf("shadow r=%-2d  %7lld px  %6.2f ns/px\n", radius, figure.pixels, perPixel(figure));
    const auto &figures = shadowFigures();
    if (figures.count(8) && figures.count(32))
        std::printf("per pixel, r=32 / r=8: %.2fx (goal: flat, about 1x)\n",
                    perPixel(figures.at(32)) / perPixel(figures.at(8)));
    return 0;
}
