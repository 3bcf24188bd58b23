// The dog companion's stored settings, typed from their field table with the
// legacy writer: every minor from 0 to the latest in both object formats,
// each field read from the minor that brought it and the defaults kept for
// the rest, and the older files whose class hierarchy had no hittable level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LegacyForms.h"
#include "Tarn/Heroes/Dog/oK7PipkinController.h"

using namespace oLegacyForms;

namespace
{
	typedef oCK7EntityCpntPipkinControllerSettings oTDogStored;

	// One stored field: the minor that brought it and the value the files
	// hold (a picker's name, or a float no default equals).
	struct oSDogField
	{
		unsigned m_uFirst;
		char const* m_szValue;
		oCEntityCpntPicker oTDogStored::*m_pPicker;
		float oTDogStored::*m_pFloat;
	};

	std::vector<oSDogField> const c_aoDogFields = {
		{1, "Follow", &oTDogStored::m_oLinkToAIFollow, nullptr},
		{2, "4.25", nullptr, &oTDogStored::m_fMinTimeIdleWaitingLaunch},
		{2, "7.25", nullptr, &oTDogStored::m_fMaxTimeIdleWaitingLaunch},
		{3, "Wander", &oTDogStored::m_oLinkToAIWander, nullptr},
		{3, "0.75", nullptr, &oTDogStored::m_fWanderMinRadius},
		{3, "3.25", nullptr, &oTDogStored::m_fWanderMaxRadius},
		{3, "8.25", nullptr, &oTDogStored::m_fMinTimeIdleWanderLaunch},
		{3, "15.25", nullptr, &oTDogStored::m_fMaxTimeIdleWanderLaunch},
		{3, "5.25", nullptr, &oTDogStored::m_fMinWanderTime},
		{3, "14.25", nullptr, &oTDogStored::m_fMaxWanderTime},
		{3, "WanderGo", &oTDogStored::m_oLinkToWanderMoveToSteering, nullptr},
		{4, "CineGo", &oTDogStored::m_oLinkToCinematicMoveToSteering, nullptr},
		{4, "CineMove", &oTDogStored::m_oLinkToCinematicMoveTo, nullptr},
		{4, "CinePlay", &oTDogStored::m_oLinkToCinematicPlayAnim, nullptr},
		{5, "ToAttack", &oTDogStored::m_oLinkToAIMoveToAttack, nullptr},
		{5, "Attack", &oTDogStored::m_oLinkToAIAttack, nullptr},
		{5, "Track", &oTDogStored::m_oLinkToAIFollowTrack, nullptr},
		{5, "TrackEnd", &oTDogStored::m_oLinkToAIWaitAtEndTrack, nullptr},
		{5, "Collect", &oTDogStored::m_oLinkToAICollect, nullptr},
		{5, "CollectGo", &oTDogStored::m_oLinkToCollectMoveToSteering, nullptr},
		{5, "AttackGo", &oTDogStored::m_oLinkToAttackMoveToSteering, nullptr},
		{5, "TrackGo", &oTDogStored::m_oLinkToFollowTrackMoveToSteering, nullptr},
		{5, "Enemies", &oTDogStored::m_oLinkToEnemyGpn, nullptr},
		{5, "Badges", &oTDogStored::m_oLinkToCollectibleGpn, nullptr},
		{5, "Bones", &oTDogStored::m_oLinkToTrackObjectGpn, nullptr},
		{5, "1.5", nullptr, &oTDogStored::m_fBackAttackAngle},
		{5, "3.75", nullptr, &oTDogStored::m_fWaitTimeAtEndTrack},
		{5, "30.5", nullptr, &oTDogStored::m_fTeleportDistFromGorvald},
		{5, "2.5", nullptr, &oTDogStored::m_fMaxStuckTimeConsiderDestinationUnreachable},
		{5, "0.125", nullptr, &oTDogStored::m_fMaxMoveDeltaConsiderStuck},
		{6, "6.5", nullptr, &oTDogStored::m_fCinematicMoveToTeleportTime},
		{7, "Off", &oTDogStored::m_oLinkToAIDisabled, nullptr},
		{8, "2.25", nullptr, &oTDogStored::m_fHudBubbleVerticalOffset},
		{9, "Bark", &oTDogStored::m_oLinkToAIBark, nullptr},
		{10, "FollowGo", &oTDogStored::m_oLinkToFollowMoveToSteering, nullptr},
		{11, "1.75", nullptr, &oTDogStored::m_fSuccessiveAttackCooldown},
		{12, "12.5", nullptr, &oTDogStored::m_fTryCollectFrequency},
	};
	constexpr uint32_t c_uDogId = 292752954, c_uHittableId = 274195053;

