// The "Physics" editor category and the module's start-up hook.
#include <gtest/gtest.h>

#include "Kernel/Runtime/oGlobalFunction.h"
#include "PhysicsGame/oPhysicDynamicBoxGo.h"
#include "PhysicsGame/oPhysicStaticGo.h"
#include "PhysicsGame/oPhysicTerrainGo.h"
#include "PhysicsGame/oStaticColMeshGo.h"
#include "PhysicsGame/oStaticWallGo.h"
#include "PhysicsGame/oPhysicsGameDefinitions.h"
#include "Support/TestReflection.h"

namespace
{
	// Finds one class among the creatable ones of a category.
	struct oSPhysicsCategoryFinder
	{
		oCMetaClassCategory const* m_pCategory;
		unsigned m_uId;
		bool m_bFound = false;
		oIteration::EType Visit(oIMetaClass const& meta)
		{
			if (oSGameObjectClass::GetMetaClassCategory(meta) == *m_pCategory && meta.GetId() == m_uId)
				m_bFound = true;
			return oIteration::Continue;
		}
	};
} // namespace

TEST(PhysicsGameDefinitions, CategoryListsThePhysicsObjects)
{
	oCMetaClassCategory const& physics = oGameObjectMetaClassCategory::Physics();
	EXPECT_TRUE(physics.GetName() == "Physics");
	EXPECT_TRUE(physics.GetIcon() == "Editor/Icon/icon_colmesh.png");
	EXPECT_EQ(&physics, &oGameObjectMetaClassCategory::Physics()) << "one category, built once";
	EXPECT_TRUE(oSGameObjectClass::GetMetaClassCategory(*oCTRegisterClass<oCPhysicTerrainGo>::MetaClass()) == physics);

	// The editor's list of creatable classes, by category: the six physics
	// level objects; the wall is filed under no category.
	unsigned const listed[] = {oCPhysicTerrainGo::c_uClassId, oCStaticColMeshGO::c_uClassId, oCPhysicStaticBoxGo::c_uClassId,
		oCPhysicStaticExtentGo::c_uClassId, oCPhysicStaticShapeListGo::c_uClassId, oCPhysicDynamicBoxGo::c_uClassId};
	for (unsigned id : listed)
	{
		oSPhysicsCategoryFinder finder{&physics, id};
		oSGameObjectClass::IterateCreatableClasses(oCTCall1<oIMetaClass const&, oIteration::EType>(&finder, &oSPhysicsCategoryFinder::Visit));
		EXPECT_TRUE(finder.m_bFound) << id;
	}
	oSPhysicsCategoryFinder wall{&physics, oCStaticWallGo::c_uClassId};
	oSGameObjectClass::IterateCreatableClasses(oCTCall1<oIMetaClass const&, oIteration::EType>(&wall, &oSPhysicsCategoryFinder::Visit));
	EXPECT_FALSE(wall.m_bFound);
	EXPECT_FALSE(_oForceLoadPhysicsGame());
}
