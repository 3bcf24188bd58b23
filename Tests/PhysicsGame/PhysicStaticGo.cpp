// The static collision objects: the box, the extent and the shape list, their
// registrations, collision switches and saved states, placement, old stored
// forms and refused sizes, and a level holding every kind of static
// collision probed from above.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "CollisionFixture.h"
#include "Engine/Saves/oStateSave.h"
#include "Math/GeometryRecorder.h"
#include "PhysicsGame/oPhysicStaticGo.h"
#include "PhysicsGame/oPhysicsGameDefinitions.h"
#include "PhysicsGame/oStaticColMeshGo.h"
#include "PhysicsGame/oStaticWallGo.h"
#include "PhysicsScene.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// The fixture gives each test its own objects and scene, since gtest constructs a new instance
	// per test. No object is in the scene at first: a test sets an object up, calls Add, then
	// Register, which builds its collision, and then Start, which applies its start state.
	class PhysicStaticGo : public ::testing::Test
	{
	protected:
		// The scene goes while the objects added to it still exist; some tests end with objects
		// still registered, so the objects must outlive it.
		void TearDown() override { m_pScene.reset(); }
		// Tells whether a downward probe at (x, z) met any collision, with the height in y. The
		// tests read y only after a hit.
		bool Probe(float x, float z, float& y) { return oProbeDown(m_pScene->World(), x, z, y); }

		// Declared first, so it is constructed before the objects and the scene and destroyed
		// after them.
		oCCollisionRoot m_oRoot;
		oCPhysicStaticBoxGo m_oBox;
		oCPhysicStaticExtentGo m_oExtent;
		oCPhysicStaticShapeListGo m_oList;
		std::unique_ptr<oCPhysicsScene> m_pScene = std::make_unique<oCPhysicsScene>();
	};

	bool oIsCategoryPhysics(oIMetaClass const& meta)
	{
		return oSGameObjectClass::GetMetaClassCategory(meta) == oGameObjectMetaClassCategory::Physics();
	}
} // namespace

