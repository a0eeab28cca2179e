#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

// What an open or save panel asks for. File types are extensions without the
// dot ("png", "orvane"); none means any file.
struct FilePanelRequest
{
    QString title;
    QString directory;
    QStringList allowedFileTypes;
    bool allowsOtherFileTypes = false;
    // Open panels only: choose a folder (a document package) instead of a file.
    bool choosesDirectories = false;
    // Save panels only: the proposed file name.
    QString fileName;
    // Open panels only: files it answers false for are not offered (folders
    // always are), for a filter by content or by what is chosen already.
    std::function<bool(const QString &path)> showsFile;
    // The window the panel belongs to, or null for an application-modal panel.
    QPointer<QWidget> window;
};
