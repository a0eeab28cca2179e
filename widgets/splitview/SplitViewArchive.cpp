/*
 * Turns a tree of panes into nested variant maps and rebuilds the panes from such maps. Writing
 * goes down through archivedForm, which calls itself for the panes of a split view. Reading goes
 * through readPane, which checks one map with a FormReader and hands split views to readView,
 * which calls readPane again for each nested pane. A failed check throws, the half-built panes go
 * with their owners as the stack unwinds, and unarchived turns the exception into a null result
 * and a message.
 */
#include "widgets/splitview/SplitViewArchive.h"

#include "platform/archive/Archive.h"
#include "widgets/WidgetsConstants.h"
#include "widgets/WidgetsLogging.h"
#include "widgets/splitview/OVSplitView.h"

#include <QBuffer>
#include <QImageReader>
#include <QSet>

#include <cmath>

namespace {

// Added to x when a collapsed pane is written, and the mark by which frameOf knows one: x 20 is
// stored as 1000020. The x of an expanded pane has to stay below this value.
constexpr double CollapsedOffset = 1000000.0;
constexpr double LargestFrameSize = 100000.0;
constexpr double LargestDimension = YMSplitSubview::DefaultMaxDimension;
constexpr int DeepestNesting = 16;
constexpr int LargestDividerImage = 1024;

// Thrown by refuse and caught in unarchived, so the reading functions need no error results of
// their own. Whatever calls them has to do so beneath that catch.
struct ArchiveRefusal
{
    QString message;
};

// Being noreturn, it lets a caller go straight on after a failed check without a return value.
[[noreturn]] void refuse(const QString &message)
{
    throw ArchiveRefusal{message};
}

} // namespace

// Reads one map, checking every key against what its class may hold.
class SplitViewArchive::FormReader
{
public:
    // Unknown keys are refused here, before a value is read. Missing keys pass: whether one is
    // required is decided by the getter that asks for it.
    FormReader(const QVariantMap &form, const QSet<QString> &allowed)
        : m_form(form)
    {
        for (auto it = form.cbegin(); it != form.cend(); ++it) {
            if (!allowed.contains(it.key()))
                refuse(QStringLiteral("unknown key \"%1\"").arg(it.key()));
        }
    }

    bool has(const QString &key) const { return m_form.contains(key); }

    // Compares the exact type and converts nothing. A missing key yields an invalid variant, which
    // matches no requested type, so calling this without has() makes the key required, as frameOf
    // does for the frame.
    QVariant typed(const QString &key, QMetaType::Type type) const
    {
        const QVariant value = m_form.value(key);
        if (value.typeId() != type)
            refuse(QStringLiteral("\"%1\" has the wrong type").arg(key));
        return value;
    }

    // The fallback is returned as it is, without the range check, so a caller may pass one outside
    // its own limits.
    double number(const QString &key, double low, double high, double fallback) const
    {
        if (!has(key))
            return fallback;
        const QVariant value = m_form.value(key);
        const int type = value.typeId();
        // archivedForm writes lengths as doubles and the tag as a 64-bit integer, so both kinds
        // must be accepted; strings are refused although QVariant could convert them.
        if (type != QMetaType::Double && type != QMetaType::LongLong && type != QMetaType::Int)
            refuse(QStringLiteral("\"%1\" is not a number").arg(key));
        const double number = value.toDouble();
        // NaN compares false with both limits and would slip through them, hence the separate
        // finiteness test.
        if (!std::isfinite(number) || number < low || number > high)
            refuse(QStringLiteral("\"%1\" is out of range").arg(key));
        return number;
    }

    bool boolean(const QString &key, bool fallback) const
    {
        return has(key) ? typed(key, QMetaType::Bool).toBool() : fallback;
    }

    QString string(const QString &key) const { return has(key) ? typed(key, QMetaType::QString).toString() : QString(); }

private:
    // Held by value, so the reader does not depend on the caller's map staying alive; implicit
    // sharing keeps the copy cheap.
    QVariantMap m_form;
};

