// The sound component's stored forms, old and current, and the sound call
// playing where its signal fired.
#include <gtest/gtest.h>

#include "Audio/AudioTestModule.h"
#include "Game/Audio/oGoCptSound.h"
#include "Reflection/oMetaMember.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"
#include "Support/TestStrings.h"

namespace
{
	// Writes by hand the text form of one sound component at a chosen minor version. Object=C3
	// points at Class3 in the table, the only class whose minor varies. The values are all named
	// (null), so their order alone tells them apart; fields must list them in stored order, each
	// line with its own newline, after the bool already written here.
	std::string ComponentFile(unsigned minor, char const* fields)
	{
		return "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=5\n*Class0=oIGameAtom[45428](1.1)<[836570]\n"
			   "*Class1=oISynchronizable[836570](1.1)<[1941868]\n*Class2=oISerializable[1941868](1.0)\n"
			   "*Class3=oCGoCptSound[3842226](1." +
			   std::to_string(minor) + ")<[3845428]\n*Class4=oCGoComponent[3845428](1.3)<[45428]\n*Objects=0\nObject=C3\n{\nb|(null)=0\n" +
			   fields + "}\n";
	}
} // namespace

TEST(SoundComponent, OlderFormsFillTheDescription)
{
	// The component's id 0x003AA0B2 is 3842226 in decimal, the number ComponentFile puts in its
	// class table.
	oSTestClassRegistration const rows[] = {
		{"oCSoundDesc", 0x090E7B29, "oISerializable", 1, 8, false},
		{"oCGoCptSound", 0x003AA0B2, "oCGoComponent", 1, 9, false},
		{"oCSoundCall", 0x0C54D0EC, "oIGameCall", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oIMetaAttribute const* attribute =
		oCTRegisterClass<oCGoCptSound>::MetaClass()->FindAttribute(oCGoCptSound::c_uSoundAttributeId, false);
	ASSERT_NE(attribute, nullptr) << "the description is reflected for the editor";
	EXPECT_EQ(oStr(attribute->GetName()), "m_oSound");

	struct Row
	{
		char const* why;
		unsigned minor;
		char const* fields;
		float interval, volume, distMax, pitchVariation, fadeOut;
	};
	// Fields are taken in order. Minor 2 ends after the volume and a bool that has no effect on
	// the checked values, so 100, 0 and -1 are what the description holds without stored ones. In
	// minor 6 the eight floats run on from 0.5 and 0.7 to distances 2 and 40, pitch 1.5, variation
	// 0.1 and the fade, whose last value 0.3 is the fade out.
	Row const rows2[] = {
		{"minor 2: reference, interval, volume, an obsolete bool", 2, "s|(null)=Sounds\ns|(null)=Hover.wav\nf|(null)=0.5\nf|(null)=0.7\nb|(null)=1\n",
			0.5f, 0.7f, 100.f, 0.f, -1.f},
		{"minor 6: then distances, pitch and its variation, fade", 6,
			"s|(null)=Sounds\ns|(null)=Hover.wav\nf|(null)=0.5\nf|(null)=0.7\nf|(null)=2\nf|(null)=40\nf|(null)=1.5\nf|(null)=0.1\n"
			"f|(null)=0.2\nf|(null)=0.3\n",
			0.5f, 0.7f, 40.f, 0.1f, 0.3f},
	};
	for (Row const& row : rows2)
	{
		SCOPED_TRACE(row.why);
		oCGoCptSound cpt;
		ASSERT_TRUE(oTestLoadObject(cpt, ComponentFile(row.minor, row.fields), false));
		oCSoundDesc const& d = cpt.m_oSound;
		EXPECT_EQ(oStr(d.m_rSound.GetPath()), "Hover.wav");
		EXPECT_EQ(d.m_fMinReplayInterval, row.interval);
		EXPECT_EQ(d.m_fVolume, row.volume);
		EXPECT_EQ(d.m_fDistMax, row.distMax);
		EXPECT_EQ(d.m_fPitchVariation, row.pitchVariation);
		EXPECT_EQ(d.m_oFade.m_fFadeOut, row.fadeOut);
		EXPECT_FALSE(d.m_b2d);
	}
	// A file cut inside the inline values fails.
	oCGoCptSound cut;
	// Minor 6 has eight floats after the two strings; here the brace comes after the first.
	EXPECT_FALSE(oTestLoadObject(cut, ComponentFile(6, "s|(null)=Sounds\ns|(null)=Hover.wav\nf|(null)=0.5\n"), false));

	// The current form holds the description in place, in both formats.
	oCGoCptSound cpt;
	cpt.m_oSound.m_rSound = oCResourceRef("Sounds", "Hover.wav");
	// 1.25 has an exact binary form, so it can be compared for equality after the text format too.
	cpt.m_oSound.m_fPitch = 1.25f;
	cpt.m_oSound.Set2d(true);
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCGoCptSound back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(cpt, binary), binary));
		EXPECT_EQ(oStr(back.m_oSound.m_rSound.GetPath()), "Hover.wav");
		EXPECT_EQ(back.m_oSound.m_fPitch, 1.25f);
		EXPECT_TRUE(back.m_oSound.Get2d());
	}
}

TEST(SoundCall, PlaysWhereTheSignalFiredAndStopsWhenUnregistered)
{
	// Declared first, so the module is there before the sound and the call and outlives both.
	oAudioTest::oCRecordingAudioModule module;
	oCSound sound;
	sound.SetResourceState(oIResource::ELoadState::Loaded);
	oCSoundCall call;
	oCTString<char> name;
	call.BuildShortName(name);
	EXPECT_EQ(oStr(name), "Sound component") << "the description's label";
	call.OnGameRegister();
	call.m_oSound._UseSound(oCTResourcePtr<oCSound>(&sound));
	// The fields directly: the setters would request the (empty) reference
	// again in place of the held sound.
	call.m_oSound.m_bCanLoop = true;
	// With m_b2d still false, the signal's position goes to the 3D instance.
	call._Call(oCGameCallSignalInfo(nullptr, nullptr, nullptr, oCVec3(4, 5, 6)));
	EXPECT_TRUE(call.m_o3dInstance.m_bPlaying);
	EXPECT_EQ(call.m_o3dInstance.m_vPosition, oCVec3(4, 5, 6));
	EXPECT_EQ(call.m_o3dInstance.m_iLoopCount, -1) << "a sound that may loop loops";
	EXPECT_FALSE(call.m_o2dInstance.m_bPlaying);

	call.m_oSound.m_b2d = true;
	call.m_oSound.m_bCanLoop = false;
	// This signal carries no position; the 2D instance plays all the same, and once only, as
	// m_bCanLoop is now false.
	call._Call(oCGameCallSignalInfo());
	EXPECT_TRUE(call.m_o2dInstance.m_bPlaying);
	EXPECT_EQ(call.m_o2dInstance.m_iLoopCount, 0);
	// Both instances have been used by now, so both are checked. The held sound is dropped as
	// well, which leaves the call without a pointer to the local sound.
	call.OnGameUnregister();
	EXPECT_FALSE(call.m_o2dInstance.m_bPlaying);
	EXPECT_FALSE(call.m_o3dInstance.m_bPlaying);
	EXPECT_EQ(call.m_oSound.GetSound(), nullptr);

	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCSoundCall back;
		// Saved after unregistering: letting go of the sound leaves the settings, so the 2D flag
		// set above comes back.
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(call, binary), binary));
		EXPECT_TRUE(back.m_oSound.Get2d());
	}
}
