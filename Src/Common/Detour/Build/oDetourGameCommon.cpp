/*
 * Keeps one class category, built on the first call and shared from then on, and assigns it to
 * whichever class description is passed in.
 */
#include "Detour/Build/oDetourGameCommon.h"

#include "Engine/Objects/oGoCategory.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaCategory.h"

oCMetaClassCategory const& oDetourGoMetaClassCategory()
{
	static oCMetaClassCategory const s_oCategory(oCTStrLiteral<char>("Detour"), oIcons::PathFinding);
	return s_oCategory;
}

void oDetourSetGoMetaClassCategory(oIMetaClass& meta) { oSGameObjectClass::SetMetaClassCategory(meta, oDetourGoMetaClassCategory()); }