TEST_F(PhysicStaticGo, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCPhysicStaticBoxGo", 0x299A322, "oCMatrixGo", 1, 3, false},
		{"oCPhysicStaticBoxGoState", 0x6E65D75, "oIGoState", 1, 0, false},
		{"oCPhysicStaticExtentGo", 0x299A328, "oCDynMatrixGo", 1, 2, false},
		{"oCPhysicStaticExtentGoState", 0x6E65D76, "oIGoState", 1, 0, false},
		{"oCPhysicStaticShapeListGo", 0x299A321, "oCPosRotGo", 1, 1, false},
		{"oCStaticWallGo", 0x1176175C, "oCPosRotGo", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	struct
	{
		oIMetaClass const* m_pMeta;
		char const* m_szLabel;
		bool m_bPhysics;
		uint32_t m_uFlag;
	} const classes[] = {
		{oCTRegisterClass<oCPhysicStaticBoxGo>::MetaClass(), "Static collision box", true, 4},
		{oCTRegisterClass<oCPhysicStaticExtentGo>::MetaClass(), "Static collision extent", true, 4},
		{oCTRegisterClass<oCPhysicStaticShapeListGo>::MetaClass(), "Static shape list", true, 4},
		{oCTRegisterClass<oCStaticWallGo>::MetaClass(), "Static wall", false, 0},
		{oCTRegisterClass<oCPhysicStaticBoxGoState>::MetaClass(), "Static collision box state", false, 0x80},
		{oCTRegisterClass<oCPhysicStaticExtentGoState>::MetaClass(), "Static collision extent state", false, 0x80},
	};
	for (auto const& c : classes)
	{
		SCOPED_TRACE(c.m_szLabel);
		EXPECT_TRUE(c.m_pMeta->GetLabel() == c.m_szLabel);
		EXPECT_EQ(oIsCategoryPhysics(*c.m_pMeta), c.m_bPhysics);
		// A zero in the table means that no flag is checked for that class, not that the class has
		// none.
		if (c.m_uFlag)
		{
			EXPECT_TRUE(c.m_pMeta->HasFlags(c.m_uFlag));
		}
	}
	oExpectScriptMethods(*oCTRegisterClass<oCPhysicStaticBoxGo>::MetaClass(),
		{{0x299A324, "Sc_SetCollisionActive", "Active"}, {0x299A325, "Sc_IsCollisionActive", nullptr}, {0x299A332, "Sc_ActivateCollision", nullptr},
			{0x299A333, "Sc_DeactivateCollision", nullptr}, {0x299A335, "Sc_ToggleCollisionActivation", nullptr}});
	oExpectScriptMethods(*oCTRegisterClass<oCPhysicStaticExtentGo>::MetaClass(),
		{{0x299A329, "Sc_SetCollisionActive", "Active"}, {0x299A32A, "Sc_IsCollisionActive", nullptr}, {0x299A32C, "Sc_ActivateCollision", nullptr},
			{0x299A32D, "Sc_DeactivateCollision", nullptr}, {0x299A32F, "Sc_ToggleCollisionActivation", nullptr}});
	// Four entries are expected here: the shape list has no toggle among them, unlike the box and
	// the extent.
	oExpectScriptMethods(*oCTRegisterClass<oCPhysicStaticShapeListGo>::MetaClass(),
		{{0x3881BE7, "Sc_SetCollisionActive", "Active"}, {0x3881BE8, "Sc_IsCollisionActive", nullptr}, {0x3881BE9, "Sc_ActivateCollision", nullptr},
			{0x3881BEA, "Sc_DeactivateCollision", nullptr}});
	struct
	{
		oIMetaClass const* m_pMeta;
		unsigned m_uId;
		char const* m_szName;
	} const attributes[] = {
		{oCTRegisterClass<oCPhysicStaticBoxGo>::MetaClass(), 0x299A334, "m_bActiveOnStart"},
		{oCTRegisterClass<oCPhysicStaticBoxGo>::MetaClass(), 0x299A336, "m_oFilter"},
		{oCTRegisterClass<oCPhysicStaticBoxGo>::MetaClass(), 0x299A326, "m_v3HalfExtent"},
		{oCTRegisterClass<oCPhysicStaticExtentGo>::MetaClass(), 0x299A32E, "m_bCollisionActiveOnStart"},
		{oCTRegisterClass<oCPhysicStaticExtentGo>::MetaClass(), 0x299A330, "m_oFilter"},
		{oCTRegisterClass<oCPhysicStaticBoxGoState>::MetaClass(), 0x6E65D81, "m_bActive"},
		{oCTRegisterClass<oCPhysicStaticExtentGoState>::MetaClass(), 0x6E65D82, "m_bActive"},
	};
	for (auto const& a : attributes)
	{
		oIMetaAttribute const* attribute = a.m_pMeta->FindAttribute(a.m_uId, false);
		// An assertion rather than an expectation, because the next check dereferences the
		// pointer.
		ASSERT_NE(attribute, nullptr) << a.m_szName;
		EXPECT_TRUE(attribute->GetName() == a.m_szName);
	}
	// From here on the defaults are read from the fixture's untouched objects, before any scene
	// has seen them.
	EXPECT_TRUE(m_oBox.m_oFilter == oCPhysicFilter::DefaultStatic);
	EXPECT_TRUE(m_oBox.GetHalfExtent() == oCVec3(1.f, 1.f, 1.f));
	EXPECT_TRUE(m_oBox.m_bActiveOnStart);
	EXPECT_EQ(m_oExtent.m_oExtent.GetKind(), int32_t(oSExtent::Box));
	EXPECT_TRUE(m_oList.GetInitialScale() == oCVec3(1.f, 1.f, 1.f));
	EXPECT_FALSE(m_oList.IsGameUpdatable());
	EXPECT_EQ(m_oList.GetComponents().GetLength(), 1u);
}

// The box: built active at registration, its start state at start; the
// switches and a new size keep or flip the state as told; no box, no state.
TEST_F(PhysicStaticGo, BoxSwitchesAndSize)
{
	EXPECT_FALSE(m_oBox.IsColActive()) << "no box before registration";
	// Neither switching on nor setting a size may create a box before registration; the null check
	// after both calls covers the two together.
	m_oBox.Sc_ActivateCollision();
	m_oBox.SetHalfExtent(oCVec3(2.f, 0.5f, 2.f));
	EXPECT_EQ(m_oBox.GetBox(), nullptr) << "only the size is stored";
	// Off on start, so that the state given by registration (on) and the one given by Start (off)
	// can be told apart.
	m_oBox.m_bActiveOnStart = false;
	m_oBox.SetInitialPos(oCVec3(0.f, 1.f, 0.f));
	m_pScene->Add(m_oBox);
	m_pScene->Register();
	oIStaticBox* box = m_oBox.GetBox();
	ASSERT_NE(box, nullptr);
	EXPECT_TRUE(box->IsActive()) << "active from registration to start";
	EXPECT_TRUE(box->GetHalfExtent() == oCVec3(2.f, 0.5f, 2.f));
	EXPECT_TRUE(box->m_oUserData.GetTarget() == &m_oBox);
	m_pScene->Start();
	EXPECT_FALSE(m_oBox.IsColActive()) << "not active on start";
	// Off to on to off again: each toggle starts from the state the one before it left.
	m_oBox.Sc_ToggleCollisionActivation();
	m_oBox.Sc_ToggleCollisionActivation();
	EXPECT_FALSE(m_oBox.IsColActive()) << "toggled twice: as it was";
	m_oBox.SetHalfExtent(oCVec3(3.f, 0.5f, 3.f));
	// Asked for again instead of using the earlier pointer, so the checks do not depend on whether
	// a new size keeps the same box object or replaces it.
	ASSERT_NE(m_oBox.GetBox(), nullptr);
	EXPECT_FALSE(m_oBox.IsColActive()) << "a new size while off stays off";
	EXPECT_TRUE(m_oBox.GetBox()->GetHalfExtent() == oCVec3(3.f, 0.5f, 3.f));
	m_oBox.Sc_SetCollisionActive(true);
	float y = 0.f;
	// x = 2.9 lies inside the new half width of 3 but outside the former 2, so a hit shows that
	// the new size reached the physics world and not just the object. The top is the centre height
	// 1 plus the half height 0.5.
	ASSERT_TRUE(Probe(2.9f, 0.f, y));
	EXPECT_NEAR(y, 1.5f, 1e-3f);

	// Moving the initial transform moves the box; the engine offset moves it too.
	m_oBox.SetInitialRot(oCQuaternion(0.f, 0.38268343f, 0.f, 0.92387953f));
	m_oBox.SetInitialPos(oCVec3(10.f, 0.f, 0.f));
	// The rotation is about the vertical axis, so the top stays level: centre height 0 plus half
	// height 0.5.
	ASSERT_TRUE(Probe(10.f, 0.f, y));
	EXPECT_NEAR(y, 0.5f, 1e-3f);
	// The corner of a 3 by 3 half size lies at 3 * 1.414 = 4.243 along the diagonal. The probe at
	// 4.1 from the centre is short of that but beyond the 3 an unturned box would reach, so it
	// hits only if the rotation was applied.
	EXPECT_TRUE(Probe(10.f + 4.1f, 0.f, y)) << "turned by 45 degrees: the corner reaches 3 sqrt 2";
	m_oBox.OffsetEnginePos(oCVec3(0.f, 0.f, 100.f), true);
	EXPECT_FALSE(Probe(10.f, 0.f, y));
	ASSERT_TRUE(Probe(10.f, 100.f, y));
	oCOBox3 obox;
	// The engine offset has moved the collision to z = 100, yet this box still stands at z = 0. It
	// describes the initial placement, so it cannot be used to find where the collision is now.
	m_oBox.GetWorldOBox(obox);
	EXPECT_TRUE(obox.m_m4Transform.GetTranslation() == oCVec3(10.f, 0.f, 0.f)) << "the initial matrix";
	EXPECT_TRUE(obox.m_b3Box.m_v3Max == oCVec3(3.f, 0.5f, 3.f));

	m_pScene->Unregister();
	EXPECT_EQ(m_oBox.GetBox(), nullptr);
	EXPECT_FALSE(m_oBox.Sc_IsCollisionActive());
	// With no box the state reads as off, and toggling must not turn that into on.
	m_oBox.Sc_ToggleCollisionActivation();
	EXPECT_FALSE(m_oBox.IsColActive());
}

// The saved state carries the switch, through the state class in both formats.
TEST_F(PhysicStaticGo, SavedStates)
{
	m_oExtent.m_oExtent.SetSphere(1.f);
	m_pScene->Add(m_oBox);
	m_pScene->Add(m_oExtent);
	m_pScene->Register();
	m_pScene->Start();
	// The box is off and the extent stays on, so the two saved states hold opposite values and
	// neither can pass by a shared default.
	m_oBox.Sc_DeactivateCollision();
	EXPECT_EQ(m_oBox.GetGoStateType(), oCTRegisterClass<oCPhysicStaticBoxGoState>::MetaClass());
	EXPECT_EQ(m_oExtent.GetGoStateType(), oCTRegisterClass<oCPhysicStaticExtentGoState>::MetaClass());
	// What Create returns is given back through Destroy, not through delete. unique_ptr skips its
	// deleter on null, so a failed Create only fails the assertions below.
	std::unique_ptr<oIGoState, void (*)(oIGoState*)> boxState(oIGoState::Create(*m_oBox.GetGoStateType()), &oIGoState::Destroy);
	std::unique_ptr<oIGoState, void (*)(oIGoState*)> extentState(oIGoState::Create(*m_oExtent.GetGoStateType()), &oIGoState::Destroy);
	ASSERT_NE(boxState, nullptr) << "a state class is made despite its flag 0x80";
	ASSERT_NE(extentState, nullptr);
	m_oBox.SaveGoState(*boxState);
	m_oExtent.SaveGoState(*extentState);
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCPhysicStaticBoxGoState box;
		oCPhysicStaticExtentGoState extent;
		// Set to the opposite of the stored value, so the false expected below can only come from
		// the load.
		box.m_bActive = true;
		ASSERT_TRUE(oTestLoadObject(box, oTestSaveObject(*boxState, binary), binary));
		ASSERT_TRUE(oTestLoadObject(extent, oTestSaveObject(*extentState, binary), binary));
		EXPECT_FALSE(box.m_bActive);
		EXPECT_TRUE(extent.m_bActive);
		// Both objects are switched against their saved state first. Without this the second
		// format would find them already as the first one left them, and LoadGoState could do
		// nothing unnoticed.
		m_oBox.Sc_ActivateCollision();
		m_oExtent.Sc_DeactivateCollision();
		m_oBox.LoadGoState(box);
		m_oExtent.LoadGoState(extent);
		EXPECT_FALSE(m_oBox.IsColActive());
		EXPECT_TRUE(m_oExtent.IsColActive());
	}
}

