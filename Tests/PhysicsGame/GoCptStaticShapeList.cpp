// The static shape-list component on a static shape-list object: what each
// shape type builds from the fixture meshes, scaling, the measured manual
// sizes, switching, the stored form over every minor, the level check, the
// debug drawing and a mesh's reload.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Basis/oGameReport.h"
#include "Bullet/oBulletShapeLists.h"
#include "CollisionFixture.h"
#include "Math/GeometryRecorder.h"
#include "Physics/oPhysicUserFlagsMgr.h"
#include "Game/Objects/oPosRotGo.h"
#include "PhysicsGame/oPhysicStaticGo.h"
#include "PhysicsScene.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// A moving object whose collision component follows its transform.
	class oCFollowedGo : public oCDynPosRotGo
	{
		oREFLECTED_VIRTUAL_CLASS(oCFollowedGo, oCDynPosRotGo, 0x7E57C01)
	public:
		oCFollowedGo()
		{
			AddExistingComponent(m_oCollision, oCTStr<char>());
			m_oCollision.SetFollowGoTransform(true);
		}
		~oCFollowedGo() override { RemoveComponent(m_oCollision); }
		oCGoCptStaticShapeList m_oCollision;
	};

	// Slab.colsrc: the box (-1, 0, -2) to (1, 1, 2); its bounding cylinder
	// is centred at (0, 0.5, 0), as wide as the corners are far.
	oCVec3 const c_v3SlabCentre(0.f, 0.5f, 0.f);
	oCVec3 const c_v3SlabHalf(1.f, 0.5f, 2.f);
	float const c_fSlabRadius = std::sqrt(5.f);

	class GoCptStaticShapeList : public ::testing::Test
	{
	protected:
		void TearDown() override { m_pScene.reset(); }
		// The object at (10, 0, 20) on the mesh, not yet registered.
		oCGoCptStaticShapeList& Place(char const* mesh, uint32_t type)
		{
			Cpt().m_rCollisionMesh = oCCollisionRoot::Ref(mesh);
			Cpt().m_uShapeType = type;
			m_oGo.SetInitialPos(oCVec3(10.f, 0.f, 20.f));
			m_pScene->Add(m_oGo);
			return Cpt();
		}
		oCGoCptStaticShapeList& Cpt() { return m_oGo.GrabCollisionCpt(); }
		oIPhysicWorld& World() { return m_pScene->World(); }
		int Bodies() { return m_pScene->World().GetDynamicsWorld().getNumCollisionObjects(); }

		oCCollisionRoot m_oRoot;
		oCPhysicStaticShapeListGo m_oGo;
		std::unique_ptr<oCPhysicsScene> m_pScene = std::make_unique<oCPhysicsScene>();
	};
} // namespace

void oCFollowedGo::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCFollowedGo)

// Following its object: built at the initial transform, moved by the
// initial one before the start and by the current one after.
TEST_F(GoCptStaticShapeList, FollowsItsObject)
{
	oCFollowedGo go;
	go.m_oCollision.m_rCollisionMesh = oCCollisionRoot::Ref("Slab.colsrc");
	go.m_oCollision.m_uShapeType = oSPhysCpntShapeType::AutoBox;
	go.SetInitPos(oCVec3(3.f, 0.f, 0.f));
	m_pScene->Add(go);
	m_pScene->Register();
	auto at = [&] {
		oCMatrix4 m;
		go.m_oCollision.GetPhysicObject()->GetTransform(m);
		return m.GetTranslation();
	};
	ASSERT_NE(go.m_oCollision.GetPhysicObject(), nullptr);
	GeometryRecorderNear(at(), oCVec3(3.f, 0.5f, 0.f));
	go.SetInitPos(oCVec3(6.f, 0.f, 0.f));
	GeometryRecorderNear(at(), oCVec3(6.f, 0.5f, 0.f));
	m_pScene->Start();
	go.SetCurPos(oCVec3(9.f, 1.f, 0.f));
	GeometryRecorderNear(at(), oCVec3(9.f, 1.5f, 0.f));
	m_pScene.reset();
}