	// The dog at the minor over the hittable settings (minor 18), or, for the
	// oldest files, straight over the component settings.
	oSLegacyFile oDogFile(unsigned minor, bool withHittable)
	{
		oSLegacyFile file;
		file.m_aoClasses = {c_oSerializable, c_oCpntSettings, c_oPicker, c_oValuePicker};
		if (withHittable)
			file.m_aoClasses.insert(file.m_aoClasses.end(),
				{{"oCEntityCpntHittableSettings", 266337261, 0, 207651625}, {"oCK7EntityCpntHittableSettings", c_uHittableId, 18, 266337261}});
		file.m_aoClasses.push_back({"oCK7EntityCpntPipkinControllerSettings", c_uDogId, minor, withHittable ? c_uHittableId : 207651625u});
		file.m_aoItems = oCpntSettingsItems("Dog");
		if (withHittable)
		{
			oAddPicker(file.m_aoItems, "m_oActivateOnHit", "Flinch", "Flinch");
			oAddRows(file, 18, c_aoHittableRows);
		}
		std::vector<oSRow> rows;
		for (oSDogField const& f : c_aoDogFields)
			rows.push_back({f.m_uFirst, c_uLatest, f.m_pPicker ? 'P' : 'f', f.m_szValue});
		oAddRows(file, minor, rows);
		return file;
	}

	// Every field holds the file's value from its minor on, its default before.
	void oExpectDogFields(oTDogStored const& s, unsigned minor)
	{
		oTDogStored const d;
		for (oSDogField const& f : c_aoDogFields)
		{
			SCOPED_TRACE(f.m_szValue);
			bool const stored = minor >= f.m_uFirst;
			if (f.m_pPicker)
				EXPECT_EQ(Name(s.*f.m_pPicker), stored ? f.m_szValue : "");
			else
				EXPECT_FLOAT_EQ(s.*f.m_pFloat, stored ? std::stof(f.m_szValue) : d.*f.m_pFloat);
		}
	}
} // namespace

TEST(K7DogStoredForms, EveryMinorInBothFormats)
{
	for (unsigned minor = 0; minor <= oTDogStored::c_uMinor; ++minor)
	{
		SCOPED_TRACE("dog settings 1." + std::to_string(minor));
		auto& text = oTestNewRecord<oTDogStored>();
		auto& binary = oTestNewRecord<oTDogStored>();
		oExpectBothFormats(oDogFile(minor, true), text, binary);
		oExpectDogFields(binary, minor);
		oExpectDogFields(text, minor);
		EXPECT_EQ(Name(binary.m_oRockCpnt), "Rock") << "the hittable part before the dog's";
		EXPECT_EQ(Name(binary.m_oActivateOnHit), "Flinch");
		oDelete(&text);
		oDelete(&binary);
	}
}

// A file saved before the hittable level came: the dog's fields where they
// were, the hittable's at their defaults.
TEST(K7DogStoredForms, WithoutTheHittableLevel)
{
	for (unsigned minor : {1u, 7u, oTDogStored::c_uMinor})
	{
		SCOPED_TRACE("dog settings 1." + std::to_string(minor) + " under the component settings");
		for (bool asBinary : {false, true})
		{
			auto& s = oTestNewRecord<oTDogStored>();
			oSLegacyFile const file = oDogFile(minor, false);
			ASSERT_TRUE(oTestLoadObject(s, asBinary ? file.Binary() : file.Text(), asBinary)) << (asBinary ? "binary" : file.Text());
			oExpectDogFields(s, minor);
			EXPECT_EQ(Name(s.m_oRockCpnt), "");
			EXPECT_EQ(Name(s.m_oActivateOnHit), "");
			EXPECT_FLOAT_EQ(s.m_fComboIncrementMultiplier, 1.f);
			// Read once that way: the same object reads a current file after.
			oSLegacyFile const current = oDogFile(oTDogStored::c_uMinor, true);
			ASSERT_TRUE(oTestLoadObject(s, current.Binary(), true));
			EXPECT_EQ(Name(s.m_oRockCpnt), "Rock");
			oDelete(&s);
		}
	}
}
