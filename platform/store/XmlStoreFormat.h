#pragma once

#include "platform/store/RelationshipDescription.h"

#include <QLatin1StringView>

// Names of the document store's XML vocabulary, shared by its reader and writer.
//
// Format 6 (written now) is format 5 with an object that holds the very
// values of one of the last eight objects of its entity in the file written
// as holding that one's: s="N" on its element names the one N places back
// (1 the one just before), and its elements give only its relationships (the
// look of an event, which most events share, takes a quarter of the room). A
// reader of format 5 would read such an object with its model defaults:
// documents of format 6 are stamped as needing the release that first wrote
// it.
//
// Format 5 is format 4 with two changes. A data value may be
// written as edits of the one written before it for the same attribute:
// x="script" names what it copies of that value, and the element's base64
// gives the rest (DataValueEdits); a styled title that is not repeated takes
// under a third of the room. And of a relationship and its inverse one side is
// written (isWrittenSide): an event no longer names its calendar, its rule
// and its look both ways. A reader of any format sets the side a file
// leaves out from the other. Of the values an object borrows or works out
// (EntityDescription), files keep only those the object holds of its own,
// whatever they are, and the worked-out ones the model says files keep: a
// series' occurrence is its start, the day the rest is worked out from,
// instead of its dates and its master's title. (The first files of format 5
// kept them all; every reader of it borrows or works out what a file leaves
// out.)
//
// Format 4 is format 3 with each data value that the store
// holds more than once written once: its first element carries v="N" and the
// value, every later one only v="N" (a colour every event has, a styled title
// many events share).
//
// Format 3 leaves out every attribute that holds its model
// default, and a reader gives every attribute the file leaves out its
// default; an attribute without a value whose model has a default is written
// as an empty element marked nil.
//
// A default the model changes therefore changes the format: a file written
// before the change left out the old default. The model names it with the
// first format that leaves out the new one (formerDefault and
// formerDefaultBeforeFormat), and a reader gives what an older file leaves
// out the old default. Format 2 is format 3 written before day numbers
// caused wrap by default: a display style it leaves dayNumberCausesWrap out
// of keeps its numbers under the events.
//
// Formats 2 to 6 share their elements. Elements are short, as a calendar holds
// tens of thousands of objects: <o e="Entity" id="p1"> holds <a n="key">
// values (a string that XML cannot carry is marked b64; data is always
// base64) and <r n="key">p2 p3</r> relationships of either kind.
//
// Format 1 (earlier builds, still read) wrote every value as <attribute
// name= type=> with encoding="base64" where needed, and <to-one>/<to-many>.
namespace XmlStoreFormat {
// A new format raises the program's version and the minimum editor version
// its documents are stamped with (platform/CMakeLists.txt).
inline constexpr int version = 6;
// The first format that names an object whose values another holds.
inline constexpr int sameValuesFormat = 6;
inline constexpr int firstVersion = 1;
// The largest store a document holds: 256 MiB, some 350,000 events at the
// 720 bytes an event of a busy calendar takes (a year of 100,000 takes 72
// MB, opened in a few seconds and 400 MB). A save that would write more is
// refused, so no store the program writes is larger, and a larger file is
// refused by its size before any of it is read: no parsing runs through
// gigabytes of text (or of a sparse file's nothing) first.
inline constexpr qint64 largestStore = qint64(256) * 1024 * 1024;
inline constexpr QLatin1StringView rootElement("calendar-store");
inline constexpr QLatin1StringView formatAttribute("format");
inline constexpr QLatin1StringView storeAttribute("store");
inline constexpr QLatin1StringView nextAttribute("next");
inline constexpr QLatin1StringView idAttribute("id");

inline constexpr QLatin1StringView objectElement("o");
inline constexpr QLatin1StringView attributeElement("a");
inline constexpr QLatin1StringView relationshipElement("r");
inline constexpr QLatin1StringView entityAttribute("e");
inline constexpr QLatin1StringView nameAttribute("n");
inline constexpr QLatin1StringView base64Attribute("b64");
inline constexpr QLatin1StringView nilAttribute("nil");
inline constexpr QLatin1StringView repeatedValueAttribute("v");
inline constexpr QLatin1StringView editsAttribute("x");
inline constexpr QLatin1StringView sameValuesAttribute("s");
// How many objects of its entity back s="N" reaches.
inline constexpr int sameValuesReach = 8;
inline constexpr QLatin1StringView yes("1");

// The side of a relationship and its inverse that files of format 5 on
// write: the to-many side of a one-to-many pair, whose order is its own;
// both sides of a many-to-many pair, each with its order; of a one-to-one
// pair, the side whose name comes first (between equal names, the side
// whose destination's name does).
inline bool isWrittenSide(const RelationshipDescription &relationship)
{
    const RelationshipDescription &inverse = *relationship.inverse;
    if (relationship.toMany || inverse.toMany)
        return relationship.toMany;
    if (relationship.name != inverse.name)
        return relationship.name < inverse.name;
    return &relationship == &inverse || relationship.destinationName < inverse.destinationName;
}

namespace First {
inline constexpr QLatin1StringView objectElement("object");
inline constexpr QLatin1StringView attributeElement("attribute");
inline constexpr QLatin1StringView toOneElement("to-one");
inline constexpr QLatin1StringView toManyElement("to-many");
inline constexpr QLatin1StringView entityAttribute("entity");
inline constexpr QLatin1StringView nameAttribute("name");
inline constexpr QLatin1StringView typeAttribute("type");
inline constexpr QLatin1StringView encodingAttribute("encoding");
inline constexpr QLatin1StringView base64Encoding("base64");
} // namespace First
} // namespace XmlStoreFormat
