// The placed sound point: script plays stop what plays first, the gasp
// duration, play on start and stop, and its stored forms.
#include <gtest/gtest.h>

#include <vector>

#include "Audio/AudioTestModule.h"
#include "Game/Audio/oBasicSoundGo.h"
#include "Math/Geometry/oImRenderer.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

// Drives a sound point by hand, without a level, and checks what it asks of the audio module and
// the renderer. In the first test a recording module stands in for real audio, so plays and stops
// are read back from the object's 3D and 2D instances and from the module's call list. The same
// object is then saved and loaded, so values set along the way must survive both formats. The
// second test hands DebugDraw a renderer that keeps its arguments and compares them with a table
// of selection states.
TEST(BasicSoundGo, PlaysLoopsStopsAndStores)
{
	oSTestClassRegistration const row{"oCBasicSoundGo", 0x0299A087, "oCGameObject", 1, 2, false};
	oExpectClassRegistration(row);

	oAudioTest::oCRecordingAudioModule module;
	oCSound sound;
	sound.SetResourceState(oIResource::ELoadState::Loaded);
	oCBasicSoundGo go;
	ASSERT_EQ(go.GetComponents().GetLength(), 1u);
	EXPECT_EQ(go.GetComponents()[0], &go.m_oSoundCpt);
	// The sound is a local already marked Loaded and is handed in directly, so the plays do not
	// hang on a file.
	go.m_oSoundCpt.m_oSound.GameRegister();
	go.m_oSoundCpt.m_oSound._UseSound(oCTResourcePtr<oCSound>(&sound));
	go.SetInitialPos(oCVec3(1, 2, 3));

	go.Sc_PlayLoop();
	EXPECT_TRUE(go.m_o3dInstance.m_bPlaying);
	EXPECT_EQ(go.m_o3dInstance.m_iLoopCount, -1);
	EXPECT_EQ(go.m_o3dInstance.m_vPosition, oCVec3(1, 2, 3));
	// Drops the calls the loop made, so the exact comparison below sees only what Sc_Play adds.
	module.m_asCalls.clear();
	go.Sc_Play();
	EXPECT_EQ(module.m_asCalls, (std::vector<std::string>{"stop instance", "play 3d"}))
		<< "the looping instance is stopped before the single play";
	EXPECT_EQ(go.m_o3dInstance.m_iLoopCount, 0);

	// m_b2d sends the start to m_o2dInstance, and m_bPlayOnStartLoops gives a loop count of -1
	// where a single play has 0.
	go.m_bPlayOnStart = go.m_bPlayOnStartLoops = true;
	go.m_oSoundCpt.m_oSound.m_b2d = true;
	go.GameStart();
	EXPECT_TRUE(go.m_o2dInstance.m_bPlaying);
	EXPECT_EQ(go.m_o2dInstance.m_iLoopCount, -1);
	go.GameStop();
	EXPECT_FALSE(go.m_o2dInstance.m_bPlaying);

	go.Sc_SetGaspDuration(-2.f);
	EXPECT_EQ(go.Sc_GetGaspDuration(), 0.f) << "never below 0";
	// Replaces the 0 left by the clamp, so the round trip carries a value that cannot be mistaken
	// for it.
	go.Sc_SetGaspDuration(0.75f);
	// A unit quaternion as it stands: 0.36 + 0.64 = 1.
	go.m_qRot = oCQuaternion(0.f, 0.f, 0.6f, 0.8f);
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCBasicSoundGo back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(go, binary), binary));
		EXPECT_EQ(back.GetPos(), oCVec3(1, 2, 3));
		EXPECT_EQ(back.GetRot().m_fZ, 0.6f);
		EXPECT_TRUE(back.m_bPlayOnStart);
		EXPECT_TRUE(back.m_bPlayOnStartLoops);
		EXPECT_EQ(back.Sc_GetGaspDuration(), 0.75f);
		EXPECT_TRUE(back.m_oSoundCpt.m_oSound.Get2d());
	}
	// Closes the GameRegister above. Locals are destroyed in reverse order, so go ends before the
	// sound it was given and before the module.
	go.m_oSoundCpt.m_oSound.GameUnregister();
}

