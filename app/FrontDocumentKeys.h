#pragma once

#include <QObject>

class CalendarDocumentController;
class QKeyEvent;
class QWidget;

// Makes the program's floating windows (the inspector panels, the font and
// colour panels and the dialogs the panes share, the picture browser) pass
// the document keys (Save, Print, Undo, Close, Help and every other key
// of the document window's menus) to the front document window, as if they
// were pressed there: a key the floating window does not use itself runs the
// front window's menu item with that key, which sends its command through
// that window's router. With no document window the key goes on as before.
// One for the run, watching the keys of the whole application.
class FrontDocumentKeys : public QObject
{
    Q_OBJECT
public:
    explicit FrontDocumentKeys(CalendarDocumentController &documents, QObject *parent = nullptr);
    ~FrontDocumentKeys() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool undoInField(QWidget &field, const QKeyEvent &key);
    // Runs the front document window's menu item of the key, if any.
    bool runFrontWindowItem(const QKeyEvent &key);

    CalendarDocumentController &m_documents;
};
