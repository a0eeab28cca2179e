#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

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
    // The window the panel belongs to, or null for an application-modal panel.
    QPointer<QWidget> window;
};
