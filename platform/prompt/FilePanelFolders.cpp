#include "platform/prompt/FilePanelFolders.h"

#include "platform/prompt/FilePanelRequest.h"
#include "platform/settings/UserSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWidget>

namespace {

// The kind of file a panel is for: the types it allows, in any order.
QString kindOf(const FilePanelRequest &request)
{
    QStringList types;
    for (const QString &type : request.allowedFileTypes)
        types.append(type.toLower());
    types.sort();
    types.removeDuplicates();
    return types.isEmpty() ? QStringLiteral("*") : types.join(u',');
}

bool isFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// The folder holding the document the window shows; empty for an unsaved one.
QString documentFolder(const QWidget *window)
{
    const QString document = window ? window->window()->windowFilePath() : QString();
    return document.isEmpty() ? QString() : QFileInfo(document).absolutePath();
}

} // namespace

QString FilePanelFolders::startFolder(const FilePanelRequest &request)
{
    const QString remembered = UserSettings::standard().dictionaryForKey(LastFoldersKey).value(kindOf(request)).toString();
    for (const QString &folder : {request.directory, remembered, documentFolder(request.window)}) {
        if (isFolder(folder))
            return folder;
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return isFolder(documents) ? documents : QDir::homePath();
}

void FilePanelFolders::remember(const FilePanelRequest &request, const QString &chosenPath)
{
    if (chosenPath.isEmpty())
        return;
    // A chosen folder (a document package) is kept by the folder holding it.
    const QString folder = QFileInfo(chosenPath).absolutePath();
    UserSettings &settings = UserSettings::standard();
    QVariantMap folders = settings.dictionaryForKey(LastFoldersKey);
    folders.insert(kindOf(request), folder);
    settings.setObject(folders, LastFoldersKey);
}
