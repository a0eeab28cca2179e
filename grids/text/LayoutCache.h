#pragma once

#include <QCache>

#include <memory>

// The text layouts of the latest calls, so that the same text laid out in the
// same room again reuses its layout: a grid lays each day out to build its
// shapes and again to draw it, and a page is drawn many times. A key holds
// everything its layout is made from, so a layout never goes stale; the
// least recently used go first.
template<class Key, class Layout>
class LayoutCache
{
public:
    explicit LayoutCache(qsizetype capacity)
        : m_layouts(capacity)
    {
    }

    // The layout of `key`, made by `make` (a shared pointer) when there is
    // none. It stays alive for the caller while later calls fill the cache.
    template<class Make>
    std::shared_ptr<const Layout> layoutFor(const Key &key, Make make)
    {
        if (const std::shared_ptr<const Layout> *found = m_layouts.object(key))
            return *found;
        std::shared_ptr<const Layout> made = make();
        m_layouts.insert(key, new std::shared_ptr<const Layout>(made));
        return made;
    }

    // The layout kept for `key`; none when there is none.
    std::shared_ptr<const Layout> kept(const Key &key)
    {
        const std::shared_ptr<const Layout> *found = m_layouts.object(key);
        return found ? *found : nullptr;
    }

    void clear() { m_layouts.clear(); }

private:
    QCache<Key, std::shared_ptr<const Layout>> m_layouts;
};