namespace {

const QSet<QString> &paneKeys()
{
    static const QSet<QString> keys{YMSplitClassKey,      YMSplitFrameKey,        YMSplitHiddenKey,
                                    YMSplitIdentifierKey, YMSplitTagKey,          YMSplitMinDimensionKey,
                                    YMSplitMaxDimensionKey, YMSplitFractionKey,   YMSplitCanCollapseKey};
    return keys;
}

const QSet<QString> &viewKeys()
{
    // A split view is itself a pane, so its map may hold the pane keys as well as its own. A key
    // newly written by archivedForm must be added to one of these sets, or reading refuses the
    // archive.
    static const QSet<QString> keys = paneKeys() + QSet<QString>{YMSplitSubviewsKey,     YMSplitAutosaveNameKey,
                                                                 YMSplitDividerKey,      YMSplitBackgroundKey,
                                                                 YMSplitDividerThicknessKey,
                                                                 YMSplitIsHorizontalKey, YMSplitIsCoupledKey};
    return keys;
}

// The meta object gives the pane's actual class, not the static type of the reference. A new pane
// class needs a case in readPane before its archives can be read back.
QString classNameOf(const YMSplitSubview &pane)
{
    return QString::fromLatin1(pane.metaObject()->className());
}

// Empty data stands for no image and gives a null one; data that is present must decode.
QImage dividerImage(const QByteArray &data)
{
    if (data.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer, "png");
    // The size comes from the image header, so an oversized picture is refused before memory for
    // its pixels is taken.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > LargestDividerImage || size.height() > LargestDividerImage)
        refuse(QStringLiteral("the divider image is not a picture of sane size"));
    const QImage image = reader.read();
    if (image.isNull())
        refuse(QStringLiteral("the divider image does not decode"));
    return image;
}

// The frame with the collapse offset already taken off, and whether it was there.
struct ReadFrame
{
    QRect frame;
    bool collapsed;
};

// The frame is required and must be a list of exactly four numbers: x, y, width, height. For
// example 1000020, 0, 150, 400 gives the rectangle 20, 0, 150, 400 and collapsed set.
ReadFrame frameOf(const SplitViewArchive::FormReader &reader)
{
    const QVariantList values = reader.typed(YMSplitFrameKey, QMetaType::QVariantList).toList();
    if (values.size() != 4)
        refuse(QStringLiteral("the frame needs four numbers"));
    double numbers[4];
    for (int index = 0; index < 4; ++index) {
        bool ok = false;
        numbers[index] = values.at(index).toDouble(&ok);
        // The first two numbers are positions and may be negative or carry the offset; the last
        // two are sizes and start at 0. Checking before the casts below keeps each value within
        // the range of int.
        const double high = index < 2 ? CollapsedOffset + LargestFrameSize : LargestFrameSize;
        const double low = index < 2 ? -LargestFrameSize : 0.0;
        if (!ok || !std::isfinite(numbers[index]) || numbers[index] < low || numbers[index] > high)
            refuse(QStringLiteral("the frame is out of range"));
    }
    const bool collapsed = numbers[0] >= CollapsedOffset;
    if (collapsed)
        numbers[0] -= CollapsedOffset;
    return {QRect(int(numbers[0]), int(numbers[1]), int(numbers[2]), int(numbers[3])), collapsed};
}

// Sets what plain panes and split views have in common. Missing keys give an empty identifier, tag
// 0, limits of 1 and LargestDimension, and a pane that cannot collapse.
void readPaneFields(YMSplitSubview &pane, const SplitViewArchive::FormReader &reader)
{
    pane.setIdentifier(reader.string(YMSplitIdentifierKey));
    pane.setTag(int(reader.number(YMSplitTagKey, INT32_MIN, INT32_MAX, 0)));
    const double minimum = reader.number(YMSplitMinDimensionKey, 0, LargestDimension, 1.0);
    const double maximum = reader.number(YMSplitMaxDimensionKey, 0, LargestDimension, LargestDimension);
    pane.setMinDimensionAndMaxDimension(minimum, maximum);
    pane.setCanCollapse(reader.boolean(YMSplitCanCollapseKey, false));
}

} // namespace

