#pragma once
// The audio module with its event system on the buffer output, over a
// resource root made per test: "Root/Sounds/" holds the bank sets a test
// writes and the banks it builds (AudioRuntime's bank builder); the folder
// above the root is outside it. Open() scans the root and starts the module.

#include "AudioFMod/oFModEvent.h"
#include "AudioFMod/oFModEventCategory.h"
#include "AudioFMod/oFModEventProject.h"
#include "AudioRuntime/AudioRuntimeBankUtil.h"
#include "FModTestModule.h"
#include "Support/TestResourceRoot.h"

#include <filesystem>
#include <initializer_list>

namespace oFModTest
{
	using oAudioTest::IdOf;
	using oAudioTest::oSBankDef;
	using oAudioTest::oSEventDef;
	using oAudioTest::oSParamDef;
	using oAudioTest::oSTrackDef;

	inline oCUniqueId UniqueIdOf(uint8_t seed) { return oFMod::ToUniqueId(IdOf(seed)); }

	// A short 48 kHz tone track (looping unless asked).
	inline oSTrackDef Track(double hz, bool loop = true, double seconds = 0.05)
	{
		oSTrackDef t;
		t.m_aData = oAudioTest::Wav(hz, seconds);
		t.m_bLoop = loop;
		return t;
	}

	inline oSEventDef Event(char const* path, uint8_t seed, std::initializer_list<char const*> parameters = {}, bool is3d = false)
	{
		oSEventDef e;
		e.m_sPath = path;
		e.m_uIdSeed = seed;
		e.m_b3d = is3d;
		for (char const* name : parameters)
			e.m_aParams.push_back({name, 0.0f, 1.0f, 0.0f});
		e.m_aTracks.push_back(Track(440.0));
		return e;
	}

	class oCFModEventsFixture : public oCFModFixture
	{
	protected:
		void SetUp() override
		{
			oCFModFixture::SetUp();
			g_oArchiveManager.ShutDown();
			m_sOutside = m_sRoot;
			m_sRoot += "Root/";
			std::filesystem::create_directories(m_sRoot + "Sounds/Banks");
			m_oModule.GrabVoiceLanguages().AddCopy(oSLanguage::EN);
			m_oModule.GrabVoiceLanguages().AddCopy(oSLanguage::FR);
			m_oModule.GrabVoiceLanguages().AddCopy(oSLanguage::DE);
		}
		void TearDown() override
		{
			m_oModule.TerminateModule();
			g_oLibraryManager.ShutDown();
			oCFModFixture::TearDown();
		}
		// The root is scanned and the module started with events, in English.
		void Open(oSLanguage::EType language = oSLanguage::EN)
		{
			std::ofstream(m_sRoot + "EngineSettings.ini") << "[Debug]\nUseRscCache = 0\n";
			ASSERT_TRUE(oOpenResourceRoot(m_sRoot.c_str()));
			Start("", true);
			m_oModule.m_eCurrentLanguage = language;
			ASSERT_NE(m_oModule.GetEventSystem(), nullptr);
		}
		void Write(std::string const& relative, std::string const& text) { std::ofstream(m_sRoot + relative, std::ios::binary) << text; }
		// A bank of the given definition at Sounds/<relative>.
		void WriteBank(std::string const& relative, oSBankDef const& def)
		{
			std::vector<uint8_t> const bytes = oAudioTest::BuildBank(def);
			std::filesystem::create_directories(std::filesystem::path(m_sRoot + "Sounds/" + relative).parent_path());
			std::ofstream(m_sRoot + "Sounds/" + relative, std::ios::binary).write(reinterpret_cast<char const*>(bytes.data()), std::streamsize(bytes.size()));
		}
		// The master bus and one bus per path, for a bank of its own.
		static oSBankDef Buses(std::initializer_list<char const*> paths)
		{
			oSBankDef b;
			b.m_aBuses.push_back({"bus:/", ""});
			for (char const* p : paths)
				b.m_aBuses.push_back({p, "bus:/"});
			return b;
		}
		static oCResourceRef Ref(char const* path) { return oCResourceRef(oCTStrLiteral<char>("Sounds"), oCTStr<char>(path)); }
		oCTResourcePtr<oCFModEventProject> Project(char const* path) { return oCFModEventProject::Request(Ref(path)); }
		// Unreferenced bank sets go (their banks with them).
		void Flush() { g_oFModEventProjectLibrary.FlushFileResources(); }
		std::string Sounds() const { return m_sRoot + "Sounds/"; }

		std::string m_sOutside;
	};
}
