#include "LegacyImportFixture.h"

#include "exchange/ExchangeConstants.h"
#include "exchange/import/ImportControllers.h"
#include "exchange/import/ImportTexts.h"
#include "exchange/legacy/ImportOV4Controller.h"
#include "model/UndoActionNames.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"
#include "platform/undo/UndoManager.h"
#include "support/LegacyFileWriter.h"
#include "support/ProcessorTime.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <map>
#include <type_traits>

using namespace legacy;
using namespace std::chrono_literals;

namespace {

// Work past which an import is taken to hang: it is cancelled, and fails.
constexpr std::chrono::milliseconds HangCap = 120s;

// Documents of `count` events, each on a day of 2004, and of `pictures`
// pictures numbered from 1; with pictures, each event names the one of its
// own number. As the old program wrote large documents: an index node over
// leaves.
QByteArray singleDayEvents(int count, int pictures = 0)
{
    QList<Hunk> hunks;
    hunks.reserve(count + pictures);
    for (quint32 number = 1; number <= quint32(count); ++number) {
        const RawDate day{2004, 1 + int(number % 12), 1 + int(number % 28)};
        hunks.append({"Evnt", number, eventRecord({.id = number, .text = "Event " + QByteArray::number(number),
                                                   .pictureID = pictures > 0 ? number : 0, .instances = {{day}}})});
    }
    const QByteArray picture = smallPicture();
    for (quint32 number = 1; number <= quint32(pictures); ++number)
        hunks.append({"PICT", number, picture});
    return document(hunks);
}

// The status panel as a user works it: Cancel once what it shows meets the
// condition given. It notes the work done (the process's processor time) at
// each look at it and at the Cancel, and presses Cancel itself past the
// hang cap.
//
// Only the work of what it watches counts towards the user's wait: an
// import, from its start and, until Cancel is heard, to its end. Between
// imports the work is the test's own: writing the next document, undoing
// the last import.
class WatchingPrompter : public ScriptedPrompter
{
public:
    // What the panel shows, and how many times it was looked at showing it.
    using Condition = std::function<bool(const QString &message, double share, int looks)>;

    void cancelWhen(Condition condition) { m_condition = std::move(condition); }
    std::optional<std::chrono::milliseconds> cancelledAt() const { return m_cancelledAt; }
    bool hung() const { return m_hung; }
    // The most work of what was watched between two looks at the panel:
    // how long the user waited at the most for the window to answer.
    std::chrono::milliseconds longestWorkUnseen() const { return m_longestUnseen; }

    template<typename Work>
    std::invoke_result_t<Work> watched(Work work)
    {
        const Watch watch(*this);
        return work();
    }

    std::unique_ptr<ProgressPanel> beginProgress(const ProgressRequest &request) override
    {
        ScriptedPrompter::beginProgress(request);
        return std::make_unique<Panel>(*this, request);
    }

private:
    class Watch
    {
    public:
        explicit Watch(WatchingPrompter &prompter)
            : m_prompter(prompter)
        {
            m_prompter.m_lastLook = now();
        }
        // The work after the last look is waited through too, unless it is
        // the stopping that follows a Cancel.
        ~Watch()
        {
            if (!m_prompter.m_cancelledAt)
                m_prompter.look();
            m_prompter.m_lastLook.reset();
        }
        Watch(const Watch &) = delete;
        Watch &operator=(const Watch &) = delete;

    private:
        WatchingPrompter &m_prompter;
    };

    class Panel : public ProgressPanel
    {
    public:
        Panel(WatchingPrompter &prompter, const ProgressRequest &request)
            : m_prompter(prompter)
            , m_message(request.message)
            , m_maximum(request.maximum)
        {
            m_prompter.look();
        }
        void setMessage(const QString &message) override
        {
            m_looksAtMessage = m_message == message ? m_looksAtMessage : 0;
            m_message = message;
        }
        void setValue(double value) override { m_value = value; }
        bool isCancelled() override
        {
            return m_prompter.look()
                   || m_prompter.cancelOn(m_message, m_maximum > 0 ? m_value / m_maximum : 0, ++m_looksAtMessage);
        }

