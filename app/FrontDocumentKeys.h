#pragma once

#include <QObject>

class CalendarDocumentController;
class QWidget;

// Makes a floating window of the program pass the document keys (Save,
// Undo, Close and every other key of the document menus) to the front
// document window, as if they were pressed there: a key the floating
// window does not use itself runs the front window's menu item with that
// key, which sends its command through that window's router. With no
// document window the key goes on as before.
class FrontDocumentKeys : public QObject
{
    Q_OBJECT
public:
    FrontDocumentKeys(QWidget &floating, CalendarDocumentController &documents);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CalendarDocumentController &m_documents;
};
