#include "document/DocumentSettings.h"

#include "document/DocumentConstants.h"
#include "document/DocumentLogging.h"
#include "platform/archive/Archive.h"
#include "platform/files/BoundedFile.h"
#include "platform/files/FolderHandle.h"
#include "platform/info/ApplicationInfo.h"
#include "platform/plist/PropertyList.h"
#include "platform/settings/UserSettings.h"
#include "widgets/placement/ScreenLookup.h"

#include <QDir>
#include <QRegularExpression>
#include <QUuid>

#include <cmath>

namespace {

constexpr double DefaultEventTableWidth = 300;
// Far wider than any screen: a larger width in a file is taken for damage.
constexpr double LargestTableWidth = 100000;
// Far above what the settings of a document of many years hold (the event
// map grows by a line per event).
constexpr qint64 LargestSettingsFile = qint64(64) * 1024 * 1024;

bool isInteger(const QVariant &value)
{
    const int type = value.typeId();
    return type == QMetaType::LongLong || type == QMetaType::Int;
}

bool isNumber(const QVariant &value)
{
    return isInteger(value) || value.typeId() == QMetaType::Double;
}

bool isGuid(const QVariant &value)
{
    // The identity names the untitled document's picture folder, so only a
    // real UUID text is taken from a file.
    return value.typeId() == QMetaType::QString && !QUuid::fromString(value.toString()).isNull();
}

QByteArray defaultSortDescriptorsArchive()
{
    const QVariantList descriptors{
        QVariant::fromValue(SortDescriptor{QStringLiteral("title"), true, SortComparator::CaseInsensitiveNumericCompare}),
        QVariant::fromValue(SortDescriptor{QStringLiteral("startDate"), true, SortComparator::Compare}),
    };
    return Archive::encode(descriptors).value_or(QByteArray());
}

// A width a table can take: a positive, finite number.
bool isWidth(const QVariant &value)
{
    return isNumber(value) && std::isfinite(value.toDouble()) && value.toDouble() > 0;
}

double defaultEventTableWidth()
{
    const QVariant last = UserSettings::standard().objectForKey(LastClosedDocumentEventTableWidth);
    return isWidth(last) ? last.toDouble() : DefaultEventTableWidth;
}

// One row per key with a default, in the order they are filled in.
struct DefaultRow
{
    const QString &key;
    bool (*fits)(const QVariant &);
    QVariant (*make)();
};

const DefaultRow defaultRows[] = {
    {OVDocumentVersion, isInteger, [] { return QVariant(qint64(1)); }},
    {OVDocumentEventTableWidth, isWidth, [] { return QVariant(defaultEventTableWidth()); }},
    {OVDocumentEventTableShowing, [](const QVariant &v) { return v.typeId() == QMetaType::Bool; },
     [] { return QVariant(true); }},
    {OVDocumentOpenCurrDateBehavior, [](const QVariant &v) { return v.typeId() == QMetaType::Bool; },
     [] { return QVariant(false); }},
    {OVDocumentGUID, isGuid, [] { return QVariant(QUuid::createUuid().toString(QUuid::WithoutBraces)); }},
    {OVDocumentEventTableSortDescriptors502, [](const QVariant &v) { return v.typeId() == QMetaType::QByteArray; },
     [] { return QVariant(defaultSortDescriptorsArchive()); }},
};

// "{{x, y}, {w, h}}", the form the settings file has always kept rectangles in.
QString rectString(const QRectF &rect)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

std::optional<QRectF> rectFromString(const QString &text)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^\{\{\s*(-?[\d.]+)\s*,\s*(-?[\d.]+)\s*\}\s*,\s*\{\s*(-?[\d.]+)\s*,\s*(-?[\d.]+)\s*\}\}$)"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    double values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = match.captured(i + 1).toDouble(&ok);
        if (!ok || !std::isfinite(values[i]))
            return std::nullopt;
    }
    return QRectF(values[0], values[1], values[2], values[3]);
}

} // namespace

