#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

// What an open or save panel asks for. File types are extensions without the
// dot ("png", "orvane"); none means any file.
struct FilePanelRequest
{
    QString title{};
    // Where the panel starts; when empty, see FilePanelFolders.
    QString directory{};
    QStringList allowedFileTypes{};
    bool allowsOtherFileTypes = false;
    // Open panels only: choose a folder (a document package) instead of a file.
    bool choosesDirectories = false;
    // Save panels only: the proposed file name.
    QString fileName{};
    // Save panels only: a file of the allowed types is a package, a folder
    // that the panel names, picks and replaces as one file, never opens.
    bool savesPackage = false;
    // A pop-up of formats beside the file names, by title; empty for none.
    // Asked with the panels that answer the format the user left it on.
    QStringList formats{};
    // The format the pop-up shows first.
    int format = 0;
    // Open panels only: files it answers false for are not offered (folders
    // always are), for a filter by content or by what is chosen already.
    std::function<bool(const QString &path)> showsFile{};
    // The window the panel belongs to, or null for an application-modal panel.
    QPointer<QWidget> window{};
};

// What a panel with a pop-up of formats answers: the chosen path and the
// index of the chosen format among the request's.
struct FileChoice
{
    QString path;
    int format = 0;
};

inline std::optional<QString> chosenPath(const std::optional<FileChoice> &choice)
{
    return choice ? std::optional<QString>(choice->path) : std::nullopt;
}
