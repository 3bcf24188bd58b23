// Cooked banks: loading, look-ups, lists, unloading and refused banks.

#include "AudioRuntimeBankUtil.h"

using namespace oAudioTest;

namespace
{
	// Typed by hand: the master bus alone. Header, strings "bus:/", one bus
	// with no parent, no VCA, no event, no data.
	std::vector<uint8_t> const c_aTinyBank = {
		'T', 'B', 'N', 'K', 1, 0, 0, 0,                 // magic, version
		6, 0, 0, 0, 12, 0, 0, 0,                        // strings, buses
		4, 0, 0, 0, 4, 0, 0, 0,                         // VCAs, events
		0, 0, 0, 0,                                     // data
		'b', 'u', 's', ':', '/', 0,                     // strings
		1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, // one bus: path 0, no parent
		0, 0, 0, 0,                                     // no VCA
		0, 0, 0, 0,                                     // no event
	};

	// Two events for the look-ups: a 2D one with parameters and a 3D one with distances. They name
	// "bus:/music" and "bus:/sfx", which this bank does not define, so MasterBank has to be loaded
	// first. The tests refer to the first event by its id seed, 10.
	oSBankDef GameBank()
	{
		oSBankDef b;
		oSEventDef menu;
		menu.m_sPath = "event:/MAINMENU";
		menu.m_uIdSeed = 10;
		menu.m_sBus = "bus:/music";
		menu.m_aParams = {{"music_sequence", 0.0f, 2.0f, 0.0f}, {"credits", 0.0f, 1.0f, 1.0f}};
		menu.m_aTracks.push_back({Wav(440, 0.1), true, 1.0f, 0, 0.0f, 0.5f, 100.0f});
		b.m_aEvents.push_back(menu);
		oSEventDef hit;
		hit.m_sPath = "event:/sfx/hit";
		hit.m_uIdSeed = 40;
		hit.m_b3d = true;
		hit.m_fMin = 2.0f;
		hit.m_fMax = 30.0f;
		hit.m_uLengthMs = 100;
		hit.m_sBus = "bus:/sfx";
		hit.m_aTracks.push_back({Wav(880, 0.1), false});
		b.m_aEvents.push_back(hit);
		return b;
	}

	// Reads four bytes with the lowest first, whatever the host's order. PutU32 is its inverse,
	// and neither checks that at + 3 lies inside the vector.
	uint32_t U32At(std::vector<uint8_t> const& b, size_t at) { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24; }
	void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v)
	{
		for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
	}
}

class AudioBank : public oCEventFixture
{
};

