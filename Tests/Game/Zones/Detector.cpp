// The volume detector: scripted paths of its targets over frames, the
// switch, the saved state, the queries and the hook, and its stored forms
// of every minor in both object formats (older forms written by stand-in
// classes that store the fields as those minors did).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "Game/Objects/oDetectorGo.h"
#include "Game/Objects/oPosRotGo.h"
#include "Logic/LogicTestSupport.h"
#include "Math/Geometry/oBox.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"
#include "Zones/StandInForms.h"

namespace
{

	// A detector at the origin (box of half extents (1, 0.5, 1)) with its
	// three signals logged as E, I and L, and up to two dummy targets.
	struct oSDetectorScene : oSLogicScene
	{
		explicit oSDetectorScene(unsigned targets)
		{
			oCDetectorGo& d = Add<oCDetectorGo>("Zone");
			m_pDetector = &d;
			oTestAddLog(d.m_oCallTargetEnters, "E");
			oTestAddLog(d.m_oCallTargetIsIn, "I");
			oTestAddLog(d.m_oCallTargetLeaves, "L");
			char const* names[] = {"A", "B"};
			for (unsigned i = 0; i < targets; ++i)
			{
				m_apTargets.push_back(&Add<oCDummyGo>(names[i]));
				d.m_oTargets.AddTargetName(oCTStr<char>(names[i]));
			}
		}
		// One frame; the letters the signals gave, "." for none.
		std::string Frame()
		{
			m_oRun.Step(c_fTick);
			std::string tags = Tags();
			std::string out;
			for (char c : tags)
				if (c != ',')
					out += c;
			return out.empty() ? "." : out;
		}
		oCDetectorGo* m_pDetector = nullptr;
		std::vector<oCDummyGo*> m_apTargets;
	};

	oCVec3 PlaceOf(char c)
	{
		switch (c)
		{
		case 'i': return oCVec3(0.2f, 0.1f, -0.3f);
		case 'f': return oCVec3(1.f, 0.f, 0.f); // on the +X face
		case 'n': return oCVec3(0.999f, 0.f, 0.f);
		default: return oCVec3(5.f, 0.f, 0.f);
		}
	}

	std::vector<std::string> Words(char const* text)
	{
		std::istringstream in(text);
		std::vector<std::string> out;
		for (std::string w; in >> w;)
			out.push_back(w);
		return out;
	}
} // namespace