    private:
        WatchingPrompter &m_prompter;
        QString m_message;
        double m_maximum;
        double m_value = 0;
        int m_looksAtMessage = 0;
    };

    // Whether it was cancelled before.
    bool look()
    {
        const std::chrono::milliseconds now = processorTimeSpent();
        if (m_lastLook) {
            m_longestUnseen = std::max(m_longestUnseen, now - *m_lastLook);
            m_lastLook = now;
        }
        if (!m_firstLook)
            m_firstLook = now;
        return m_cancelledAt.has_value();
    }
    bool cancelOn(const QString &message, double share, int looks)
    {
        m_hung = now() - *m_firstLook > HangCap;
        if (m_hung || (m_condition && m_condition(message, share, looks)))
            m_cancelledAt = now();
        return m_cancelledAt.has_value();
    }
    static std::chrono::milliseconds now() { return processorTimeSpent(); }

    Condition m_condition;
    std::optional<std::chrono::milliseconds> m_firstLook;
    std::optional<std::chrono::milliseconds> m_lastLook;
    std::optional<std::chrono::milliseconds> m_cancelledAt;
    std::chrono::milliseconds m_longestUnseen{0};
    bool m_hung = false;
};

class OV4LargeDocumentTest : public LegacyImportFixture
{
protected:
    OV4LargeDocumentTest() { document.undoManager()->removeAllActions(); }

    // The import of the document, with the processor time it took.
    std::pair<OV4ImportReport, std::chrono::milliseconds> import(const QString &path)
    {
        const std::chrono::milliseconds before = processorTimeSpent();
        OV4ImportReport report =
            prompter.watched([&] {
                return controller.importOV4FileIntoFolder(path, pictures.path(), PicturesElsewhere);
            });
        const std::chrono::milliseconds spent = processorTimeSpent() - before;
        EXPECT_FALSE(prompter.hung()) << "still importing after " << HangCap.count() << " ms of work";
        EventLoopTurn::finish();
        return {report, spent};
    }
    // The events an import made go again, and with them what undoing it keeps.
    void undoImport()
    {
        document.undoManager()->undo();
        document.undoManager()->removeAllActions();
        EventLoopTurn::finish();
    }

    QTemporaryDir pictures;
    WatchingPrompter prompter;
    ScopedPrompter scoped{prompter};
    ImportControllers hub{&document};
    ImportOV4Controller controller{hub};
};

} // namespace

// Ten times the events is about ten times the work: they were selected one
// at a time, each going over the whole selection. They are selected with one
// change, and the window never waits long for the panel to be looked at.
// The largest is cancelled as the events are handed over, its last phase,
// where Cancel was not heard: nothing is added, and nothing is left to undo.
TEST_F(OV4LargeDocumentTest, TheWorkGrowsAsTheEventsDoAndACancelAsTheyAreHandedOverAddsNothing)
{
    const QString adding = ovString(QStringLiteral("ImportAddingEventsToDoc"));
    std::map<int, std::chrono::milliseconds> work;
    for (const int count : {10000, 50000}) {
        SCOPED_TRACE(count);
        int selectionChanges = 0;
        const QMetaObject::Connection counted =
            QObject::connect(&document, &CalendarDocument::eventSelectionChanged, [&] { ++selectionChanges; });
        const auto [report, spent] = import(write(QStringLiteral("Many.ov4"), singleDayEvents(count)));
        QObject::disconnect(counted);
        work[count] = spent;
        EXPECT_EQ(report.events.size(), count);
        EXPECT_EQ(calendar->allEvents().size(), count);
        EXPECT_EQ(document.selectedEvents().size(), count);
        EXPECT_EQ(selectionChanges, 1);
        EXPECT_LT(prompter.longestWorkUnseen(), 1s);
        undoImport();
    }
    prompter.cancelWhen([&](const QString &message, double share, int) { return message == adding && share >= 1; });
    const QString largest = write(QStringLiteral("Many.ov4"), singleDayEvents(100000));
    const std::chrono::milliseconds before = processorTimeSpent();
    const auto [report, spent] = import(largest);
    ASSERT_TRUE(prompter.cancelledAt());
    work[100000] = *prompter.cancelledAt() - before;
    EXPECT_TRUE(report.cancelled);
    EXPECT_TRUE(report.events.isEmpty());
    EXPECT_TRUE(calendar->allEvents().isEmpty());
    EXPECT_TRUE(document.selectedEvents().isEmpty());
    EXPECT_FALSE(document.undoManager()->canUndo());
    EXPECT_FALSE(document.undoManager()->canRedo());
    EXPECT_TRUE(prompter.alerts().empty());
    EXPECT_LT(prompter.longestWorkUnseen(), 1s);
    // Taking back a hundred thousand events is work of its own, a fraction
    // of their making: an import that went on after Cancel would take as
    // long again, in any build.
    EXPECT_LT(spent - work[100000], work[100000] / 2)
        << "the import went on after Cancel: " << (spent - work[100000]).count() << " ms after "
        << work[100000].count() << " ms";

    EXPECT_LT(work[50000], 10 * work[10000]) << work[10000].count() << " ms for 10,000 events";
    EXPECT_LT(work[100000], 20 * work[10000]) << work[10000].count() << " ms for 10,000 events";
}