// The extent builds by kind, cones and capsules as the box of its box half
// sizes, and follows its current matrix.
TEST_F(PhysicStaticGo, ExtentKindsAndMatrix)
{
	struct
	{
		char const* m_szWhy;
		oCExtentUnion m_oExtent;
		int m_iKind;
		float m_fTop;
		// Each row is probed here for a hit and 0.1 further out for a miss, which brackets the
		// true edge. The sphere of radius 1.5 is hit at 1.45 and missed at 1.55; the box of half
		// width 0.75 is hit at 0.7 and missed at 0.8.
		float m_fEdge; // x reached at the centre's height
	} const rows[] = {
		{"a sphere", oCExtentUnion(1.5f), oSPhysicObjectKind::StaticSphere, 1.5f, 1.45f},
		{"a cylinder", oCExtentUnion(0.5f, 2.f), oSPhysicObjectKind::StaticCylinder, 2.f, 0.45f},
		{"a box", oCExtentUnion(oCVec3(2.f, 0.25f, 1.f)), oSPhysicObjectKind::StaticBox, 0.25f, 1.95f},
		{"a cone: its box", [] {
			 // The box half sizes are given first and outlive the change of kind. The expected top
			 // 0.5 and edge 0.7 follow from (0.75, 0.5, 0.75), not from the cone's own 0.5 and 3.
			 oCExtentUnion e(oCVec3(0.75f, 0.5f, 0.75f));
			 e.SetCone(0.5f, 3.f);
			 return e;
		 }(),
			oSPhysicObjectKind::StaticBox, 0.5f, 0.7f},
		{"a capsule: its box", [] {
			 // As for the cone: the capsule's 1 and 4 play no part in the expected heights and
			 // edges.
			 oCExtentUnion e(oCVec3(0.75f, 0.5f, 0.75f));
			 e.SetCapsule(1.f, 4.f);
			 return e;
		 }(),
			oSPhysicObjectKind::StaticBox, 0.5f, 0.7f},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// A new scene for each row, so the probes meet nothing from the row before. The extent was
		// unregistered at the end of that row, so the scene being replaced no longer has its
		// collision.
		m_pScene = std::make_unique<oCPhysicsScene>();
		// The shape has to be in place before Register, which builds the physics object from it.
		m_oExtent.m_oExtent = row.m_oExtent;
		m_pScene->Add(m_oExtent);
		m_pScene->Register();
		oIRigidObject* object = m_oExtent.GetPhysicObject();
		ASSERT_NE(object, nullptr);
		EXPECT_EQ(object->GetKind(), row.m_iKind);
		EXPECT_TRUE(object->m_oUserData.GetTarget() == &m_oExtent);
		float y = 0.f;
		ASSERT_TRUE(Probe(0.f, 0.f, y));
		EXPECT_NEAR(y, row.m_fTop, 0.01f);
		EXPECT_TRUE(Probe(row.m_fEdge, 0.f, y));
		EXPECT_FALSE(Probe(row.m_fEdge + 0.1f, 0.f, y));
		m_pScene->Unregister();
		EXPECT_EQ(m_oExtent.GetPhysicObject(), nullptr);
	}

	// The current matrix: moved by SetPos, back to the initial one at start.
	m_oExtent.m_oExtent = oCExtentUnion(oCVec3(1.f, 1.f, 1.f));
	m_oExtent.m_bCollisionActiveOnStart = false;
	// This is still the scene of the last row, with the extent in it, so registering again builds
	// the new box without another Add.
	m_pScene->Register();
	m_oExtent.SetPos(oCVec3(20.f, 0.f, 0.f));
	float y = 0.f;
	EXPECT_TRUE(Probe(20.f, 0.f, y));
	m_pScene->Start();
	EXPECT_FALSE(m_oExtent.IsColActive()) << "not active on start";
	// Start has just switched the extent off, and a probe passes through collision that is off. It
	// must be on again, or the miss at x = 20 would prove nothing about its position.
	m_oExtent.Sc_ToggleCollisionActivation();
	EXPECT_FALSE(Probe(20.f, 0.f, y)) << "back at the initial matrix";
	EXPECT_TRUE(Probe(0.f, 0.f, y));
	oCOBox3 box;
	m_oExtent.GetWorldOBox(box);
	EXPECT_TRUE(box.m_b3Box.m_v3Max == oCVec3(1.f, 1.f, 1.f));
}

