// The bank cooker: sources cook to the same bytes every time, the banks load,
// and a bad source fails with its file, line and reason.

#include "AudioRuntimeBankUtil.h"

#include <cstdio>
#include <fstream>

using namespace oAudioTest;

namespace
{
	// The folder is the same for every test here, and mkdir -p also succeeds when it already
	// exists, so files from an earlier test stay until they are overwritten. The quotes keep a
	// temp path with spaces in one piece.
	std::string Folder()
	{
		std::string dir = ::testing::TempDir() + "AudioBankCook/";
		std::string cmd = "mkdir -p '" + dir + "'";
		EXPECT_EQ(std::system(cmd.c_str()), 0);
		return dir;
	}

	// Binary mode keeps WAV bytes and newlines as given. The stream closes when this returns, so
	// the text is on disk before the cooker opens the file.
	void Write(std::string const& path, std::string const& text)
	{
		std::ofstream out(path, std::ios::binary);
		out << text;
	}

	char const* const c_szMaster = "bus bus:/\nbus bus:/music bus:/\nbus bus:/sfx bus:/\nbus bus:/voices bus:/\n"
								   "vca vca:/sfx_vca bus:/sfx\nvca vca:/music_vca bus:/music\nvca vca:/voices_vca bus:/voices\n";
	// MAINMENU gives no id, so its id must come from the path; shot spells out the sixteen bytes
	// 00 to 0f. Between them the two events cover a gated loop, a set length, 3D and distances.
	char const* const c_szGame = "# the menu music\n"
								 "event event:/MAINMENU\n  bus bus:/music\n  length 500\n  param music_sequence 0 2 0\n"
								 "  track tone.wav loop gate music_sequence 0 0.5 fade 200\n"
								 "event event:/sfx/shot\n  id 000102030405060708090a0b0c0d0e0f\n  bus bus:/sfx\n  3d\n  distance 2 40\n  track tone.wav\n";
}

class AudioBankCook : public oCEventFixture
{
};

TEST_F(AudioBankCook, SourcesCookToStableBytesThatLoad)
{
	std::string dir = Folder();
	std::vector<uint8_t> wav = Wav(440, 0.05);
	// The sources name tone.wav without a folder, so it is written next to them before any cook.
	Write(dir + "tone.wav", std::string(wav.begin(), wav.end()));
	Write(dir + "Master.banksrc", c_szMaster);
	Write(dir + "Game.banksrc", c_szGame);
	std::string master, game, again, error;
	ASSERT_TRUE(oAudioCookBank((dir + "Master.banksrc").c_str(), master, error)) << error;
	ASSERT_TRUE(oAudioCookBank((dir + "Game.banksrc").c_str(), game, error)) << error;
	ASSERT_TRUE(oAudioCookBank((dir + "Game.banksrc").c_str(), again, error)) << error;
	EXPECT_EQ(game, again) << "a cook is deterministic";
	oCAudioBank* bank = nullptr;
	// The master bank goes first because it defines bus:/music and bus:/sfx, which the game's
	// events route to.
	ASSERT_EQ(m_pEs->LoadBankMemory(master.data(), uint32_t(master.size()), "Master", bank), oEAudioResult::Ok) << m_pEs->GetLastError();
	ASSERT_EQ(m_pEs->LoadBankMemory(game.data(), uint32_t(game.size()), "Game", bank), oEAudioResult::Ok) << m_pEs->GetLastError();
	oCAudioEventDesc* menu = nullptr;
	ASSERT_EQ(m_pEs->GetEvent("event:/MAINMENU", menu), oEAudioResult::Ok);
	oSAudioId derived = oAudioIdFromPath("event:/MAINMENU");
	EXPECT_EQ(menu->GetId(), derived) << "the id comes from the path when none is given";
	EXPECT_EQ(menu->GetLengthMs(), 500u);
	oCAudioEventDesc* shot = nullptr;
	// IdOf(0) counts up from 0 to 15, the same bytes as the hex digits on the id line.
	ASSERT_EQ(m_pEs->GetEventById(IdOf(0), shot), oEAudioResult::Ok) << "the id the source gives";
	EXPECT_TRUE(shot->Is3d());
	EXPECT_EQ(shot->GetMaxDistance(), 40.0f);
	oCAudioVca* vca = nullptr;
	EXPECT_EQ(m_pEs->GetVca("vca:/voices_vca", vca), oEAudioResult::Ok);
}

