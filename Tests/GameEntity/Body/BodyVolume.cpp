// The collision volume: its stored layouts (typed by hand), its contacts
// grouped and masked, its rebuild on a radius change, its local bounds, the
// orthogonality check, and bad values that leave it without a body.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "Basis/oGameReport.h"
#include "Body/BodyTypes.h"
#include "Engine/Scene/oGameLevel.h"
#include "Math/GeometryRecorder.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

namespace
{
	oCEntityCpntCollisionVolumeSettings* oLoadVolume(char const* file)
	{
		auto* s = oCTRegisterClass<oCEntityCpntCollisionVolumeSettings>::MetaClass()->CreateObjectPtrT<oCEntityCpntCollisionVolumeSettings>();
		EXPECT_TRUE(oTestLoadObject(*s, oTestReadFile(std::string(TARN_TEST_DATA) + "/Body/" + file), false)) << file;
		return s;
	}
} // namespace

// Older layouts lack later fields, which keep their defaults. Rows: file,
// soft extraction, default extraction priority, why.
TEST(BodyVolume, StoredForms)
{
	struct oSRow
	{
		char const* m_szFile;
		bool m_bSoft;
		int m_iPriority;
		float m_fRadius;
		char const* m_szWhy;
	} const rows[] = {
		{"CollisionVolume.minor2.ot", false, 0, 1.f, "no radius yet; an extra picker after the locator is skipped"},
		{"CollisionVolume.minor4.ot", false, 0, 0.3f, "radius, then nothing past the locator"},
		{"CollisionVolume.minor6.ot", true, 3, 0.3f, "the unsigned after the soft flag is the priority's default"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCEntityCpntCollisionVolumeSettings* s = oLoadVolume(row.m_szFile);
		EXPECT_EQ(s->m_oFilter.GetGroup(), 2u);
		EXPECT_EQ(s->m_oFilter.GetMask(), 3u);
		EXPECT_EQ(s->m_oExtent.GetKind(), oSExtent::Box);
		EXPECT_EQ(s->m_oExtent.m_v3BoxExtent, oCVec3(0.5f, 1.f, 0.5f));
		EXPECT_EQ(s->m_oRadius.GetDefaultValue().GetFloat(), row.m_fRadius);
		EXPECT_EQ(s->m_eType, oSCollisionVolumeType::Extent);
		EXPECT_EQ(s->m_bSoftExtraction, row.m_bSoft);
		EXPECT_EQ(s->m_oExtractionPriority.GetDefaultValue().GetInt(), row.m_iPriority);
		EXPECT_EQ(s->m_fFriction, 0.5f);
		EXPECT_EQ(s->m_fRestitution, 0.5f);
		EXPECT_FALSE(s->m_bKinematic);
		EXPECT_FALSE(s->m_bGhost);
		EXPECT_EQ(s->m_oScale.GetDefaultValue().GetVec3(), oCVec3(1.f, 1.f, 1.f));
		oISerializable::DestroyObject(s);
	}
	oCEntityCpntCollisionVolumeSettings current;
	current.m_bGhost = true;
	current.m_oUserFlags.SetFlag(3, true);
	current.m_oExtent.SetCapsule(0.5f, 2.f);
	oExpectLogicRoundTrip(current);
}

// A ghost on the floor touching two volumes of other entities: contacts of
// the level have no owner and form no group; each owner one group, in the
// order first seen; a contact matching two masks is listed twice.
TEST(BodyVolume, Contacts)
{
	oSBodyWorld world;
	world.AddBox(oCVec3(0.f, -1.f, 0.f), oCVec3(10.f, 1.f, 10.f));
	oSTestTemplate probeT, boxT, ballT;
	oAddGhostBox(probeT, "Body", oCVec3(0.5f, 0.5f, 0.5f));
	oAddGhostBox(boxT, "Body", oCVec3(0.5f, 0.5f, 0.5f), false);
	oAddGhostBox(ballT, "Body", oCVec3(0.5f, 0.5f, 0.5f), false).m_oExtent.SetSphere(0.5f);
	oCEntity& probe = world.Spawn(probeT.Register());
	probe.SetPosition(oCVec3(0.f, 0.4f, 0.f)); // 0.1 into the floor
	oCEntity& box = world.Spawn(boxT.Register());
	box.SetPosition(oCVec3(0.9f, 0.4f, 0.f));
	oCEntity& ball = world.Spawn(ballT.Register());
	ball.SetPosition(oCVec3(-0.9f, 0.5f, 0.f));
	auto& volume = oBodyCpnt<oCEntityCpntCollisionVolume>(probe, "Body");
	volume.ProcessCollisions();

	unsigned level = 0, boxes = 0, balls = 0;
	for (oCGhostCollisionData const& c : volume.GetContacts())
	{
		void* owner = c.m_oOtherUserData.GetTarget();
		level += owner == nullptr;
		boxes += owner == oLogicCpnt(box, "Body");
		balls += owner == oLogicCpnt(ball, "Body");
	}
	EXPECT_GT(level, 0u);
	EXPECT_GT(boxes, 1u) << "a face contact gives several points";
	EXPECT_EQ(balls, 1u);
	oCTVector<oCCollisionData> groups;
	volume.ComputeSortedCollisionData(groups);
	ASSERT_EQ(groups.GetLength(), 2u);
	EXPECT_EQ(groups[0].m_aContacts.GetLength() + groups[1].m_aContacts.GetLength(), boxes + balls);
	EXPECT_NE(groups[0].m_pOwner, groups[1].m_pOwner);
	EXPECT_EQ(groups[0].m_pOwnerMetaClass, oCTRegisterClass<oCEntityCpntCollisionVolume>::MetaClass());

	oCCollisionList listed;
	uint16_t const masks[] = {1, 3};
	volume.GetCollisionsWith(oCTBuffer<uint16_t const>(masks), listed);
	EXPECT_EQ(listed.GetLength(), 2 * level + boxes + balls) << "level contacts match both masks";
	volume.GetCollisionsWith(c_u16BodyGroup, listed);
	EXPECT_EQ(listed.GetLength(), boxes + balls);
	volume.GetAllCollisions(listed);
	EXPECT_EQ(listed.GetLength(), volume.GetContacts().GetLength());
	EXPECT_TRUE(listed.IsCurrent());
	volume.ProcessCollisions();
	EXPECT_FALSE(listed.IsCurrent()) << "the next pass makes a kept list stale";
#if oDEV_ASSERTS
	EXPECT_DEATH((void)listed[0], "IsCurrent");
#endif
}

// A radius change while active rebuilds the object and keeps the contacts
// until the next pass; while inactive it waits.
TEST(BodyVolume, RadiusChange)
{
	oSBodyWorld world;
	world.AddBox(oCVec3(0.f, -1.f, 0.f), oCVec3(10.f, 1.f, 10.f));
	oSTestTemplate t;
	t.Add("Pub", true);
	auto& s = oAddGhostBox(t, "Body", oCVec3(1.f, 1.f, 1.f));
	s.m_oExtent.SetSphere(9.f);
	s.m_oRadius.SetCpntAndSignal(oCTStrLiteral<char>("Pub"), c_iLogicFloat);
	oCEntity& e = world.Spawn(t.Register());
	e.SetPosition(oCVec3(0.f, 0.9f, 0.f));
	auto& volume = oBodyCpnt<oCEntityCpntCollisionVolume>(e, "Body");
	auto radius = [&volume] { return static_cast<oIGhostSphere*>(volume.GetPhysicObject())->GetRadius(); };
	EXPECT_NEAR(radius(), 1.f, 1e-5f) << "the radius value, not the extent's";
	volume.ProcessCollisions();
	unsigned const before = volume.GetContacts().GetLength();
	ASSERT_GT(before, 0u);
	oTestCpnt(e, "Pub")->Publish(oCEntityValueUnion(2.f));
	EXPECT_NEAR(radius(), 2.f, 1e-5f);
	EXPECT_TRUE(volume.GetPhysicObject()->IsActive());
	EXPECT_EQ(volume.GetContacts().GetLength(), before);
	oCMatrix4 m;
	volume.GetPhysicObject()->GetTransform(m);
	EXPECT_NEAR(m.GetTranslation().m_fY, 0.9f, 1e-5f) << "placed again";

	oIEntityCpnt::SafeDeactivate(&volume);
	oTestCpnt(e, "Pub")->Publish(oCEntityValueUnion(3.f));
	oIEntityCpnt::SafeActivate(&volume);
	EXPECT_NEAR(radius(), 2.f, 1e-5f) << "changed while inactive: kept";
	oTestCpnt(e, "Pub")->Publish(oCEntityValueUnion(0.f));
	EXPECT_NEAR(radius(), oCEntityCpntCollisionVolume::c_fMinRadius, 1e-7f);
}

// Half sizes in the entity's frame: the radius value replaces the extent's.
TEST(BodyVolume, LocalBounds)
{
	struct oSRow
	{
		oCExtentUnion m_oExtent;
		oCVec3 m_v3Half;
		char const* m_szWhy;
	} const rows[] = {
		{oCExtentUnion(9.f, 2.f), oCVec3(0.5f, 2.f, 0.5f), "cylinder: radius, half height"},
		{oCExtentUnion(9.f, 2.f, true), oCVec3(0.5f, 1.5f, 0.5f), "capsule: height / 2 + radius"},
		{oCExtentUnion(9.f), oCVec3(0.5f, 0.5f, 0.5f), "sphere"},
		{oCExtentUnion(oCVec3(1.f, 2.f, 3.f)), oCVec3(1.f, 2.f, 3.f), "box: its half sizes"},
	};
	oSBodyWorld world;
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSTestTemplate t;
		auto& s = oAddGhostBox(t, "Body", oCVec3(1.f, 1.f, 1.f));
		s.m_oExtent = row.m_oExtent;
		s.m_oRadius.GrabDefaultValue().SetValue(0.5f);
		s.m_oLocator.m_m4Offset.SetTranslation(oCVec3(0.f, 1.f, 0.f));
		oCEntity& e = world.Spawn(t.Register());
		oCBox3 box(oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f));
		oBodyCpnt<oCEntityCpntCollisionVolume>(e, "Body")._GetLocalBounds(box);
		EXPECT_EQ(box.GetExtent() * 0.5f, row.m_v3Half);
		EXPECT_EQ(box.GetCenter(), oCVec3(0.f, 1.f, 0.f)) << "on the offset";
		world.m_oEntities.m_oContext.GrabOwnSpawner().DespawnAll();
	}
}

