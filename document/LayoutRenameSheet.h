#pragma once

#include <QDialog>

class QLineEdit;

// The sheet that asks for a layout's new name: a name field with OK and
// Cancel, modal to its window only, so asking never blocks the program.
class LayoutRenameSheet : public QDialog
{
    Q_OBJECT
public:
    explicit LayoutRenameSheet(QWidget *window);

    QLineEdit *nameTextField() const { return m_nameTextField; }

private:
    QLineEdit *m_nameTextField;
};
