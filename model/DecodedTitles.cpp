#include "model/DecodedTitles.h"

#include "platform/archive/Archive.h"
#include "platform/text/TextAttachment.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace {

// More titles than a calendar shows on a page, few enough to be looked
// through in no time when they are all let go.
constexpr qsizetype KeptTitles = 512;

bool holdsAttachment(const AttributedString &title)
{
    return std::any_of(title.runs().cbegin(), title.runs().cend(), [](const AttributedString::Run &run) {
        return std::any_of(run.attributes.cbegin(), run.attributes.cend(), [](const QVariant &value) {
            return value.typeId() == qMetaTypeId<TextAttachmentPointer>();
        });
    });
}

} // namespace

DecodedTitles &DecodedTitles::forThisThread()
{
    thread_local DecodedTitles titles;
    return titles;
}

std::shared_ptr<const AttributedString> DecodedTitles::decode(const QByteArray &archive)
{
    if (const auto known = m_titles.constFind(archive); known != m_titles.cend())
        return *known;
    std::optional<AttributedString> decoded = m_archives.read(archive);
    if (!decoded) {
        const std::optional<QVariant> value = Archive::decode(archive);
        if (!value || value->metaType() != QMetaType::fromType<AttributedString>())
            return nullptr;
        decoded = value->value<AttributedString>();
        clearWithTheApplication();
        m_archives.learn(archive, *decoded);
    }
    auto title = std::make_shared<const AttributedString>(*std::move(decoded));
    if (holdsAttachment(*title))
        return title;
    if (m_titles.size() >= KeptTitles)
        m_titles.clear();
    clearWithTheApplication();
    m_titles.insert(archive, title);
    return title;
}

void DecodedTitles::clearWithTheApplication()
{
    QCoreApplication *application = QCoreApplication::instance();
    // Another thread's titles go with the thread.
    if (!application || application == m_clearedWith || application->thread() != QThread::currentThread())
        return;
    m_clearedWith = application;
    qAddPostRoutine([] {
        forThisThread().m_titles.clear();
        forThisThread().m_archives = AttributedStringArchives();
    });
}