// Bad values leave the volume without a body, reported; it still runs.
TEST(BodyVolume, BadValues)
{
	struct oSRow
	{
		float m_fRadius;
		int m_iType;
		char const* m_szWhy;
	} const rows[] = {
		{std::numeric_limits<float>::quiet_NaN(), oSCollisionVolumeType::Extent, "NaN radius"},
		{-1.f, oSCollisionVolumeType::Extent, "negative radius"},
		{1.f, 7, "unknown volume type"},
	};
	oSBodyWorld world;
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSTestTemplate t;
		auto& s = oAddGhostBox(t, "Body", oCVec3(1.f, 1.f, 1.f));
		s.m_oExtent.SetSphere(1.f);
		s.m_oRadius.GrabDefaultValue().SetValue(row.m_fRadius);
		s.m_eType = row.m_iType;
		oCEntity& e = world.Spawn(t.Register());
		auto& volume = oBodyCpnt<oCEntityCpntCollisionVolume>(e, "Body");
		EXPECT_EQ(volume.GetPhysicObject(), nullptr);
		EXPECT_TRUE(volume.IsActivated());
		volume.ProcessCollisions();
		e.SetPosition(oCVec3(1.f, 0.f, 0.f));
		EXPECT_TRUE(volume.GetContacts().IsEmpty());
		world.m_oEntities.m_oContext.GrabOwnSpawner().DespawnAll();
	}
}