TEST(DetectorGo, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCDetectorGo", 8220, "oCPosRotGo", 1, 3, false},
		{"oCGoStateDetectorGo", 115760500, "oIGoState", 1, 1, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	struct
	{
		unsigned m_uId;
		char const* m_szName;
	} const methods[] = {{105296033, "Sc_EnableDetection"},
		{105296035, "Sc_DisableDetection"},
		{105296036, "Sc_ContainsTarget"},
		{105296037, "Sc_GetFirstTarget"}};
	for (auto const& m : methods)
	{
		oIMetaMethod const* method = oCTRegisterClass<oCDetectorGo>::MetaClass()->FindMethod(m.m_uId, true);
		ASSERT_NE(method, nullptr) << m.m_szName;
		EXPECT_EQ(oTestStr(method->GetName()), m.m_szName);
	}
}

// Enters is queued before is-in; the delayed-call step runs calls of one
// due time last queued first, so the log reads I before E.
//
// Each frame token gives the targets' places (i inside, o outside, f on a
// face, n just inside it, _ no target), after an optional switch (- off,
// + on) made before the frame; each expected token the signals of that
// frame (E enters, I is-in, L leaves, . none), in the order they ran.
TEST(DetectorGo, ScriptedPaths)
{
	struct
	{
		unsigned m_uTargets;
		bool m_bAll;
		bool m_bStop;
		char const* m_szPath;
		char const* m_szSignals;
		char const* m_szWhy;
	} const rows[] = {
		{1, false, false, "o i i i o o", ". IE I I L .", "enters and is in on the entry frame, in each frame, leaves on exit"},
		{2, true, false, "oo io ii ii oi oo ii", ". . IE I L . IE", "all required: enters on the second entry, leaves on the first exit"},
		{2, false, false, "oo oi ii io oo", ". IE I I L", "any one: the first entry enters, the last exit leaves"},
		{0, true, false, "_ _ _", "IE I I", "an empty list with all required detects at once"},
		{0, false, false, "_ _ _", ". . .", "an empty list without all required never does"},
		{1, false, false, "f f n f", ". . IE L", "a target exactly on a face is outside; just inside it is in"},
		{1, false, true, "i i o i o", "IE . . . .", "stop on first detection fires once and never again"},
		{1, false, false, "i -i -o o +o", "IE . . . L", "switched off inside: no leaves; on again after it left: leaves"},
		{1, false, false, "i -i i +i i", "IE . . I I", "switched off inside: on again with it inside fires only is-in"},
		{1, false, false, "o -o -i +i", ". . . IE", "switched off outside, on again inside: enters"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSDetectorScene scene(row.m_uTargets);
		scene.m_pDetector->m_bAllTargetsRequired = row.m_bAll;
		scene.m_pDetector->m_bStopOnFirstDetection = row.m_bStop;
		scene.Start();
		std::string got;
		for (std::string const& word : Words(row.m_szPath))
		{
			size_t at = 0;
			if (word[0] == '-' || word[0] == '+')
			{
				if (word[0] == '-')
					scene.m_pDetector->Sc_DisableDetection();
				else
					scene.m_pDetector->Sc_EnableDetection();
				at = 1;
			}
			for (size_t t = 0; t < scene.m_apTargets.size(); ++t)
				scene.m_apTargets[t]->SetPos(PlaceOf(word[at + t]));
			got += (got.empty() ? "" : " ") + scene.Frame();
		}
		EXPECT_EQ(got, row.m_szSignals);
		if (row.m_bStop)
		{
			EXPECT_FALSE(scene.m_pDetector->IsDetectionEnabled());
			EXPECT_FALSE(scene.m_pDetector->IsInStep()) << "the one-shot left its step";
			EXPECT_TRUE(scene.m_pDetector->IsTargetInside()) << "the flag stays as the last detection left it";
			EXPECT_FALSE(scene.m_pDetector->Sc_ContainsTarget()) << "detection is off";
		}
	}
}

// The current frame: the target's offset is read on the rotated axes.
TEST(DetectorGo, RotatedAndMovedVolumes)
{
	oSDetectorScene scene(1);
	oCDetectorGo& d = *scene.m_pDetector;
	d.GrabExtent().SetBox(oCVec3(2.f, 0.5f, 0.5f));
	d.SetInitialPos(oCVec3(10.f, 0.f, 0.f));
	oCQuaternion quarter;
	quarter.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), 0.5f * 3.14159265f); // local X along world Z (either way)
	d.SetInitialRot(quarter);
	scene.Start();
	scene.m_apTargets[0]->SetPos(oCVec3(10.f, 0.f, 1.5f));
	EXPECT_EQ(scene.Frame(), "IE") << "1.5 along the long axis";
	scene.m_apTargets[0]->SetPos(oCVec3(11.5f, 0.f, 0.f));
	EXPECT_EQ(scene.Frame(), "L") << "1.5 across it";
	d.SetCurrentPosition(oCVec3(11.5f, 0.f, 0.f));
	EXPECT_EQ(scene.Frame(), "IE") << "the current position moves the volume";

	oCOBox3 box;
	d.GetWorldOBox(box);
	EXPECT_EQ(box.m_m4Transform.GetTranslation().m_fX, 11.5f);
	EXPECT_EQ(box.m_b3Box.m_v3Max.m_fX, 2.f);
	EXPECT_EQ(box.m_b3Box.m_v3Min.m_fZ, -0.5f);
	d.Scale(oCVec3(2.f, 1.f, 4.f));
	d.GetWorldOBox(box);
	EXPECT_EQ(box.m_b3Box.m_v3Max.m_fX, 4.f);
	EXPECT_EQ(box.m_b3Box.m_v3Max.m_fZ, 2.f);
}

