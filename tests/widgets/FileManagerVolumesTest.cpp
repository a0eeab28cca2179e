/*
 * Checks the calls that find the volume of a file and describe it, using the volume that holds the
 * fixture's temporary folder. QStorageInfo serves both as the volume handle passed between the
 * calls and as the source of expected values. The second test feeds the same calls null pointers,
 * missing paths and invalid volumes.
 */
#include "widgets/files/FileManager.h"

#include "FileManagerFixture.h"

using FileManagerVolumesTest = FileManagerFixture;

TEST_F(FileManagerVolumesTest, FindsTheVolumeOfAFileAndItsParameters)
{
    const QString file = write("picture.png");
    QStorageInfo volume;
    ASSERT_EQ(FSGetVRefNum(file, &volume), FSResult::NoError);
    EXPECT_EQ(volume.rootPath(), QStorageInfo(m_dir.path()).rootPath());

    // What the application asks for: a record with the extended attributes.
    VolumeParameters parameters;
    quint32 actualSize = 0;
    ASSERT_EQ(FSGetVolParms(volume, 32, &parameters, &actualSize), FSResult::NoError);
    EXPECT_EQ(actualSize, 32u);
    EXPECT_GE(parameters.version, 3);
    EXPECT_EQ(bool(parameters.attributes & VolumeAttribute::SoftwareLocked), volume.isReadOnly());

    // A shorter record leaves the extended attributes alone.
    VolumeParameters basic;
    // The flag is set beforehand so that a write to this field would show.
    basic.extendedAttributes = VolumeExtendedAttribute::IsEjectable;
    ASSERT_EQ(FSGetVolParms(volume, 10, &basic, &actualSize), FSResult::NoError);
    EXPECT_EQ(actualSize, 10u);
    EXPECT_EQ(basic.extendedAttributes, VolumeExtendedAttribute::IsEjectable);

    QString name;
    quint64 freeBytes = 0;
    quint64 totalBytes = 0;
    ASSERT_EQ(FSGetVInfo(volume, &name, &freeBytes, &totalBytes), FSResult::NoError);
    EXPECT_FALSE(name.isEmpty());
    EXPECT_GT(totalBytes, 0u);
    EXPECT_LE(freeBytes, totalBytes);

    QList<QString> volumes;
    qsizetype count = 0;
    ASSERT_EQ(FSGetMountedVolumes(&volumes, &count), FSResult::NoError);
    EXPECT_EQ(count, volumes.size());
    // The list holds root paths, so the volume found for the file is looked up by its root.
    EXPECT_TRUE(volumes.contains(volume.rootPath()));
}

TEST_F(FileManagerVolumesTest, BadArgumentsAnswerTheirCodesAndChangeNothing)
{
    const QString file = write("picture.png");
    const QStorageInfo here(m_dir.path());
    const QStorageInfo root(QDir::rootPath());
    // Starts at the root volume, so that the failing lookups below can be checked to have left it
    // alone.
    QStorageInfo volume = root;
    VolumeParameters parameters;
    quint32 actualSize = 7;

    EXPECT_EQ(FSGetVRefNum(file, nullptr), FSResult::ParameterError);
    EXPECT_EQ(FSGetVRefNum(path("missing.png"), &volume), FSResult::FileNotFound);
    EXPECT_EQ(FSGetVRefNum(QString(), &volume), FSResult::FileNotFound);
    // Here a plain file stands where a folder is needed, which is told apart from a path that does
    // not exist.
    EXPECT_EQ(FSGetVRefNum(file + "/inside", &volume), FSResult::NotADirectory);
    EXPECT_EQ(volume.rootPath(), root.rootPath());

    EXPECT_EQ(FSGetVolParms(here, 32, nullptr, &actualSize), FSResult::ParameterError);
    EXPECT_EQ(FSGetVolParms(here, 32, &parameters, nullptr), FSResult::ParameterError);
    // Four bytes are too few for a record, while the ten used in the test above are accepted.
    EXPECT_EQ(FSGetVolParms(here, 4, &parameters, &actualSize), FSResult::ParameterError);
    // A default-constructed QStorageInfo stands for no volume. The next call shows that this is
    // reported even when the output pointers are null.
    EXPECT_EQ(FSGetVolParms(QStorageInfo(), 32, &parameters, &actualSize), FSResult::NoSuchVolume);
    EXPECT_EQ(FSGetVInfo(QStorageInfo(), nullptr, nullptr, nullptr), FSResult::NoSuchVolume);
    EXPECT_EQ(actualSize, 7u);
    EXPECT_EQ(parameters.version, 0);

    EXPECT_EQ(FSGetMountedVolumes(nullptr, nullptr), FSResult::ParameterError);
}
