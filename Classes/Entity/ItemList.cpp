/*
 * Builds the tool records through a RecordMap, labelling reported problems with the tool file's
 * path.
 */
#include "Classes/Entity/ItemList.h"

ItemList::ItemList(const rapidjson::Value* document, const RecordSink* sink) { initItemList(document, sink); }

ItemList::~ItemList() { releaseItemList(); }

void ItemList::initItemList(const rapidjson::Value* document, const RecordSink* sink) {
    items_.build(document, "Config/Item.json", sink);
}