TEST_F(GoCptStaticShapeList, RegistrationAndDefaults)
{
	oExpectClassRegistration({"oCGoCptStaticShapeList", 0x5C6D89, "oITransformedGoCpt", 1, 11, false});
	EXPECT_TRUE(Cpt().GetMetaClass()->GetLabel() == "Physic shape component");
	char const* const labels[] = {"Auto box", "Auto sphere", "Auto cylinder", "Shape list", "Manual box", "Manual cylinder"};
	for (unsigned i = 0; i < 6; ++i)
		EXPECT_STREQ(oSPhysCpntShapeType::GetLabel(i), labels[i]);
	EXPECT_EQ(oSPhysCpntShapeType::GetLabel(6), nullptr);
	oCGoCptStaticShapeList const fresh;
	EXPECT_TRUE(fresh.m_rCollisionMesh.IsEmpty());
	EXPECT_TRUE(fresh.m_oFilter == oCPhysicFilter::DefaultStatic);
	EXPECT_TRUE(fresh.m_oFilter.IsCustom());
	EXPECT_EQ(fresh.m_oUserFlags.GetValue(), 0u);
	EXPECT_EQ(fresh.m_uShapeType, uint32_t(oSPhysCpntShapeType::ShapeList));
	EXPECT_TRUE(fresh.m_v3ManualOffset == oCVec3::Null);
	EXPECT_TRUE(fresh.m_v3ManualHalfExtent == oCVec3(-3.4028235e38f));
	EXPECT_EQ(fresh.m_fManualRadius, -3.4028235e38f);
	EXPECT_EQ(fresh.m_fManualHalfHeight, -3.4028235e38f);
	EXPECT_TRUE(fresh.m_bActiveOnStart);
	EXPECT_FALSE(fresh.IsActive());
	EXPECT_EQ(fresh.GetPhysicObject(), nullptr);
	EXPECT_TRUE(fresh.GetLocalBoundingBox() == oCBox3::Empty);
	EXPECT_FALSE(fresh.GetFollowGoTransform());
}