// Under a parent scaled on one axis, a turned entity's axes shear: the check
// fails with the message naming the volume; a uniform scale passes.
TEST(BodyVolume, Orthogonality)
{
	oSBodyWorld world;
	oSTestTemplate t;
	oAddGhostBox(t, "Body", oCVec3(1.f, 1.f, 1.f));
	oCEntity& e = world.Spawn(t.Register());
	auto& volume = oBodyCpnt<oCEntityCpntCollisionVolume>(e, "Body");
	oCTString<char> message;
	EXPECT_TRUE(volume._CheckMatrixOrthogonal(&message));
	oI3dGraphNode* root = e.GrabNode().GetParent();
	ASSERT_NE(root, nullptr);
	oCBasic3dGraphNode parent;
	root->AttachChild(parent);
	e.GrabNode().DetachFromParent();
	parent.AttachChild(e.GrabNode());
	for (bool uniform : {true, false})
	{
		parent.SetScale(uniform ? oCVec3(2.f, 2.f, 2.f) : oCVec3(1.f, 3.f, 1.f));
		oCQuaternion q;
		q.SetFromAxisAngle(oCVec3(0.f, 0.f, 1.f), uniform ? 0.6f : 0.9f); // a turn: the volume follows
		e.SetOrientation(q);
		message.Clear();
		EXPECT_EQ(volume._CheckMatrixOrthogonal(&message), uniform);
		EXPECT_EQ(message.IsEmpty(), uniform);
	}
	EXPECT_NE(oTestStr(message).find("The matrix is not orthogonal on the Collision Volume ["), std::string::npos) << oTestStr(message);
	e.GrabNode().DetachFromParent();
	root->AttachChild(e.GrabNode());
	parent.DetachFromParent();
}

