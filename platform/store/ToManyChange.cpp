#include "platform/store/ToManyChange.h"

#include "platform/store/ManagedObject.h"

namespace {

constexpr size_t largestSearchedChange = 16;

} // namespace

ToManyChange::Entry &ToManyChange::entryFor(ManagedObject *member, bool wasMember)
{
    if (m_index) {
        if (const auto found = m_index->constFind(member); found != m_index->cend())
            return m_entries[found.value()];
    } else {
        for (Entry &entry : m_entries)
            if (entry.member.get() == member)
                return entry;
        if (m_entries.size() == largestSearchedChange) {
            m_index = std::make_unique<QHash<const ManagedObject *, size_t>>();
            for (size_t i = 0; i < m_entries.size(); ++i)
                m_index->insert(m_entries[i].member.get(), i);
        }
    }
    // First touched now: before this, its membership was the opposite of
    // what the change makes it.
    if (m_index)
        m_index->insert(member, m_entries.size());
    m_entries.push_back({member->shared_from_this(), wasMember, wasMember});
    return m_entries.back();
}

void ToManyChange::noteInsertion(ManagedObject *member)
{
    entryFor(member, false).isMember = true;
}

void ToManyChange::noteRemoval(ManagedObject *member)
{
    entryFor(member, true).isMember = false;
}

std::vector<ManagedObject *> ToManyChange::added() const
{
    std::vector<ManagedObject *> members;
    for (const Entry &entry : m_entries)
        if (entry.isMember && !entry.wasMember)
            members.push_back(entry.member.get());
    return members;
}

std::vector<ManagedObject *> ToManyChange::removed() const
{
    std::vector<ManagedObject *> members;
    for (const Entry &entry : m_entries)
        if (!entry.isMember && entry.wasMember)
            members.push_back(entry.member.get());
    return members;
}
