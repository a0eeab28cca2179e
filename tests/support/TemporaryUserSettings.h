#pragma once

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// Moves the program's standard user settings into a folder that lives as long
// as the test binary, before anything reads them.
class TemporaryUserSettings : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_directory = std::make_unique<QTemporaryDir>();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_directory->path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_directory->path());
    }

private:
    std::unique_ptr<QTemporaryDir> m_directory;
};
