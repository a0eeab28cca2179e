#pragma once

#include "exchange/publish/PublishTask.h"

#include <QString>
#include <variant>

// What the publishing tool is asked to do; see usage().
struct PublishWebArguments
{
    QString indexPath;
    QString url;
    QString user;
    QString passwordFile;
    QString destination;
    QString caFile;
    // export_web's output, the files to upload; without it, every file in
    // the export's folder.
    QString filesList;
    int timeoutSeconds = PublishTask::StallMilliseconds / 1000;
    bool checkOnly = false;

    static std::variant<PublishWebArguments, QString> parse(const QStringList &arguments);
    static QString usage();
    // The job, with the password read from its file and the file list; or
    // what could not be read.
    std::variant<PublishJob, QString> job() const;
};
