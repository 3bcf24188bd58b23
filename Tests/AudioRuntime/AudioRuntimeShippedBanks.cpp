// The banks the game ships: their sources in TarnResources/Sounds cook to the
// golden bytes in Data/Banks, the cooked banks load, and every event, bus and
// VCA they hold resolves. After a deliberate change of a source or of the
// format, rewrite the goldens with
//
//     TARN_UPDATE_GOLDEN=1 build/test/Tests/AudioRuntime/TestAudioRuntime --gtest_filter='AudioShippedBanks.*'

#include "AudioRuntimeBankUtil.h"

#include <cstdlib>
#include <fstream>

#include "Support/TestFiles.h"

using namespace oAudioTest;

namespace
{
	std::string const c_sSounds = std::string(TARN_RESOURCES) + "/Sounds/";
	std::string const c_sGolden = std::string(TARN_TEST_DATA) + "/Banks/";
	// The order matters: LoadShipped() takes an index into this list, and m_aBytes holds the
	// cooked banks in the same order.
	char const* const c_aszBanks[] = {"Master", "Game", "Voices_EN", "Voices_FR"};

	// Rounds to the nearest frame at 48 kHz, so 0.3 s is 14400 and never one less.
	size_t ShippedFrames(double seconds) { return size_t(seconds * 48000 + 0.5); }
}

// Cooks all four banks from their sources before each test and keeps the bytes in memory. The
// loading tests use these bytes and not the golden files, so they check the sources as they are
// now, even when the goldens are out of date.
class AudioShippedBanks : public oCEventFixture
{
protected:
	void SetUp() override
	{
		oCEventFixture::SetUp();
		for (char const* name : c_aszBanks)
		{
			std::string bytes, error;
			// A source that does not cook is a fatal failure in SetUp(), so the test body does not
			// run with a partly filled m_aBytes.
			ASSERT_TRUE(oAudioCookBank((c_sSounds + name + ".banksrc").c_str(), bytes, error)) << error;
			m_aBytes.push_back(bytes);
		}
	}
	// Loads one cooked bank by its index in c_aszBanks. The bytes are taken by reference from
	// m_aBytes, which stays unchanged during the test, so the memory given to the bank remains
	// valid while the test runs.
	oCAudioBank* LoadShipped(int index)
	{
		oCAudioBank* bank = nullptr;
		std::string const& b = m_aBytes[size_t(index)];
		EXPECT_EQ(m_pEs->LoadBankMemory(b.data(), uint32_t(b.size()), c_aszBanks[index], bank), oEAudioResult::Ok) << m_pEs->GetLastError();
		return bank;
	}
	std::vector<std::string> m_aBytes;
};

TEST_F(AudioShippedBanks, CookToTheGoldenBytes)
{
	// Only the presence of the variable counts; any value, even an empty one, turns on rewriting.
	bool const update = std::getenv("TARN_UPDATE_GOLDEN") != nullptr;
	for (size_t i = 0; i < m_aBytes.size(); ++i)
	{
		std::string const path = c_sGolden + c_aszBanks[i] + ".bank";
		if (update)
		{
			std::ofstream(path, std::ios::binary) << m_aBytes[i];
			// A rewriting run compares nothing, so it takes a second run without the variable to
			// check the new files.
			continue;
		}
		std::string const golden = oTestReadFile(path);
		ASSERT_FALSE(golden.empty()) << "missing golden file " << path;
		// Compared inside EXPECT_TRUE so that a mismatch prints the bank's name and not two blocks
		// of binary data.
		EXPECT_TRUE(m_aBytes[i] == golden) << c_aszBanks[i] << " cooks to other bytes than its golden file";
	}
}

