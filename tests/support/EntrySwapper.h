#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

// Someone who can write where a package lies, swapping each of its entries
// with a decoy beside it (a link to the user's own folder or file), back
// and forth, as fast as the system lets them, until it goes.
class EntrySwapper
{
public:
    // Pairs of an entry of `folder` and the decoy it is swapped with.
    using Pairs = std::vector<std::pair<QByteArray, QByteArray>>;

    EntrySwapper(const QString &folder, Pairs pairs)
        : m_folder(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY))
        , m_pairs(std::move(pairs))
        , m_swapping([this] {
            while (!m_stop.load(std::memory_order_relaxed))
                for (const auto &[entry, decoy] : m_pairs)
                    m_swaps += ::renameat2(m_folder, entry.constData(), m_folder, decoy.constData(), RENAME_EXCHANGE) == 0;
        })
    {
    }
    ~EntrySwapper()
    {
        m_stop = true;
        m_swapping.join();
        ::close(m_folder);
    }
    EntrySwapper(const EntrySwapper &) = delete;
    EntrySwapper &operator=(const EntrySwapper &) = delete;

    int swaps() const { return m_swaps; }

private:
    int m_folder;
    const Pairs m_pairs;
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_swaps = 0;
    std::thread m_swapping;
};
