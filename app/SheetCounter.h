#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>

// Counts the sheets on screen: the dialogs modal to one window (alerts,
// panels and sheets of a document window), whoever opened them. The
// inspectors keep out of their way while one shows.
class SheetCounter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    int displayingSheetCount() const;
    bool isDisplayingSheet() const { return displayingSheetCount() > 0; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSet<QObject *> m_sheets;
};