TEST_F(AudioShippedBanks, EveryEventBusAndVcaResolves)
{
	oCAudioBank* master = LoadShipped(0);
	oCAudioBank* game = LoadShipped(1);
	oCAudioBank* en = LoadShipped(2);
	oCAudioBank* fr = LoadShipped(3);
	// Fatal, because the pointers are used directly from here on.
	ASSERT_TRUE(master && game && en && fr);
	EXPECT_EQ(m_pEs->GetBankCount(), 4);

	// Lists keep the sources' order.
	char const* const buses[] = {"bus:/", "bus:/music", "bus:/sfx", "bus:/voices"};
	ASSERT_EQ(master->GetBusCount(), 4);
	oCAudioBus* busList[4] = {};
	ASSERT_EQ(master->GetBusList(busList, 4), 4);
	for (int i = 0; i < 4; ++i)
		EXPECT_STREQ(busList[i]->GetPath(), buses[i]);
	for (char const* vca : {"vca:/sfx_vca", "vca:/music_vca", "vca:/voices_vca"})
	{
		oCAudioVca* v = nullptr;
		EXPECT_EQ(m_pEs->GetVca(vca, v), oEAudioResult::Ok) << vca;
	}

	struct oSExpect
	{
		oCAudioBank* m_pBank;
		std::vector<char const*> m_aEvents;
	};
	// One row per bank, with its events in the order of the source. The master bank holds buses
	// and VCAs but no events.
	oSExpect const expected[] = {
		{master, {}},
		{game, {"event:/MAINMENU", "event:/CREDITS", "event:/LOADING", "event:/sfx/impact", "event:/sfx/icicle_shatter", "event:/amb/courtyard"}},
		{en, {"event:/VO/greeting_EN", "event:/VO/CINE_INTRO_WAKE_BRA_EN", "event:/VO/CINE_INTRO_REPLY_GOR_EN", "event:/VO/QUEST_INTRO_GATE_GOR_EN",
				 "event:/VO/AMB_COURTYARD_GUARD_OTH_EN", "event:/VO/CINE_GATE_HAIL_BRA_EN", "event:/VO/CINE_GATE_ANSWER_OTH_EN"}},
		{fr, {"event:/VO/greeting_FR", "event:/VO/CINE_INTRO_WAKE_BRA_FR", "event:/VO/CINE_INTRO_REPLY_GOR_FR", "event:/VO/QUEST_INTRO_GATE_GOR_FR",
				 "event:/VO/AMB_COURTYARD_GUARD_OTH_FR", "event:/VO/CINE_GATE_HAIL_BRA_FR", "event:/VO/CINE_GATE_ANSWER_OTH_FR"}},
	};
	for (oSExpect const& e : expected)
	{
		int const count = e.m_pBank->GetEventCount();
		ASSERT_EQ(count, int(e.m_aEvents.size())) << e.m_pBank->GetPath();
		// One entry more than needed, so that data() points to real storage even for the master
		// bank, whose count is 0.
		std::vector<oCAudioEventDesc*> list(size_t(count) + 1);
		ASSERT_EQ(e.m_pBank->GetEventList(list.data(), count), count);
		for (int i = 0; i < count; ++i)
		{
			EXPECT_STREQ(list[size_t(i)]->GetPath(), e.m_aEvents[size_t(i)]);
			oCAudioEventDesc *byPath = nullptr, *byId = nullptr;
			// Goes from path to event, from event to id and from id back to an event; both lookups
			// must end at the same object.
			ASSERT_EQ(m_pEs->GetEvent(e.m_aEvents[size_t(i)], byPath), oEAudioResult::Ok);
			ASSERT_EQ(m_pEs->GetEventById(byPath->GetId(), byId), oEAudioResult::Ok);
			EXPECT_EQ(byPath, byId) << e.m_aEvents[size_t(i)];
			EXPECT_EQ(byPath->GetId(), oAudioIdFromPath(e.m_aEvents[size_t(i)])) << "no source names its id";
		}
	}
	// Spot checks that settings beyond the names survive cooking and loading: the 3D flag, the
	// maximum distance and the order of the parameters.
	oCAudioEventDesc* impact = nullptr;
	ASSERT_EQ(m_pEs->GetEvent("event:/sfx/impact", impact), oEAudioResult::Ok);
	EXPECT_TRUE(impact->Is3d());
	EXPECT_EQ(impact->GetMaxDistance(), 30.0f);
	oCAudioEventDesc* menu = nullptr;
	ASSERT_EQ(m_pEs->GetEvent("event:/MAINMENU", menu), oEAudioResult::Ok);
	char const* const params[] = {"music_sequence", "credits", "loading_menu"};
	ASSERT_EQ(menu->GetParameterCount(), 3);
	for (int i = 0; i < 3; ++i)
	{
		oSAudioParameterInfo info;
		ASSERT_EQ(menu->GetParameter(i, info), oEAudioResult::Ok);
		EXPECT_STREQ(info.m_pName, params[i]);
	}
}

TEST_F(AudioShippedBanks, TheMenuMusicWalksItsThreeSections)
{
	// The master and game banks are enough here; the voice banks play no part in the menu music.
	LoadShipped(0);
	LoadShipped(1);
	oCAudioEventInstance* menu = Instance("event:/MAINMENU");
	ASSERT_NE(menu, nullptr);
	ASSERT_EQ(menu->Start(), oEAudioResult::Ok);
	// Each section's own tone, once its cross-fade is over.
	struct oSStep
	{
		float m_fSequence;
		double m_dHz;
		char const* m_pWhy;
	};
	oSStep const steps[] = {
		{0.0f, 250.0, "section 0 at the start"},
		{1.0f, 500.0, "section 1 replaces it"},
		{2.0f, 1000.0, "section 2 last"},
	};
	// One instance plays through all the steps without a restart, so each step tests a change of
	// section while the music runs.
	for (oSStep const& s : steps)
	{
		ASSERT_EQ(menu->SetParameter("music_sequence", s.m_fSequence), oEAudioResult::Ok);
		std::vector<float> out = Run(0.5);
		// Reads the last 0.2 s of each 0.5 s step, which leaves 0.3 s for the cross-fade. The
		// sections are an octave apart, so a tolerance of 2% (5 Hz at 250 Hz) cannot mistake one
		// for another.
		EXPECT_NEAR(Frequency(out, 0, ShippedFrames(0.3), ShippedFrames(0.5), 48000), s.m_dHz, s.m_dHz * 0.02) << s.m_pWhy;
	}
	ASSERT_EQ(menu->Stop(oEAudioStopMode::Immediate), oEAudioResult::Ok);
	menu->Release();
}