DocumentSettings::DocumentSettings()
{
    fillInDefaults();
}

std::optional<QVariantMap> DocumentSettings::readFile(const FolderHandle &package, QString *error)
{
    std::variant<std::unique_ptr<QFile>, QString> opened = package.openFile(DocumentSettingsFileName, LargestSettingsFile);
    if (const QString *refusal = std::get_if<QString>(&opened)) {
        if (error)
            *error = *refusal;
        return std::nullopt;
    }
    QFile &file = *std::get<std::unique_ptr<QFile>>(opened);
    const QByteArray bytes = BoundedFile::readAtMost(file, LargestSettingsFile);
    if (bytes.size() > LargestSettingsFile || file.error() != QFileDevice::NoError) {
        if (error)
            *error = bytes.size() > LargestSettingsFile ? BoundedFile::tooLarge(LargestSettingsFile) : file.errorString();
        return std::nullopt;
    }
    PropertyListError plistError;
    const std::optional<QVariant> read = PropertyList::fromXml(bytes, &plistError);
    if (!read) {
        if (error)
            *error = plistError.toString();
        return std::nullopt;
    }
    if (read->typeId() != QMetaType::QVariantMap) {
        if (error)
            *error = QStringLiteral("the settings are no dictionary");
        return std::nullopt;
    }
    return read->toMap();
}

bool DocumentSettings::save(const FolderHandle &package, const QString &packagePath, QString *error)
{
    stampVersions(packagePath);
    PropertyListError plistError;
    if (PropertyList::writeFile(m_values, package, DocumentSettingsFileName, &plistError))
        return true;
    qCWarning(documentLog, "could not archive document settings: %s", qPrintable(plistError.toString()));
    if (error)
        *error = plistError.toString();
    return false;
}

void DocumentSettings::stampVersions(const QString &packagePath)
{
    const struct
    {
        const QString &key;
        const QString &infoKey;
        const char *missing;
    } stamps[] = {
        {OVDocumentMinimumEditorVersion, OVDocumentMinimumEditorVersionString, "Could not set min editor version for %s."},
        {OVDocumentEditorVersion, CFBundleShortVersionString, "Could not set editor version for %s."},
        {OVDocumentEditorBuildNumber, CFBundleVersion, "Could not set editor build number for %s."},
    };
    for (const auto &stamp : stamps) {
        const QString value = ApplicationInfo::infoValue(stamp.infoKey);
        if (value.isEmpty()) {
            m_values.remove(stamp.key);
            qCWarning(documentLog, stamp.missing, qPrintable(packagePath));
        } else {
            m_values.insert(stamp.key, value);
        }
    }
}

void DocumentSettings::setValues(const QVariantMap &values)
{
    m_values = values;
    fillInDefaults();
}

void DocumentSettings::setValue(const QString &key, const QVariant &value)
{
    m_values.insert(key, value);
}

void DocumentSettings::fillInDefaults()
{
    for (const DefaultRow &row : defaultRows) {
        const auto found = m_values.constFind(row.key);
        if (found == m_values.cend() || !row.fits(*found)) {
            if (found != m_values.cend())
                qCWarning(documentLog, "DocumentSettings::fillInDefaults: %s of the wrong kind replaced",
                          qPrintable(row.key));
            m_values.insert(row.key, row.make());
        }
    }
}

qint64 DocumentSettings::documentVersion() const
{
    return m_values.value(OVDocumentVersion).toLongLong();
}

QString DocumentSettings::guidString() const
{
    return m_values.value(OVDocumentGUID).toString();
}

double DocumentSettings::eventTableWidth() const
{
    return m_values.value(OVDocumentEventTableWidth).toDouble();
}

void DocumentSettings::setEventTableWidth(double width)
{
    m_values.insert(OVDocumentEventTableWidth, width);
}

