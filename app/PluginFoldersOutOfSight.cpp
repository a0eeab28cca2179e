/*
 * Empties Qt's list of library folders on construction and puts the saved list back on
 * destruction.
 */
#include "app/PluginFoldersOutOfSight.h"

#include <QCoreApplication>

PluginFoldersOutOfSight::PluginFoldersOutOfSight()
    : m_folders(QCoreApplication::libraryPaths())
{
    QCoreApplication::setLibraryPaths({});
}

PluginFoldersOutOfSight::~PluginFoldersOutOfSight()
{
    QCoreApplication::setLibraryPaths(m_folders);
}
