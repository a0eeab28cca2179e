/*
 * Writes a page set-up field by field and rebuilds it from checked values. A standard paper
 * travels as its key, a custom one as name, size and unit. Reading takes the fields first,
 * refusing unknown names and numbers out of range, and then assembles the layout with the mode set
 * before the margins, letting QPageLayout judge whether they fit. Margins are stored in the
 * layout's unit, which is recorded separately from the paper's.
 */
#include "platform/archive/ArchivedPrintInfo.h"

#include "platform/archive/ArchiveFormat.h"
#include "platform/archive/ArchiveMapReader.h"
#include "platform/archive/ArchiveMapWriter.h"
#include "platform/archive/ArchiveOutput.h"

#include <QCborArray>
#include <QRectF>

#include <array>
#include <cmath>

namespace {

const QString PaperKey = QStringLiteral("paper");
const QString PaperNameKey = QStringLiteral("paperName");
const QString WidthKey = QStringLiteral("width");
const QString HeightKey = QStringLiteral("height");
const QString SizeUnitsKey = QStringLiteral("sizeUnits");
const QString OrientationKey = QStringLiteral("orientation");
const QString UnitsKey = QStringLiteral("units");
const QString MarginsKey = QStringLiteral("margins");
const QString MinimumMarginsKey = QStringLiteral("minimumMargins");
const QString ModeKey = QStringLiteral("mode");
const QString PrinterKey = QStringLiteral("printer");
const QString ScalingKey = QStringLiteral("scaling");

// Far beyond any paper (200 inches), far below what would overflow a layout.
constexpr double LargestPaperSide = 14400;
constexpr double LargestScaling = 10000;
constexpr qsizetype LongestPrinterName = 1024;

// Both unit enums count the same units in the same order.
static_assert(int(QPageSize::Point) == int(QPageLayout::Point) && int(QPageSize::Cicero) == int(QPageLayout::Cicero));
// Indexed by the value of either enum, so the order here must follow theirs: unit 2 is inches, is
// written as "in" and is found again at index 2.
const std::array<const char *, 6> unitNames{"mm", "pt", "in", "pc", "dd", "cc"};

QString unitName(int unit)
{
    return QString::fromLatin1(unitNames.at(size_t(unit)));
}

int unitNamed(const QString &name)
{
    for (size_t unit = 0; unit < unitNames.size(); ++unit) {
        if (name == QLatin1String(unitNames[unit]))
            return int(unit);
    }
    failArchive(QStringLiteral("page set-up: unknown unit \"%1\"").arg(name));
}

QPageSize::PageSizeId standardPaperWithKey(const QString &key)
{
    // Custom shares the id range but stands for no particular size, so it is skipped, and the key
    // of a custom paper ends in the failure below.
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        if (id != QPageSize::Custom && QPageSize::key(QPageSize::PageSizeId(id)) == key)
            return QPageSize::PageSizeId(id);
    }
    failArchive(QStringLiteral("page set-up: unknown paper \"%1\"").arg(key));
}

void writeMargins(ArchiveOutput &output, const QMarginsF &margins)
{
    output.array(4);
    // Left, top, right, bottom is the order of QMarginsF's constructor, and readMargins depends on
    // it by position.
    for (const double side : {margins.left(), margins.top(), margins.right(), margins.bottom()})
        output.real(side);
}

QMarginsF readMargins(const QCborValue &value)
{
    const QCborArray array = value.toArray();
    if (!value.isArray() || array.size() != 4)
        failArchive(QStringLiteral("page set-up: margins are not four numbers"));
    std::array<double, 4> sides{};
    for (qsizetype i = 0; i < 4; ++i) {
        const QCborValue side = array.at(i);
        // NaN would slip through both comparisons, hence the test for finite numbers. The limit
        // applies to the raw number in whatever unit the layout uses; whether the margins fit is
        // decided once the layout exists.
        if (!side.isDouble() || !std::isfinite(side.toDouble()) || side.toDouble() < 0
            || side.toDouble() > LargestPaperSide)
            failArchive(QStringLiteral("page set-up: a margin is not a number in range"));
        sides[size_t(i)] = side.toDouble();
    }
    return QMarginsF(sides[0], sides[1], sides[2], sides[3]);
}