// Each type builds its kind at the object plus its offset; the auto sphere
// and an unknown type are the auto box with no local box. The fixture's
// rays then hit the shape's top.
TEST_F(GoCptStaticShapeList, EachTypeBuildsItsShape)
{
	struct Row
	{
		char const* m_szWhy;
		uint32_t m_uType;
		int m_iKind;
		oCVec3 m_v3Offset;
		bool m_bLocalBox;
		float m_fTop; // of the shape at its centre
	} const rows[] = {
		{"auto box", 0, oSPhysicObjectKind::StaticBox, c_v3SlabCentre, true, 1.f},
		{"auto sphere: the auto box", 1, oSPhysicObjectKind::StaticBox, c_v3SlabCentre, false, 1.f},
		{"auto cylinder", 2, oSPhysicObjectKind::StaticCylinder, c_v3SlabCentre, true, 1.f},
		{"shape list: the mesh's own box", 3, oSPhysicObjectKind::StaticShapeList, oCVec3::Null, true, 1.f},
		{"manual box, measured", 4, oSPhysicObjectKind::StaticBox, c_v3SlabCentre, true, 1.f},
		{"manual cylinder, measured", 5, oSPhysicObjectKind::StaticCylinder, c_v3SlabCentre, true, 1.f},
		{"another type: the auto box", 9, oSPhysicObjectKind::StaticBox, c_v3SlabCentre, false, 1.f},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		m_pScene = std::make_unique<oCPhysicsScene>();
		m_oGo.GrabCollisionCpt().m_v3ManualHalfExtent = oCVec3::MinFloat;
		m_oGo.GrabCollisionCpt().m_fManualRadius = -3.4028235e38f;
		Place("Slab.colsrc", row.m_uType);
		m_pScene->Register();
		oIRigidObject* object = Cpt().GetPhysicObject();
		ASSERT_NE(object, nullptr);
		EXPECT_EQ(object->GetKind(), row.m_iKind);
		EXPECT_TRUE(object->IsActive());
		EXPECT_TRUE(Cpt().IsActive());
		EXPECT_TRUE(object->m_oUserData.GetTarget() == &m_oGo) << "owned by the level object";
		EXPECT_EQ(object->m_oUserData.GetMetaClass(), oCTRegisterClass<oCGameObject>::MetaClass());
		oCMatrix4 m;
		object->GetTransform(m);
		GeometryRecorderNear(m.GetTranslation(), oCVec3(10.f, 0.f, 20.f) + row.m_v3Offset);
		if (row.m_iKind == oSPhysicObjectKind::StaticBox)
			GeometryRecorderNear(static_cast<oIStaticBox*>(object)->GetHalfExtent(), c_v3SlabHalf, 1e-4f);
		if (row.m_iKind == oSPhysicObjectKind::StaticCylinder)
		{
			EXPECT_NEAR(static_cast<oIStaticCylinder*>(object)->GetRadius(), c_fSlabRadius, 1e-4f);
			EXPECT_NEAR(static_cast<oIStaticCylinder*>(object)->GetHalfHeight(), 0.5f, 1e-4f);
		}
		if (row.m_uType == 4)
		{
			EXPECT_TRUE(Cpt().m_v3ManualOffset == c_v3SlabCentre);
			EXPECT_TRUE(Cpt().m_v3ManualHalfExtent == c_v3SlabHalf);
		}
		if (row.m_uType == 5)
		{
			EXPECT_NEAR(Cpt().m_fManualRadius, c_fSlabRadius, 1e-5f);
			EXPECT_EQ(Cpt().m_fManualHalfHeight, 0.5f);
		}
		oCBox3 const& local = Cpt().GetLocalBoundingBox();
		if (!row.m_bLocalBox)
		{
			EXPECT_TRUE(local == oCBox3::Empty);
		}
		else if (row.m_iKind == oSPhysicObjectKind::StaticCylinder)
		{
			EXPECT_NEAR(local.m_v3Max.m_fX, c_fSlabRadius, 1e-5f);
		}
		else
		{
			EXPECT_TRUE(local == (oCBox3{oCVec3(-1.f, 0.f, -2.f), oCVec3(1.f, 1.f, 2.f)}));
		}
		float y = 0.f;
		ASSERT_TRUE(oProbeDown(World(), 10.5f, 21.f, y));
		// Rays meet convex cylinders within Bullet's margin.
		EXPECT_NEAR(y, row.m_fTop, row.m_iKind == oSPhysicObjectKind::StaticCylinder ? 0.01f : 1e-3f);
		EXPECT_FALSE(oProbeDown(World(), 10.f, 25.f, y)) << "nothing beyond the shape";
		m_pScene->Unregister();
		EXPECT_EQ(Cpt().GetPhysicObject(), nullptr);
		EXPECT_TRUE(Cpt().GetLocalBoundingBox() == oCBox3::Empty);
		EXPECT_EQ(Bodies(), 0);
	}
}

