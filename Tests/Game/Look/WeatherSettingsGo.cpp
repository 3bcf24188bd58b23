// Weather settings objects publishing the wind into the scene's weather
// context on their shared step: units, the wind flag, several objects,
// unregistering, scenes without objects or without a context, stored forms.
#include <gtest/gtest.h>

#include <string>

#include "Basis/oWeatherSceneContext.h"
#include "Engine/Scene/oGameLevel.h"
#include "Game/Look/oWeatherSettingsGo.h"
#include "Support/SceneRunner.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"
#include "Threading/oScheduler.h"

namespace
{
	class WeatherSettingsGo : public ::testing::Test
	{
	protected:
		void SetUp() override { m_oRun.GrabScene().AddSceneContext(m_oWeather); }
		void TearDown() override
		{
			// The level destroys the objects it still holds.
			if (m_bAdded)
				m_oRun.RemoveLevel(m_oLevel);
			m_oRun.GrabScene().RemoveSceneContext(m_oWeather);
		}
		oCWeatherSettingsGo& Add(bool wind, float force, float frequency)
		{
			oCWeatherSettingsGo* go = oTestAddNamedGo<oCWeatherSettingsGo>(m_oLevel, "Weather");
			go->m_bWind = wind;
			go->m_v3WindDirection = oCVec3(3.f, 0.f, 4.f);
			go->m_fWindForce = force;
			go->m_fWindFrequency = frequency;
			return *go;
		}
		void Register()
		{
			m_oRun.AddLevel(m_oLevel);
			m_bAdded = true;
		}
		oCWeatherSceneContext::oSEnvironmentDatas const& Wind() const { return m_oWeather.m_oEnvironment; }
		oIScheduleStep* Step() { return m_oRun.GrabScene().GrabScheduler().FindSingleStepByPriorityAndId(-11000, 285518895); }

		oCSceneRunner m_oRun;
		oCGameLevel m_oLevel;
		oCWeatherSceneContext m_oWeather;
		bool m_bAdded = false;
	};

	void oExpectNoWind(oCWeatherSceneContext::oSEnvironmentDatas const& w)
	{
		EXPECT_EQ(w.m_v3WindDirection, oCVec3(0.f, 0.f, 0.f));
		EXPECT_EQ(w.m_fWindForce, 0.f);
		EXPECT_EQ(w.m_fWindAngularFrequency, 0.f);
		EXPECT_FALSE(w.m_bWindActive);
	}
} // namespace

