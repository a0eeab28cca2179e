#pragma once

#include "platform/print/PrintInfo.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

// Which pages a print run takes, as the print options sheet edits it. The
// style counts as the sheet's radio buttons: the current page, all pages, or
// the pages from `start` to `end` (0-based, both included).
struct PrintOptions
{
    enum Style {
        CurrentPage = 0,
        AllPages = 1,
        FromTo = 2,
    };
    int style = CurrentPage;
    int start = 0;
    int end = 0;

    friend bool operator==(const PrintOptions &, const PrintOptions &) = default;
};

struct PrintOptionsRequest
{
    PrintOptions options;
    // The names of the layout's pages, for the from and to choices.
    QStringList pageNames;
    QPointer<QWidget> window;
};

// What the page setup panel shows besides the paper: every n-th page is
// printed (the print stride), with a line saying what n counts and an
// example the panel asks again whenever n changes.
struct PageSetupRequest
{
    PrintInfo printInfo;
    int printStride = 1;
    QString strideDescription;
    std::function<QString(int stride)> strideExample;
    QPointer<QWidget> window;
};

struct PageSetupAnswer
{
    PrintInfo printInfo;
    // 1 or more.
    int printStride = 1;
};
