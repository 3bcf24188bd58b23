// The dynamic box: falling and resting on static collision as the object's
// own transform, its size changed in play, its switches, what it answers
// without a body, its stored form and its drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CollisionFixture.h"
#include "Math/GeometryRecorder.h"
#include "PhysicsGame/oPhysicDynamicBoxGo.h"
#include "PhysicsGame/oPhysicStaticGo.h"
#include "PhysicsGame/oPhysicsGameDefinitions.h"
#include "PhysicsScene.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// A dynamic box 5 m above a static floor whose top is y = 0.
	class PhysicDynamicBoxGo : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			m_oFloor.SetHalfExtent(oCVec3(20.f, 0.5f, 20.f));
			m_oFloor.SetInitialPos(oCVec3(0.f, -0.5f, 0.f));
			m_oBox.SetInitialPos(oCVec3(1.f, 5.f, 2.f));
			m_pScene->World().SetGravity(oCVec3(0.f, -9.81f, 0.f));
			m_pScene->Add(m_oFloor);
			m_pScene->Add(m_oBox);
		}
		void TearDown() override { m_pScene.reset(); }

		oCPhysicStaticBoxGo m_oFloor;
		oCPhysicDynamicBoxGo m_oBox;
		std::unique_ptr<oCPhysicsScene> m_pScene = std::make_unique<oCPhysicsScene>();
	};
} // namespace

TEST_F(PhysicDynamicBoxGo, Registration)
{
	oExpectClassRegistration({"oCPhysicDynamicBoxGo", 0x2E5C770, "oCMatrixGo", 1, 2, false});
	oIMetaClass const& meta = *m_oBox.GetMetaClass();
	EXPECT_TRUE(meta.GetLabel() == "Dynamic box");
	EXPECT_TRUE(meta.HasFlags(4));
	EXPECT_TRUE(oSGameObjectClass::GetMetaClassCategory(meta) == oGameObjectMetaClassCategory::Physics());
	oExpectScriptMethods(meta, {{0x299A324, "Sc_SetCollisionActive", "Active"}, {0x299A325, "Sc_IsCollisionActive", nullptr},
								   {0x299A332, "Sc_ActivateCollision", nullptr}, {0x299A333, "Sc_DeactivateCollision", nullptr},
								   {0x299A335, "Sc_ToggleCollisionActivation", nullptr}});
	struct
	{
		unsigned m_uId;
		char const* m_szName;
	} const attributes[] = {{0x299A334, "m_bActiveOnStart"}, {0x299A326, "m_v3HalfExtent"}, {0x299A327, "m_fWeight"}};
	for (auto const& a : attributes)
	{
		oIMetaAttribute const* attribute = meta.FindAttribute(a.m_uId, false);
		ASSERT_NE(attribute, nullptr) << a.m_szName;
		EXPECT_TRUE(attribute->GetName() == a.m_szName);
	}
	oCPhysicDynamicBoxGo const fresh;
	EXPECT_TRUE(fresh.GetHalfExtent() == oCVec3(1.f, 1.f, 1.f));
	EXPECT_TRUE(fresh.m_bActiveOnStart);
	EXPECT_EQ(fresh.m_fWeight, 1.f);
}

// A box of 1 kg and half sizes (1, 1, 1) falls onto the floor and rests on
// it; the object's position and rotation are the body's.
TEST_F(PhysicDynamicBoxGo, FallsAndRests)
{
	m_oBox.SetInitialRot(oCQuaternion(0.f, 0.38268343f, 0.f, 0.92387953f));
	m_oBox.SetInitialPos(oCVec3(1.f, 5.f, 2.f));
	m_pScene->Register();
	ASSERT_NE(m_oBox.GetBody(), nullptr);
	EXPECT_TRUE(m_oBox.GetBody()->GetFilter() == oCPhysicFilter::DefaultDynamic);
	EXPECT_EQ(m_oBox.GetBody()->GetMass(), 1.f);
	EXPECT_TRUE(m_oBox.GetBody()->m_oUserData.IsNull()) << "no owner";
	GeometryRecorderNear(m_oBox.GetPos(), oCVec3(1.f, 5.f, 2.f));
	m_pScene->Start();
	m_pScene->Steps(30, 1.f / 60.f);
	float const falling = m_oBox.GetPos().m_fY;
	EXPECT_LT(falling, 4.5f);
	EXPECT_GT(falling, 1.f);
	m_pScene->Steps(300, 1.f / 60.f);
	oCVec3 const rest = m_oBox.GetPos();
	EXPECT_NEAR(rest.m_fY, 1.f, 0.05f) << "resting on the floor";
	EXPECT_NEAR(rest.m_fX, 1.f, 0.05f);
	EXPECT_NEAR(rest.m_fZ, 2.f, 0.05f);
	oCQuaternion const q = m_oBox.GetRot();
	EXPECT_NEAR(std::fabs(q.m_fY), 0.38268343f, 0.01f) << "still turned as it was dropped";
	oCOBox3 box;
	m_oBox.GetWorldOBox(box);
	EXPECT_TRUE(box.m_m4Transform.GetTranslation() == oCVec3(1.f, 5.f, 2.f)) << "the box around the initial matrix";
	EXPECT_TRUE(box.m_b3Box.m_v3Max == oCVec3(1.f, 1.f, 1.f));
}

