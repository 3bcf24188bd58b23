// The test level objects that show a service at work: the positioning-node
// finder (its queries by kind, its drawing, its scattered nodes), the
// steering test, the geometry intersection test (colours changing together,
// switches changing the drawing only), the 3D line test, the audio listener,
// localization and reader tests, and their stored forms in both object
// formats, typed older forms and cut files.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Audio/oAudioModule.h"
#include "Game/Tests/oGeometryTestGo.h"
#include "Game/Tests/oGpnTestGo.h"
#include "Game/Tests/oServiceTestGo.h"
#include "Math/GeometryRecorder.h"
#include "Support/SceneRunner.h"
#include "Support/TestSerialization.h"

namespace oServiceTestGos
{
	constexpr float c_fDt = 1.f / 60.f;
	// The game object's lines in the text form.
	constexpr unsigned c_uGoLines = 20;

	std::string Fl(float v) { return "f|=" + std::to_string(v) + "\n"; }
	std::string Bo(bool v) { return v ? "b|=1\n" : "b|=0\n"; }
	std::string Ui(unsigned v) { return "u|=" + std::to_string(v) + "\n"; }
	std::string In(int v) { return "i|=" + std::to_string(v) + "\n"; }
	std::string Vec(float x, float y, float z) { return Fl(x) + Fl(y) + Fl(z); }
	// A positioned object's place: position, then no rotation.
	std::string Place(float x, float y, float z) { return Vec(x, y, z) + Fl(0.f) + Fl(0.f) + Fl(0.f) + Fl(1.f); }

	std::vector<std::string> Names(CGeometryRecorder const& r)
	{
		std::vector<std::string> names;
		for (SGeometryDrawCall const& call : r.m_aCalls)
			names.push_back(call.m_sName);
		return names;
	}

	// Both formats write and read back; each cut of the saved file is refused.
	template <class T>
	void RoundTripsAndRefusesCuts(T& object, T& back, bool binary)
	{
		std::string const bytes = oTestSaveObject(object, binary);
		ASSERT_FALSE(bytes.empty());
		ASSERT_TRUE(oTestLoadObject(back, bytes, binary)) << (binary ? "binary" : "text");
		for (size_t cut : {bytes.size() / 2, bytes.size() - 8})
		{
			T cutBack;
			EXPECT_FALSE(oTestLoadObject(cutBack, bytes.substr(0, cut), binary)) << (binary ? "binary" : "text") << " cut at " << cut;
		}
	}
} // namespace oServiceTestGos

using namespace oServiceTestGos;

