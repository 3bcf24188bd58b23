// The static collision-mesh object: its registration and script methods,
// the collision kept where the mesh is and at its scale, the link to the
// visibility, its box and its stored forms.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Basis/oGameReport.h"
#include "CollisionFixture.h"
#include "Math/GeometryRecorder.h"
#include "PhysicsGame/oPhysicsGameDefinitions.h"
#include "PhysicsGame/oStaticColMeshGo.h"
#include "PhysicsScene.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	class StaticColMeshGo : public ::testing::Test
	{
	protected:
		void TearDown() override { m_pScene.reset(); }
		// The slab's collision under an object at (0, 0, 5), registered.
		void Register()
		{
			m_oGo.SetColGeometryRef(oCCollisionRoot::Ref("Slab.colsrc"));
			m_oGo.SetInitialPos(oCVec3(0.f, 0.f, 5.f));
			m_pScene->Add(m_oGo);
			m_pScene->Register();
			ASSERT_NE(Object(), nullptr);
		}
		oIRigidObject* Object() { return m_oGo.GetCollisionCpt().GetPhysicObject(); }
		oCVec3 ObjectAt()
		{
			oCMatrix4 m;
			Object()->GetTransform(m);
			return m.GetTranslation();
		}

		oCCollisionRoot m_oRoot;
		oCStaticColMeshGO m_oGo;
		std::unique_ptr<oCPhysicsScene> m_pScene = std::make_unique<oCPhysicsScene>();
	};
} // namespace

TEST_F(StaticColMeshGo, Registration)
{
	oExpectClassRegistration({"oCStaticColMeshGO", 48781717, "oCStaticMeshGO", 1, 1, false});
	oIMetaClass const& meta = *m_oGo.GetMetaClass();
	EXPECT_TRUE(meta.GetLabel() == "Static collision mesh");
	EXPECT_TRUE(oSGameObjectClass::GetMetaClassCategory(meta) == oGameObjectMetaClassCategory::Physics());
	oExpectScriptMethods(meta, {{59251529, "Sc_SetColActive", "Active"}, {59251530, "Sc_IsColActive", nullptr},
								   {109709958, "Sc_ActivateCol", nullptr}, {109709960, "Sc_DeactivateCol", nullptr},
								   {109709962, "Sc_ToggleColActivation", nullptr}});
	oIMetaAttribute const* link = meta.FindAttribute(107621928, false);
	ASSERT_NE(link, nullptr);
	EXPECT_TRUE(link->GetName() == "m_bLinkCollisionToVisibility");
	EXPECT_TRUE(m_oGo.m_bLinkCollisionToVisibility);
	ASSERT_EQ(m_oGo.GetComponents().GetLength(), 2u) << "the geometry and the collision";
	EXPECT_EQ(m_oGo.TryFindFirstComponentOfClass(oCGoCptStaticShapeList::c_uClassId, oCTStr<char>()), &m_oGo.GetCollisionCpt());
	EXPECT_TRUE(m_oGo.GetCollisionCpt().GetName().IsEmpty());
	EXPECT_FALSE(m_oGo.Ui_GetGeoCpt().IsConstrainedToUniformScale());
	EXPECT_FALSE(m_oGo.Ui_GetGeoCpt().IsRestrictedToUniformScale());
	EXPECT_TRUE(m_oGo.GetScaleMin() == oCVec3(0.01f, 0.01f, 0.01f));
}

// The collision follows the object's moves, turns and scales; a value it
// already has leaves the collision alone.
TEST_F(StaticColMeshGo, CollisionFollowsTheMesh)
{
	Register();
	// A shape list sits at the object: its shapes carry their own offsets.
	GeometryRecorderNear(ObjectAt(), oCVec3(0.f, 0.f, 5.f));
	m_oGo.SetPos(oCVec3(2.f, 0.f, 0.f));
	GeometryRecorderNear(ObjectAt(), oCVec3(2.f, 0.f, 0.f));

	// Moved aside by hand: setting the same position again does not put it back.
	oCMatrix4 aside = oCMatrix4::Identity;
	aside.SetTranslation(oCVec3(50.f, 0.f, 0.f));
	Object()->SetTransform(aside);
	m_oGo.SetPos(oCVec3(2.f, 0.f, 0.f));
	m_oGo.SetRot(oCQuaternion::Identity);
	GeometryRecorderNear(ObjectAt(), oCVec3(50.f, 0.f, 0.f));

	// A quarter turn about y swings the slab's long side onto x.
	m_oGo.SetRot(oCQuaternion(0.f, 0.70710678f, 0.f, 0.70710678f));
	float y = 0.f;
	EXPECT_TRUE(oProbeDown(m_pScene->World(), 3.9f, 0.f, y));
	EXPECT_FALSE(oProbeDown(m_pScene->World(), 2.f, 1.5f, y));

	// Non-uniform scales reach the collision; the smallest is 0.01.
	m_oGo.Sc_SetScaleY(3.f);
	EXPECT_TRUE(m_oGo.GetScale() == oCVec3(1.f, 3.f, 1.f));
	EXPECT_TRUE(Object()->GetLocalScaling() == oCVec3(1.f, 3.f, 1.f));
	ASSERT_TRUE(oProbeDown(m_pScene->World(), 3.9f, 0.f, y));
	EXPECT_NEAR(y, 3.f, 1e-3f);
	m_oGo.SetScale(oCVec3(0.f, 1.f, 1.f));
	EXPECT_EQ(m_oGo.GetScale().m_fX, 0.01f);

	// The object's box grows by the collision's local box.
	oCOBox3 box;
	m_oGo.GetWorldOBox(box);
	EXPECT_TRUE(box.m_b3Box.m_v3Min == oCVec3(-1.f, 0.f, -2.f)) << "no geometry: the slab's box alone";
	EXPECT_TRUE(box.m_b3Box.m_v3Max == oCVec3(1.f, 1.f, 2.f));
}

