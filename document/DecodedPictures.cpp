#include "document/DecodedPictures.h"

std::optional<DecodedPictures::Decoded> DecodedPictures::find(const QString &name)
{
    const auto found = m_kept.find(name);
    if (found == m_kept.end())
        return std::nullopt;
    m_uses.splice(m_uses.end(), m_uses, found->use);
    return found->decoded;
}

void DecodedPictures::keep(const QString &name, const Decoded &decoded)
{
    drop(name);
    const qint64 size = decoded.image.sizeInBytes();
    if (decoded.image.isNull() || size > m_budget)
        return;
    while (m_total + size > m_budget && !m_uses.empty())
        drop(m_uses.front());
    m_uses.push_back(name);
    m_kept.insert(name, {decoded, std::prev(m_uses.end())});
    m_total += size;
}

void DecodedPictures::drop(const QString &name)
{
    const auto found = m_kept.find(name);
    if (found == m_kept.end())
        return;
    m_total -= found->decoded.image.sizeInBytes();
    m_uses.erase(found->use);
    m_kept.erase(found);
}

void DecodedPictures::clear()
{
    m_kept.clear();
    m_uses.clear();
    m_total = 0;
}
