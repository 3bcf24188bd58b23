// The fall-end detector on the game scene: the entity is placed by hand
// each frame, the picked state component counts its activations.

#include "../K7GameSceneFixture.h"
#include "../LegacyForms.h"

#include "GameEntity/Logic/oEntityCpntStates.h"
#include "Support/TestReflection.h"
#include "Tarn/Enemies/oK7MovementAnalyzer.h"

#include <string>
#include <vector>

namespace
{
	class K7MovementAnalyzer : public K7GameSceneFixture
	{
	public:
		void OnLanded(oIEntityCpnt&) { ++m_uLandings; }

	protected:
		void SetUp() override
		{
			K7GameSceneFixture::SetUp();
			if (HasFatalFailure())
				return;
			m_oScene.GameStart();
		}
		// An analyzer picking "Landed" (off at start), the entity at y.
		oCK7EntityCpntMovementAnalyzer* Spawn(float y, float minFallSpeed = 1.f)
		{
			auto* analyzer = oNew<oCK7EntityCpntMovementAnalyzerSettings>();
			analyzer->m_fMinFallSpeed = minFallSpeed;
			analyzer->m_oFallEndCpntPicker.SetCpntName(oCTStrLiteral<char>("Landed"));
			auto* landed = oNew<oCEntityCpntStateSettings>();
			landed->SetName(oCTStrLiteral<char>("Landed"));
			m_pEntity = K7GameSceneFixture::Spawn(Template({analyzer, landed}, {landed}));
			m_pEntity->SetPosition(oCVec3(0.f, y, 0.f));
			m_pLanded = m_pEntity->FindFirstEntityCpnt(oCHashId("Landed"), false);
			m_pLanded->m_oActivatedSignal.Add(this, &K7MovementAnalyzer::OnLanded);
			auto* cpnt = Find<oCK7EntityCpntMovementAnalyzer>(*m_pEntity);
			// Re-activated at the placed height, so the first frame measures from it.
			oIEntityCpnt::SafeDeactivate(cpnt);
			oIEntityCpnt::SafeActivate(cpnt);
			return cpnt;
		}
		// One frame of dt with the entity at y. The scene runs no frame of no
		// time: that one reaches the analyzer's step alone.
		void At(float y, float dt)
		{
			m_pEntity->SetPosition(oCVec3(0.f, y, 0.f));
			if (dt > 0.f)
				Frame(dt);
			else if (auto* analyzer = Find<oCK7EntityCpntMovementAnalyzer>(*m_pEntity))
			{
				oSTime still;
				still.m_fDelta = 0.f;
				analyzer->PostUpdate(still);
			}
		}

		oCEntity* m_pEntity = nullptr;
		oIEntityCpnt* m_pLanded = nullptr;
		unsigned m_uLandings = 0;
	};
} // namespace

// Frames of half a second: heights chosen so the speeds are exact floats
// (0.1 over 0.5 s is 0.2 m/s to the bit).
TEST_F(K7MovementAnalyzer, AFallEndsAtTheFirstFrameSlowerThanTheStillSpeed)
{
	struct oSFrame
	{
		float m_fY, m_fDt;
	};
	struct oSRow
	{
		char const* m_szWhy;
		float m_fStart;
		std::vector<oSFrame> m_aFrames;
		bool m_bFallSeen;
		unsigned m_uLandings;
	} const rows[] = {
		{"resting from the start: never", 0.f, {{0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.5f}}, false, 0u},
		{"a fall at exactly the threshold (1 m/s) is no fall", 1.f, {{0.5f, 0.5f}, {0.f, 0.5f}, {0.f, 0.5f}}, false, 0u},
		{"a fall faster than it, then still: landed", 10.f, {{0.f, 0.5f}, {0.f, 0.5f}}, true, 1u},
		{"a landing frame of exactly 0.2 m/s does not end it, the next still one does", 10.f, {{0.f, 0.5f}, {-0.1f, 0.5f}, {-0.1f, 0.5f}}, true, 1u},
		{"a frame of no time with a drop is a teleport, not a fall", 0.f, {{-5.f, 0.f}, {-5.f, 0.5f}, {-5.f, 0.5f}}, false, 0u},
		{"a frame of no time after a fall asks nothing (0/0)", 10.f, {{0.f, 0.5f}, {0.f, 0.f}}, true, 0u},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		m_uLandings = 0;
		oCK7EntityCpntMovementAnalyzer* analyzer = Spawn(row.m_fStart);
		ASSERT_NE(analyzer, nullptr);
		for (oSFrame const& f : row.m_aFrames)
			At(f.m_fY, f.m_fDt);
		EXPECT_EQ(analyzer->IsFallSeen(), row.m_bFallSeen);
		EXPECT_EQ(m_uLandings, row.m_uLandings);
		m_pLanded->m_oActivatedSignal.Remove(this, &K7MovementAnalyzer::OnLanded);
	}
}