TEST_F(AudioBankCook, ABadSourceFailsWithItsFileLineAndReason)
{
	std::string dir = Folder();
	std::vector<uint8_t> wav = Wav(440, 0.05);
	Write(dir + "tone.wav", std::string(wav.begin(), wav.end()));
	struct oSCase
	{
		char const* m_pWhy;
		char const* m_pSource;
		char const* m_pError;
	};
	oSCase const cases[] = {
		{"a missing sound file", "event event:/a\n  track nothere.wav\n", ":2: missing sound file nothere.wav"},
		{"an inverted range", "event event:/a\n  param p 1 0 0\n", ":2: param"},
		{"a default outside the range", "event event:/a\n  param p 0 1 5\n", ":2: param"},
		{"a bad distance", "event event:/a\n  distance 5 1\n", ":2: distance"},
		{"a gate on an unknown parameter", "event event:/a\n  track tone.wav gate q 0 1\n", "unknown parameter q"},
		{"a word outside an event", "3d\n", ":1:"},
		{"an unknown word", "event event:/a\n  loudness 3\n", "unknown statement"},
		{"a short id", "event event:/a\n  id 0102\n", "32 hex digits"},
	};
	for (oSCase const& c : cases)
	{
		std::string path = dir + "Bad.banksrc";
		Write(path, c.m_pSource);
		std::string bytes, error;
		EXPECT_FALSE(oAudioCookBank(path.c_str(), bytes, error)) << c.m_pWhy;
		// The full path and the reason are looked for separately, so the wording between them may
		// change without breaking the test.
		EXPECT_NE(error.find(path), std::string::npos) << c.m_pWhy << ": " << error;
		EXPECT_NE(error.find(c.m_pError), std::string::npos) << c.m_pWhy << ": " << error;
	}
	std::string bytes, error;
	// For a source that does not exist only the failure is checked, not the message.
	EXPECT_FALSE(oAudioCookBank((dir + "none.banksrc").c_str(), bytes, error));
}

TEST_F(AudioBankCook, EventsWithoutTracksLoadAtTheSmallestSize)
{
	// The smallest event record is 56 bytes; a bank of nothing else used to be
	// refused as too short for its own count.
	std::string dir = Folder();
	Write(dir + "Master.banksrc", c_szMaster);
	// Neither event has a param or a track, so both records stay at the minimum size.
	Write(dir + "Silent.banksrc", "event event:/silent/a\n  bus bus:/sfx\nevent event:/silent/b\n  bus bus:/sfx\n");
	std::string master, silent, error;
	ASSERT_TRUE(oAudioCookBank((dir + "Master.banksrc").c_str(), master, error)) << error;
	ASSERT_TRUE(oAudioCookBank((dir + "Silent.banksrc").c_str(), silent, error)) << error;
	oCAudioBank* bank = nullptr;
	ASSERT_EQ(m_pEs->LoadBankMemory(master.data(), uint32_t(master.size()), "Master", bank), oEAudioResult::Ok) << m_pEs->GetLastError();
	ASSERT_EQ(m_pEs->LoadBankMemory(silent.data(), uint32_t(silent.size()), "Silent", bank), oEAudioResult::Ok) << m_pEs->GetLastError();
	// The second load replaced the pointer, so this counts the events of Silent, not of Master.
	EXPECT_EQ(bank->GetEventCount(), 2);
	oCAudioEventDesc* b = nullptr;
	// Finding the second event by its path shows that the reader stepped over the first record by
	// exactly its size.
	EXPECT_EQ(m_pEs->GetEvent("event:/silent/b", b), oEAudioResult::Ok);
}