bool DocumentSettings::eventTableShowing() const
{
    return m_values.value(OVDocumentEventTableShowing).toBool();
}

void DocumentSettings::setEventTableShowing(bool showing)
{
    m_values.insert(OVDocumentEventTableShowing, showing);
}

bool DocumentSettings::documentOpenCurrDateBehavior() const
{
    return m_values.value(OVDocumentOpenCurrDateBehavior).toBool();
}

void DocumentSettings::setDocumentOpenBehavior(int tag)
{
    if (tag == 0 || tag == 1)
        m_values.insert(OVDocumentOpenCurrDateBehavior, tag == 0);
}

DocumentSettings::EventTableColumns DocumentSettings::eventTableColumns() const
{
    EventTableColumns columns{m_values.value(OVDocumentEventTableColumns).toByteArray(), std::nullopt};
    const QVariant listWidth = m_values.value(OVDocumentEventTableColumnsListWidth);
    if (isWidth(listWidth) && listWidth.toDouble() <= LargestTableWidth)
        columns.setForListWidth = int(std::lround(listWidth.toDouble()));
    return columns;
}

void DocumentSettings::setEventTableColumns(const EventTableColumns &columns)
{
    m_values.insert(OVDocumentEventTableColumns, columns.archive);
    if (columns.setForListWidth)
        m_values.insert(OVDocumentEventTableColumnsListWidth, double(*columns.setForListWidth));
    else
        m_values.remove(OVDocumentEventTableColumnsListWidth);
}

QList<SortDescriptor> DocumentSettings::eventTableSortDescriptors() const
{
    const std::optional<QVariant> decoded =
        Archive::decode(m_values.value(OVDocumentEventTableSortDescriptors502).toByteArray());
    QList<SortDescriptor> descriptors;
    if (!decoded || decoded->typeId() != QMetaType::QVariantList)
        return descriptors;
    for (const QVariant &item : decoded->toList())
        if (item.canConvert<SortDescriptor>() && item.typeId() == qMetaTypeId<SortDescriptor>())
            descriptors.append(item.value<SortDescriptor>());
    return descriptors;
}

void DocumentSettings::setEventTableSortDescriptors(const QList<SortDescriptor> &descriptors)
{
    QVariantList list;
    for (const SortDescriptor &descriptor : descriptors)
        list.append(QVariant::fromValue(descriptor));
    if (const std::optional<QByteArray> archive = Archive::encode(list))
        m_values.insert(OVDocumentEventTableSortDescriptors502, *archive);
}

QRectF DocumentSettings::windowContentRect() const
{
    const std::optional<QRectF> stored = rectFromString(m_values.value(OVDocumentWindowRect).toString());
    if (!stored || stored->width() <= 1 || stored->height() <= 1)
        return {};
    const QRectF rect(std::floor(stored->x()), std::floor(stored->y()), std::floor(stored->width()),
                      std::floor(stored->height()));
    return screenWithRect(rect) ? rect : QRectF();
}

void DocumentSettings::setWindowContentRect(const QRectF &rect)
{
    m_values.insert(OVDocumentWindowRect, rectString(rect));
}

QVariantMap DocumentSettings::eventDateMap() const
{
    return m_values.value(OVEventDateMap).toMap();
}

void DocumentSettings::setEventDateMap(const QVariantMap &map)
{
    if (map.isEmpty())
        m_values.remove(OVEventDateMap);
    else
        m_values.insert(OVEventDateMap, map);
}

DocumentSettings::VersionStamps DocumentSettings::versionStamps(const QVariantMap &settings)
{
    const auto text = [&settings](const QString &key) {
        const QVariant value = settings.value(key);
        return value.typeId() == QMetaType::QString ? value.toString() : QString();
    };
    return {text(OVDocumentEditorVersion), text(OVDocumentEditorBuildNumber), text(OVDocumentMinimumEditorVersion)};
}