// A new size in play: a new body back at the initial matrix, switched as
// the old one was. Off then toggled: on.
TEST_F(PhysicDynamicBoxGo, NewSizeAndSwitches)
{
	m_pScene->Register();
	m_pScene->Start();
	m_pScene->Steps(120, 1.f / 60.f);
	ASSERT_LT(m_oBox.GetPos().m_fY, 2.f);
	for (bool active : {true, false})
	{
		SCOPED_TRACE(active ? "on" : "off");
		m_oBox.SetColActive(active);
		m_oBox.SetHalfExtent(oCVec3(0.5f, 0.25f, 0.5f));
		ASSERT_NE(m_oBox.GetBody(), nullptr);
		EXPECT_TRUE(m_oBox.GetBody()->GetHalfExtent() == oCVec3(0.5f, 0.25f, 0.5f));
		EXPECT_EQ(m_oBox.IsColActive(), active);
		GeometryRecorderNear(m_oBox.GetPos(), oCVec3(1.f, 5.f, 2.f));
	}
	m_oBox.Sc_DeactivateCollision();
	m_oBox.Sc_ToggleCollisionActivation();
	EXPECT_TRUE(m_oBox.Sc_IsCollisionActive());
	m_pScene->Steps(60, 1.f / 60.f);
	EXPECT_LT(m_oBox.GetPos().m_fY, 4.9f) << "it falls again";

	// Teleported by a new initial position.
	m_oBox.SetInitialPos(oCVec3(-3.f, 8.f, 0.f));
	GeometryRecorderNear(m_oBox.GetPos(), oCVec3(-3.f, 8.f, 0.f));
}

// Not active on start: in the world from registration, out from start.
// Without a body the object answers its initial matrix.
TEST_F(PhysicDynamicBoxGo, StartStateAndNoBody)
{
	m_oBox.SetInitialRot(oCQuaternion(0.f, 0.f, 0.70710678f, 0.70710678f));
	m_oBox.SetHalfExtent(oCVec3(2.f, 2.f, 2.f));
	EXPECT_TRUE(m_oBox.GetPos() == oCVec3(1.f, 5.f, 2.f)) << "no body: the initial position";
	EXPECT_EQ(m_oBox.GetRot().m_fZ, 0.70710678f);
	EXPECT_FALSE(m_oBox.IsColActive());
	m_oBox.Sc_ActivateCollision();
	EXPECT_EQ(m_oBox.GetBody(), nullptr);

	m_oBox.m_bActiveOnStart = false;
	m_pScene->Register();
	EXPECT_TRUE(m_oBox.IsColActive());
	EXPECT_TRUE(m_oBox.GetBody()->GetHalfExtent() == oCVec3(2.f, 2.f, 2.f)) << "built with the stored size";
	m_pScene->Start();
	EXPECT_FALSE(m_oBox.IsColActive());
	m_pScene->Steps(30, 1.f / 60.f);
	GeometryRecorderNear(m_oBox.GetPos(), oCVec3(1.f, 5.f, 2.f)); // out of the simulation: it stays
	m_pScene->Stop();
	EXPECT_FALSE(m_oBox.IsColActive()) << "stop changes nothing";
	m_pScene->Unregister();
	EXPECT_EQ(m_oBox.GetBody(), nullptr);
	EXPECT_TRUE(m_oBox.GetPos() == oCVec3(1.f, 5.f, 2.f));
	EXPECT_EQ(m_pScene->World().GetDynamicsWorld().getNumCollisionObjects(), 0);
}

TEST_F(PhysicDynamicBoxGo, StoredFormAndRefusals)
{
	m_oBox.SetHalfExtent(oCVec3(0.5f, 1.5f, 2.5f));
	m_oBox.m_bActiveOnStart = false;
	m_oBox.m_fWeight = 12.f;
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCPhysicDynamicBoxGo back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(m_oBox, binary), binary));
		EXPECT_TRUE(back.GetHalfExtent() == oCVec3(0.5f, 1.5f, 2.5f));
		EXPECT_FALSE(back.m_bActiveOnStart);
		EXPECT_EQ(back.m_fWeight, 12.f);
		EXPECT_TRUE(back.GetInitialPos() == oCVec3(1.f, 5.f, 2.f));
	}
	std::string text = oTestSaveObject(m_oBox, false);
	size_t const at = text.find("f|(null)=12\n");
	ASSERT_NE(at, std::string::npos) << "the weight last";
	text.replace(at, 12, "f|(null)=nan\n");
	oCPhysicDynamicBoxGo refused;
	EXPECT_FALSE(oTestLoadObject(refused, text, false));

	// A size the world refuses builds no body and breaks nothing.
	m_oBox.SetHalfExtent(oCVec3(-1.f, 1.f, 1.f));
	m_pScene->Register();
	EXPECT_EQ(m_oBox.GetBody(), nullptr);
	m_oBox.Sc_ToggleCollisionActivation();
	EXPECT_FALSE(m_oBox.IsColActive());
}

// In game: the body's box, white while on, grey while off; else the
// initial box in blue.
TEST_F(PhysicDynamicBoxGo, DebugDrawing)
{
	oCDebugDrawInfo info;
	CGeometryRecorder edition;
	m_oBox.DebugDraw(edition, info);
	ASSERT_EQ(edition.Named("OBox").size(), 1u);
	EXPECT_EQ(edition.Named("OBox")[0].m_oColor, oColors::Blue);
	EXPECT_TRUE(edition.Named("OBox")[0].m_m4Matrix.GetTranslation() == oCVec3(1.f, 5.f, 2.f));
	m_pScene->Register();
	info.m_bInGame = true;
	for (bool active : {true, false})
	{
		m_oBox.SetColActive(active);
		CGeometryRecorder game;
		m_oBox.DebugDraw(game, info);
		ASSERT_EQ(game.Named("OBox").size(), 1u);
		EXPECT_EQ(game.Named("OBox")[0].m_oColor, active ? oColors::White : oColors::Gray);
	}
}