namespace {

struct BusyPhase
{
    const char *name;
    QByteArray document;
    // Cancel is pressed at this look at the panel while it shows this
    // message and its bar is this far.
    const char *message;
    double share;
    int look;
    // The events made before Cancel stay.
    qsizetype fewestKept;
    qsizetype mostKept;
};

} // namespace

// Each phase of an import on the main thread hears Cancel within a second
// of work, and the window is never left longer unanswered: the pictures,
// the events, and the walk through the days of one event's repeats, in a
// calendar to the year 9999. (The reading is ReaderCancelTest's.)
TEST_F(OV4LargeDocumentTest, EveryPhaseHearsCancelWithinASecond)
{
    calendar->setEndDate(CalendarDate(9999, 12, 31));
    const BusyPhase phases[] = {
        {"saving pictures", singleDayEvents(200, 200), "ImportingImagesMsg", 0.1, 1, 0, 0},
        {"making events", singleDayEvents(20000), "ImportAddingEventsToDoc", 0.5, 1, 9999, 10001},
        {"walking an event's days", neverOnADayEvents(1), "ImportAddingEventsToDoc", 0, 2, 0, 0},
    };
    for (const BusyPhase &phase : phases) {
        SCOPED_TRACE(phase.name);
        WatchingPrompter watching;
        // Told when the Cancel kept some of the import.
        watching.answerAlert(AlertAnswer::First);
        const ScopedPrompter scopedWatching(watching);
        const QString message = ovString(QString::fromLatin1(phase.message));
        // Before the end: a Cancel there is the last phase's.
        watching.cancelWhen([&](const QString &shown, double share, int looks) {
            return shown == message && share >= phase.share && share < 1 && looks >= phase.look;
        });
        const QString path = write(QStringLiteral("Busy.ov4"), phase.document);
        const OV4ImportReport report =
            watching.watched([&] {
                return controller.importOV4FileIntoFolder(path, pictures.path(), PicturesElsewhere);
            });
        const std::chrono::milliseconds after = processorTimeSpent();
        EventLoopTurn::finish();
        ASSERT_TRUE(watching.cancelledAt()) << "the phase ended before Cancel";
        EXPECT_LT(after - *watching.cancelledAt(), 1s) << "the import went on after Cancel";
        EXPECT_LT(watching.longestWorkUnseen(), 1s);
        EXPECT_TRUE(report.cancelled);
        EXPECT_GE(calendar->allEvents().size(), phase.fewestKept);
        EXPECT_LE(calendar->allEvents().size(), phase.mostKept);
        if (calendar->allEvents().isEmpty()) {
            EXPECT_TRUE(watching.alerts().empty());
            continue;
        }
        // How many came in, and that the rest were left out.
        ASSERT_EQ(watching.alerts().size(), 1u);
        EXPECT_EQ(watching.alerts().at(0).informativeText,
                  stringWithFormat(ovString(ImportStoppedMsg), {ImportTexts::number(report.events.size())}));
        EXPECT_EQ(document.undoManager()->undoActionName(),
                  stringWithFormat(localizedUndoActionName("ImportStoppedActionName"),
                                   {ImportTexts::number(report.events.size())}));
        undoImport();
    }
}