// The shape list through its component: placed with the initial scale, its
// box the held mesh's, named after its mesh.
TEST_F(PhysicStaticGo, ShapeListObject)
{
	oCOBox3 untouched;
	// Values no real answer here would have, so any write to the box shows.
	untouched.m_b3Box = oCBox3{oCVec3(7.f), oCVec3(8.f)};
	m_oList.GetWorldOBox(untouched);
	EXPECT_TRUE(untouched.m_b3Box.m_v3Min == oCVec3(7.f)) << "no mesh held: the box is left as it was";
	oCTString<char> name, own;
	m_oList.BuildShortName(name);
	// The qualified call goes past the shape list's own version to the base class's, which gives
	// the name to compare with.
	m_oList.oCPosRotGo::BuildShortName(own);
	EXPECT_TRUE(name == own) << "no mesh: the object's own short name";

	// The mesh is named before Register, when the collision is built from it.
	m_oList.GrabCollisionCpt().m_rCollisionMesh = oCCollisionRoot::Ref("Slab.colsrc");
	m_oList.SetInitialPos(oCVec3(0.f, 2.f, 0.f));
	m_oList.SetInitialScale(oCVec3(1.f, 2.f, 1.f));
	m_pScene->Add(m_oList);
	m_pScene->Register();
	float y = 0.f;
	ASSERT_TRUE(Probe(0.5f, 1.5f, y));
	EXPECT_NEAR(y, 4.f, 1e-3f) << "1 m high, doubled, 2 m up";
	m_oList.Sc_DeactivateCollision();
	EXPECT_FALSE(m_oList.Sc_IsCollisionActive());
	EXPECT_FALSE(Probe(0.5f, 1.5f, y));
	m_oList.Sc_ActivateCollision();
	EXPECT_TRUE(Probe(0.5f, 1.5f, y));
	m_oList.SetInitialPos(oCVec3(5.f, 0.f, 0.f));
	// The same point of the slab as before, 0.5 from its origin, now at 5 + 0.5. The move takes
	// effect while registered, without registering again.
	EXPECT_TRUE(Probe(5.5f, 1.5f, y));

	oCOBox3 box;
	m_oList.GetWorldOBox(box);
	// The box keeps the mesh's unscaled size, 1 high, and the scale of 2 sits in the matrix, in
	// the row checked next. World sizes need both: 1 * 2 = 2 m.
	EXPECT_TRUE(box.m_b3Box.m_v3Max == oCVec3(1.f, 1.f, 2.f));
	GeometryRecorderNear(box.m_m4Transform.GetRow(1), oCVec3(0.f, 2.f, 0.f));
	// Emptied so that the name from the first call has no part in the comparison.
	name.Clear();
	m_oList.BuildShortName(name);
	EXPECT_TRUE(name == "Slab.colsrc");

	for (bool binary : {false, true})
	{
		oCPhysicStaticShapeListGo back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(m_oList, binary), binary));
		EXPECT_TRUE(back.GetInitialScale() == oCVec3(1.f, 2.f, 1.f));
		EXPECT_TRUE(back.GetCollisionCpt().m_rCollisionMesh == oCCollisionRoot::Ref("Slab.colsrc"));
	}
	// Data stored under the class's former name reads as this class.
	std::string old = oTestSaveObject(m_oList, false);
	size_t const at = old.find("oCPhysicStaticShapeListGo[");
	ASSERT_NE(at, std::string::npos);
	// The search includes the bracket but the replaced length does not, so the bracket stays and
	// only the class name changes.
	old.replace(at, std::strlen("oCPhysicStaticShapeListGo"), "oCBasicStaticShapeList");
	oCPhysicStaticShapeListGo renamed;
	ASSERT_TRUE(oTestLoadObject(renamed, old, false));
	EXPECT_TRUE(renamed.GetInitialScale() == oCVec3(1.f, 2.f, 1.f));
}

