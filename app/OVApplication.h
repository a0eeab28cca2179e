#pragma once

#include "platform/files/RunTemporaryFolder.h"
#include "platform/files/UserPictureLibrary.h"

#include <QApplication>

class KeyboardEventFilter;
class SheetCounter;
class WindowOrder;

// The program's application object: a first look at every key (modifier
// changes and the space bar, announced application-wide), the sheets on
// screen, the windows in the order the user brought them forward, and the
// run's folders.
class OVApplication : public QApplication
{
    Q_OBJECT
public:
    OVApplication(int &argc, char **argv);
    ~OVApplication() override;

    // The running application object; null in a program that made another kind.
    static OVApplication *instance();

    KeyboardEventFilter &keyboard() const { return *m_keyboard; }
    WindowOrder &windowOrder() const { return *m_windowOrder; }
    // True while the space bar alone is held.
    bool spacebarDown() const;
    bool isDisplayingSheet() const;

    // The run's own temporary folder; null when it cannot be made.
    static QString tempPath() { return RunTemporaryFolder::path(); }
    static QString tempPicturePath(CreateIfMissing create) { return RunTemporaryFolder::tempPicturePath(create); }
    // The user's picture library, in the pictures folder; null when it does
    // not exist and was not to be (or could not be) made.
    static QString userOrvanePicturesPath(CreateIfMissing create) { return ::userOrvanePicturesPath(create); }

private:
    KeyboardEventFilter *m_keyboard;
    SheetCounter *m_sheets;
    WindowOrder *m_windowOrder;
};