namespace
{
	// Icons and circles only: a sphere outline is three circles of its radius.
	class oCSoundPointRecorder : public oCNullImRenderer
	{
	public:
		using oCNullImRenderer::DrawCircle;
		using oCNullImRenderer::DrawIcon;
		void DrawIcon(oIMetaItem const&, oCVec3 const& p, float, oEMetaIconType::Type, bool) const override { m_av3Icons.push_back(p); }
		void DrawCircle(oCVec3 const&, float r, oCVec3 const&, oCVec3 const&, oCImDrawOpt const& o) const override
		{
			// Radius and colour are pushed together, so equal indices in the two lists belong to
			// the same circle.
			m_afRadii.push_back(r);
			m_acColors.push_back(o.m_oColor);
		}
		// Mutable because the renderer's draw methods are const.
		mutable std::vector<oCVec3> m_av3Icons;
		mutable std::vector<float> m_afRadii;
		mutable std::vector<oCColor> m_acColors;
	};
} // namespace

TEST(BasicSoundGo, DebugDrawShowsTheIconAndTheDistancesOfA3dSoundWhenSelected)
{
	// The expected counts follow two rules: an icon unless m_bNoIcons, and two spheres of three
	// circles each, 6 in all, for a 3D sound that is selected or pre-selected.
	struct oSCase
	{
		char const* m_pWhy;
		bool m_b2d, m_bSelected, m_bPreSelected, m_bNoIcons;
		unsigned m_uIcons, m_uCircles;
	};
	oSCase const cases[] = {
		{"unselected: the icon alone", false, false, false, false, 1, 0},
		{"selected 3D: both spheres", false, true, false, false, 1, 6},
		{"pre-selected counts as a detail switch", false, false, true, false, 1, 6},
		{"a 2D sound has no distances", true, true, false, false, 1, 0},
		{"icons left out, spheres kept", false, true, false, true, 0, 6},
	};
	oCBasicSoundGo go;
	go.SetPos(oCVec3(4, 5, 6));
	// Two different distances, so the order shows: the first circle has radius 3 and the last 9.
	go.m_oSoundCpt.m_oSound.m_fDistMin = 3.f;
	go.m_oSoundCpt.m_oSound.m_fDistMax = 9.f;
	for (oSCase const& c : cases)
	{
		go.m_oSoundCpt.m_oSound.m_b2d = c.m_b2d;
		oCDebugDrawInfo info;
		info.m_bSelected = c.m_bSelected;
		info.m_bPreSelected = c.m_bPreSelected;
		info.m_bNoIcons = c.m_bNoIcons;
		info.m_oColor = oColors::Red;
		// A new recorder per case starts the counts at zero; go is shared, which is why m_b2d is
		// written in every pass.
		oCSoundPointRecorder recorder;
		go.DebugDraw(recorder, info);
		ASSERT_EQ(recorder.m_av3Icons.size(), c.m_uIcons) << c.m_pWhy;
		if (c.m_uIcons)
		{
			EXPECT_EQ(recorder.m_av3Icons[0], oCVec3(4, 5, 6)) << c.m_pWhy;
		}
		// Asserted, not expected: front() and back() on an empty list are undefined.
		ASSERT_EQ(recorder.m_afRadii.size(), c.m_uCircles) << c.m_pWhy;
		if (c.m_uCircles)
		{
			EXPECT_EQ(recorder.m_afRadii.front(), 3.f) << c.m_pWhy;
			EXPECT_EQ(recorder.m_afRadii.back(), 9.f) << c.m_pWhy;
			EXPECT_EQ(recorder.m_acColors.back(), oColors::Red) << c.m_pWhy << ": the context's colour";
		}
	}
}