// No mesh named, or one that is not there: auto shapes and the shape list
// build nothing (their fitted sizes zero), manual shapes take size 1.
TEST_F(GoCptStaticShapeList, MissingMeshFallbacks)
{
	for (char const* mesh : {"", "Missing.colsrc"})
		for (uint32_t type : {0u, 1u, 2u, 3u, 4u, 5u})
		{
			SCOPED_TRACE(std::string(mesh) + " type " + std::to_string(type));
			m_pScene = std::make_unique<oCPhysicsScene>();
			Cpt().m_v3ManualHalfExtent = oCVec3::MinFloat;
			Cpt().m_fManualRadius = Cpt().m_fManualHalfHeight = -3.4028235e38f;
			Cpt().m_v3ManualOffset = oCVec3(0.f, 7.f, 0.f);
			Place(mesh, type);
			if (!*mesh)
				Cpt().m_rCollisionMesh = oCResourceRef();
			m_pScene->Register();
			oIRigidObject* object = Cpt().GetPhysicObject();
			if (type < 4)
			{
				EXPECT_EQ(object, nullptr);
				EXPECT_TRUE(Cpt().GetAutoCenter() == oCVec3::Null);
				EXPECT_TRUE(Cpt().GetAutoHalfExtent() == oCVec3::Null);
				EXPECT_EQ(Cpt().GetAutoRadius(), 0.f);
				EXPECT_EQ(Bodies(), 0);
				continue;
			}
			ASSERT_NE(object, nullptr);
			EXPECT_TRUE(Cpt().m_v3ManualOffset == oCVec3(0.f, 7.f, 0.f)) << "the offset stays";
			if (type == 4)
			{
				EXPECT_TRUE(static_cast<oIStaticBox*>(object)->GetHalfExtent() == oCVec3(1.f, 1.f, 1.f));
			}
			else
			{
				EXPECT_EQ(static_cast<oIStaticCylinder*>(object)->GetRadius(), 1.f);
			}
		}
}

// A manual size measured once is kept: rebuilding over a missing mesh gives
// the same box, and only a recompute measures again.
TEST_F(GoCptStaticShapeList, ManualBoxIsMeasuredOnce)
{
	Place("Slab.colsrc", oSPhysCpntShapeType::ManualBox);
	m_pScene->Register();
	ASSERT_TRUE(Cpt().m_v3ManualHalfExtent == c_v3SlabHalf);
	Cpt().m_rCollisionMesh = oCCollisionRoot::Ref("Missing.colsrc");
	Cpt()._DestroyAndRecreateObjectIfNecessary(false);
	ASSERT_NE(Cpt().GetPhysicObject(), nullptr);
	EXPECT_TRUE(static_cast<oIStaticBox*>(Cpt().GetPhysicObject())->GetHalfExtent() == c_v3SlabHalf) << "no measure without need";
	Cpt().m_rCollisionMesh = oCCollisionRoot::Ref("Ball.colsrc");
	Cpt()._DestroyAndRecreateObjectIfNecessary(true);
	EXPECT_TRUE(Cpt().m_v3ManualHalfExtent == oCVec3(1.f, 1.f, 1.f)) << "the ball's box";
	EXPECT_TRUE(Cpt().m_v3ManualOffset == oCVec3(0.f, 2.f, 0.f));
	EXPECT_EQ(Bodies(), 1);
}

// Scales reach the object, cylinders round in x and z; placing before
// registration or with nothing built changes nothing.
TEST_F(GoCptStaticShapeList, ScalingAndPlacing)
{
	Place("Slab.colsrc", oSPhysCpntShapeType::AutoCylinder);
	oCMatrix4 moved = oCMatrix4::Identity;
	moved.SetTranslation(oCVec3(5.f, 0.f, 0.f));
	Cpt().SetTransformAndScale(moved, oCVec3(2.f, 2.f, 2.f));
	EXPECT_TRUE(Cpt().GetScale() == oCVec3(1.f, 1.f, 1.f)) << "not even the scale is stored before registration";
	EXPECT_TRUE(Cpt().GetTransform() == oCMatrix4::Identity);

	m_pScene->Register();
	m_oGo.SetInitialScale(oCVec3(2.f, 1.f, 3.f));
	oIRigidObject* object = Cpt().GetPhysicObject();
	ASSERT_NE(object, nullptr);
	EXPECT_TRUE(Cpt().GetScale() == oCVec3(2.f, 1.f, 3.f));
	EXPECT_TRUE(Cpt().GetAppliedScale() == oCVec3(3.f, 1.f, 3.f));
	EXPECT_TRUE(object->GetLocalScaling() == oCVec3(3.f, 1.f, 3.f));
	oCMatrix4 m;
	object->GetTransform(m);
	GeometryRecorderNear(m.GetTranslation(), oCVec3(10.f, 0.5f, 20.f)); // the centre's offset scaled by y = 1
	float y = 0.f;
	EXPECT_TRUE(oProbeDown(World(), 10.f + c_fSlabRadius * 3.f - 0.05f, 20.f, y)) << "three times as wide";
	EXPECT_FALSE(oProbeDown(World(), 10.f + c_fSlabRadius * 3.f + 0.05f, 20.f, y));

	Cpt().SetTranslation(oCVec3(0.f, 4.f, 0.f));
	object->GetTransform(m);
	GeometryRecorderNear(m.GetTranslation(), oCVec3(0.f, 4.5f, 0.f));

	// A missing mesh builds nothing: placing it then stores nothing either.
	m_pScene->Unregister();
	Cpt().m_rCollisionMesh = oCCollisionRoot::Ref("Missing.colsrc");
	m_pScene->Register();
	ASSERT_EQ(Cpt().GetPhysicObject(), nullptr);
	oCVec3 const scale = Cpt().GetScale();
	Cpt().SetTransformAndScale(moved, oCVec3(7.f, 7.f, 7.f));
	EXPECT_TRUE(Cpt().GetScale() == scale);
}

