#pragma once

#include <QByteArray>
#include <QString>

// What a release description says to a user of this version, on this
// system. The description is a property list read strictly: a value of the
// wrong type counts as absent.
//
//   CurrentVersion  dict: VersionString, MinimumVersion (the oldest version
//                   that updates to it free), MinimumSystemVersion,
//                   VersionInfo (text for the user)
//   OldVersions     array of dicts: the newest release of each older line,
//                   in the order to try, with CurrentVersion instead of
//                   VersionString
struct ReleaseCheck
{
    enum Result {
        Unreadable = 1,
        FreeUpdate = 2,
        PaidUpgrade = 3,
        PaidUpgradeAndFreeUpdate = 4,
        NothingNew = 5,
    };
    // The longest release text shown; the rest is cut off.
    static constexpr qsizetype MaxInfoLength = 2000;

    Result result = Unreadable;
    // The text of the release that decided, plain; empty when there is none.
    QString info;

    struct Installed
    {
        QString version;
        QString systemVersion;
        // Whether releases that are no free update are reported too.
        bool reportsPaidUpgrades = false;
    };
    static ReleaseCheck evaluate(const QByteArray &description, const Installed &installed);
};