// Each kind runs its own query (or none) from the object's place along its
// facing, and draws its shape and a circle round each node found; a
// minimum radius of 0 draws only the outer shape.
TEST(GpnTestGo, EachKindQueriesAndDrawsItsShape)
{
	// What one flat cone costs the recorder.
	CGeometryRecorder cone;
	cone.DrawFlatYCone(oCVec3::Null, oCVec3::UnitZ, oColors::Red, 1.f, 1.f);
	size_t const c = cone.m_aCalls.size();
	ASSERT_GT(c, 0u);
	struct
	{
		int m_iKind;
		float m_fMin;
		size_t m_uShapeCalls;
		bool m_bQueries;
		char const* m_szWhy;
	} const rows[] = {
		{0, 1.f, 2, true, "around: the inner and the outer circle"},
		{0, 0.f, 1, true, "around, no inner radius: the outer circle only"},
		{1, 1.f, 2 * c, true, "in the cone: the inner and the outer flat cone"},
		{1, 0.f, c, true, "in the cone, no inner radius: the outer flat cone only"},
		{2, 1.f, 4, true, "along the line: the band's four sides"},
		{3, 1.f, 0, false, "the box kind queries nothing and draws nothing"},
		{4, 1.f, 0, false, "the closest kind queries nothing and draws nothing"},
		{-1, 1.f, 0, false, "no kind"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCSceneRunner run;
		oCGameLevel level;
		oCGpnTestGo* test = oTestAddNamedGo<oCGpnTestGo>(level, "Finder");
		test->m_iGpnTestId = row.m_iKind;
		test->m_fAroundRadiusMin = row.m_fMin;
		test->m_fAroundRadiusMax = 10.f;
		test->m_fGpnSpawnRadius = 4.f; // every node within the outer radius
		test->m_fConeAngle = 6.2f;     // nearly all round
		test->m_fLineLength = 5.f;
		test->m_uGpnCount = 8;
		run.AddLevel(level);
		std::srand(7);
		run.Start();
		EXPECT_EQ(test->GetNodes().GetLength(), 8u);
		run.Step(c_fDt);
		EXPECT_EQ(test->GetFound().IsEmpty(), !row.m_bQueries);
		CGeometryRecorder r;
		test->DebugDraw(r, oCDebugDrawInfo());
		ASSERT_EQ(r.m_aCalls.size(), row.m_uShapeCalls + test->GetFound().GetLength());
		for (size_t i = row.m_uShapeCalls; i < r.m_aCalls.size(); ++i)
		{
			oCGlobalPositioningNode const& node = *test->GetFound()[unsigned(i - row.m_uShapeCalls)];
			EXPECT_EQ(r.m_aCalls[i].m_sName, "Circle") << "a circle round each node found";
			EXPECT_EQ(r.m_aCalls[i].m_aValues[0], node.m_fRadius);
		}
		for (SGeometryDrawCall const& call : r.m_aCalls)
			EXPECT_EQ(call.m_oColor, oColors::Red) << call.m_sName;
		run.Stop();
		EXPECT_TRUE(test->GetNodes().IsEmpty()) << "stop destroys the nodes";
		EXPECT_TRUE(test->GetFound().IsEmpty());
		run.RemoveLevel(level);
	}
}

// The nodes lie within the spawn radius at the random places the C library
// gives (the same for the same seed), with the object's radius; a count of
// 0 leaves the root empty and every query finds nothing; a second start
// rebuilds the nodes at new places.
TEST(GpnTestGo, NodesScatterWithinTheSpawnRadiusAndZeroLeavesTheRootEmpty)
{
	oCSceneRunner run;
	oCGameLevel level;
	oCGpnTestGo* test = oTestAddNamedGo<oCGpnTestGo>(level, "Finder");
	test->SetInitialPos(oCVec3(10.f, 2.f, -4.f));
	test->m_uGpnCount = 20;
	test->m_fGpnRadius = 0.25f;
	test->m_fGpnSpawnRadius = 3.f;
	run.AddLevel(level);
	std::srand(3);
	run.Start();
	ASSERT_EQ(test->GetNodes().GetLength(), 20u);
	std::vector<float> first;
	for (oCGlobalPositioningNode const* node : test->GetNodes())
	{
		oCVec3 const d = node->m_v3Position - oCVec3(10.f, 2.f, -4.f);
		EXPECT_LE(std::sqrt(d.m_fX * d.m_fX + d.m_fZ * d.m_fZ), 3.f + 1e-4f);
		EXPECT_EQ(d.m_fY, 0.f);
		EXPECT_EQ(node->m_fRadius, 0.25f);
		EXPECT_TRUE(node->m_bHasPosition && node->m_bHasRadius && node->GetGpnRoot() == &test->GetRoot());
		first.push_back(node->m_v3Position.m_fX);
	}
	run.Stop();
	std::srand(3);
	run.Start();
	ASSERT_EQ(test->GetNodes().GetLength(), 20u);
	EXPECT_EQ(test->GetNodes()[0]->m_v3Position.m_fX, first[0]) << "the same seed, the same places";
	run.Stop();

	test->m_uGpnCount = 0;
	for (int kind : {0, 1, 2})
	{
		test->m_iGpnTestId = kind;
		run.Start();
		run.Step(c_fDt);
		EXPECT_TRUE(test->GetNodes().IsEmpty());
		EXPECT_TRUE(test->GetFound().IsEmpty()) << "an empty root finds nothing, kind " << kind;
		run.Stop();
	}
	run.RemoveLevel(level);
}

// The stored order differs from the registration order: a file typed in
// the stored order reads every field into its place, in both formats.
TEST(GpnTestGo, StoredOrderReadsFromATypedFileAndBothFormats)
{
	oCGpnTestGo fresh, typed;
	std::string const fields = Place(1.f, 0.f, 2.f) + Ui(7) + Fl(0.75f) + Fl(12.f) + In(2) + Bo(true) + Fl(0.5f) + Fl(6.f) + Fl(1.f) + Fl(9.f);
	ASSERT_TRUE(oTestLoadObject(typed, oTestOlderForm(fresh, "oCGpnTestGo[212918515]", 0, c_uGoLines, fields), false));
	EXPECT_EQ(typed.m_uGpnCount, 7u);
	EXPECT_EQ(typed.m_fGpnRadius, 0.75f);
	EXPECT_EQ(typed.m_fGpnSpawnRadius, 12.f);
	EXPECT_EQ(typed.m_iGpnTestId, 2);
	EXPECT_TRUE(typed.m_bIgnoreGpnRadius);
	EXPECT_EQ(typed.m_fAroundRadiusMin, 0.5f);
	EXPECT_EQ(typed.m_fAroundRadiusMax, 6.f);
	EXPECT_EQ(typed.m_fConeAngle, 1.f);
	EXPECT_EQ(typed.m_fLineLength, 9.f);
	EXPECT_EQ(typed.GetInitialPos().m_fZ, 2.f);
	for (bool binary : {false, true})
	{
		oCGpnTestGo back;
		RoundTripsAndRefusesCuts(typed, back, binary);
		EXPECT_EQ(back.m_iGpnTestId, 2);
		EXPECT_EQ(back.m_fLineLength, 9.f);
		EXPECT_EQ(back.m_uGpnCount, 7u);
	}
	EXPECT_STREQ(oSGpnTestId::GetLabel(-1), "(None)");
	EXPECT_STREQ(oSGpnTestId::GetLabel(1), "GpnInCone");
	EXPECT_EQ(oSGpnTestId::GetLabel(5), nullptr);
}

// The current angle starts at the facing and follows it when it turns, at
// the settings' speed; the drawing shows both, one unit long.
TEST(SteeringTestGo, TheCurrentAngleFollowsTheFacing)
{
	oCSceneRunner run;
	oCGameLevel level;
	oCSteeringTestGo* test = oTestAddNamedGo<oCSteeringTestGo>(level, "Steering");
	test->m_oSteeringAngleSettings.m_fMaxSpeed = 1.f;
	oCQuaternion facing;
	facing.SetFromAxisAngle(oCVec3::UnitY, 0.5f);
	test->SetInitialRot(facing);
	run.AddLevel(level);
	run.Start();
	float const start = facing.ComputeAtXZAngle();
	EXPECT_NEAR(test->GetAngle().GetCurAngle(), start, 1e-5f);
	oCQuaternion turned;
	turned.SetFromAxisAngle(oCVec3::UnitY, 2.f);
	test->SetInitialRot(turned);
	run.Step(0.1f);
	float const moved = test->GetAngle().GetCurAngle() - start;
	EXPECT_NEAR(test->GetAngle().GetTargetAngle(), turned.ComputeAtXZAngle(), 1e-5f);
	EXPECT_GT(std::fabs(moved), 0.f);
	EXPECT_LE(std::fabs(moved), 0.1f + 1e-4f) << "at most the maximum speed";
	CGeometryRecorder r;
	test->DebugDraw(r, oCDebugDrawInfo());
	ASSERT_EQ(r.m_aCalls.size(), 2u);
	EXPECT_EQ(r.m_aCalls[0].m_oColor, oColors::Green) << "the target";
	EXPECT_EQ(r.m_aCalls[1].m_oColor, oColors::Red) << "the current angle";
	oCVec3 const d = r.m_aCalls[1].m_aPoints[1] - r.m_aCalls[1].m_aPoints[0];
	EXPECT_NEAR(d.GetNorm(), 1.f, 1e-5f);
	run.Stop();
	run.RemoveLevel(level);

	oCSteeringTestGo back;
	test->m_oSteeringAngleSettings.m_fBrakeDist = 0.25f;
	for (bool binary : {false, true})
	{
		RoundTripsAndRefusesCuts(*test, back, binary);
		EXPECT_EQ(back.m_oSteeringAngleSettings.m_fBrakeDist, 0.25f);
	}
}

// With the sphere's centre inside the cone both draw bright; far away both
// dark: the colours change together; the switches add outlines and never
// change the result.
TEST(GeometryIntersectTestGo, ColoursChangeTogetherAndSwitchesOnlyDraw)
{
	struct
	{
		oCVec3 m_v3Centre;
		bool m_bSphere1, m_bBox1, m_bSphere2;
		bool m_bHit;
		std::vector<std::string> m_asCalls;
		char const* m_szWhy;
	} const rows[] = {
		{oCVec3(1.f, 0.f, 0.5f), false, false, false, true, {"Sphere"}, "the centre inside the cone"},
		{oCVec3(1.f, 0.f, 0.5f), true, true, true, true, {"Sphere", "Sphere"}, "inside, every switch on"},
		{oCVec3(20.f, 0.f, 0.f), false, false, false, false, {"Sphere"}, "far away"},
		{oCVec3(20.f, 0.f, 0.f), true, false, true, false, {"Sphere"}, "far away, the outlines on"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCGeomtryIntersectTestGo test;
		test.m_oSphere2.m_v3Center = row.m_v3Centre;
		test.m_oSphere2.SetRadius(0.2f);
		test.m_bDisplayBoundingSphere1 = row.m_bSphere1;
		test.m_bDisplayBoundingAABox1 = row.m_bBox1;
		test.m_bDisplayBoundingSphere2 = row.m_bSphere2;
		EXPECT_EQ(test.IsHit(), row.m_bHit);
		CGeometryRecorder r;
		test.DebugDraw(r, oCDebugDrawInfo());
		bool sawCone = false, sawSphere = false;
		unsigned white = 0;
		for (SGeometryDrawCall const& call : r.m_aCalls)
		{
			if (call.m_oColor == (row.m_bHit ? oColors::Blue : oColors::DarkBlue))
				sawCone = true;
			else if (call.m_oColor == (row.m_bHit ? oColors::Green : oColors::DarkGreen))
				sawSphere = true;
			else if (call.m_oColor == oColors::White)
				++white;
			else
				ADD_FAILURE() << call.m_sName << " in another colour";
		}
		EXPECT_TRUE(sawCone && sawSphere) << "both in the colours of the result";
		EXPECT_EQ(white > 0, row.m_bSphere1 || row.m_bBox1 || row.m_bSphere2) << "outlines only with their switches";
	}
}

// Minor 0 has no box switch (it stays off); the current form in both
// formats keeps every field; cut files are refused.
TEST(GeometryIntersectTestGo, MinorZeroKeepsTheBoxSwitchOffAndBothFormatsRead)
{
	oCGeomtryIntersectTestGo fresh, old;
	old.m_bDisplayBoundingAABox1 = true;
	std::string const cone = Vec(0.f, 1.f, 0.f) + Vec(1.f, 0.f, 0.f) + Fl(2.f) + Fl(0.5f);
	std::string const sphere = Vec(3.f, 0.f, 0.f) + Fl(0.5f) + Fl(0.25f);
	ASSERT_TRUE(oTestLoadObject(old, oTestOlderForm(fresh, "oCGeomtryIntersectTestGo[941]", 0, c_uGoLines, cone + sphere + Bo(true) + Bo(true)), false));
	EXPECT_FALSE(old.m_bDisplayBoundingAABox1) << "minor 0 has no box switch";
	EXPECT_TRUE(old.m_bDisplayBoundingSphere1 && old.m_bDisplayBoundingSphere2);
	EXPECT_EQ(old.m_oCone1.m_fHeight, 2.f);
	EXPECT_EQ(old.m_oSphere2.m_v3Center.m_fX, 3.f);
	old.m_bDisplayBoundingAABox1 = true;
	for (bool binary : {false, true})
	{
		oCGeomtryIntersectTestGo back;
		RoundTripsAndRefusesCuts(old, back, binary);
		EXPECT_TRUE(back.m_bDisplayBoundingAABox1);
		EXPECT_EQ(back.m_oCone1.m_v3At.m_fX, 1.f);
		EXPECT_EQ(back.m_oSphere2.GetRadius(), 0.5f);
	}
	EXPECT_EQ(_oForceLoadGameTests(), 0);
}

// The line starts as a circle of radius 1 with 10 points in the identity
// frame, draws as it is, and is stored after the place.
TEST(Line3dTestGo, StartsAsAUnitCircleAndRoundTrips)
{
	oCLine3dTestGo test;
	ASSERT_EQ(test.m_oWorldLine.GetPointsCount(), 10u);
	for (oCVec3 const& p : test.m_oWorldLine.GetPoints())
		EXPECT_NEAR(p.GetNorm(), 1.f, 1e-5f);
	CGeometryRecorder r;
	r.m_bKeepPolylines = true;
	test.DebugDraw(r, oCDebugDrawInfo());
	ASSERT_EQ(Names(r), std::vector<std::string>{"Line3d"});
	EXPECT_EQ(r.m_aCalls[0].m_aPoints.size(), 10u);
	test.m_oWorldLine.AddPoint(oCVec3(0.f, 5.f, 0.f));
	for (bool binary : {false, true})
	{
		oCLine3dTestGo back;
		RoundTripsAndRefusesCuts(test, back, binary);
		ASSERT_EQ(back.m_oWorldLine.GetPointsCount(), 11u);
		EXPECT_EQ(back.m_oWorldLine.GetPoints()[10].m_fY, 5.f);
	}
}

namespace oServiceTestGos
{
	// Records where the listener was put.
	class oCListenerProbe : public oCNullAudioModule
	{
	public:
		void Set3dListenner(oCVec3 const& position, oCVec3 const& forward, oCVec3 const& up, oCVec3 const& velocity) override
		{
			++m_iCalls;
			m_v3Position = position, m_v3Forward = forward, m_v3Up = up, m_v3Velocity = velocity;
		}
		int m_iCalls = 0;
		oCVec3 m_v3Position, m_v3Forward, m_v3Up, m_v3Velocity;
	};
} // namespace oServiceTestGos

// The listener goes to the object's place at start only; its drawing outside
// play is the icon and a 3 m arrow, in play nothing of its own.
TEST(AudioListenerTestGo, PlacesTheListenerAtStartOnly)
{
	oCListenerProbe probe;
	oCSceneRunner run;
	oCGameLevel level;
	oCAudioListenerTestGo* test = oTestAddNamedGo<oCAudioListenerTestGo>(level, "Listener");
	test->SetInitialPos(oCVec3(1.f, 2.f, 3.f));
	run.AddLevel(level);
	run.Start();
	EXPECT_EQ(probe.m_iCalls, 1);
	EXPECT_EQ(probe.m_v3Position.m_fY, 2.f);
	EXPECT_EQ(probe.m_v3Forward.m_fZ, 1.f) << "no rotation: along +Z";
	EXPECT_EQ(probe.m_v3Up.m_fY, 1.f);
	EXPECT_EQ(probe.m_v3Velocity.GetNorm(), 0.f);
	test->SetInitialPos(oCVec3(9.f, 9.f, 9.f));
	run.Steps(3, c_fDt);
	EXPECT_EQ(probe.m_iCalls, 1) << "moving it changes nothing until the next start";
	CGeometryRecorder r;
	oCDebugDrawInfo info;
	test->DebugDraw(r, info);
	std::vector<std::string> const names = Names(r);
	EXPECT_NE(std::find(names.begin(), names.end(), "IconItem"), names.end()) << "the class icon";
	info.m_bInGame = true;
	CGeometryRecorder inGame;
	test->DebugDraw(inGame, info);
	EXPECT_LT(inGame.m_aCalls.size(), r.m_aCalls.size()) << "no icon or arrow in play";
	run.Stop();
	run.RemoveLevel(level);

	oCAudioListenerTestGo placed, back;
	placed.SetInitialPos(oCVec3(4.f, 5.f, 6.f));
	for (bool binary : {false, true})
	{
		RoundTripsAndRefusesCuts(placed, back, binary);
		EXPECT_EQ(back.GetInitialPos().m_fZ, 6.f) << "its place is the positioned object's";
	}
}

// Its place is not stored: read back from a file it starts at the origin
// with no rotation; minor 0 drops the bool after the sentence; without a
// sentence nothing is drawn; the sentence is drawn 1 m above, white.
TEST(LocalTestGo, ReadBackStartsAtTheOriginAndDrawsItsSentence)
{
	oCLocalTestGo test;
	test.SetInitialPos(oCVec3(5.f, 6.f, 7.f));
	test.m_oSentence.Set(oCTStrLiteral<char>("Texts"), oCTStrLiteral<char>("Menus.csv"), oCTStrLiteral<char>("TITLE"));
	for (bool binary : {false, true})
	{
		oCLocalTestGo back;
		RoundTripsAndRefusesCuts(test, back, binary);
		EXPECT_EQ(back.GetInitialPos().GetNorm(), 0.f) << "the origin, whatever its place when written";
		EXPECT_TRUE(back.GetInitialRot() == oCQuaternion::Identity);
		EXPECT_TRUE(back.m_oSentence.GetId() == "TITLE");
	}
	oCLocalTestGo fresh, old;
	std::string const sentence = Ui(3) + "s|=Texts\ns|=Menus.csv\n" + Ui(4294967295u) + "s|=TITLE\n";
	ASSERT_TRUE(oTestLoadObject(old, oTestOlderForm(fresh, "oCLocalTestGo[85395921]", 0, c_uGoLines, sentence + Bo(true)), false))
		<< "minor 0: a bool after the sentence";
	EXPECT_TRUE(old.m_oSentence.GetId() == "TITLE");
	EXPECT_FALSE(oTestLoadObject(old, oTestOlderForm(fresh, "oCLocalTestGo[85395921]", 0, c_uGoLines, sentence), false))
		<< "minor 0 without its bool is cut";

	CGeometryRecorder none;
	fresh.DebugDraw(none, oCDebugDrawInfo());
	EXPECT_TRUE(none.m_aCalls.empty()) << "no sentence, nothing drawn";
	CGeometryRecorder r;
	test.DebugDraw(r, oCDebugDrawInfo());
	ASSERT_EQ(Names(r), std::vector<std::string>{"FacingText"});
	EXPECT_EQ(r.m_aCalls[0].m_aPoints[0].m_fY, 7.f) << "1 m above its place";
	EXPECT_EQ(r.m_aCalls[0].m_oColor, oColors::White);
}

// The reader expects a float and survives both formats; destroying the
// object terminates it.
TEST(GoReaderTestGo, ReadsAFloatAndRoundTrips)
{
	oCGoReaderTestGo test;
	EXPECT_EQ(test.m_oReader.GetExpectedType(), oSTMetaTypeOf<float>::Get());
	test.m_oReader.GrabTarget().SetTargetName(oCTStrLiteral<char>("Other"));
	for (bool binary : {false, true})
	{
		oCGoReaderTestGo back;
		RoundTripsAndRefusesCuts(test, back, binary);
		EXPECT_TRUE(back.m_oReader.GetTarget().GetTargetName() == "Other");
	}
}