// Percent to 0-1, cycles a second to radians a second, the flag as it is:
// the values are published with the wind off too.
TEST_F(WeatherSettingsGo, PublishesTheWindInRunTimeUnits)
{
	struct
	{
		bool m_bWind;
		float m_fForce, m_fFrequency, m_fPublishedForce, m_fPublishedFrequency;
		char const* m_szWhy;
	} const cases[] = {
		{true, 50.f, 2.f, 0.5f, 12.566371f, "half force, two cycles a second"},
		{false, 50.f, 2.f, 0.5f, 12.566371f, "wind off: the values, inactive"},
		{true, 100.f, 0.f, 1.f, 0.f, "full force, still"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCSceneRunner run;
		oCWeatherSceneContext weather;
		run.GrabScene().AddSceneContext(weather);
		oCGameLevel level;
		oCWeatherSettingsGo* go = oTestAddNamedGo<oCWeatherSettingsGo>(level, "Weather");
		go->m_bWind = c.m_bWind;
		go->m_v3WindDirection = oCVec3(3.f, 0.f, 4.f);
		go->m_fWindForce = c.m_fForce;
		go->m_fWindFrequency = c.m_fFrequency;
		EXPECT_EQ(go->GetPublished().m_fWindForce, 1.f) << "before the first frame";
		EXPECT_EQ(go->GetPublished().m_fWindAngularFrequency, 1.f);
		run.AddLevel(level);
		oExpectNoWind(weather.m_oEnvironment);
		run.Start();
		run.Step(1.f / 30.f);
		EXPECT_EQ(weather.m_oEnvironment.m_v3WindDirection, oCVec3(3.f, 0.f, 4.f)) << "not normalised";
		EXPECT_FLOAT_EQ(weather.m_oEnvironment.m_fWindForce, c.m_fPublishedForce);
		EXPECT_FLOAT_EQ(weather.m_oEnvironment.m_fWindAngularFrequency, c.m_fPublishedFrequency);
		EXPECT_EQ(weather.m_oEnvironment.m_bWindActive, c.m_bWind);
		run.Stop();
		run.RemoveLevel(level);
		run.GrabScene().RemoveSceneContext(weather);
	}
}

// One step for every object of the scene, last write standing; the wind
// stays while one remains and clears when the last leaves.
TEST_F(WeatherSettingsGo, ObjectsShareOneStepAndTheLastClears)
{
	oCWeatherSettingsGo& first = Add(true, 20.f, 1.f);
	oCWeatherSettingsGo& second = Add(true, 80.f, 1.f);
	Register();
	oIScheduleStep* step = Step();
	ASSERT_NE(step, nullptr);
	m_oRun.Start();
	m_oRun.Step(1.f / 30.f);
	EXPECT_FLOAT_EQ(Wind().m_fWindForce, 0.8f) << "the later object of the step";

	m_oLevel.RemoveGameObject(second);
	oDelete(&second);
	EXPECT_EQ(Step(), step);
	EXPECT_FLOAT_EQ(Wind().m_fWindForce, 0.8f) << "the remaining one keeps the wind";
	m_oRun.Step(1.f / 30.f);
	EXPECT_FLOAT_EQ(Wind().m_fWindForce, 0.2f);
	m_oLevel.RemoveGameObject(first);
	oDelete(&first);
	EXPECT_EQ(Step(), nullptr) << "removed when empty";
	oExpectNoWind(Wind());
	m_oRun.Stop();
}

// Without objects the context stays zero; without a context an object
// publishes and clears nothing, and nothing breaks.
TEST_F(WeatherSettingsGo, ScenesWithoutObjectsOrContext)
{
	Register();
	m_oRun.Start();
	m_oRun.Steps(3, 1.f / 30.f);
	oExpectNoWind(Wind());
	m_oRun.Stop();

	oCSceneRunner bare;
	oCGameLevel level;
	oCWeatherSettingsGo* go = oTestAddNamedGo<oCWeatherSettingsGo>(level, "Weather");
	go->m_bWind = true;
	bare.AddLevel(level);
	bare.Start();
	bare.Step(1.f / 30.f);
	EXPECT_TRUE(go->GetPublished().m_bWindActive) << "computed all the same";
	bare.Stop();
	bare.RemoveLevel(level);
}

// Both formats at minor 1; minor 0 holds the four wind fields alone.
TEST_F(WeatherSettingsGo, StoredForms)
{
	for (bool binary : {false, true})
	{
		oCWeatherSettingsGo go;
		go.SetGoName(oCTStrLiteral<char>("Gale"));
		go.m_bWind = true;
		go.m_v3WindDirection = oCVec3(1.f, 0.f, -1.f);
		go.m_fWindForce = 35.f;
		go.m_fWindFrequency = 0.25f;
		oCWeatherSettingsGo back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(go, binary), binary));
		EXPECT_EQ(oTestStr(back.GetGoName()), "Gale");
		EXPECT_TRUE(back.m_bWind);
		EXPECT_EQ(back.m_v3WindDirection, oCVec3(1.f, 0.f, -1.f));
		EXPECT_EQ(back.m_fWindForce, 35.f);
		EXPECT_EQ(back.m_fWindFrequency, 0.25f);
	}
	oCWeatherSettingsGo old;
	ASSERT_TRUE(oTestLoadObject(old, oTestReadFile(TARN_TEST_DATA "/WeatherSettings.m0.ot"), false));
	EXPECT_TRUE(old.m_bWind);
	EXPECT_EQ(old.m_v3WindDirection, oCVec3(0.f, 0.f, 1.f));
	EXPECT_EQ(old.m_fWindForce, 40.f);
	EXPECT_EQ(old.m_fWindFrequency, 3.f);
}