// Switching only moves the object in and out of the simulation; a component
// not active on start builds its collision when it is switched on.
TEST_F(GoCptStaticShapeList, SwitchingAndLateBuilding)
{
	Place("Slab.colsrc", oSPhysCpntShapeType::AutoBox);
	Cpt().m_bActiveOnStart = false;
	Cpt().m_oUserFlags = oCFlagSet(0x9);
	m_pScene->Register();
	EXPECT_EQ(Cpt().GetPhysicObject(), nullptr);
	EXPECT_FALSE(Cpt().IsActive());
	m_oGo.SetInitialScale(oCVec3(2.f, 2.f, 2.f));
	m_oGo.Sc_ActivateCollision();
	oIRigidObject* object = Cpt().GetPhysicObject();
	ASSERT_NE(object, nullptr) << "built when switched on";
	EXPECT_TRUE(object->IsActive());
	EXPECT_TRUE(m_oGo.Sc_IsCollisionActive());
	EXPECT_EQ(object->m_oSurfaceFlags.GetValue(), 0x9u) << "the user flags copied";
	EXPECT_TRUE(object->GetLocalScaling() == oCVec3(2.f, 2.f, 2.f)) << "and placed with the object's scale";
	float y = 0.f;
	ASSERT_TRUE(oProbeDown(World(), 10.f, 20.f, y));
	EXPECT_NEAR(y, 2.f, 1e-3f);

	m_oGo.Sc_DeactivateCollision();
	EXPECT_EQ(Cpt().GetPhysicObject(), object) << "switched off, not destroyed";
	EXPECT_FALSE(object->IsActive());
	EXPECT_FALSE(m_oGo.IsColActive());
	EXPECT_FALSE(oProbeDown(World(), 10.f, 20.f, y));
	m_oGo.Sc_SetCollisionActive(true);
	EXPECT_TRUE(object->IsActive());
}

