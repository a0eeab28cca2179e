#pragma once

#include "platform/store/ManagedObject.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/ManagedObjectModel.h"

#include <QByteArray>

#include <memory>

// A small model with every attribute type, every relationship kind and every
// delete rule:
//   Owner --items (to-many, cascade)--> Item.owner
//   Owner --badge (one-to-one, nullify)--> Badge.owner
//   Item  <--tags / items (many-to-many)--> Tag
//   Item (parent) <- SpecialItem <- VerySpecialItem
//   Tag --guard (to-one, deny)--> Badge.guardedTag
//   Owner --copies (to-many, cascade)--> Copy.original, Copy derived from its owner,
//     borrowing its name and working out its word (NamedCopy)
inline QByteArray storeTestModelXml()
{
    return R"(<model version="1">
  <entity name="Owner">
    <attribute name="name" type="string" default="untitled"/>
    <attribute name="flag" type="bool" default="1"/>
    <attribute name="small" type="int16"/>
    <attribute name="medium" type="int32" default="-1"/>
    <attribute name="large" type="int64"/>
    <attribute name="ratio" type="float" default="0.5"/>
    <attribute name="precise" type="double"/>
    <attribute name="day" type="date"/>
    <attribute name="blob" type="data"/>
    <attribute name="cache" type="variant" transient="yes" cacheOf="blob"/>
    <attribute name="label" type="string" transient="yes"/>
    <relationship name="items" destination="Item" inverse="owner" toMany="yes" deleteRule="cascade"/>
    <relationship name="badge" destination="Badge" inverse="owner"/>
    <relationship name="copies" destination="Copy" inverse="original" toMany="yes" deleteRule="cascade"/>
  </entity>
  <entity name="Item">
    <attribute name="title" type="string"/>
    <attribute name="rank" type="int32" default="0"/>
    <relationship name="owner" destination="Owner" inverse="items"/>
    <relationship name="tags" destination="Tag" inverse="items" toMany="yes"/>
  </entity>
  <entity name="SpecialItem" parent="Item">
    <attribute name="extra" type="string"/>
  </entity>
  <entity name="VerySpecialItem" parent="SpecialItem"/>
  <entity name="Tag">
    <attribute name="word" type="string"/>
    <relationship name="items" destination="Item" inverse="tags" toMany="yes"/>
    <relationship name="guard" destination="Badge" inverse="guardedTag" deleteRule="deny"/>
  </entity>
  <entity name="Copy" derived="yes">
    <attribute name="word" type="string"/>
    <attribute name="name" type="string"/>
    <relationship name="original" destination="Owner" inverse="copies"/>
    <borrowed attribute="name" from="original"/>
    <workedOut attribute="word"/>
  </entity>
  <entity name="Badge">
    <relationship name="owner" destination="Owner" inverse="badge"/>
    <relationship name="guardedTag" destination="Tag" inverse="guard"/>
  </entity>
</model>)";
}

// A copy that works out its word from its original's name, as a series'
// occurrence works out its dates from its master.
class NamedCopy : public ManagedObject
{
public:
    QVariant workedOutValue(const AttributeDescription &attribute) const override
    {
        const ManagedObject *original = objectForKey(QStringLiteral("original"));
        if (attribute.name != QLatin1String("word") || !original)
            return ManagedObject::workedOutValue(attribute);
        return original->valueForKey(QStringLiteral("name")).toString() + QStringLiteral("'s copy");
    }
};

inline std::shared_ptr<const ManagedObjectModel> storeTestModel()
{
    static const auto model = [] {
        QString error;
        auto loaded = ManagedObjectModel::fromXml(storeTestModelXml(), &error);
        Q_ASSERT_X(loaded, "storeTestModel", qPrintable(error));
        return loaded;
    }();
    return model;
}

// A store file of the test model as earlier builds wrote it: every value,
// with its type.
inline QByteArray firstFormatStoreFile()
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<calendar-store format="1" store="6f1c1d2e-5b7a-4c39-9a51-2d0c8e7f4b10" next="3">
 <object entity="Owner" id="p1">
  <attribute name="name" type="string">untitled</attribute>
  <attribute name="flag" type="bool">1</attribute>
  <attribute name="medium" type="int32">-1</attribute>
  <attribute name="ratio" type="float">0.5</attribute>
  <to-many name="items">p2</to-many>
 </object>
 <object entity="Item" id="p2">
  <attribute name="rank" type="int32">0</attribute>
  <to-one name="owner">p1</to-one>
 </object>
</calendar-store>
)";
}
