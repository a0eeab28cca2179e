#pragma once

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
//   Owner --copies (to-many, cascade)--> Copy.original, Copy derived from its owner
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
    <relationship name="original" destination="Owner" inverse="copies"/>
  </entity>
  <entity name="Badge">
    <relationship name="owner" destination="Owner" inverse="badge"/>
    <relationship name="guardedTag" destination="Tag" inverse="guard"/>
  </entity>
</model>)";
}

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