// The component's data over every minor, typed from its layout: before 4 a
// shape list (3 with its bool set an auto box), 2 to 5 two bare filter
// words, 9 forgets a manual cylinder's offset, 11 adds the user flags.
TEST_F(GoCptStaticShapeList, StoredFormOverEveryMinor)
{
	struct Row
	{
		unsigned m_uMinor;
		uint32_t m_uStoredType; // written from minor 4
		bool m_bAutoBox;        // the bool of minor 3
		uint32_t m_uType;       // read
	} const rows[] = {
		{0, 0, false, 3},
		{1, 0, false, 3},
		{2, 0, false, 3},
		{3, 0, false, 3},
		{3, 0, true, 0},
		{4, 4, false, 4},
		{5, 2, false, 2},
		{6, 5, false, 5},
		{7, 5, false, 5},
		{8, 4, false, 4},
		{9, 5, false, 5},
		{9, 4, false, 4},
		{10, 5, false, 5},
		{11, 5, false, 5},
	};
	for (Row const& row : rows)
	{
		unsigned const v = row.m_uMinor;
		SCOPED_TRACE("minor " + std::to_string(v) + " type " + std::to_string(row.m_uStoredType));
		std::string text = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n";
		text += v >= 5 ? "*Classes=6\n" : "*Classes=5\n";
		text += "*Class0=oCGoCptStaticShapeList[6057353](1." + std::to_string(v) + ")<[" + (v >= 5 ? "194963452" : "3845428") + "]\n";
		text += "*Class1=oCGoComponent[3845428](1.3)<[45428]\n*Class2=oIGameAtom[45428](1.1)<[836570]\n";
		text += "*Class3=oISynchronizable[836570](1.1)<[1941868]\n*Class4=oISerializable[1941868](1.0)\n";
		if (v >= 5)
			text += "*Class5=oITransformedGoCpt[194963452](1.1)<[3845428]\n";
		text += "*Objects=0\nObject=C0\n{\nb|(null)=0\n";
		if (v >= 5)
			text += "b|(null)=1\n"; // follows its object
		text += "s|(null)=Col\ns|(null)=Slab.colsrc\n";
		if (v >= 1)
			text += "b|(null)=0\n"; // not active on start
		if (v >= 2 && v <= 5)
			text += "u|(null)=3\nu|(null)=12\n";
		if (v >= 6)
			text += "u|Version=1\nu|PresetId=4294967295\nu|Group=3\nu|Mask=12\n";
		if (v == 3)
			text += row.m_bAutoBox ? "b|(null)=1\n" : "b|(null)=0\n";
		if (v >= 4)
			text += "u|(null)=" + std::to_string(row.m_uStoredType) + "\n";
		if (v >= 7)
			text += "f|(null)=2\nf|(null)=3\n";
		if (v >= 8)
			text += "f|(null)=4\nf|(null)=5\nf|(null)=6\n";
		if (v >= 9)
			text += "f|(null)=1\nf|(null)=1\nf|(null)=1\n";
		if (v >= 11)
			text += "u|(null)=0\nu|(null)=5\nu|(null)=0\nu|(null)=0\n";
		text += "}\n";

		oCGoCptStaticShapeList c;
		ASSERT_TRUE(oTestLoadObject(c, text, false)) << text;
		EXPECT_EQ(c.m_uShapeType, row.m_uType);
		EXPECT_TRUE(c.m_rCollisionMesh == oCCollisionRoot::Ref("Slab.colsrc"));
		EXPECT_EQ(c.GetFollowGoTransform(), v >= 5);
		EXPECT_EQ(c.m_bActiveOnStart, v < 1);
		EXPECT_EQ(c.m_oFilter.GetGroup(), v >= 2 ? 3 : 1);
		EXPECT_EQ(c.m_oFilter.GetMask(), v >= 2 ? 12 : 0xFFFE);
		EXPECT_TRUE(c.m_oFilter.IsCustom());
		EXPECT_EQ(c.m_fManualRadius, v >= 7 ? 2.f : -3.4028235e38f);
		EXPECT_EQ(c.m_fManualHalfHeight, v >= 7 ? 3.f : -3.4028235e38f);
		EXPECT_TRUE(c.m_v3ManualHalfExtent == (v >= 8 ? oCVec3(4.f, 5.f, 6.f) : oCVec3::MinFloat));
		bool const forgets = v <= 9 && row.m_uType == 5;
		EXPECT_TRUE(c.m_v3ManualOffset == (v >= 9 && !forgets ? oCVec3(1.f, 1.f, 1.f) : oCVec3::Null));
		EXPECT_EQ(c.m_oUserFlags.GetValue(), v >= 11 ? 5u : 0u);

		// Written back in the newest layout, read the same through both formats.
		for (bool binary : {false, true})
		{
			oCGoCptStaticShapeList back;
			ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(c, binary), binary));
			EXPECT_EQ(back.m_uShapeType, c.m_uShapeType);
			EXPECT_EQ(back.m_bActiveOnStart, c.m_bActiveOnStart);
			EXPECT_TRUE(back.m_oFilter == c.m_oFilter);
			EXPECT_TRUE(back.m_v3ManualOffset == c.m_v3ManualOffset);
			EXPECT_TRUE(back.m_v3ManualHalfExtent == c.m_v3ManualHalfExtent);
			EXPECT_EQ(back.m_fManualHalfHeight, c.m_fManualHalfHeight);
			EXPECT_EQ(back.m_oUserFlags.GetValue(), c.m_oUserFlags.GetValue());
			EXPECT_EQ(back.GetFollowGoTransform(), c.GetFollowGoTransform());
		}
	}
	// The user flags go through the user-flags manager's form.
	oCGoCptStaticShapeList flags;
	flags.m_oUserFlags = oCFlagSet(0x80000001u);
	std::string const saved = oTestSaveObject(flags, false);
	EXPECT_NE(saved.find("u|(null)=2147483649\n// typeof(_oCTBitField)\nu|=0\nu|(null)=0\n}"), std::string::npos) << saved;
	std::string bad = saved;
	bad.replace(bad.find("f|(null)=0\nf|(null)=0\nf|(null)=0\n"), 10, "f|(null)=nan");
	oCGoCptStaticShapeList refused;
	EXPECT_FALSE(oTestLoadObject(refused, bad, false)) << "a manual offset that is not a number";
}

