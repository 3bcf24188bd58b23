// Stored forms of the animation components: each current layout reads back
// what it wrote (both formats, a cut file fails), and files of older
// layouts, typed by hand in Data/Anim/, read their own fields into today's:
// the animatic before its node base (an embedded animatic, the root-motion
// flag), the directional animatics' legacy sections, the layer's, the
// clip's loop float and the former class names.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AnimTestTypes.h"
#include "Cinematic/oFloatRampCineBlocs.h"
#include "GameEntity/Anim/oEntityCpntRootMotion.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

namespace
{
	std::string oText(oCTStr<char> const& s) { return std::string(s.GetPtr(), s.GetLength()); }
	std::string oPicked(oCEntityCpntPicker const& p) { return oText(p.GetHashId().GetName()); }

	template <class T>
	T* oLoadAnim(char const* file)
	{
		T* s = oCTRegisterClass<T>::MetaClass()->template CreateObjectPtrT<T>();
		EXPECT_TRUE(oTestLoadObject(*s, oTestReadFile(std::string(TARN_TEST_DATA) + "/Anim/" + file), false)) << file;
		return s;
	}
} // namespace

TEST(AnimStoredForms, CurrentLayoutsRoundTrip)
{
	oCEntityCpntAnimaticSettings plain;
	plain.m_oGraphicObject.SetCpntName(oCTStrLiteral<char>("Look"));
	plain.m_bRandomStartTime = true;
	plain.m_eRootMotion = oSRootMotion::TranslationXZNoRotation;
	plain.m_rAnimation = oCTResourceRef<oCAnimation>(oCTStrLiteral<char>("Animations"), oCTStrLiteral<char>("WalkerWalk.animsrc"));
	plain.m_bTimeControlled = true;
	plain.m_oCinematic.SetDuration(1.f);
	oCBasicFloatRampCineBloc* ramp = oNew<oCBasicFloatRampCineBloc>();
	ramp->SetBlocName(oCTStrLiteral<char>("MOVE_ANIM"));
	plain.m_oCinematic.AddBloc(*ramp);
	oExpectLogicRoundTrip(plain);
	oCEntityCpntQuadDirAnimaticSettings quad;
	quad.m_arAnims[2] = oCTResourceRef<oCAnimation>(oCTStrLiteral<char>("Animations"), oCTStrLiteral<char>("WalkerLeft.animsrc"));
	quad.m_fReserved = 2.f;
	oExpectLogicRoundTrip(quad);
	oCEntityCpntQuadDirTwoSpeedAnimaticSettings two;
	two.m_fSpeedLerpDuration = 0.5f;
	oExpectLogicRoundTrip(two);
	oCEntityCpntAnimLayerNodeSettings layer;
	layer.m_afBoneWeights.AddCopy(0.5f);
	layer.m_asBoneNames.Add() = oCTStrLiteral<char>("Spine");
	oExpectLogicRoundTrip(layer);
	oCEntityCpntAnimClipSettings clip;
	clip.m_oLoopDuration.GrabDefaultValue().SetValue(3.f);
	oExpectLogicRoundTrip(clip);
	oCEntityCpntAnimPlayerSettings player;
	oExpectLogicRoundTrip(player);
	oCEntityCpntRootMotionSettings root;
	root.m_bUseDirValue = true;
	oExpectLogicRoundTrip(root);
}

