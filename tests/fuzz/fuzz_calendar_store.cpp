// A calendar document's store file from the fuzzer's bytes: its XML read a
// token at a time, and the document opened with it.
#include "FuzzedPackage.h"
#include "ReaderAnswer.h"

#include "document/DocumentConstants.h"
#include "platform/store/XmlStoreTokenizer.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

namespace {

// Made once and kept for the whole run: each input overwrites the store file in the same saved
// package.
FuzzedPackage *package = nullptr;

void readTokens(const QByteArray &bytes)
{
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    XmlStoreTokenizer xml(&device);
    // Invalid ends the loop as the document's end does, so damaged XML stops at its first bad
    // token.
    for (XmlStoreTokenizer::Token token = xml.next();
         token != XmlStoreTokenizer::Token::EndOfDocument && token != XmlStoreTokenizer::Token::Invalid;
         token = xml.next()) {
        for (qsizetype index = 0; index < xml.attributeCount(); ++index) {
            xml.attributeName(index);
            xml.attributeValue(index);
        }
        xml.lineNumber();
    }
    // Asked once more for the token that ended the loop, which the body never sees.
    xml.lineNumber();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Comes first, since making the package saves a document and runs the event loop.
    startQuietApplication(argc, argv);
    package = new FuzzedPackage;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    readTokens(bytes);
    // Only the opening decides the answer; what the token pass met is not counted.
    return readerTook(package->openWith(DocumentStoreFileName, bytes) != nullptr);
}