// A spawner scaled on one axis: each volume tilted in its entity shears
// under the scale and makes one report entry pointing at the spawner; the
// upright one makes none.
TEST(BodyVolume, ScaledSpawnerCheck)
{
	oCGameLevel level; // outlives the world, which takes it out of the scene
	oSBodyWorld world;
	oCEntitySpawnerGo* spawner = oNew<oCEntitySpawnerGo>();
	spawner->SetGoName(oCTStrLiteral<char>("Crate"));
	spawner->SetSpawnAtStart(true);
	spawner->SetInitialScale(oCVec3(1.f, 3.f, 1.f));
	oCMatrix4 tilt;
	tilt.SetRotation(oCVec3(0.f, 0.f, 0.7853982f));
	std::vector<oCEntityCpntCollisionVolumeSettings*> volumes;
	for (char const* name : {"Upright", "TiltA", "TiltB"})
	{
		auto* s = oCTRegisterClass<oCEntityCpntCollisionVolumeSettings>::MetaClass()->CreateObjectPtrT<oCEntityCpntCollisionVolumeSettings>();
		spawner->GrabEntitySettings().AddEntityCpntSettings(*s);
		s->SetName(oCTStr<char>(name));
		s->m_bGhost = true;
		if (*name == 'T')
			s->m_oLocator.m_m4Offset = tilt;
		volumes.push_back(s);
	}
	level.AddGameObject(*spawner);
	world.m_oEntities.m_oRun.AddLevel(level);
	world.m_oEntities.m_oRun.Start();
	ASSERT_NE(spawner->GetEntity(), nullptr);
	unsigned entries = 0;
	for (oCEntityCpntCollisionVolumeSettings* s : volumes)
	{
		oCGameReport report;
		s->GameCheck(oSGameCheck::PreStart, report, spawner->GetEntitySettings());
		unsigned const errors = report.GetEntryCount(oSGameReportLevel::Error);
		EXPECT_EQ(errors, s->m_oLocator.m_m4Offset == tilt ? 1u : 0u) << oTestStr(s->GetCpntId().GetName());
		for (oCGameReportEntry const* entry : report.GetEntries())
			if (entry->GetLevel() == oSGameReportLevel::Error)
			{
				EXPECT_EQ(entry->GetObject(), spawner);
				EXPECT_NE(oTestStr(entry->GetText()).find("/Crate]."), std::string::npos) << oTestStr(entry->GetText());
			}
		entries += errors;
	}
	EXPECT_EQ(entries, 2u);
	world.m_oEntities.m_oRun.Stop();
	world.m_oEntities.m_oRun.RemoveLevel(level);
}