TEST(DetectorGo, QueriesAndTheProcessHook)
{
	oSDetectorScene scene(2);
	oCDetectorGo& d = *scene.m_pDetector;
	EXPECT_TRUE(d.Sc_GetFirstTarget().IsNull()) << "not resolved before registration";
	// Only B may count.
	oCDetectorGo::SetAdditionalDetectConditionGetter([](oCDetectorGo const&) -> oCDetectorGo::oTDetectCondition {
		return [](oCDetectorGo const&, oCGameObject const& candidate) { return oTestStr(candidate.GetGoName()) == "B"; };
	});
	scene.Start();
	oCTypedPtr const first = d.Sc_GetFirstTarget();
	EXPECT_EQ(first.GetTarget(), scene.m_apTargets[0]) << "the first entry, inside or not";
	EXPECT_EQ(first.GetMetaClass(), oCTRegisterClass<oCDummyGo>::MetaClass());
	scene.m_apTargets[0]->SetPos(PlaceOf('i'));
	scene.m_apTargets[1]->SetPos(PlaceOf('o'));
	EXPECT_EQ(scene.Frame(), ".") << "the condition refuses A";
	EXPECT_FALSE(d.Sc_ContainsTarget());
	scene.m_apTargets[1]->SetPos(PlaceOf('i'));
	EXPECT_EQ(scene.Frame(), "IE");
	EXPECT_TRUE(d.Sc_ContainsTarget());
	oCDetectorGo::SetAdditionalDetectConditionGetter(nullptr);
	scene.m_oRun.Stop();
	EXPECT_FALSE(d.Sc_ContainsTarget());

	// A target that names nothing never counts, and is no first target.
	oSDetectorScene lone(0);
	lone.m_pDetector->m_oTargets.AddTargetName(oCTStrLiteral<char>("Nobody"));
	lone.m_pDetector->m_bAllTargetsRequired = true;
	lone.Start();
	EXPECT_TRUE(lone.m_pDetector->Sc_GetFirstTarget().IsNull());
	EXPECT_EQ(lone.Frame(), ".");
}

// Detection is the saved state; the target-inside flag comes with it (it
// used not to, and a load with the target inside entered again).
TEST(DetectorGo, SavedStates)
{
	oSDetectorScene scene(1);
	oCDetectorGo& d = *scene.m_pDetector;
	d.m_bDetectOnStart = false;
	scene.Start();
	scene.m_apTargets[0]->SetPos(PlaceOf('i'));
	EXPECT_EQ(scene.Frame(), ".");
	oCGoStateDetectorGo on;
	on.m_bActive = true;
	d.LoadGoState(on);
	EXPECT_TRUE(d.IsDetectionEnabled() && d.IsInStep()) << "a state restores detection on";
	EXPECT_EQ(scene.Frame(), "IE");
	oCGoStateDetectorGo saved;
	d.SaveGoState(saved);
	EXPECT_TRUE(saved.m_bActive && saved.m_bTargetInside);
	d.Sc_DisableDetection();
	EXPECT_EQ(scene.Frame(), ".");

	for (bool binary : {false, true})
	{
		oCGoStateDetectorGo back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(saved, binary), binary));
		EXPECT_TRUE(back.m_bActive && back.m_bTargetInside) << binary;
		d.LoadGoState(back);
		EXPECT_EQ(scene.Frame(), "I") << "inside at the save: no second enters";
		d.Sc_DisableDetection();
	}
	// A 1.0 state holds the switch only: the flag reads false.
	std::string text = oTestSaveObject(saved, false);
	size_t const at = text.find("oCGoStateDetectorGo[115760500](1.1)");
	ASSERT_NE(at, std::string::npos) << text;
	text.replace(text.find("(1.1)", at), 5, "(1.0)");
	text.erase(text.rfind("b|"), text.find('\n', text.rfind("b|")) + 1 - text.rfind("b|"));
	oCGoStateDetectorGo old;
	ASSERT_TRUE(oTestLoadObject(old, text, false)) << text;
	EXPECT_TRUE(old.m_bActive);
	EXPECT_FALSE(old.m_bTargetInside);
	scene.m_apTargets[0]->SetPos(PlaceOf('o'));
	d.LoadGoState(old);
	EXPECT_EQ(scene.Frame(), ".");
	oCGoStateDetectorGo off;
	d.LoadGoState(off);
	EXPECT_FALSE(d.IsDetectionEnabled() || d.IsInStep());
}

