#pragma once

// A saved calendar document whose files the harnesses replace with the
// fuzzer's bytes, one at a time, before opening it as the program opens a
// document: questions get their default answers, and what the opening left
// for the event loop is done before the next input.
#include "FuzzedApplication.h"
#include "ToolPrompter.h"

#include "document/CalendarDocument.h"
#include "document/DocumentLifecycle.h"
#include "document/DocumentPackage.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/runloop/EventLoopTurn.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

class FuzzedPackage
{
public:
    FuzzedPackage()
    {
        const std::unique_ptr<CalendarDocument> saved = DocumentLifecycle::makeUntitledDocument();
        if (DocumentPackage::saveAs(*saved, m_path))
            std::abort();
        EventLoopTurn::finish();
    }

    // The document opened with its file `name` holding `bytes`; null when it
    // does not open.
    std::unique_ptr<CalendarDocument> openWith(const QString &name, const QByteArray &bytes) const
    {
        QFile file(QDir(m_path).filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
        file.close();
        ToolPrompter prompter;
        const ScopedPrompter answering(prompter);
        DocumentOpenResult opened = DocumentLifecycle::open(m_path);
        EventLoopTurn::finish();
        return std::move(opened.document);
    }

private:
    QTemporaryDir m_folder;
    const QString m_path = m_folder.filePath(QStringLiteral("Fuzzed.orvane"));
};
