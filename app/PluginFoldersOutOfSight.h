#pragma once

#include <QStringList>

// While it lives, Qt looks for plugins in no folder: those loaded before stay
// loaded, and a kind first asked for meanwhile finds only what Qt has built
// in. For a run that has all the plugins it needs once its application
// exists, and would otherwise have Qt load every plugin of a kind to answer a
// question whose answer it does not use.
class PluginFoldersOutOfSight
{
public:
    PluginFoldersOutOfSight();
    ~PluginFoldersOutOfSight();
    PluginFoldersOutOfSight(const PluginFoldersOutOfSight &) = delete;
    PluginFoldersOutOfSight &operator=(const PluginFoldersOutOfSight &) = delete;

private:
    const QStringList m_folders;
};
