#pragma once

#include <QString>

// Whether a folder asked for is made when it is missing.
enum class CreateIfMissing {
    No,
    Yes,
};

// The program run's own temporary folder ("Orvane-" and a fresh UUID in the
// system's temporary folder, readable by the user alone), made on first use
// and deleted with everything in it when the program ends, also when it
// ends at once or by a signal (OwnedTemporaryFolder).
class RunTemporaryFolder
{
public:
    // Null when it cannot be made.
    static QString path();
    // The folder "Pictures" inside it, where untitled documents keep their
    // pictures until they are saved; null when it does not exist (or could
    // not be made).
    static QString tempPicturePath(CreateIfMissing create);
};
