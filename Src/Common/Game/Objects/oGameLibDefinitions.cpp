/*
 * Keeps editor icons as user data on metaclasses, sorts classes into editor categories by a piece
 * of their name, and tests placements for finite numbers. The sorting ends in the icon setter, so
 * a sorted class loses any icon it had before. Set and Get share one user-data id and rely on the
 * same stored type behind it. The four file-scope hooks bind a null function to start-up phases
 * and touch none of this.
 */
#include "Game/Objects/oGameLibDefinitions.h"

#include <cmath>

#include "Math/Vectors/oQuaternion.h"
#include "Math/Vectors/oVec.h"

#include "Engine/Objects/oGoCategory.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Reflection/oMetaClass.h"

oCTStr<char> const c_sDefaultGameLanguageKind("GAM", true, true);

namespace
{
	typedef oCTMetaItemUserData<oCTString<char>> oCGoClassIconUserData;

	oCTStr<char> const c_sSampleIcon("Editor/Icon/icon_help_32.png", true, true);
	oCTStr<char> const c_sTestIcon("Editor/Icon/icon_test_24.png", true, true);

	bool oNameContains(oIMetaClass const& meta, oCTStr<char> const& part)
	{
		return oCTStr<char>(meta.GetName()).FindFirstIndex(part) != c_uStrNotFound;
	}

	void oFileUnder(oIMetaClass const& meta, oCMetaClassCategory const& category, oCTStr<char> const& icon)
	{
		oIMetaClass& grab = const_cast<oIMetaClass&>(meta);
		// Only a class still in the default category is moved, so one that its own
		// StaticConstructor has filed keeps its place; the icon is replaced either way.
		if (oSGameObjectClass::GetMetaClassCategory(meta) == oGameObjectMetaClassCategory::Default())
			oSGameObjectClass::SetMetaClassCategory(grab, category);
		oSGoClassIcon::Set(meta, icon);
	}
} // namespace

void oSGoClassIcon::Set(oIMetaClass const& meta, oCTStr<char> const& icon)
{
	// Icons are filed on the registry's own metaclasses, which the class
	// registration hands out as const once they are built.
	oIMetaClass& grab = const_cast<oIMetaClass&>(meta);
	// The old entry goes first so that one icon stays under the id. Get casts what it finds there
	// without a check, so no other type may be stored under it.
	grab.RemoveUserDataValue(c_uUserDataId);
	grab.AddUserData(*_oNewParam<oCGoClassIconUserData>(c_uUserDataId, oCTString<char>(icon)));
}

oCTStr<char> oSGoClassIcon::Get(oIMetaClass const& meta)
{
	oIMetaItemUserData const* data = meta.FindUserData(c_uUserDataId);
	return data ? oCTStr<char>(static_cast<oCGoClassIconUserData const*>(data)->GetValue()) : oCTStr<char>();
}

void _oSetSampleTestGoClassIcons(oIMetaClass const& meta)
{
	// Sample is tested first: a name such as oCSampleTestGo, holding both words, is filed as a
	// sample.
	if (oNameContains(meta, oCTStrLiteral<char>("Sample")))
		oFileUnder(meta, oGameObjectMetaClassCategory::Sample(), c_sSampleIcon);
	else if (oNameContains(meta, oCTStrLiteral<char>("Test")))
		oFileUnder(meta, oGameObjectMetaClassCategory::Test(), c_sTestIcon);
}

// Hooks of the library with nothing to do in this program (no importers, no
// build information of their own, no class filing at start-up).
static oCGlobalFunction s_oLoadFbxDynamicModuleHook(&oNullGlobalFunction, oStartup::c_uRegistrations, "_oLoadFbxDynamicModule");
static oCGlobalFunction s_oRegisterImportersIntoClassesHook(&oNullGlobalFunction, oStartup::c_uImporters, "_oRegisterImportersIntoClasses");
static oCGlobalFunction s_oGameBuildInfosHook(&oNullGlobalFunction, oStartup::c_uServices, "_oGameBuildInfos");
static oCGlobalFunction s_oSetAllSampleTestGoClassIconHook(&oNullGlobalFunction, oStartup::c_uClassIcons, "_oSetAllSampleTestGoClassIcon");

bool oIsFinitePlacement(oCVec3 const& pos, oCQuaternion const& rot)
{
	// One NaN or infinity among the seven numbers fails the whole placement. The quaternion's
	// length is not tested here.
	return std::isfinite(pos.m_fX) && std::isfinite(pos.m_fY) && std::isfinite(pos.m_fZ) && std::isfinite(rot.m_fX) &&
		   std::isfinite(rot.m_fY) && std::isfinite(rot.m_fZ) && std::isfinite(rot.m_fW);
}
