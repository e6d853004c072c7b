/*
 * Fills the animation map from a document and empties it on destruction.
 */
#include "Classes/Entity/AniList.h"

AniList::AniList(const rapidjson::Value* document) { initAniList(document); }

AniList::~AniList() { releaseItemList(); }

void AniList::initAniList(const rapidjson::Value* document) { anis_.build(document, "Config/Ani.json"); }
