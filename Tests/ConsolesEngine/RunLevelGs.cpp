// The run-level state holds its level as a master of the scene exactly while
// it is on the stack, and gives back only what it added; the play state
// publishes its rich presence once per push.
#include <gtest/gtest.h>

#include <vector>

#include "ConsolesEngine/oGamePlayGs.h"
#include "ConsolesEngine/oRunLevelGs.h"
#include "ConsolesFixture.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Kernel/Containers/oAlloc.h"

namespace
{
	using RunLevelGs = oCConsolesFixture;
	oCResourceRef const c_oTitle(oCTStrLiteral<char>("Menus"), oCTStrLiteral<char>("Title.level.ot"));
} // namespace

TEST_F(RunLevelGs, ItsLevelIsAMasterExactlyWhileOnTheStack)
{
	oCGameStreamer& streamer = Scene().GrabStreamer();
	oCRunLevelGs* run = oNew<oCRunLevelGs>();
	run->SetLevel(Scene(), c_oTitle);
	ASSERT_TRUE(m_oGame.GetStateStack().Push(m_oTime, *run));
	ASSERT_NE(run->GetStreamedLevel(), nullptr);
	EXPECT_EQ(streamer.FindLevel(c_oTitle), run->GetStreamedLevel());
	m_oGame.GetStateStack().PopAll(m_oTime);
	EXPECT_EQ(streamer.FindLevel(c_oTitle), nullptr);

	// A level that does not load adds nothing, so its exit removes nothing:
	// another holder's master of a level of that name stays.
	oCStreamedGameLevel* held = nullptr;
	ASSERT_TRUE(streamer.AddMasterLevel(c_oTitle, held, true));
	oCRunLevelGs* missing = oNew<oCRunLevelGs>();
	missing->SetLevel(Scene(), oCResourceRef(oCTStrLiteral<char>("Menus"), oCTStrLiteral<char>("Missing.level.ot")));
	::testing::internal::CaptureStderr();
	ASSERT_TRUE(m_oGame.GetStateStack().Push(m_oTime, *missing));
	EXPECT_EQ(missing->GetStreamedLevel(), nullptr);
	m_oGame.GetStateStack().PopAll(m_oTime);
	::testing::internal::GetCapturedStderr();
	EXPECT_EQ(streamer.FindLevel(c_oTitle), held) << "the other master untouched";
	streamer.RemoveMasterLevel(*held);
}

namespace
{
	struct oCStatusRecorder
	{
		std::vector<std::string> m_asStatus;
		void Publish(oCRichPresenceValue const& value) { m_asStatus.emplace_back(value.m_sStatus.GetPtr(), value.m_sStatus.GetLength()); }
	};
} // namespace

TEST_F(RunLevelGs, ThePlayStatePublishesOncePerPush)
{
	oCStatusRecorder recorder;
	g_oRichPresenceMgr.SetStatusCallback(oCRichPresenceManager::oTStatusCall(&recorder, &oCStatusRecorder::Publish));
	oCGamePlayGs* play = oNew<oCGamePlayGs>();
	play->GrabRichPresenceValue() = oCRichPresenceValue(oCTStrLiteral<char>("k"), oCTStrLiteral<char>("Playing"), oCTStrLiteral<char>("ID"));
	ASSERT_TRUE(m_oGame.GetStateStack().Push(m_oTime, *play));
	EXPECT_EQ(recorder.m_asStatus, std::vector<std::string>{"Playing"});
	// A child on top and popped again: the focus comes back, no new entry.
	oCGamePlayGs* pause = oNew<oCGamePlayGs>();
	pause->GrabRichPresenceValue().m_sStatus = "Paused";
	ASSERT_TRUE(play->PushChildState(*pause));
	pause->AskPopThisStateRec();
	Frame(0.1f);
	EXPECT_EQ(play->GetChildState(), nullptr);
	EXPECT_EQ(recorder.m_asStatus, (std::vector<std::string>{"Playing", "Paused"})) << "the status set meanwhile stays";
	g_oRichPresenceMgr.SetStatusCallback(oCRichPresenceManager::oTStatusCall());
}
