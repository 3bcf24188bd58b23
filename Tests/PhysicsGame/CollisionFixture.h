#pragma once
// What the collision tests share: the fixture folder Data/Collision/ opened
// as the resource root (its collision-mesh sources cooked by the build), a
// collision mesh's shapes in walking order, and downward ray probes.
//
//     oCCollisionRoot root;                        // closed again at the end
//     oCTResourcePtr<oCCollisionMesh> m = oCCollisionMesh::Request(root.Ref("Three.colsrc"), 1);
//     std::vector<oI3dShape const*> shapes = oShapesOf(m->GetShapes());

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Math/Geometry/oImRenderer.h"
#include "Physics/oPhysicSceneContext.h"
#include "Physics/oPhysicWorld.h"
#include "PhysicsGame/oCollisionMesh.h"
#include "Reflection/oMetaMember.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oVariant.h"
#include "Support/TestResourceRoot.h"

class oCCollisionRoot
{
public:
	oCCollisionRoot() { m_bOpen = oOpenResourceRoot(TARN_TEST_DATA "/Collision/"); }
	~oCCollisionRoot()
	{
		g_oCollisionMeshLibrary.Clear();
		g_oLibraryManager.ShutDown();
		g_oArchiveManager.ShutDown();
	}
	oCCollisionRoot(oCCollisionRoot const&) = delete;
	oCCollisionRoot& operator=(oCCollisionRoot const&) = delete;

	bool IsOpen() const { return m_bOpen; }
	// A source of the "Col" archive.
	static oCResourceRef Ref(char const* path) { return oCResourceRef(oCTStrLiteral<char>("Col"), oCTStr<char>(path), nullptr); }

private:
	bool m_bOpen = false;
};

inline std::vector<oI3dShape const*> oShapesOf(oC3dShapeList const& list)
{
	std::vector<oI3dShape const*> shapes;
	for (oI3dShape const* s = list.GetFirst(); s; s = s->GetNext())
		shapes.push_back(s);
	return shapes;
}

// The height a ray straight down from 100 m meets at (x, z), or false.
inline bool oProbeDown(oIPhysicWorld& world, float x, float z, float& y, oCPhysicFilter const& filter = oCPhysicFilter::All)
{
	oCVec3 hit;
	if (!world.RayCast(filter, oCVec3(x, 100.f, z), oCVec3(x, -100.f, z), &hit, nullptr, nullptr))
		return false;
	y = hit.m_fY;
	return true;
}

// While it lives, the physics debug-draw flag reads as on.
class oCPhysicDrawFlagOn
{
public:
	oCPhysicDrawFlagOn() : m_pfBefore(oCDebugDrawInfo::ms_pfIsFlagActive)
	{
		oCDebugDrawInfo::ms_pfIsFlagActive = [](int id) { return id == oIPhysicSceneContext::c_iDebugDrawFlag; };
	}
	~oCPhysicDrawFlagOn() { oCDebugDrawInfo::ms_pfIsFlagActive = m_pfBefore; }
	oCPhysicDrawFlagOn(oCPhysicDrawFlagOn const&) = delete;
	oCPhysicDrawFlagOn& operator=(oCPhysicDrawFlagOn const&) = delete;

private:
	bool (*m_pfBefore)(int);
};

// The text form of the game-object part as a level object of that name
// stores it (the object's version 1.12 fields), without the braces.
inline std::string oGameObjectPartText(char const* name)
{
	return std::string("b|(null)=0\ns|(null)=") + name +
		   "\ns|(null)=\nb|(null)=0\nb|(null)=1\nb|(null)=1\nb|(null)=1\nu|FlagsMgrVersion=0\nu|Flags=0\nb|(null)=0\ns|=\ns|=\n"
		   "f|=1\nf|=1\nf|=1\nf|=1\nf|=1\nf|=1\nb|=0\nb|=0\n";
}

// A script method as the class registers it: id, name and the name of its
// one argument (null: none).
struct oSScriptMethodRow
{
	unsigned m_uId;
	char const* m_szName;
	char const* m_szArgument;
};

inline oIMetaMethod const* oFindScriptMethod(oIMetaClass const& meta, unsigned id)
{
	for (oIMetaMethod const* m : meta.GetMethods())
		if (m->GetId() == id)
			return m;
	return nullptr;
}

inline void oExpectScriptMethods(oIMetaClass const& meta, std::vector<oSScriptMethodRow> const& rows)
{
	EXPECT_EQ(meta.GetMethods().GetLength(), rows.size());
	for (oSScriptMethodRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szName);
		oIMetaMethod const* m = oFindScriptMethod(meta, row.m_uId);
		ASSERT_NE(m, nullptr);
		EXPECT_TRUE(m->GetName() == row.m_szName);
		ASSERT_EQ(m->GetArgumentsCount(), row.m_szArgument ? 1u : 0u);
		if (row.m_szArgument)
		{
			EXPECT_TRUE(m->GetArguments()[0].GetName() == row.m_szArgument);
		}
	}
}

// Calls a script method by id as level data does, with no argument or one
// bool, and answers its bool result (false for none).
inline bool oCallScript(void* object, oIMetaClass const& meta, unsigned id, bool const* argument = nullptr)
{
	oIMetaMethod const* m = oFindScriptMethod(meta, id);
	EXPECT_NE(m, nullptr) << id;
	if (!m)
		return false;
	bool value = argument ? *argument : false;
	oCVariant args[1] = {oCVariant(&value, *oGetMetaType<bool>(), false)};
	oCVariant result;
	EXPECT_TRUE(m->Invoke(object, argument ? oCTBuffer<oCVariant const>(args, 1) : oCTBuffer<oCVariant const>(), &result));
	return !result.IsEmpty() && *static_cast<bool const*>(result.GetData());
}
