#pragma once

#include <QTableWidget>

// A table of a few short rows (compact, one line of text each) that asks
// for the height of all its rows, as they come and go, so a short list
// shows whole without scrolling; given less room, it scrolls, and it keeps
// room for three rows at least.
class RowsTable : public QTableWidget
{
    Q_OBJECT
public:
    RowsTable(int rows, int columns, QWidget *parent = nullptr);
    ~RowsTable() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int LeastRowsShown = 3;

private:
    // The height `rows` of the rows take with the header and frame.
    int heightForRows(int rows) const;
};