// Linked, hiding switches the collision off and showing on again; unlinked,
// the collision stays. The scripts switch it either way.
TEST_F(StaticColMeshGo, VisibilityAndScripts)
{
	Register();
	oIMetaClass const& meta = *m_oGo.GetMetaClass();
	m_oGo.SetVisible(false);
	EXPECT_FALSE(Object()->IsActive());
	EXPECT_FALSE(oCallScript(&m_oGo, meta, 59251530));
	m_oGo.SetVisible(true);
	EXPECT_TRUE(Object()->IsActive());
	m_oGo.m_bLinkCollisionToVisibility = false;
	m_oGo.SetVisible(false);
	EXPECT_TRUE(Object()->IsActive()) << "not linked";

	struct
	{
		unsigned m_uId;
		bool m_bArgument;
		bool m_bActive;
	} const calls[] = {{109709960, false, false}, {109709962, false, true}, {109709962, false, false}, {109709958, false, true}, {59251529, false, false},
		{59251529, true, true}};
	for (auto const& c : calls)
	{
		SCOPED_TRACE(c.m_uId);
		oCallScript(&m_oGo, meta, c.m_uId, c.m_uId == 59251529 ? &c.m_bArgument : nullptr);
		EXPECT_EQ(Object()->IsActive(), c.m_bActive);
		EXPECT_EQ(oCallScript(&m_oGo, meta, 59251530), c.m_bActive);
	}

	// The level check is the game object's own: the component's included.
	m_oGo.SetColGeometryRef(oCCollisionRoot::Ref("Missing.colsrc"));
	oCGameReport report;
	m_oGo.GameCheck(oSGameCheck::PreStart, report);
	ASSERT_EQ(report.GetEntries().GetLength(), 1u);
	EXPECT_TRUE(report.GetEntries()[0]->GetText() == "Collision Missing.colsrc not found");
}

// Minor 0 has no link and keeps it on; the current form goes through both
// formats, with the geometry still taking non-uniform scales after a read.
TEST_F(StaticColMeshGo, StoredForms)
{
	m_oGo.SetColGeometryRef(oCCollisionRoot::Ref("Slab.colsrc"));
	m_oGo.GrabCollisionCpt().m_uShapeType = oSPhysCpntShapeType::ManualBox;
	m_oGo.m_bLinkCollisionToVisibility = false;
	std::string const text = oTestSaveObject(m_oGo, false);
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCStaticColMeshGO back;
		back.Ui_GetGeoCpt().SetRestrictedToUniformScale(true);
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(m_oGo, binary), binary));
		EXPECT_FALSE(back.m_bLinkCollisionToVisibility);
		EXPECT_EQ(back.GetCollisionCpt().m_uShapeType, uint32_t(oSPhysCpntShapeType::ManualBox));
		EXPECT_TRUE(back.GetCollisionCpt().m_rCollisionMesh == oCCollisionRoot::Ref("Slab.colsrc"));
		EXPECT_FALSE(back.Ui_GetGeoCpt().IsRestrictedToUniformScale());
		EXPECT_FALSE(back.Ui_GetGeoCpt().IsConstrainedToUniformScale());
	}

	// Minor 0: the class at 1.0 and no link after the component.
	std::string old = text;
	size_t const version = old.find("oCStaticColMeshGO[48781717](1.1)");
	ASSERT_NE(version, std::string::npos);
	old.replace(version, std::strlen("oCStaticColMeshGO[48781717](1.1)"), "oCStaticColMeshGO[48781717](1.0)");
	size_t const link = old.rfind("b|(null)=0\n}");
	ASSERT_NE(link, std::string::npos);
	old.erase(link, std::strlen("b|(null)=0\n"));
	oCStaticColMeshGO minor0;
	minor0.m_bLinkCollisionToVisibility = true;
	ASSERT_TRUE(oTestLoadObject(minor0, old, false));
	EXPECT_TRUE(minor0.m_bLinkCollisionToVisibility);
	EXPECT_EQ(minor0.GetCollisionCpt().m_uShapeType, uint32_t(oSPhysCpntShapeType::ManualBox));
}