// Builds the view, sets its own properties, then reads and adds its panes in archive order. The
// fields it shares with plain panes are set by readPane after this returns.
std::unique_ptr<YMSplitView> SplitViewArchive::readView(const QString &className, const FormReader &reader,
                                                         const QRect &frame, int depth)
{
    std::unique_ptr<YMSplitView> view = className == OVSplitViewClassName ? std::make_unique<OVSplitView>(frame)
                                                                           : std::make_unique<YMSplitView>(frame);
    if (reader.has(YMSplitBackgroundKey))
        view->setBackground(reader.typed(YMSplitBackgroundKey, QMetaType::QColor).value<QColor>());
    // The name goes to this view alone, since each nested view's map carries its own.
    view->setAutosaveName(reader.string(YMSplitAutosaveNameKey), SplitRecursion::ThisView);
    view->setVertical(!reader.boolean(YMSplitIsHorizontalKey, false));
    if (reader.has(YMSplitDividerKey))
        view->setDivider(dividerImage(reader.typed(YMSplitDividerKey, QMetaType::QByteArray).toByteArray()));
    view->setDividerThickness(reader.number(YMSplitDividerThicknessKey, 0, LargestFrameSize, 0));
    view->setCoupled(reader.boolean(YMSplitIsCoupledKey, true));
    if (!reader.has(YMSplitSubviewsKey))
        return view;
    for (const QVariant &entry : reader.typed(YMSplitSubviewsKey, QMetaType::QVariantList).toList()) {
        if (entry.typeId() != QMetaType::QVariantMap)
            refuse(QStringLiteral("a pane is not a map"));
        const QVariantMap paneForm = entry.toMap();
        // The depth grows by one per level from 0 at the top, and readPane refuses a level above
        // DeepestNesting, which bounds the recursion.
        std::unique_ptr<YMSplitSubview> pane = readPane(paneForm, depth + 1);
        YMSplitSubview *added = view->addSubview(pane.release());
        // Only now that the pane knows its split direction can it collapse.
        if (frameOf(FormReader(paneForm, viewKeys())).collapsed) {
            // readPane has already stored the archived fraction. It is taken before the frame is
            // set to zero length and put back afterwards, so the pane ends up with the archived
            // value.
            const double fraction = added->fraction();
            added->setFrameGeometry(added->withDimension(added->geometry(), 0));
            added->setStoredFraction(fraction);
        }
    }
    return view;
}

// Reads a pane of either kind. The class name is settled first because it decides which keys the
// map may hold.
std::unique_ptr<YMSplitSubview> SplitViewArchive::readPane(const QVariantMap &form, int depth)
{
    if (depth > DeepestNesting)
        refuse(QStringLiteral("split views nest too deeply"));
    const QString className = form.value(YMSplitClassKey).toString();
    const bool isView = className == YMSplitViewClassName || className == OVSplitViewClassName;
    if (!isView && className != YMSplitSubviewClassName)
        refuse(QStringLiteral("unknown class \"%1\"").arg(className));
    const FormReader reader(form, isView ? viewKeys() : paneKeys());
    // The collapsed flag is not used here: the pane is built at its full archived size, and
    // readView collapses it once it has been added.
    const ReadFrame read = frameOf(reader);
    std::unique_ptr<YMSplitSubview> pane =
        isView ? std::unique_ptr<YMSplitSubview>(readView(className, reader, read.frame, depth))
               : std::make_unique<YMSplitSubview>(read.frame);
    readPaneFields(*pane, reader);
    pane->setStoredFraction(reader.number(YMSplitFractionKey, -LargestDimension, LargestDimension, 0.0));
    pane->setHiddenQuietly(reader.boolean(YMSplitHiddenKey, false));
    return pane;
}