// The fall flag is never cleared: while the picked component stays on the
// repeated requests change nothing; switched off, it comes on again at the
// next still frame, without a new fall.
TEST_F(K7MovementAnalyzer, AfterALandingTheComponentFiresAgainOnceSwitchedOff)
{
	oCK7EntityCpntMovementAnalyzer* analyzer = Spawn(10.f);
	At(0.f, 0.5f);
	At(0.f, 0.5f);
	ASSERT_EQ(m_uLandings, 1u);
	for (int i = 0; i < 5; ++i)
		At(0.f, 0.5f);
	EXPECT_EQ(m_uLandings, 1u) << "still on: the requests are no-ops";
	EXPECT_TRUE(m_pLanded->IsActivated());
	oIEntityCpnt::SafeDeactivate(m_pLanded);
	At(0.5f, 0.5f); // rising at 1 m/s: not still
	EXPECT_EQ(m_uLandings, 1u);
	At(0.5f, 0.5f);
	EXPECT_EQ(m_uLandings, 2u) << "the next still frame";
	oIEntityCpnt::SafeDeactivate(analyzer);
	oIEntityCpnt::SafeActivate(analyzer);
	EXPECT_TRUE(analyzer->IsFallSeen()) << "not cleared by a new activation";
	m_pLanded->m_oActivatedSignal.Remove(this, &K7MovementAnalyzer::OnLanded);
}

// Registration, and the stored forms typed from the field table: minor 0
// holds a bool between the two fields, read and dropped.
TEST(K7MovementAnalyzerForms, RegistrationAndStoredForms)
{
	oExpectClassRegistration({"oCK7EntityCpntMovementAnalyzerSettings", 295351515, "oIEntityCpntSettings", 1, 1, false});
	oExpectClassRegistration({"oCK7EntityCpntMovementAnalyzer", 295351516, "oIEntityCpnt", 1, 0, false});
	oCK7EntityCpntMovementAnalyzerSettings defaults;
	EXPECT_FLOAT_EQ(defaults.m_fMinFallSpeed, 1.f);
	EXPECT_EQ(defaults.GetDisplayPriority(), 1000);
	using namespace oLegacyForms;
	for (unsigned minor : {0u, 1u})
	{
		SCOPED_TRACE("1." + std::to_string(minor));
		oSLegacyFile f;
		f.m_aoClasses = {c_oSerializable, c_oCpntSettings, c_oPicker, {"oCK7EntityCpntMovementAnalyzerSettings", 295351515, minor, 207651625}};
		f.m_aoItems = oCpntSettingsItems("Fall");
		f.m_aoItems.push_back({'f', "", "3.5"});
		if (minor == 0)
			f.m_aoItems.push_back({'b', "", "1"});
		oAddPicker(f.m_aoItems, "", "Landed", "");
		auto& text = oTestNewRecord<oCK7EntityCpntMovementAnalyzerSettings>();
		auto& binary = oTestNewRecord<oCK7EntityCpntMovementAnalyzerSettings>();
		oExpectBothFormats(f, text, binary);
		EXPECT_FLOAT_EQ(binary.m_fMinFallSpeed, 3.5f);
		EXPECT_EQ(Name(binary.m_oFallEndCpntPicker), "Landed");
		oDelete(&text);
		oDelete(&binary);
	}
}
