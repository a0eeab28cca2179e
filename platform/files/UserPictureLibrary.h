#pragma once

#include "platform/files/RunTemporaryFolder.h"

#include <QString>

// The user's picture library of the program: a folder named by the text
// "OrvaneImageLibrary" inside the user's pictures folder, where the picture
// browser finds what the program puts there. Null when it does not exist (or
// could not be made).
QString userOrvanePicturesPath(CreateIfMissing create);