// Finds the same objects by path, by id and through the lists. List calls return the full count
// even when the array is smaller, so a caller must not read more entries than its own capacity.
TEST_F(AudioBank, EventsResolveByPathAndIdAndListsFollowTheSource)
{
	oCAudioBank* master = Load(MasterBank(), "Master.bank");
	oCAudioBank* game = Load(GameBank(), "Game.bank");
	ASSERT_NE(game, nullptr);
	EXPECT_EQ(m_pEs->GetBankCount(), 2);
	// Room for one of the two banks: one pointer is written and 2 is returned.
	oCAudioBank* banks[1] = {};
	EXPECT_EQ(m_pEs->GetBankList(banks, 1), 2) << "the true count even past the capacity";
	EXPECT_EQ(banks[0], master);

	EXPECT_EQ(master->GetBusCount(), 4);
	oCAudioBus* buses[4] = {};
	ASSERT_EQ(master->GetBusList(buses, 4), 4);
	EXPECT_STREQ(buses[0]->GetPath(), "bus:/");
	EXPECT_STREQ(buses[3]->GetPath(), "bus:/voices");
	for (char const* vca : {"vca:/sfx_vca", "vca:/music_vca", "vca:/voices_vca"})
	{
		oCAudioVca* v = nullptr;
		EXPECT_EQ(m_pEs->GetVca(vca, v), oEAudioResult::Ok) << vca;
	}

	ASSERT_EQ(game->GetEventCount(), 2);
	oCAudioEventDesc* list[2] = {};
	ASSERT_EQ(game->GetEventList(list, 2), 2);
	EXPECT_STREQ(list[0]->GetPath(), "event:/MAINMENU");
	for (oCAudioEventDesc* d : list)
	{
		oCAudioEventDesc* byPath = nullptr;
		oCAudioEventDesc* byId = nullptr;
		EXPECT_EQ(m_pEs->GetEvent(d->GetPath(), byPath), oEAudioResult::Ok);
		EXPECT_EQ(m_pEs->GetEventById(d->GetId(), byId), oEAudioResult::Ok);
		// Pointers are compared, because both look-ups must lead to the very description that the
		// list holds and not to an equal one.
		EXPECT_EQ(byPath, d);
		EXPECT_EQ(byId, d);
	}
	EXPECT_TRUE(list[1]->Is3d());
	EXPECT_EQ(list[1]->GetMinDistance(), 2.0f);
	EXPECT_EQ(list[1]->GetMaxDistance(), 30.0f);
	EXPECT_EQ(list[1]->GetLengthMs(), 100u);
	ASSERT_EQ(list[0]->GetParameterCount(), 2);
	oSAudioParameterInfo info;
	ASSERT_EQ(list[0]->GetParameter(0, info), oEAudioResult::Ok);
	EXPECT_STREQ(info.m_pName, "music_sequence");
	EXPECT_EQ(info.m_fMax, 2.0f);
	// The event has two parameters, so index 2 is the first one past the end.
	EXPECT_EQ(list[0]->GetParameter(2, info), oEAudioResult::InvalidArgument);

	oCAudioEventDesc* none = nullptr;
	EXPECT_EQ(m_pEs->GetEvent("event:/missing", none), oEAudioResult::NotFound);
	EXPECT_EQ(m_pEs->GetEventById(IdOf(99), none), oEAudioResult::NotFound);
	oCAudioBus* noBus = nullptr;
	EXPECT_EQ(m_pEs->GetBus("bus:/nope", noBus), oEAudioResult::NotFound);
}

// An instance may outlive its bank. It is stopped and loses its description, yet the handle
// answers calls until it is released.
TEST_F(AudioBank, UnloadStopsItsInstancesAndItsLookUpsFail)
{
	struct oSCase
	{
		char const* m_pWhy;
		bool m_bAll;
	};
	for (oSCase const& c : {oSCase{"one bank's unload", false}, oSCase{"unload all", true}})
	{
		Load(MasterBank());
		oCAudioBank* game = Load(GameBank());
		oCAudioEventInstance* inst = Instance("event:/MAINMENU");
		int stopped = 0;
		inst->SetUserData(&stopped);
		// The lambda captures nothing, so it converts to a plain function pointer, and the counter
		// travels as user data. The mask limits the calls to the stopped event.
		inst->SetCallback([](uint32_t, oCAudioEventInstance*, void* user) { ++*static_cast<int*>(user); }, oAudioEventKind::c_uStopped);
		ASSERT_EQ(inst->Start(), oEAudioResult::Ok);
		Run(0.02);
		if (c.m_bAll)
			m_pEs->UnloadAll();
		else
			game->Unload();
		// Unloading marks the stop, and the update inside Run delivers it. Code that unloads a
		// bank must keep the callback's user data alive until that update.
		EXPECT_EQ(stopped, 0) << c.m_pWhy << ": callbacks wait for the update";
		Run(0.01);
		EXPECT_EQ(stopped, 1) << c.m_pWhy;
		EXPECT_EQ(inst->GetPlayState(), oEAudioPlayState::Stopped);
		EXPECT_EQ(inst->GetDescription(), nullptr);
		oCAudioEventDesc* gone = nullptr;
		EXPECT_EQ(m_pEs->GetEvent("event:/MAINMENU", gone), oEAudioResult::NotFound) << c.m_pWhy;
		EXPECT_EQ(m_pEs->GetEventById(IdOf(10), gone), oEAudioResult::NotFound) << c.m_pWhy;
		// Starting again needs the event's description, which went with the bank, so the call
		// fails instead of playing stale data.
		EXPECT_EQ(inst->Start(), oEAudioResult::NotFound) << "the bank is gone";
		inst->Release();
		// In the first case the master bank is still loaded here, and it holds the buses. After
		// the unload-all case this runs with nothing left to unload.
		m_pEs->UnloadAll();
		EXPECT_EQ(m_pEs->GetBankCount(), 0);
		oCAudioBus* bus = nullptr;
		EXPECT_EQ(m_pEs->GetBus("bus:/", bus), oEAudioResult::NotFound) << "buses go with their last bank";
	}
}

