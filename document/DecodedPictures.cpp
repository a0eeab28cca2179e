#include "document/DecodedPictures.h"

bool DecodedPictures::Decoded::covers(const QSize &wanted) const
{
    // No size wants every pixel.
    if (whole || wanted.isEmpty())
        return whole;
    return image.width() >= wanted.width() && image.height() >= wanted.height();
}

QImage DecodedPictures::find(const QString &name, const FileStamp &stamp, const QSize &wanted)
{
    const auto found = m_kept.find(name);
    if (found == m_kept.end() || !(found->decoded.stamp == stamp) || !found->decoded.covers(wanted))
        return {};
    m_uses.splice(m_uses.end(), m_uses, found->use);
    return found->decoded.image;
}

void DecodedPictures::keep(const QString &name, const Decoded &decoded)
{
    const auto found = m_kept.constFind(name);
    if (found != m_kept.cend() && found->decoded.stamp == decoded.stamp && found->decoded.covers(decoded.image.size()))
        return;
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
