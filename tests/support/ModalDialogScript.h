#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

// Runs `script` on the modal dialog once it is shown, from the dialog's own
// event loop.
inline void whenModalDialogShown(const std::function<void(QDialog &)> &script)
{
    QTimer::singleShot(0, [script] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        script(*dialog);
    });
}