TEST_F(AudioBank, TheHandTypedBankLoadsAndEveryTruncationIsRefused)
{
	// The bank has 54 bytes: 28 of header, then sections of 6, 12, 4, 4 and 0. Lengths 0 to 53
	// must be refused, which cuts through each header field and each section in turn.
	for (size_t n = 0; n < c_aTinyBank.size(); ++n)
	{
		oCAudioBank* bank = nullptr;
		EXPECT_EQ(m_pEs->LoadBankMemory(c_aTinyBank.data(), uint32_t(n), "tiny", bank), oEAudioResult::BadData) << n << " bytes";
		EXPECT_EQ(bank, nullptr);
		EXPECT_FALSE(m_pEs->GetLastError().empty());
	}
	EXPECT_EQ(m_pEs->GetBankCount(), 0);
	oCAudioBank* bank = nullptr;
	ASSERT_EQ(m_pEs->LoadBankMemory(c_aTinyBank.data(), uint32_t(c_aTinyBank.size()), "tiny", bank), oEAudioResult::Ok) << m_pEs->GetLastError();
	oCAudioBus* master = nullptr;
	EXPECT_EQ(m_pEs->GetBus("bus:/", master), oEAudioResult::Ok);
}

// Each case damages one thing in a bank that is otherwise good and expects the matching message,
// so a bank refused for the wrong reason fails too. The master bank stays loaded throughout, which
// supplies the buses and shows that a refusal leaves loaded banks alone.
TEST_F(AudioBank, DamagedBanksAreRefusedWithTheSystemUnchanged)
{
	Load(MasterBank());
	std::vector<uint8_t> const good = BuildBank(GameBank());
	// Section sizes sit in the header from byte 8, four bytes each, in the order strings, buses,
	// VCAs, events, data, and the sections start at byte 28. For the hand-typed bank, section 0
	// ends at 28 + 6 = 34 and section 1 at 46.
	auto sectionEnd = [&](std::vector<uint8_t> const& b, int section) {
		size_t at = 28;
		for (int i = 0; i <= section; ++i) at += U32At(b, 8 + 4 * i);
		return at;
	};
	struct oSCase
	{
		char const* m_pWhy;
		std::vector<uint8_t> m_aBytes;
		char const* m_pError; // a part of the message
	};
	std::vector<oSCase> cases;
	{
		std::vector<uint8_t> b = good;
		b[0] = 'X';
		cases.push_back({"wrong magic", b, "magic"});
	}
	{
		std::vector<uint8_t> b = good;
		b[4] = 2;
		cases.push_back({"a future version", b, "version"});
	}
	{
		std::vector<uint8_t> b = c_aTinyBank;
		// The strings take 6 bytes after the header, so byte 34 is the bus count.
		PutU32(b, 28 + 6, 1000);
		cases.push_back({"a bus count past the file's end", b, "bus section"});
	}
	{
		std::vector<uint8_t> b = good;
		// The event section begins where section 2 ends, and its first field is the event count. A
		// count this large also tests that the size check does not overflow.
		PutU32(b, sectionEnd(b, 2), 0x7FFFFFFF);
		cases.push_back({"an event count past the file's end", b, "event section"});
	}
	{
		std::vector<uint8_t> b = good;
		// The event section closes with its last track's size, so the four bytes before its end
		// are that field.
		PutU32(b, sectionEnd(b, 3) - 4, 0x10000000); // the last track's size
		cases.push_back({"track data past the end", b, "track data"});
	}
	{
		std::vector<uint8_t> b = good;
		// The header's sizes still describe the bank without this byte, so the total no longer
		// matches.
		b.push_back(0);
		cases.push_back({"a byte after the last section", b, "after the last section"});
	}
	{
		oSBankDef d = GameBank();
		d.m_aEvents[1].m_uIdSeed = d.m_aEvents[0].m_uIdSeed;
		cases.push_back({"a duplicate id", BuildBank(d), "duplicate event id"});
	}
	{
		oSBankDef d = GameBank();
		d.m_aEvents[1].m_sPath = d.m_aEvents[0].m_sPath;
		cases.push_back({"a duplicate path", BuildBank(d), "duplicate event path"});
	}
	{
		oSBankDef d = GameBank();
		d.m_aEvents[1].m_sBus = "bus:/missing";
		cases.push_back({"an event naming a missing bus", BuildBank(d), "missing bus"});
	}
	{
		oSBankDef d = GameBank();
		// The parameter's maximum is 2, so a minimum of 5 turns the range around.
		d.m_aEvents[0].m_aParams[0].m_fMin = 5.0f;
		cases.push_back({"an inverted parameter range", BuildBank(d), "bad range"});
	}
	{
		oSBankDef d = GameBank();
		d.m_aEvents[1].m_aTracks[0].m_aData = std::vector<uint8_t>(64, 7);
		cases.push_back({"track data that is no audio", BuildBank(d), "no usable audio"});
	}
	{
		oSBankDef d = MasterBank();
		// The buses left over repeat paths that the loaded master bank owns. The VCAs are cleared
		// so that a repeated VCA cannot be the thing reported.
		d.m_aBuses.erase(d.m_aBuses.begin());
		d.m_aVcas.clear();
		cases.push_back({"a bus already loaded", BuildBank(d), "duplicate bus"});
	}
	{
		std::vector<uint8_t> b = c_aTinyBank;
		// Paths are byte offsets into the string section. Offset 4 of "bus:/" is the string "/",
		// and giving both path and parent this offset makes the bus name itself.
		PutU32(b, 28 + 6 + 4, 4); // the bus's path: "/" (the tail of "bus:/")
		PutU32(b, 28 + 6 + 8, 4); // its parent: the same
		cases.push_back({"a bus that is its own parent (found by the fuzz target)", b, "its own parent"});
	}
	for (oSCase const& c : cases)
	{
		oCAudioBank* bank = nullptr;
		EXPECT_EQ(m_pEs->LoadBankMemory(c.m_aBytes.data(), uint32_t(c.m_aBytes.size()), "bad.bank", bank), oEAudioResult::BadData) << c.m_pWhy;
		EXPECT_EQ(bank, nullptr);
		EXPECT_NE(m_pEs->GetLastError().find(c.m_pError), std::string::npos) << c.m_pWhy << ": " << m_pEs->GetLastError();
		// The count of 1 is the master bank. With the event look-up below it shows that a bank
		// refused late, after some of its events were read, leaves none of them behind.
		EXPECT_EQ(m_pEs->GetBankCount(), 1) << c.m_pWhy;
		oCAudioEventDesc* desc = nullptr;
		EXPECT_EQ(m_pEs->GetEvent("event:/MAINMENU", desc), oEAudioResult::NotFound) << c.m_pWhy;
	}
	oCAudioBank* bank = nullptr;
	// The undamaged bank still loads after all the refusals, so no id or path of a refused bank
	// was kept. Loading it a second time under another name fails on its contents, not on the
	// name.
	EXPECT_EQ(m_pEs->LoadBankMemory(good.data(), uint32_t(good.size()), "good.bank", bank), oEAudioResult::Ok) << m_pEs->GetLastError();
	EXPECT_EQ(m_pEs->LoadBankMemory(good.data(), uint32_t(good.size()), "again.bank", bank), oEAudioResult::BadData) << "its events are loaded already";
	EXPECT_EQ(m_pEs->LoadBankFile("/nonexistent/x.bank", bank), oEAudioResult::FileNotFound);
}
