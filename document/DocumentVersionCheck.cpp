/*
 * Weighs the version stamps in a document's settings against a release of the program and answers
 * whether the package may be opened. The document's minimum version is checked first and can
 * refuse outright. After that the order of the two releases picks one alert, and the user's answer
 * to it becomes the result. Nothing is kept between calls, and the settings are read but not
 * changed.
 */
#include "document/DocumentVersionCheck.h"

#include "document/DocumentConstants.h"
#include "document/DocumentSettings.h"
#include "platform/info/ApplicationInfo.h"
#include "platform/info/VersionString.h"
#include "platform/prompt/Prompter.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <QFileInfo>

namespace {

struct VersionAlert
{
    // The stem of both text keys: "CreatedByOlderVersion" leads to "CreatedByOlderVersionTitle"
    // and "CreatedByOlderVersionMsg".
    QString keyBase;
    AlertStyle style = AlertStyle::Warning;
    QVariantList messageArguments;
};

// "OK" and "Cancel"; a critical alert makes "Cancel" the Return button, so
// the conversion is never agreed to by reflex. Texts that are missing from
// the tables refuse, rather than ask an empty question.
bool askToOpen(const VersionAlert &alert, const QString &documentName)
{
    const QString title = ovString(alert.keyBase + QStringLiteral("Title"));
    const QString message = ovString(alert.keyBase + QStringLiteral("Msg"));
    // A lookup that hands back its own key counts as a missing text.
    if (title == alert.keyBase + QStringLiteral("Title") || message == alert.keyBase + QStringLiteral("Msg"))
        return false;
    AlertRequest request;
    request.messageText = stringWithFormat(title, {documentName});
    // A message without arguments skips the formatter and is shown exactly as the table holds it.
    request.informativeText = alert.messageArguments.isEmpty() ? message : stringWithFormat(message, alert.messageArguments);
    request.style = alert.style;
    request.buttons = {ovString(QStringLiteral("OK")), ovString(QStringLiteral("Cancel"))};
    request.defaultButton = alert.style == AlertStyle::Critical ? 1 : 0;
    request.escapeButton = 1;
    return Prompter::current().runAlert(request) == AlertAnswer::First;
}

// Numeric order matters here: 905 comes before 1012, though as text "905" would sort after it. A
// string that is no whole number converts to 0.
int compareBuilds(const QString &left, const QString &right)
{
    const qint64 a = left.toLongLong();
    const qint64 b = right.toLongLong();
    return a < b ? -1 : a > b ? 1 : 0;
}

} // namespace

DocumentVersionCheck::Release DocumentVersionCheck::Release::running()
{
    return {ApplicationInfo::infoValue(CFBundleShortVersionString), ApplicationInfo::infoValue(CFBundleVersion)};
}

bool DocumentVersionCheck::confirmDocumentVersion(const QVariantMap &settings, const QString &packagePath,
                                                  const Release &program)
{
    const DocumentSettings::VersionStamps stamps = DocumentSettings::versionStamps(settings);
    const QString &app = program.version;
    const QString &appBuild = program.buildNumber;
    // Drops the last suffix alone, so a package "My.Plan.ext" is called "My.Plan" in the alerts.
    const QString documentName = QFileInfo(packagePath).completeBaseName();
    const QString description = QStringLiteral("%@ (%@)");
    const QString appDesc = stringWithFormat(description, {app, appBuild});
    const QString docDesc = stringWithFormat(description, {stamps.editorVersion, stamps.editorBuildNumber});

    // Runs before the other comparisons, because agreeing to a later alert must not get past the
    // document's minimum. An empty version on either side skips the check.
    if (!app.isEmpty() && !stamps.minimumEditorVersion.isEmpty()
        && compareToVersionString(app, stamps.minimumEditorVersion) < 0) {
        AlertRequest request;
        request.messageText = stringWithFormat(ovString(QStringLiteral("DocumentRequiresNewerVersionTitle")), {documentName});
        request.informativeText = stringWithFormat(ovString(QStringLiteral("DocumentRequiresNewerVersionMsg")),
                                                   {appDesc, stamps.minimumEditorVersion, docDesc});
        request.buttons = {ovString(QStringLiteral("OK"))};
        // With one button there is nothing to choose, so the answer is ignored.
        Prompter::current().runAlert(request);
        return false;
    }

    // Stays in force when any of the four values compared below is empty. It takes no arguments,
    // since the descriptions would have gaps.
    VersionAlert alert{QStringLiteral("CreatedByUnknownVersion"), AlertStyle::Warning, {}};
    if (!app.isEmpty() && !appBuild.isEmpty() && !stamps.editorVersion.isEmpty() && !stamps.editorBuildNumber.isEmpty()) {
        int order = compareToVersionString(app, stamps.editorVersion);
        // Builds decide only between equal versions: with the same version, program build 120
        // against document build 95 gives 1, so the program counts as newer.
        if (order == 0)
            order = compareBuilds(appBuild, stamps.editorBuildNumber);
        if (order == 0)
            return true;
        // The key names describe the document, the order describes the program: a negative order
        // means an older program and so a newer document.
        if (order < 0)
            alert = {QStringLiteral("CreatedByNewerVersion"), AlertStyle::Warning, {appDesc, docDesc}};
        else if (isDataUpdateNeededForDocumentEditorVersion(stamps.editorVersion))
            alert = {QStringLiteral("CreatedByOlderVersionWillPreventRetroOpening"), AlertStyle::Critical, {appDesc, docDesc}};
        else
            alert = {QStringLiteral("CreatedByOlderVersion"), AlertStyle::Warning, {appDesc, docDesc}};
    }
    return askToOpen(alert, documentName);
}

bool DocumentVersionCheck::isDataUpdateNeededForDocumentEditorVersion(const QString &editorVersion)
{
    return compareToVersionString(DocumentDataVersion504, editorVersion) > 0;
}