// Old files: a box of minor 1 with its filter as two words and no start
// state; an extent of minor 0 from before its dynamic-matrix base.
TEST_F(PhysicStaticGo, OldStoredFormsAndRefusedSizes)
{
	oCPhysicStaticBoxGo box;
	// The old file says nothing of the start state, so the value set here is the one expected
	// after the load.
	box.m_bActiveOnStart = true;
	ASSERT_TRUE(oTestLoadObject(box, oTestReadFile(TARN_TEST_DATA "/StaticBoxGo.m1.ot"), false));
	EXPECT_EQ(box.m_oFilter.GetGroup(), 5);
	EXPECT_EQ(box.m_oFilter.GetMask(), 10);
	EXPECT_TRUE(box.m_oFilter.IsCustom());
	EXPECT_TRUE(box.m_bActiveOnStart);
	EXPECT_TRUE(box.GetHalfExtent() == oCVec3(2.f, 0.5f, 1.f));
	EXPECT_TRUE(box.GetInitialPos() == oCVec3(4.f, 0.f, 0.f));

	oCPhysicStaticExtentGo extent;
	ASSERT_TRUE(oTestLoadObject(extent, oTestReadFile(TARN_TEST_DATA "/StaticExtentGo.m0.ot"), false));
	EXPECT_EQ(extent.m_oExtent.GetKind(), int32_t(oSExtent::Sphere));
	EXPECT_EQ(extent.m_oExtent.m_fSphereRadius, 1.5f);
	EXPECT_TRUE(extent.m_oFilter == oCPhysicFilter::DefaultStatic);
	EXPECT_TRUE(extent.m_bCollisionActiveOnStart);
	EXPECT_TRUE(extent.GetInitialPos() == oCVec3(0.f, 3.f, 0.f));

	// The objects read from old data are stored again in the present form and must come back
	// equal, the two-word filter included.
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCPhysicStaticBoxGo b;
		oCPhysicStaticExtentGo e;
		ASSERT_TRUE(oTestLoadObject(b, oTestSaveObject(box, binary), binary));
		ASSERT_TRUE(oTestLoadObject(e, oTestSaveObject(extent, binary), binary));
		EXPECT_TRUE(b.m_oFilter == box.m_oFilter);
		EXPECT_TRUE(b.GetHalfExtent() == box.GetHalfExtent());
		EXPECT_EQ(e.m_oExtent.m_fSphereRadius, 1.5f);
	}

	// Sizes that are not numbers: refused when read, and never built.
	std::string bad = oTestReadFile(TARN_TEST_DATA "/StaticBoxGo.m1.ot");
	// Old and new text are both 12 characters, so the rest of the file keeps its place. If the
	// text were not found, find would give npos and replace would throw, failing the test rather
	// than loading an unchanged file.
	bad.replace(bad.find("f|(null)=0.5"), 12, "f|(null)=nan");
	oCPhysicStaticBoxGo refused;
	EXPECT_FALSE(oTestLoadObject(refused, bad, false));
	std::string badBall = oTestReadFile(TARN_TEST_DATA "/StaticExtentGo.m0.ot");
	badBall.replace(badBall.find("=1.5"), 4, "=inf");
	EXPECT_FALSE(oTestLoadObject(extent, badBall, false));

	// Here the bad value comes through the setter, not a load, so it is registration that has to
	// decline it. The object then behaves as one without a box: nothing in the world, and the
	// switches leave it off.
	m_oBox.SetHalfExtent(oCVec3(NAN, 1.f, 1.f));
	m_pScene->Add(m_oBox);
	m_pScene->Register();
	EXPECT_EQ(m_oBox.GetBox(), nullptr);
	EXPECT_EQ(m_pScene->World().GetDynamicsWorld().getNumCollisionObjects(), 0);
	m_oBox.Sc_ToggleCollisionActivation();
	EXPECT_FALSE(m_oBox.IsColActive());
}