// Writes the map that readPane accepts; the two must change together.
QVariantMap SplitViewArchive::archivedForm(YMSplitSubview &pane)
{
    QRect frame = pane.geometry();
    // Only a pane inside a split view is written as collapsed. Its saved size replaces the present
    // one, so a pane last 150 wide at x 20 is stored with x 1000020 and width 150.
    if (pane.splitView() && pane.isCollapsed()) {
        frame.setSize(pane.savedSize());
        frame.translate(int(CollapsedOffset), 0);
    }
    QVariantMap form{
        {YMSplitClassKey, classNameOf(pane)},
        {YMSplitFrameKey, QVariantList{double(frame.x()), double(frame.y()), double(frame.width()),
                                       double(frame.height())}},
        {YMSplitHiddenKey, pane.isHidden()},
        {YMSplitIdentifierKey, pane.identifier()},
        {YMSplitTagKey, qint64(pane.tag())},
        {YMSplitMinDimensionKey, pane.minDimension()},
        {YMSplitMaxDimensionKey, pane.maxDimension()},
        {YMSplitFractionKey, pane.fraction()},
        {YMSplitCanCollapseKey, pane.m_canCollapse},
    };
    YMSplitView *view = pane.asSplitView();
    if (!view)
        return form;
    form.insert(YMSplitAutosaveNameKey, view->autosaveName());
    // A null divider image or an invalid background is left out, and readView then leaves the new
    // view's own setting alone.
    if (!view->m_divider.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        view->m_divider.save(&buffer, "PNG");
        form.insert(YMSplitDividerKey, png);
    }
    if (view->m_background.isValid())
        form.insert(YMSplitBackgroundKey, view->m_background);
    form.insert(YMSplitDividerThicknessKey, double(view->m_dividerThickness));
    form.insert(YMSplitIsHorizontalKey, view->m_isHorizontal);
    form.insert(YMSplitIsCoupledKey, view->m_isCoupled);
    QVariantList panes;
    for (YMSplitSubview *nested : view->allSubviews())
        panes.append(archivedForm(*nested));
    form.insert(YMSplitSubviewsKey, panes);
    return form;
}

// An encoding failure shows only as an empty array.
QByteArray SplitViewArchive::archivedData(YMSplitSubview &pane)
{
    return Archive::encode(archivedForm(pane)).value_or(QByteArray());
}

// The exception ends here and does not reach callers. `error` may be null and is written only on
// refusal, so a caller should look at the result, not at the text.
std::unique_ptr<YMSplitSubview> SplitViewArchive::unarchived(const QVariantMap &form, QString *error)
{
    try {
        std::unique_ptr<YMSplitSubview> pane = readPane(form, 0);
        if (YMSplitView *view = pane->asSplitView())
            view->setMustAdjust();
        return pane;
    } catch (const ArchiveRefusal &refusal) {
        qCWarning(widgetsLog) << "SplitViewArchive::unarchived: refused:" << refusal.message;
        if (error)
            *error = refusal.message;
        return nullptr;
    }
}

// Two failures are told apart: data that does not decode reports the decoder's message, while data
// that decodes to something other than a map gets its own text.
std::unique_ptr<YMSplitSubview> SplitViewArchive::unarchivedData(const QByteArray &data, QString *error)
{
    ArchiveError archiveError;
    const std::optional<QVariant> decoded = Archive::decode(data, &archiveError);
    if (!decoded || decoded->typeId() != QMetaType::QVariantMap) {
        if (error)
            *error = decoded ? QStringLiteral("the archive holds no split view") : archiveError.message;
        return nullptr;
    }
    return unarchived(decoded->toMap(), error);
}
