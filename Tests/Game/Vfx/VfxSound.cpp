// The plain-sound element of visual effects: no play without a node, a 3D
// play where the node is at start that stays there, a 2D play whatever the
// node, both stops alike, the scene's clock in the replay gate, and the
// setting's stored form.
#include <gtest/gtest.h>

#include "Audio/AudioTestModule.h"
#include "Game/Vfx/oVfxSound.h"
#include "Kernel/Containers/oAlloc.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Support/SceneRunner.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// A node whose world place the test sets.
	struct oCPlacedNode : oCMatrix3dGraphNode
	{
		using oI3dGraphNode::_GrabWorldTransform;
	};

	class VfxSound : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// Marked as loaded by hand, so the sound can be played with no sound file behind it.
			m_oSound.SetResourceState(oIResource::ELoadState::Loaded);
			m_oSetting.m_oSoundDesc.GameRegister();
			m_oSetting.m_oSoundDesc._UseSound(oCTResourcePtr<oCSound>(&m_oSound));
			m_oRuntime.SetSettings(&m_oSetting);
			m_oRuntime.SetContextScene(&m_oRun.GrabScene());
			m_oRun.Start();
		}
		// Writes the world transform directly. The node is in no scene graph, so stepping the
		// scene does not overwrite it.
		void MoveNode(oCVec3 const& at) { m_oNode._GrabWorldTransform().SetTranslation(at); }

		// Declared first and so destroyed last, after the runner, the sound and the effect that
		// play through it. The node is destroyed first, which is why the test detaches the effect
		// from it.
		oAudioTest::oCRecordingAudioModule m_oModule;
		oCSceneRunner m_oRun;
		oCSound m_oSound;
		oCVisualEffectSoundSetting m_oSetting;
		oCVisualEffectSound m_oRuntime;
		oCPlacedNode m_oNode;
	};
} // namespace

TEST_F(VfxSound, PlaysOnceWhereTheNodeIsAndStopsEitherWay)
{
	oSTestClassRegistration const rows[] = {
		{"oCVisualEffectSoundSetting", 203875827, "oIVisualEffectSetting", 1, 0, false},
		{"oCVisualEffectSound", 203875824, "oIVisualEffect", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);

	m_oRuntime.Start(oSTime());
	EXPECT_TRUE(m_oModule.m_asCalls.empty()) << "never attached: no play";

	MoveNode(oCVec3(1, 2, 3));
	m_oRuntime.Attach(m_oNode);
	m_oRuntime.Start(oSTime());
	EXPECT_EQ(m_oModule.m_asCalls.back(), "play 3d");
	EXPECT_EQ(m_oRuntime.GetInstance().m_vPosition, oCVec3(1, 2, 3));
	MoveNode(oCVec3(50, 0, 0));
	// Half a second also carries the scene's clock past the replay interval.
	m_oRun.Step(0.5f);
	EXPECT_EQ(m_oRuntime.GetInstance().m_vPosition, oCVec3(1, 2, 3)) << "it stays where it started";

	// The step between Stop and Start is needed in both passes: without it the scene time would
	// not have moved and the replay gate would refuse the second play.
	for (bool immediate : {false, true})
	{
		m_oModule.m_asCalls.clear();
		m_oRuntime.Stop(immediate);
		EXPECT_FALSE(m_oRuntime.GetInstance().m_bPlaying) << immediate;
		m_oRun.Step(0.5f);
		m_oRuntime.Start(oSTime());
		EXPECT_TRUE(m_oRuntime.GetInstance().m_bPlaying) << "played again after the interval";
	}

	m_oSetting.m_oSoundDesc.m_b2d = true;
	// So far away that a play depending on distance would show. The step that follows opens the
	// replay gate again.
	MoveNode(oCVec3(1e6f, 0, 0));
	m_oRun.Step(0.5f);
	m_oModule.m_asCalls.clear();
	m_oRuntime.Start(oSTime());
	EXPECT_EQ(m_oModule.m_asCalls.back(), "play") << "2D plays however far the node is";
	m_oModule.m_asCalls.clear();
	// No step since the last start, so the clock stands still and the module receives no call at
	// all.
	m_oRuntime.Start(oSTime());
	EXPECT_EQ(m_oModule.m_asCalls.size(), 0u) << "at the same scene time the replay gate refuses";
	m_oRuntime.Detach();
	EXPECT_FALSE(m_oRuntime.GetInstance().m_bPlaying) << "detaching stops it";

	m_oSetting.m_sName = "Whoosh";
	// 0.75 has an exact binary form, so the text and binary round trips can be compared for
	// equality. The 2D flag set above is saved along with it.
	m_oSetting.m_oSoundDesc.m_fVolume = 0.75f;
	for (bool binary : {false, true})
	{
		oCVisualEffectSoundSetting back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(m_oSetting, binary), binary));
		EXPECT_STREQ(back.m_sName.GetPtr(), "Whoosh");
		EXPECT_EQ(back.m_oSoundDesc.m_fVolume, 0.75f);
		EXPECT_TRUE(back.m_oSoundDesc.Get2d());
	}
	m_oRuntime.SetSettings(nullptr);
}
