/*
 * Writes a display style's dictionary form to the clipboard under one type and reads it back under
 * the same type, logging a reason whenever the write or the checks on what was read fail.
 */
#include "grids/DisplayStylePasteboard.h"

#include "grids/GridConstants.h"
#include "grids/GridsLogging.h"
#include "model/DisplayStyle.h"
#include "platform/archive/PasteboardArchive.h"

bool DisplayStylePasteboard::copy(const DisplayStyle &style)
{
    ArchiveError error;
    if (PasteboardArchive::write(style.dictionaryRepresentation(), DisplayStylePboardType, nullptr, &error))
        return true;
    qCWarning(gridsLog, "Grid::handleCopy: the style could not be archived: %s", qPrintable(error.message));
    return false;
}

bool DisplayStylePasteboard::offers()
{
    return PasteboardArchive::offers(DisplayStylePboardType, nullptr);
}

std::optional<QVariantMap> DisplayStylePasteboard::pastedLook()
{
    ArchiveError error;
    const std::optional<QVariant> pasted = PasteboardArchive::read(DisplayStylePboardType, nullptr, &error, Limits);
    QString problem;
    if (!pasted)
        problem = error.message;
    else if (pasted->typeId() != QMetaType::QVariantMap)
        problem = QStringLiteral("it holds no dictionary");
    else
        problem = DisplayStyle::dictionaryProblem(pasted->toMap());
    // An empty problem means the form passed the check, so a failed read is tested on its own: if
    // it left no message, the empty optional would otherwise be dereferenced below.
    if (!pasted || !problem.isEmpty()) {
        qCWarning(gridsLog, "Grid::handlePaste: refused the pasted style: %s", qPrintable(problem));
        return std::nullopt;
    }
    return pasted->toMap();
}