TEST_F(GoCptStaticShapeList, LevelCheckNamesAMissingMesh)
{
	struct
	{
		char const* m_szMesh;
		oSGameCheck::EType m_eCheck;
		bool m_bReported;
	} const rows[] = {
		{"Missing.colsrc", oSGameCheck::PreStart, true},
		{"Missing.colsrc", oSGameCheck::PostStart, false},
		{"Slab.colsrc", oSGameCheck::PreStart, false},
		{"", oSGameCheck::PreStart, false},
	};
	m_pScene->Add(m_oGo);
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szMesh);
		Cpt().m_rCollisionMesh = *row.m_szMesh ? oCCollisionRoot::Ref(row.m_szMesh) : oCResourceRef();
		oCGameReport report;
		m_oGo.GameCheck(row.m_eCheck, report);
		ASSERT_EQ(report.GetEntries().GetLength(), row.m_bReported ? 1u : 0u);
		if (!row.m_bReported)
			continue;
		oCGameReportEntry const& entry = *report.GetEntries()[0];
		EXPECT_TRUE(entry.GetText() == "Collision Missing.colsrc not found");
		EXPECT_EQ(entry.GetLevel(), oSGameReportLevel::Warn);
		EXPECT_EQ(entry.GetObject(), &m_oGo);
	}
}

// With the physics flag: the shape twice, a quarter of the group colour's
// alpha and then opaque, scaled by the applied scale; nothing without it.
TEST_F(GoCptStaticShapeList, DebugDrawing)
{
	Place("Three.colsrc", oSPhysCpntShapeType::ManualBox);
	Cpt().m_oFilter = oCPhysicFilter(0x3, 0xFFFF); // blue and green: (0, 0.5, 0.5, 0.5)
	m_pScene->Register();
	m_oGo.SetInitialScale(oCVec3(2.f, 1.f, 1.f));
	oCDebugDrawInfo info;
	{
		CGeometryRecorder recorder;
		Cpt().DebugDraw(recorder, info);
		EXPECT_TRUE(recorder.m_aCalls.empty()) << "no physics flag";
	}
	oCPhysicDrawFlagOn flag;
	CGeometryRecorder recorder;
	Cpt().DebugDraw(recorder, info);
	std::vector<SGeometryDrawCall> const boxes = recorder.Named("OBox");
	ASSERT_EQ(boxes.size(), 2u);
	EXPECT_EQ(boxes[0].m_oColor, oCColor(0.f, 0.5f, 0.5f, 0.125f));
	EXPECT_EQ(boxes[1].m_oColor, oCColor(0.f, 0.5f, 0.5f, 1.f));
	// Three.colsrc spans (-2, 0, -2) to (3.25, 3, 2): the manual box is
	// centred at (0.625, 1.5, 0), and the object scales x by 2.
	for (SGeometryDrawCall const& box : boxes)
	{
		GeometryRecorderNear(box.m_aPoints[1], oCVec3(2.625f, 1.5f, 2.f));
		GeometryRecorderNear(box.m_m4Matrix.GetRow(0), oCVec3(2.f, 0.f, 0.f));
		GeometryRecorderNear(box.m_m4Matrix.GetTranslation(), oCVec3(10.f + 0.625f * 2.f, 1.5f, 20.f));
	}

	// A shape list draws every shape of its mesh in each pass.
	m_pScene->Unregister();
	Cpt().m_uShapeType = oSPhysCpntShapeType::ShapeList;
	m_pScene->Register();
	CGeometryRecorder list;
	Cpt().DebugDraw(list, info);
	EXPECT_EQ(list.Named("OBox").size(), 2u) << "the box";
	EXPECT_EQ(list.Named("Sphere").size(), 2u) << "the ball";
	EXPECT_GE(list.m_aCalls.size(), 6u) << "and the post";
}

