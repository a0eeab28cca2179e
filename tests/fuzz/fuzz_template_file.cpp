// A template file from the fuzzer's bytes, as the template browser lists it
// and as choosing it applies it: the listing read (title, custom mark,
// interval, preview), then the whole file read, its layout's dictionary
// checked and taken by a new document's current layout (with the
// template's event looks and the question about the paper, answered with
// its default) and by a new layout of it, each one undo step, undone
// again. Each input gets a document of its own, as a finding must show
// again on its own.
#include "FuzzedApplication.h"
#include "ReaderAnswer.h"
#include "ToolPrompter.h"

#include "document/CalendarDocument.h"
#include "document/DocumentLifecycle.h"
#include "document/templates/TemplateApplication.h"
#include "document/templates/TemplateFile.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/undo/UndoManager.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QTemporaryDir *folder = nullptr;

const TemplateApplication::Dates Months{CalendarDate(2008, 1, 1), CalendarDate(2008, 12, 31)};

void applyTo(CalendarDocument &document, const QVariantMap &entry, TemplateTarget target)
{
    UndoManager &undo = *document.undoManager();
    undo.removeAllActions();
    const QString problem = TemplateApplication(document).apply(entry, target, Months);
    EventLoopTurn::finish();
    if (problem.isEmpty() && undo.canUndo()) {
        undo.undo();
        EventLoopTurn::finish();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startQuietApplication(argc, argv);
    folder = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = folder->filePath(QStringLiteral("Fuzzed.orvanetemplate"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        std::abort();
    file.close();

    const TemplateFile::Contents listed = TemplateFile::readListing(path);
    if (!listed.problem.isEmpty())
        return readerTook(false);
    ToolPrompter prompter;
    const ScopedPrompter answering(prompter);
    const std::unique_ptr<CalendarDocument> document = DocumentLifecycle::makeUntitledDocument();
    EventLoopTurn::finish();
    applyTo(*document, listed.dictionary, TemplateTarget::CurrentLayout);
    applyTo(*document, listed.dictionary, TemplateTarget::NewLayout);
    DocumentLifecycle::close(*document);
    return readerTook(true);
}
