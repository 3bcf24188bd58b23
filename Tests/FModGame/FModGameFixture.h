#pragma once
// The audio module on the buffer output with one bank set "Game.bankset" and
// a scene runner whose levels the tests fill: "event:/Loop" (3D, looping,
// 0.1 s fade-out, parameters Intensity 0-100 and Dark 0-1, on "bus:/sfx"),
// "event:/Shot" (2D one-shot of 0.1 s) and "event:/Flat" (2D, looping).

#include "AudioFMod/FModEventsFixture.h"
#include "Basis/oGameReport.h"
#include "Support/SceneRunner.h"
#include "Support/TestSerialization.h"

#include <memory>

namespace oFModGameTest
{
	constexpr uint8_t c_uLoop = 40, c_uShot = 41, c_uFlat = 42;
	constexpr float c_fFrame = 1.0f / 60.0f;

	class oCFModGameFixture : public oFModTest::oCFModEventsFixture
	{
	protected:
		void SetUp() override
		{
			oCFModEventsFixture::SetUp();
			oFModTest::oSBankDef bank = Buses({"bus:/sfx"});
			oFModTest::oSEventDef loop = oFModTest::Event("event:/Loop", c_uLoop, {}, true);
			loop.m_aParams = {{"Intensity", 0.0f, 100.0f, 0.0f}, {"Dark", 0.0f, 1.0f, 0.0f}};
			loop.m_fFadeMs = 100.0f;
			loop.m_sBus = "bus:/sfx";
			oFModTest::oSEventDef shot = oFModTest::Event("event:/Shot", c_uShot);
			shot.m_aTracks = {oFModTest::Track(660.0, false, 0.1)};
			oFModTest::oSEventDef flat = oFModTest::Event("event:/Flat", c_uFlat);
			flat.m_sBus = "bus:/sfx";
			bank.m_aEvents = {loop, shot, flat};
			WriteBank("Banks/Game.bank", bank);
			Write("Sounds/Game.bankset", "[BANKSET]\nB=Banks/Game.bank\n");
			Open();
			m_pSet = Project("Game.bankset");
			m_pRun = std::make_unique<oCSceneRunner>();
			m_pLevel = std::make_unique<oCGameLevel>();
		}
		void TearDown() override
		{
			m_pRun.reset();
			m_pLevel.reset();
			m_pSet.Clear();
			Flush();
			oCFModEventsFixture::TearDown();
		}
		static void SetEvent(oCFModEvent& event, uint8_t seed)
		{
			event.SetProject(Ref("Game.bankset"));
			event.SetEventId(oFModTest::UniqueIdOf(seed));
		}
		template <class T>
		T& Add(char const* name)
		{
			T& go = *oNew<T>();
			go.SetGoName(oCTStr<char>(name));
			m_pLevel->AddGameObject(go);
			return go;
		}
		void AddLevel() { m_pRun->AddLevel(*m_pLevel); }
		// Frames of the scene, each with its mix and the audio module's step.
		void Frames(unsigned count)
		{
			for (unsigned i = 0; i < count; ++i)
			{
				Run(c_fFrame);
				m_pRun->Step(c_fFrame);
			}
		}
		int Live() const { return m_oModule.GetEventSystem()->_GetInstanceCount(); }
		static oCVec3 Where(oCFModEventInstance const& instance)
		{
			oCVec3 at;
			EXPECT_TRUE(oFMod::GetEvent3dAttributes(instance.GetInstance(), at));
			return at;
		}
		static float Param(oCFModEventInstance const& instance, char const* name)
		{
			float value = -1.0f;
			EXPECT_EQ(instance.GetInstance()->GetParameter(name, value), oEAudioResult::Ok);
			return value;
		}
		static std::vector<std::string> Texts(oCGameReport const& report)
		{
			std::vector<std::string> texts;
			for (oCGameReportEntry const* entry : report.GetEntries())
				texts.push_back(entry->GetText().GetPtr());
			return texts;
		}

		// Loaded for the whole test, so that categories find their buses.
		oCTResourcePtr<oCFModEventProject> m_pSet;
		std::unique_ptr<oCSceneRunner> m_pRun;
		std::unique_ptr<oCGameLevel> m_pLevel;
	};

	// The saved text with the class's stored version set to that minor and
	// the lines of the fields that minor lacked (each its last occurrence)
	// left out, as older data of the class was written.
	inline std::string AsMinor(std::string text, char const* classHeader, char const* minor, std::vector<std::string> const& dropLines)
	{
		std::string const header = std::string(classHeader);
		size_t const at = text.find(header);
		EXPECT_NE(at, std::string::npos) << header;
		if (at != std::string::npos)
		{
			size_t const open = text.find('(', at);
			size_t const close = text.find(')', open);
			text.replace(open + 1, close - open - 1, minor);
		}
		for (std::string const& line : dropLines)
		{
			size_t const pos = text.rfind(line);
			EXPECT_NE(pos, std::string::npos) << line;
			if (pos != std::string::npos)
				text.erase(pos, line.size());
		}
		return text;
	}
}