// --- stored forms ------------------------------------------------------------------------------

namespace
{
	// The detector's fields as minor 0 stored them: a box after the first
	// field, one target, the three signals.
	class oCDetectorF0 : public oCPosRotGo
	{
		oREFLECTED_VIRTUAL_CLASS(oCDetectorF0, oCPosRotGo, 1430220)
	public:
		bool Serialize(oISerializer& s) override
		{
			return oCPosRotGo::Serialize(s) && s.Serialize(m_bDetectOnStart, nullptr) && oSTSerialize<oCBox3>::Serialize(s, m_oBox, nullptr) &&
				   m_oTarget.Serialize(s, nullptr) && m_oEnters.Serialize(s, nullptr) && m_oIsIn.Serialize(s, nullptr) && m_oLeaves.Serialize(s, nullptr);
		}
		bool m_bDetectOnStart = false;
		oCBox3 m_oBox{oCVec3(-7.f, -7.f, -7.f), oCVec3(7.f, 7.f, 7.f)};
		oCTGoPtr<oCGameObject> m_oTarget{*this, oSGoPtrContext::Default};
		oCGameCallSignal m_oEnters{*this}, m_oIsIn{*this}, m_oLeaves{*this};
	};
	// Minor 2: one target after the first field, then the signals, the
	// volume and the one-shot switch.
	class oCDetectorF2 : public oCPosRotGo
	{
		oREFLECTED_VIRTUAL_CLASS(oCDetectorF2, oCPosRotGo, 1430222)
	public:
		bool Serialize(oISerializer& s) override
		{
			return oCPosRotGo::Serialize(s) && s.Serialize(m_bDetectOnStart, nullptr) && m_oTarget.Serialize(s, nullptr) &&
				   m_oEnters.Serialize(s, nullptr) && m_oIsIn.Serialize(s, nullptr) && m_oLeaves.Serialize(s, nullptr) &&
				   oSTSerialize<oCExtentUnion>::Serialize(s, m_oExtent, nullptr) && s.Serialize(m_bStop, nullptr);
		}
		bool m_bDetectOnStart = false;
		oCTGoPtr<oCGameObject> m_oTarget{*this, oSGoPtrContext::Default};
		oCGameCallSignal m_oEnters{*this}, m_oIsIn{*this}, m_oLeaves{*this};
		oCExtentUnion m_oExtent{2.5f};
		bool m_bStop = true;
	};

} // namespace
void oCDetectorF0::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCDetectorF0)
void oCDetectorF2::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCDetectorF2)