// Rows: a file of an older layout and what it must read as.
TEST(AnimStoredForms, OlderLayouts)
{
	struct oSRow
	{
		char const* m_szFile;
		oIMetaClass const* m_pClass;
		std::function<void(oISerializable const&)> m_cCheck;
		char const* m_szWhy;
	};
	oSRow const rows[] = {
		{"Animatic.minor1.ot", oCTRegisterClass<oCEntityCpntAnimaticSettings>::MetaClass(),
			[](oISerializable const& o) {
				auto const& s = static_cast<oCEntityCpntAnimaticSettings const&>(o);
				EXPECT_EQ(oPicked(s.m_oGraphicObject), "Look");
				EXPECT_EQ(oPicked(s.m_oAnimaticPlayer), "Player");
				EXPECT_FLOAT_EQ(s.m_fBlendDuration, 0.4f);
				EXPECT_FALSE(s.m_bLoop);
				EXPECT_EQ(oText(s.m_rAnimation.GetPath()), "WalkerWalk.animsrc") << "the embedded animatic's animation";
				EXPECT_FLOAT_EQ(s.m_fPlaySpeed, 0.75f) << "and its speed";
				EXPECT_FLOAT_EQ(s.m_oCinematic.GetDuration(), 1.5f) << "and its cinematic";
				EXPECT_TRUE(s.m_oCinematic.m_bLoop);
				EXPECT_EQ(s.m_eRootMotion, oSRootMotion::None);
			},
			"before the animatic node: its animation node fields, then an embedded animatic"},
		{"Animatic.minor5.ot", oCTRegisterClass<oCEntityCpntAnimaticSettings>::MetaClass(),
			[](oISerializable const& o) {
				auto const& s = static_cast<oCEntityCpntAnimaticSettings const&>(o);
				EXPECT_EQ(s.m_eRootMotion, oSRootMotion::TranslationXZRotationY);
				EXPECT_FLOAT_EQ(s.m_fRootMotionScale, 1.5f);
				EXPECT_EQ(s.m_oPlaySpeed.GetDefaultValue().GetFloat(), 1.f) << "no speed picker yet";
				EXPECT_EQ(oPicked(s.m_oAnimaticPlayer), "Player");
			},
			"the root-motion flag set: mode 1"},
		{"Animatic.minor6.ot", oCTRegisterClass<oCEntityCpntAnimaticSettings>::MetaClass(),
			[](oISerializable const& o) {
				auto const& s = static_cast<oCEntityCpntAnimaticSettings const&>(o);
				EXPECT_EQ(s.m_eRootMotion, oSRootMotion::TranslationXZRotationY);
				EXPECT_EQ(s.m_oPlaySpeed.GetDefaultValue().GetFloat(), 2.f);
			},
			"the flag's last minor, with the speed picker"},
		{"Animatic.minor10.ot", oCTRegisterClass<oCEntityCpntAnimaticSettings>::MetaClass(),
			[](oISerializable const& o) {
				auto const& s = static_cast<oCEntityCpntAnimaticSettings const&>(o);
				EXPECT_EQ(s.m_eRootMotion, oSRootMotion::TranslationXZNoRotation);
				EXPECT_FLOAT_EQ(s.m_fPlaySpeed, -1.f);
				EXPECT_EQ(oText(s.m_rAltAnimation.GetPath()), "WalkerIdle.animsrc");
				EXPECT_TRUE(s.m_bTimeControlled);
				EXPECT_EQ(s.m_oTimeControl.GetDefaultValue().GetFloat(), 0.f) << "no time-control picker yet";
			},
			"the time-controlled flag without its picker"},
		{"QuadDir.minor1.ot", oCTRegisterClass<oCEntityCpntQuadDirAnimaticSettings>::MetaClass(),
			[](oISerializable const& o) {
				auto const& s = static_cast<oCEntityCpntQuadDirAnimaticSettings const&>(o);
				EXPECT_EQ(oPicked(s.m_oGraphicObject), "Look");
				EXPECT_FLOAT_EQ(s.m_fBlendDuration, 0.3f);
				EXPECT_EQ(s.m_oPlaySpeed.GetDefaultValue().GetFloat(), 1.f) << "no speed picker";
				EXPECT_FLOAT_EQ(s.m_fAngleSpeed, 3.f) << "after the dropped float";
				EXPECT_EQ(oText(s.m_arAnims[3].GetPath()), "WalkerRight.animsrc");
				EXPECT_FLOAT_EQ(s.m_oCinematic.GetDuration(), 1.f) << "the cinematic last";
			},
			"quad direction: legacy pickers, blend, a dropped float, the cinematic last"},
		{"QuadDir.minor3.ot", oCTRegisterClass<oCEntityCpntQuadDirAnimaticSettings>::MetaClass(),
			[](oISerializable const& o) {
				auto const& s = static_cast<oCEntityCpntQuadDirAnimaticSettings const&>(o);
				EXPECT_EQ(s.m_oPlaySpeed.GetDefaultValue().GetFloat(), 1.f);
				EXPECT_FLOAT_EQ(s.m_fAngleSpeed, 3.f);
				EXPECT_EQ(oText(s.m_arAnims[0].GetPath()), "WalkerWalk.animsrc");
				EXPECT_EQ(oPicked(s.m_oAnimaticPlayer), "Player");
			},
			"quad direction with its speed picker, still the legacy sections"},
		{"TwoSpeed.minor1.ot", oCTRegisterClass<oCEntityCpntQuadDirTwoSpeedAnimaticSettings>::MetaClass(),
			[](oISerializable const& o) {
				auto const& s = static_cast<oCEntityCpntQuadDirTwoSpeedAnimaticSettings const&>(o);
				EXPECT_EQ(oPicked(s.m_oGraphicObject), "Look");
				EXPECT_FLOAT_EQ(s.m_fBlendDuration, 0.3f);
				EXPECT_FLOAT_EQ(s.m_fSpeedLerpDuration, 0.5f);
				EXPECT_EQ(oText(s.m_arAnims[4].GetPath()), "WalkerRun.animsrc");
				EXPECT_FLOAT_EQ(s.m_oCinematic.GetDuration(), 0.6f);
			},
			"two speeds: legacy pickers, blend and cinematic"},
		{"Layer.minor4.ot", oCTRegisterClass<oCEntityCpntAnimLayerNodeSettings>::MetaClass(),
			[](oISerializable const& o) {
				auto const& s = static_cast<oCEntityCpntAnimLayerNodeSettings const&>(o);
				EXPECT_EQ(oPicked(s.m_oGraphicObject), "Look");
				EXPECT_FLOAT_EQ(s.m_fBlendDuration, 0.3f);
				EXPECT_EQ(oPicked(s.m_oBaseLayer), "Legs");
				EXPECT_EQ(oPicked(s.m_oTopLayer), "Wave");
				EXPECT_TRUE(s.m_bUseBoneMask);
				ASSERT_EQ(s.m_afBoneWeights.GetLength(), 2u);
				EXPECT_EQ(s.m_afBoneWeights[1], 1.f);
				ASSERT_EQ(s.m_asBoneNames.GetLength(), 2u);
				EXPECT_EQ(oText(s.m_asBoneNames[1]), "Spine");
				EXPECT_TRUE(s.m_bAutoLerp) << "the auto-lerp fields keep their defaults";
				EXPECT_FLOAT_EQ(s.m_fAutoLerpTime, 0.2f);
			},
			"the layer's legacy graphic object, blend and float"},
		{"Player.oldname.ot", oCTRegisterClass<oCEntityCpntAnimPlayerSettings>::MetaClass(),
			[](oISerializable const& o) {
				EXPECT_EQ(o.GetMetaClass(), oCTRegisterClass<oCEntityCpntAnimPlayerSettings>::MetaClass());
				EXPECT_FLOAT_EQ(static_cast<oCEntityCpntAnimPlayerSettings const&>(o).m_fBlendDuration, 0.2f);
			},
			"the animatic player's former name"},
		{"Clip.minor6.ot", oCTRegisterClass<oCEntityCpntAnimClipSettings>::MetaClass(),
			[](oISerializable const& o) {
				auto const& s = static_cast<oCEntityCpntAnimClipSettings const&>(o);
				EXPECT_EQ(oPicked(s.m_oNextCpnt), "Next");
				EXPECT_EQ(oPicked(s.m_oOutAnim), "Out");
				EXPECT_FLOAT_EQ(s.m_oLoopDuration.GetDefaultValue().GetFloat(), 2.5f) << "the legacy float";
				EXPECT_TRUE(s.m_oCountLoops.GetDefaultValue().GetBool());
				EXPECT_FLOAT_EQ(s.m_oLoopCount.GetDefaultValue().GetFloat(), 3.f);
			},
			"the clip before its loop-duration picker"},
		{"Clip.oldname.minor1.ot", oCTRegisterClass<oCEntityCpntAnimClipSettings>::MetaClass(),
			[](oISerializable const& o) {
				EXPECT_EQ(o.GetMetaClass(), oCTRegisterClass<oCEntityCpntAnimClipSettings>::MetaClass());
				auto const& s = static_cast<oCEntityCpntAnimClipSettings const&>(o);
				EXPECT_EQ(oPicked(s.m_oInAnim), "In");
				EXPECT_EQ(oPicked(s.m_oLoopAnim), "Loop");
				EXPECT_EQ(oPicked(s.m_oNextCpnt), "") << "no follow-up before minor 5";
				EXPECT_FLOAT_EQ(s.m_oLoopDuration.GetDefaultValue().GetFloat(), 1.25f);
			},
			"the basic attack, now a clip, with its dropped pickers and steering"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		std::string const text = oTestReadFile(std::string(TARN_TEST_DATA) + "/Anim/" + row.m_szFile);
		ASSERT_FALSE(text.empty()) << row.m_szFile;
		oIMetaClass const* cls = row.m_pClass;
		oISerializable* o = oISerializable::CreateObjectOfClass(*cls);
		ASSERT_TRUE(oTestLoadObject(*o, text, false)) << row.m_szFile;
		row.m_cCheck(*o);
		// What was read is written in today's layout and reads back the same.
		std::string const saved = oTestSaveObject(*o, false);
		oISerializable* back = oISerializable::CreateObjectOfClass(*cls);
		EXPECT_TRUE(oTestLoadObject(*back, saved, false));
		row.m_cCheck(*back);
		oISerializable::DestroyObject(back);
		oISerializable::DestroyObject(o);
	}
}
