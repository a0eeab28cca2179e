/*
 * Compares the installed version and system with a release description and reduces them to one
 * Result with its text. The current release is judged first, and the older lines are searched only
 * if it is newer but not to be had as a free update. Missing versions need no branches of their
 * own, because isGreater gives them a fixed answer.
 */
#include "app/update/ReleaseCheck.h"

#include "platform/info/VersionString.h"
#include "platform/plist/PropertyList.h"

#include <QVariantList>
#include <QVariantMap>

namespace {

// A value that is no string reads as no version (or no text) at all.
QString stringOf(const QVariantMap &dictionary, const QString &key)
{
    // A missing key gives an invalid QVariant, whose type is not a string either, so it ends as a
    // null string too.
    const QVariant value = dictionary.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QVariantMap dictionaryOf(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

// A missing version on the left answers `orEqual`; one on the right counts
// as older than anything.
bool isGreater(const QString &version, const QString &other, VersionOrEqual orEqual)
{
    if (version.isNull())
        return orEqual == VersionOrEqual::Yes;
    return isGreaterThanVerString(version, other, orEqual);
}

QString infoOf(const QVariantMap &release)
{
    return stringOf(release, QStringLiteral("VersionInfo")).left(ReleaseCheck::MaxInfoLength);
}

} // namespace

ReleaseCheck ReleaseCheck::evaluate(const QByteArray &description, const Installed &installed)
{
    const std::optional<QVariant> read = PropertyList::fromXml(description);
    // The default result is Unreadable, so an empty initializer reports it.
    if (!read || read->typeId() != QMetaType::QVariantMap)
        return {};
    const QVariantMap releases = read->toMap();
    const QVariantMap current = dictionaryOf(releases.value(QStringLiteral("CurrentVersion")));
    ReleaseCheck check{NothingNew, infoOf(current)};

    const QString &local = installed.version;
    const QString &system = installed.systemVersion;
    // The comparisons differ at equality: the same version is not newer, but it does meet a
    // minimum. Without a VersionString nothing is newer; without a minimum the check passes.
    const bool newer = isGreater(stringOf(current, QStringLiteral("VersionString")), local, VersionOrEqual::No);
    const bool freeOK = isGreater(local, stringOf(current, QStringLiteral("MinimumVersion")), VersionOrEqual::Yes);
    const bool systemOK =
        isGreater(system, stringOf(current, QStringLiteral("MinimumSystemVersion")), VersionOrEqual::Yes);
    if (!newer)
        return check;
    if (freeOK && systemOK) {
        check.result = FreeUpdate;
        return check;
    }
    const bool paid = installed.reportsPaidUpgrades;
    // At this point at least one of freeOK and systemOK is false. If the system is good enough,
    // the version must be too old for a free update, which leaves the paid upgrade.
    check.result = paid && systemOK ? PaidUpgrade : NothingNew;
    const QVariant oldVersions = releases.value(QStringLiteral("OldVersions"));
    if (oldVersions.typeId() != QMetaType::QVariantList)
        return check;
    for (const QVariant &entry : oldVersions.toList()) {
        const QVariantMap line = dictionaryOf(entry);
        // A line fits when its MinimumVersion <= local < its CurrentVersion. With 2.4 installed, a
        // line from 2.0 to 2.6 fits; with 2.6 installed it is skipped.
        if (!isGreater(local, stringOf(line, QStringLiteral("MinimumVersion")), VersionOrEqual::Yes)
            || !isGreater(stringOf(line, QStringLiteral("CurrentVersion")), local, VersionOrEqual::No))
            continue;
        // Take 2.4 installed, a current 4.0 that is free from 3.0, and a fitting line up to 2.6
        // whose system needs are met. The answer is PaidUpgradeAndFreeUpdate if paid upgrades are
        // reported and the system can run 4.0, otherwise FreeUpdate.
        if (isGreater(system, stringOf(line, QStringLiteral("MinimumSystemVersion")), VersionOrEqual::Yes))
            check.result = systemOK && paid ? PaidUpgradeAndFreeUpdate : FreeUpdate;
        check.info = infoOf(line);
        // The first fitting line ends the search, even if it needs a newer system, so the order of
        // the array matters.
        break;
    }
    return check;
}