// A shape-list volume whose mesh is not loaded still gets its object, with
// no shapes: it touches nothing and its bounds are left as they were.
TEST(BodyVolume, ShapeListWithoutMesh)
{
	oSBodyWorld world;
	world.AddBox(oCVec3(0.f, -1.f, 0.f), oCVec3(10.f, 1.f, 10.f));
	for (bool ghost : {true, false})
	{
		SCOPED_TRACE(ghost ? "ghost" : "static");
		oSTestTemplate t;
		oAddGhostBox(t, "Body", oCVec3(1.f, 1.f, 1.f), ghost).m_eType = oSCollisionVolumeType::ShapeList;
		oCEntity& e = world.Spawn(t.Register());
		auto& volume = oBodyCpnt<oCEntityCpntCollisionVolume>(e, "Body");
		ASSERT_NE(volume.GetPhysicObject(), nullptr);
		volume.ProcessCollisions();
		EXPECT_TRUE(volume.GetContacts().IsEmpty());
		oCBox3 box(oCVec3(1.f, 2.f, 3.f), oCVec3(4.f, 5.f, 6.f));
		volume._GetLocalBounds(box);
		EXPECT_EQ(box.m_v3Min, oCVec3(1.f, 2.f, 3.f));
		EXPECT_EQ(box.m_v3Max, oCVec3(4.f, 5.f, 6.f));
		world.m_oEntities.m_oContext.GrabOwnSpawner().DespawnAll();
	}
}

// Drawn only while active and asked (or always by the settings): the shape
// twice, then per contact a sphere and two arrows in each option.
TEST(BodyVolume, DebugDraw)
{
	oSBodyWorld world;
	world.AddBox(oCVec3(0.f, -1.f, 0.f), oCVec3(10.f, 1.f, 10.f));
	oSTestTemplate t;
	auto& s = oAddGhostBox(t, "Body", oCVec3(0.5f, 0.5f, 0.5f));
	oCEntity& e = world.Spawn(t.Register());
	e.SetPosition(oCVec3(0.f, 0.4f, 0.f));
	auto& volume = oBodyCpnt<oCEntityCpntCollisionVolume>(e, "Body");
	volume.ProcessCollisions();
	unsigned const contacts = volume.GetContacts().GetLength();
	ASSERT_GT(contacts, 0u);
	oCDebugDrawInfo const info;
	auto count = [&](char const* name) {
		CGeometryRecorder recorder;
		volume.DebugDraw(recorder, info);
		unsigned n = 0;
		for (SGeometryDrawCall const& call : recorder.m_aCalls)
			n += call.m_sName == name;
		return std::make_pair(unsigned(recorder.m_aCalls.size()), n);
	};
	EXPECT_EQ(count("Sphere").first, 0u) << "not asked";
	s.m_bAlwaysDebugDraw = true;
	EXPECT_EQ(count("Sphere").second, 2 * contacts);
	oIEntityCpnt::SafeDeactivate(&volume);
	EXPECT_GT(count("Sphere").first, 0u) << "always: even inactive";
	s.m_bAlwaysDebugDraw = false;
	EXPECT_EQ(count("Sphere").first, 0u);
}
