#pragma once

#include <QString>
#include <QTemporaryDir>

// A folder of the run's own in the system's temporary folder (readable by
// the user alone), removed with everything in it when the object goes, and
// also when the run ends without taking its objects apart: at once
// (endProcessLeavingMemoryToTheSystem) or by a signal (ProcessEndSignals).
// A run that leaves its folders behind fills the temporary folder, one a run.
class OwnedTemporaryFolder
{
public:
    // Named after the application.
    OwnedTemporaryFolder();
    // `pattern` is a file name whose last "XXXXXX" is made unique.
    explicit OwnedTemporaryFolder(const QString &pattern);
    ~OwnedTemporaryFolder();
    OwnedTemporaryFolder(const OwnedTemporaryFolder &) = delete;
    OwnedTemporaryFolder &operator=(const OwnedTemporaryFolder &) = delete;

    bool isValid() const { return m_folder.isValid(); }
    QString path() const { return m_folder.path(); }
    QString errorString() const { return m_folder.errorString(); }

    // Removes every such folder that exists now. Safe in a signal handler:
    // it takes no lock and allocates nothing.
    static void removeAll();

private:
    void list();

    QTemporaryDir m_folder;
    // Where the folder is listed for removeAll(); -1 when the list was full
    // (the folder still goes with the object).
    int m_entry = -1;
};