// Drawing: the box faint then opaque in its group's colour when asked; the
// extent at least once, twice when asked.
TEST_F(PhysicStaticGo, DebugDrawing)
{
	m_oBox.m_oFilter = oCPhysicFilter(0x4, 0xFFFF); // red
	oCDebugDrawInfo info;
	{
		// A separate recorder for each drawing, so that each count belongs to one object alone.
		CGeometryRecorder none;
		m_oBox.DebugDraw(none, info);
		EXPECT_TRUE(none.Named("OBox").empty());
		CGeometryRecorder once;
		m_oExtent.DebugDraw(once, info);
		EXPECT_EQ(once.Named("OBox").size(), 1u);
	}
	info.m_bSelected = true;
	CGeometryRecorder twice, extent;
	m_oBox.DebugDraw(twice, info);
	m_oExtent.DebugDraw(extent, info);
	std::vector<SGeometryDrawCall> const boxes = twice.Named("OBox");
	ASSERT_EQ(boxes.size(), 2u);
	// The order matters as well as the colours: the faint one, alpha 0.25, is recorded before the
	// opaque one.
	EXPECT_EQ(boxes[0].m_oColor, oCColor(1.f, 0.f, 0.f, 0.25f));
	EXPECT_EQ(boxes[1].m_oColor, oCColor(1.f, 0.f, 0.f, 1.f));
	EXPECT_EQ(extent.Named("OBox").size(), 2u);
}

