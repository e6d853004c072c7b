/*
 * Hands the animation document to a RecordMap, which holds the records and answers lookups by
 * identifier.
 */
#include "Classes/Entity/AniList.h"

AniList::AniList(const rapidjson::Value* document, const RecordSink* sink) { initAniList(document, sink); }

AniList::~AniList() { releaseItemList(); }

void AniList::initAniList(const rapidjson::Value* document, const RecordSink* sink) {
    anis_.build(document, "Config/Ani.json", sink);
}
