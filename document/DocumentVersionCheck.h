#pragma once

#include <QString>
#include <QVariantMap>

// Before a package is opened: compares the version stamps of its settings
// file with the program's own and opens, asks the user, or refuses.
//
// | program against document             | alert                                   | answer          |
// |--------------------------------------|-----------------------------------------|-----------------|
// | older than the oldest that may open  | DocumentRequiresNewerVersion, "OK" only | refuse          |
// | same version and build               | none                                    | open            |
// | older                                | CreatedByNewerVersion (warning)         | "OK" opens      |
// | newer, document at or after 5.0.4    | CreatedByOlderVersion (warning)         | "OK" opens      |
// | newer, document before 5.0.4         | ...WillPreventRetroOpening (critical)   | "OK" opens; Return cancels |
// | a stamp or the program's own missing | CreatedByUnknownVersion (warning)       | "OK" opens      |
//
// The caller reads the settings file once and reports an unreadable one as a
// damaged package. Build numbers compare as integers.
class DocumentVersionCheck
{
public:
    // A release of the program, as documents are stamped with it.
    struct Release
    {
        QString version;
        QString buildNumber;
        // This program.
        static Release running();
    };

    // `settings`: what the package's settings file holds; `program`: the
    // release that opens it (this one but in tests of what others say).
    static bool confirmDocumentVersion(const QVariantMap &settings, const QString &packagePath,
                                       const Release &program = Release::running());
    // Whether a document saved by `editorVersion` (null: unknown) needs the
    // one-time repair of its dates.
    static bool isDataUpdateNeededForDocumentEditorVersion(const QString &editorVersion);
};
