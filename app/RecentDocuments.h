#pragma once

#include <QStringList>

class UserSettings;

// The documents opened or saved lately, newest first, kept in the user
// settings: document packages only, at most ten. A package's store file
// stands for its package; anything that is no package folder is ignored.
class RecentDocuments
{
public:
    static constexpr int MaximumCount = 10;

    explicit RecentDocuments(UserSettings &settings);

    QStringList paths() const;
    // Answers whether the path was recorded.
    bool noteNewRecentDocumentPath(const QString &path);
    void clear();

private:
    UserSettings &m_settings;
};