// One level of every kind of static collision, typed from the objects'
// layouts, probed from above at heights worked out from its numbers.
TEST_F(PhysicStaticGo, LevelOfEveryKindCollides)
{
	// Local to the test body, so it is destroyed before TearDown drops the scene; it is therefore
	// removed from the run before the test ends.
	oCGameLevel level;
	ASSERT_TRUE(m_pScene->Run().LoadLevel(level, TARN_TEST_DATA "/StaticCollision.level.ot"));
	m_pScene->Start();
	// Each height is centre plus half height: the ball 2 + 1 = 3, the drum 1 + 0.75 = 1.75. The
	// wall is 2 m high but its top is at 1, since it reaches equally above and below its line at y
	// = 0. The post is probed at x = 10.2, within 0.25 of the wall's end at x = 10.
	struct
	{
		char const* m_szWhat;
		float m_fX, m_fZ;
		float m_fY; // -1: nothing there
	} const probes[] = {
		{"the floor: a static box of half height 0.5 centred at y = -0.5", -8.f, -8.f, 0.f},
		{"the table: a box 1 m up, half height 0.1", 0.f, 6.f, 1.1f},
		{"the table switched off at start: the floor under it", 0.f, 9.f, 0.f},
		{"a ball of radius 1 at y = 2", 5.f, 0.f, 3.f},
		{"a drum: cylinder of half height 0.75 at y = 1", -5.f, 0.f, 1.75f},
		{"a cone: the box of its box half sizes, stored for boxes only, so (1, 1, 1) at y = 0.5", 0.f, -5.f, 1.5f},
		{"the slab shape list at (8, 0, 8), scaled 2 in y", 8.f, 8.f, 2.f},
		{"the collision mesh at (-8, 0, 8): the ball of Ball.colsrc", -8.f, 8.f, 3.f},
		{"the wall along z from (10, 0, -4) to (10, 0, 4), 2 m high", 10.f, 0.f, 1.f},
		{"a wall post of radius 0.25", 10.2f, 4.f, 1.f},
		{"beyond the floor", 30.f, 30.f, -1.f},
	};
	for (auto const& p : probes)
	{
		SCOPED_TRACE(p.m_szWhat);
		float y = 0.f;
		bool const hit = Probe(p.m_fX, p.m_fZ, y);
		// The exact comparison works because -1 is copied from the table unchanged, and no
		// expected height is negative. The assertion stops at the first probe that hits or misses
		// wrongly.
		ASSERT_EQ(hit, p.m_fY != -1.f);
		if (hit)
		{
			EXPECT_NEAR(y, p.m_fY, 0.01f);
		}
	}
	m_pScene->Stop();
	m_pScene->Run().RemoveLevel(level);
	// Counted only after the level is removed, as the fixture's own objects were never added to
	// this scene: whatever remained would be the level's.
	EXPECT_EQ(m_pScene->World().GetDynamicsWorld().getNumCollisionObjects(), 0) << "every object gave its collision back";
}
