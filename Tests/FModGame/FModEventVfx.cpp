// The FMOD event element of visual effects: no start without a node, a 3D
// start at the node, the two stops (fading or at once), detaching cutting
// the event at once, and the setting's stored form.
#include "FModGame/oFModEventVfx.h"
#include "FModGameFixture.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Support/TestReflection.h"

using namespace oFModGameTest;

namespace
{
	// The using declaration makes the world transform publicly writable, so the test can place the
	// node without a scene around it.
	struct oCPlacedEventNode : oCMatrix3dGraphNode
	{
		using oI3dGraphNode::_GrabWorldTransform;
	};

	// A missing instance counts as Stopped, so a check after a cut holds whether the instance is
	// already released or still there.
	oEAudioPlayState State(oCFModEventInstance const& i) { return i.HasInstance() ? i.GetInstance()->GetPlayState() : oEAudioPlayState::Stopped; }
} // namespace

class FModEventVfx : public oCFModGameFixture
{
};

TEST_F(FModEventVfx, StartsAtTheNodeAndStopsAsAsked)
{
	oSTestClassRegistration const rows[] = {
		{"oCFModEventVisualEffectSetting", 219858404, "oIVisualEffectSetting", 1, 0, false},
		{"oCFModEventVisualEffect", 219858403, "oIVisualEffect", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);

	oCFModEventVisualEffectSetting setting;
	EXPECT_STREQ(setting.m_sName.GetPtr(), "FModEvent");
	EXPECT_TRUE(setting.m_oEvent.IsInitialized());
	// Initialized again once it names its event, as a read does.
	setting.m_oEvent.Terminate();
	SetEvent(setting.m_oEvent, c_uLoop);
	setting.m_oEvent.Initialize();
	oCFModEventVisualEffect runtime;
	runtime.SetSettings(&setting);
	// The settings are present here, so the missing node is the sole reason for no instance.
	runtime.Start(oSTime());
	EXPECT_FALSE(runtime.GetInstance().HasInstance()) << "no node: nothing starts";

	oCPlacedEventNode node;
	node._GrabWorldTransform().SetTranslation(oCVec3(4, 0, 2));
	runtime.Attach(node);
	struct
	{
		char const* m_pWhy;
		bool m_bImmediate, m_bDetach;
		oEAudioPlayState m_eAfter;
	} const stops[] = {
		{"a stop lets the event fade", false, false, oEAudioPlayState::Stopping},
		{"an immediate stop cuts it", true, false, oEAudioPlayState::Stopped},
		{"detaching cuts it at once", false, true, oEAudioPlayState::Stopped},
	};
	// The detaching row stands last: node is declared after runtime and so destroyed before it,
	// and by then it is detached.
	for (auto const& stop : stops)
	{
		SCOPED_TRACE(stop.m_pWhy);
		runtime.Attach(node);
		runtime.Start(oSTime());
		Frames(2);
		ASSERT_EQ(State(runtime.GetInstance()), oEAudioPlayState::Playing);
		EXPECT_EQ(Where(runtime.GetInstance()), oCVec3(4, 0, 2)) << "at the node";
		if (stop.m_bDetach)
			runtime.Detach();
		else
			runtime.Stop(stop.m_bImmediate);
		// One frame is about 17 ms, well inside the 100 ms fade-out of the loop event, so a fading
		// stop still reads Stopping here.
		Frames(1);
		EXPECT_EQ(State(runtime.GetInstance()), stop.m_eAfter);
		// Twenty frames, about 333 ms, outlast that fade, so the next round does not overlap it.
		Frames(20);
	}
	runtime.SetSettings(nullptr);

	// Differs from the default FModEvent, so a name lost in saving or reading would show.
	setting.m_sName = "Hum";
	for (bool binary : {false, true})
	{
		oCFModEventVisualEffectSetting back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(setting, binary), binary));
		EXPECT_STREQ(back.m_sName.GetPtr(), "Hum");
		EXPECT_TRUE(back.m_oEvent.IsInitialized()) << "initialized again after the read";
		EXPECT_EQ(back.m_oEvent.GetEventId(), setting.m_oEvent.GetEventId());
	}
}