// The mesh's unloading takes the shape list away and its reload builds it
// again, as the first build did: owned by the level object, with the user
// flags, where the object is, switched as the component is.
TEST_F(GoCptStaticShapeList, MeshReloadRebuildsTheShapeList)
{
	Place("Slab.colsrc", oSPhysCpntShapeType::ShapeList);
	Cpt().m_oUserFlags = oCFlagSet(0x6);
	m_pScene->Register();
	m_oGo.SetInitialPos(oCVec3(-3.f, 1.f, 0.f));
	ASSERT_NE(Cpt().GetPhysicObject(), nullptr);
	oCCollisionMesh* mesh = const_cast<oCCollisionMesh*>(Cpt().GetHeldMesh());
	ASSERT_NE(mesh, nullptr);

	for (bool active : {true, false})
	{
		SCOPED_TRACE(active ? "switched on" : "switched off");
		m_oGo.SetColActive(active);
		g_oCollisionMeshLibrary.ReloadResource(*mesh);
		oIRigidObject* rebuilt = Cpt().GetPhysicObject();
		ASSERT_NE(rebuilt, nullptr);
		EXPECT_TRUE(rebuilt->m_oUserData.GetTarget() == &m_oGo);
		EXPECT_EQ(rebuilt->m_oSurfaceFlags.GetValue(), 0x6u);
		EXPECT_EQ(rebuilt->IsActive(), active);
		oCMatrix4 m;
		rebuilt->GetTransform(m);
		EXPECT_TRUE(m.GetTranslation() == oCVec3(-3.f, 1.f, 0.f));
		float y = 0.f;
		EXPECT_EQ(oProbeDown(World(), -3.f, 0.f, y), active);
		EXPECT_EQ(Bodies(), active ? 1 : 0);
	}

	// A new reference while the list stands: the list keeps the mesh it is
	// built on, even through a flush, until it is built again.
	m_oGo.SetColActive(true);
	Cpt().m_rCollisionMesh = oCCollisionRoot::Ref("Ball.colsrc");
	g_oCollisionMeshLibrary.FlushFileResources();
	EXPECT_EQ(Cpt().GetHeldMesh(), mesh);
	float y = 0.f;
	ASSERT_TRUE(oProbeDown(World(), -3.f, 0.f, y));
	EXPECT_NEAR(y, 2.f, 1e-3f) << "the slab, 1 m up";
	Cpt()._DestroyAndRecreateObjectIfNecessary(false);
	ASSERT_TRUE(oProbeDown(World(), -3.f, 0.f, y));
	EXPECT_NEAR(y, 4.f, 1e-3f) << "now the ball, 2 m up plus 1 m, 1 m up";
	EXPECT_EQ(mesh->m_oEvents.GetLength(), 0u) << "the old mesh is let go";

	m_pScene->Unregister();
	EXPECT_EQ(Cpt().GetHeldMesh(), nullptr) << "the hold goes with the object";
}
