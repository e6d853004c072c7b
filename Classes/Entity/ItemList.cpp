/*
 * Fills the tool map from a document and empties it on destruction.
 */
#include "Classes/Entity/ItemList.h"

ItemList::ItemList(const rapidjson::Value* document) { initItemList(document); }

ItemList::~ItemList() { releaseItemList(); }

void ItemList::initItemList(const rapidjson::Value* document) { items_.build(document, "Config/Item.json"); }
