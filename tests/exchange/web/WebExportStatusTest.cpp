#include "WebExportFixture.h"

#include "platform/strings/LocalizedString.h"

#include <utility>

namespace {

class WebExportStatus : public WebExportFixture
{
};

} // namespace

// The window's bubble says the pages are being exported from before the
// first file is written until the last one is, not only while a page is
// drawn: the window repaints between pages.
TEST_F(WebExportStatus, TheDocumentAnnouncesTheExportForTheWholeRun)
{
    QList<std::pair<QString, qsizetype>> announced;
    QObject::connect(document.get(), &CalendarDocument::overlayStatusChanged,
                     [&](const QString &status) { announced.append({status, filesOnDisk().size()}); });
    ASSERT_EQ(exportWith(settingsFor(WebExportSettings::AllPages)), WebExportController::Outcome::Finished);
    const qsizetype written = filesOnDisk().size();
    ASSERT_GT(written, 12);
    const QList<std::pair<QString, qsizetype>> expected{{ovString(QStringLiteral("OverlayStatusExporting")), 0},
                                                        {QString(), written}};
    EXPECT_EQ(announced, expected);
}