TEST(DetectorGo, StoredFormsOfEveryMinor)
{
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		{
			oCDetectorF0 old;
			old.m_oTarget.SetTargetName(oCTStrLiteral<char>("Hero"));
			oTestAddLog(old.m_oLeaves, "L");
			oCDetectorGo d;
			ASSERT_TRUE(oTestLoadObject(d, oTestAsStoredClass(oTestSaveObject(old, binary), "oCDetectorF0", 1430220, "oCDetectorGo", 8220, 0, binary), binary));
			EXPECT_FALSE(d.m_bDetectOnStart);
			EXPECT_EQ(d.GetExtent().GetKind(), oSExtent::Box);
			EXPECT_EQ(d.GetExtent().m_v3BoxExtent, oCVec3(1.f, 0.5f, 1.f)) << "1.0: the box is dropped, the default stays";
			ASSERT_EQ(d.m_oTargets.GetLength(), 1u) << "1.0: the single target is appended";
			EXPECT_EQ(oTestStr(d.m_oTargets[0].GetTargetName()), "Hero");
			EXPECT_EQ(d.m_oCallTargetLeaves.GetGameCalls().GetLength(), 1u);
			EXPECT_FALSE(d.m_bStopOnFirstDetection || d.m_bAllTargetsRequired);
		}
		{
			oCDetectorF2 old;
			oCDetectorGo d;
			ASSERT_TRUE(oTestLoadObject(d, oTestAsStoredClass(oTestSaveObject(old, binary), "oCDetectorF2", 1430222, "oCDetectorGo", 8220, 2, binary), binary));
			EXPECT_EQ(d.GetExtent().GetKind(), oSExtent::Sphere);
			EXPECT_EQ(d.GetExtent().m_fSphereRadius, 2.5f);
			EXPECT_TRUE(d.m_bStopOnFirstDetection);
			EXPECT_EQ(d.m_oTargets.GetLength(), 0u) << "an empty old target adds nothing";
		}
		{
			oCDetectorGo d;
			d.m_bDetectOnStart = false;
			d.m_bStopOnFirstDetection = d.m_bAllTargetsRequired = true;
			d.GrabExtent().SetCylinder(0.5f, 3.f);
			d.m_oTargets.AddTargetName(oCTStrLiteral<char>("A"));
			d.m_oTargets.AddTargetName(oCTStrLiteral<char>("B"));
			oTestAddLog(d.m_oCallTargetIsIn, "I", 0.25f);
			d.SetInitialPos(oCVec3(1.f, 2.f, 3.f));
			oCDetectorGo back;
			ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(d, binary), binary));
			EXPECT_FALSE(back.m_bDetectOnStart);
			EXPECT_TRUE(back.m_bStopOnFirstDetection && back.m_bAllTargetsRequired);
			EXPECT_EQ(back.GetExtent().GetKind(), oSExtent::Cylinder);
			EXPECT_EQ(back.GetExtent().m_fCylinderHalfHeight, 3.f);
			ASSERT_EQ(back.m_oTargets.GetLength(), 2u);
			EXPECT_EQ(oTestStr(back.m_oTargets[1].GetTargetName()), "B");
			EXPECT_EQ(back.m_oCallTargetIsIn.GetGameCalls().GetLength(), 1u);
			EXPECT_EQ(back.GetPos(), oCVec3(1.f, 2.f, 3.f)) << "the current position starts at the initial one";
		}
	}
}

// Bad volumes and cut files are refused without a crash.
TEST(DetectorGo, BadInputIsRefused)
{
	float const nan = std::numeric_limits<float>::quiet_NaN();
	struct
	{
		void (*m_pSpoil)(oCExtentUnion&, float);
		char const* m_szWhy;
	} const rows[] = {
		{[](oCExtentUnion& e, float n) { e.SetBox(oCVec3(1.f, n, 1.f)); }, "a box size of NaN"},
		{[](oCExtentUnion& e, float n) { e.SetSphere(n); }, "a sphere radius of NaN"},
		{[](oCExtentUnion& e, float) { e.m_iKind = 9; }, "a kind out of range"},
		{[](oCExtentUnion& e, float) { e.SetCapsule(1.f, std::numeric_limits<float>::infinity()); }, "an infinite capsule"},
	};
	for (auto const& row : rows)
		for (bool binary : {false, true})
		{
			SCOPED_TRACE(row.m_szWhy);
			oCDetectorGo d;
			row.m_pSpoil(d.GrabExtent(), nan);
			oCDetectorGo back;
			EXPECT_FALSE(oTestLoadObject(back, oTestSaveObject(d, binary), binary)) << binary;
		}
	oCDetectorGo d;
	d.m_oTargets.AddTargetName(oCTStrLiteral<char>("A"));
	std::string const binary = oTestSaveObject(d, true);
	for (size_t cut : {size_t(1), size_t(3), size_t(9)})
	{
		oCDetectorGo back;
		EXPECT_FALSE(oTestLoadObject(back, binary.substr(0, binary.size() - cut), true)) << cut;
	}
}