QPageSize readPaper(ArchiveMapReader &fields)
{
    if (fields.has(PaperKey))
        return QPageSize(standardPaperWithKey(fields.string(PaperKey)));
    const QString name = fields.string(PaperNameKey);
    const QSizeF size(fields.real(WidthKey, 0, LargestPaperSide), fields.real(HeightKey, 0, LargestPaperSide));
    const int units = unitNamed(fields.string(SizeUnitsKey));
    // ExactMatch keeps Qt from replacing the size with a standard paper that is merely close to
    // it.
    const QPageSize paper(size, QPageSize::Unit(units), name, QPageSize::ExactMatch);
    // The limits above were applied in the paper's own unit, so the size is checked again in
    // points: 250 inches passes as a number but is 18000 points, over the 14400 allowed. A side of
    // zero is refused here as well.
    const QSizeF points = paper.size(QPageSize::Point);
    if (!paper.isValid() || points.width() <= 0 || points.height() <= 0 || points.width() > LargestPaperSide
        || points.height() > LargestPaperSide)
        failArchive(QStringLiteral("page set-up: the paper has no usable size"));
    return paper;
}

} // namespace

void ArchivedPrintInfo::write(const PrintInfo &printInfo, ArchiveOutput &output)
{
    if (!printInfo.isValid())
        failArchive(QStringLiteral("a page set-up without paper has no archived form"));
    const QPageLayout &layout = printInfo.pageLayout();
    const QPageSize paper = layout.pageSize();
    ArchiveMapWriter map(output);
    if (paper.id() != QPageSize::Custom) {
        map.key(PaperKey).text(paper.key());
    } else {
        // The size as it was defined, in its own unit, avoids the rounding that a conversion to
        // points could bring.
        const QSizeF size = paper.definitionSize();
        map.key(PaperNameKey).text(paper.name());
        map.key(WidthKey).real(size.width());
        map.key(HeightKey).real(size.height());
        map.key(SizeUnitsKey).text(unitName(paper.definitionUnits()));
    }
    map.key(OrientationKey).text(layout.orientation() == QPageLayout::Landscape ? u"landscape" : u"portrait");
    map.key(UnitsKey).text(unitName(layout.units()));
    writeMargins(map.key(MarginsKey), layout.margins());
    writeMargins(map.key(MinimumMarginsKey), layout.minimumMargins());
    map.key(ModeKey).text(layout.mode() == QPageLayout::FullPageMode ? u"fullPage" : u"standard");
    map.key(PrinterKey).text(printInfo.printerName());
    map.key(ScalingKey).real(printInfo.scaling());
    map.finish();
}

PrintInfo ArchivedPrintInfo::read(const QCborValue &content)
{
    ArchiveMapReader fields(content, QStringLiteral("page set-up"));
    const QPageSize paper = readPaper(fields);
    const QString orientation = fields.string(OrientationKey);
    if (orientation != QLatin1String("portrait") && orientation != QLatin1String("landscape"))
        failArchive(QStringLiteral("page set-up: unknown orientation \"%1\"").arg(orientation));
    const auto units = QPageLayout::Unit(unitNamed(fields.string(UnitsKey)));
    const QMarginsF margins = readMargins(fields.value(MarginsKey));
    const QMarginsF minimumMargins = readMargins(fields.value(MinimumMarginsKey));
    const QString mode = fields.string(ModeKey);
    if (mode != QLatin1String("standard") && mode != QLatin1String("fullPage"))
        failArchive(QStringLiteral("page set-up: unknown mode \"%1\"").arg(mode));
    const QString printer = fields.string(PrinterKey);
    if (printer.size() > LongestPrinterName)
        failArchive(QStringLiteral("page set-up: the printer name is too long"));
    const double scaling = fields.real(ScalingKey, 0, LargestScaling);
    fields.finish();
    // The range above starts at zero, so zero itself has to be refused separately.
    if (scaling <= 0)
        failArchive(QStringLiteral("page set-up: the scaling is not positive"));

    QPageLayout layout(paper,
                       orientation == QLatin1String("landscape") ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(), units, minimumMargins);
    // The mode has to be set before the margins: in standard mode QPageLayout refuses margins
    // below the minimum, in full-page mode it accepts them. With a minimum of 10, a margin of 5
    // fails in the one and passes in the other. The layout begins with empty margins so that the
    // real ones go through that check.
    layout.setMode(mode == QLatin1String("fullPage") ? QPageLayout::FullPageMode : QPageLayout::StandardMode);
    // Refused when the margins lie inside the printer's own, or leave no paper.
    if (!layout.setMargins(margins) || layout.paintRect(QPageLayout::Point).isEmpty())
        failArchive(QStringLiteral("page set-up: the margins do not fit the paper"));
    return PrintInfo(layout, printer, scaling);
}
