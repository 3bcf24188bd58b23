/*
 * Checks how the settings of pushed users are blended on a pipeline's settings stack, when that
 * blend runs again, and how settings objects are stored. A test pushes users on an
 * oCSettingsPipeline, gives them an intensity and calls Update; the stack then hands its blended
 * objects to ApplySettings, which logs them as short strings to compare. The stack keeps the
 * users' addresses, so a test declares the pipeline first and lets it outlive them. The last two
 * tests use no pipeline and load objects from text and binary data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Reflection/oMetaClass.h"
#include "RenderPipelineTestSupport.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Pipeline/oRenderPipelineSettings.h"

namespace
{
	// A second class, default 1.
	class oCTestGlowSettings : public oIRenderPipelineSettings
	{
		oREFLECTED_VIRTUAL_CLASS(oCTestGlowSettings, oIRenderPipelineSettings, 256747302)
	public:
		void ResetToDefault() override
		{
			m_fGlow = 1.0f;
		}
		// The cast is unchecked, so target must be of this class too. From 1 to a target of 3 at t
		// = 1: 1 + (3 - 1) x 1 = 3.
		void LerpTo(oIRenderPipelineSettings const& target, float t) override
		{
			m_fGlow += (static_cast<oCTestGlowSettings const&>(target).m_fGlow - m_fGlow) * t;
		}
		float m_fGlow = 1.0f;
	};

	// What reached the blocs, one line per object of each application.
	class oCSettingsPipeline : public oCRenderPipeline
	{
	public:
		// Any class but fog is read as glow, so users pushed here may hold just these two kinds.
		void ApplySettings(oIRenderPipelineSettings const& settings) override
		{
			std::string line = settings.GetClassId() == oCTestFogSettings::c_uClassId ? "fog " : "glow ";
			float const value = settings.GetClassId() == oCTestFogSettings::c_uClassId
									? static_cast<oCTestFogSettings const&>(settings).m_fDensity
									: static_cast<oCTestGlowSettings const&>(settings).m_fGlow;
			// Four characters are kept of the six-decimal text: 30.000000 becomes 30.0 and
			// 3.000000 becomes 3.00, which is why fog and glow differ in decimals below.
			line += std::to_string(value).substr(0, 4) + (settings.m_bActive ? " on" : " off");
			m_asApplied.push_back(line);
			oCRenderPipeline::ApplySettings(settings);
		}
		// The update step of a frame, as Render runs it.
		void Update()
		{
			oCRenderPipelineSettingsStack& stack = GrabSettingsStack();
			if (stack.IsDirty())
			{
				stack.ApplyToPipeline(*this);
				// Cleared after the blend; left set, the next Update would blend again with
				// nothing changed.
				stack.SetDirty(false);
			}
		}
		std::vector<std::string> m_asApplied;
	};

}

void oCTestFogSettings::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestFogSettings)
void oCTestGlowSettings::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestGlowSettings)

TEST(RenderPipelineSettings, BlendsUsersInPushOrder)
{
	oCSettingsPipeline pipeline;
	oSFogUser first(20.0f), second(40.0f);
	first.m_oUser.ApplyToPipeline(pipeline, true);
	first.m_oUser.SetIntensity(1.0f);
	// Pushed second, so it lerps from the first user's result. The other order would give 20 and
	// not 30: 10 halfway to 40 is 25, then fully to 20.
	second.m_oUser.ApplyToPipeline(pipeline, true);
	second.m_oUser.SetIntensity(0.5f);
	pipeline.Update();
	// 10 lerped fully to 20, then halfway to 40.
	EXPECT_EQ(pipeline.m_asApplied, (std::vector<std::string>{"fog 30.0 on"}));
}

TEST(RenderPipelineSettings, EdgeCasesOfOneApplication)
{
	struct oSCase
	{
		char const* m_szWhy;
		void (*m_fnRun)(oCSettingsPipeline&);
		std::vector<std::string> m_asExpected;
	};
	oSCase const cases[] = {
		{"disable-all resets every current object and applies no user",
			[](oCSettingsPipeline& pipeline) {
				oSFogUser user(20.0f);
				user.m_oUser.ApplyToPipeline(pipeline, true);
				user.m_oUser.SetIntensity(1.0f);
				pipeline.Update();
				// Drops the line of the normal blend, fog 20.0 on, so what remains comes from the
				// disable-all.
				pipeline.m_asApplied.clear();
				EXPECT_FALSE(pipeline.GrabSettingsStack().SetDisableAll(true));
				pipeline.Update();
				user.m_oUser.ApplyToPipeline(pipeline, false);
			},
			{"fog 10.0 off"}},
		{"a user that does not override leaves the defaults but copies its active flag",
			[](oCSettingsPipeline& pipeline) {
				// Both flags are false. Without override the 20 is not blended and the default 10
				// stays, while the inactive flag still gets through as off.
				oSFogUser user(20.0f, false, false);
				user.m_oUser.ApplyToPipeline(pipeline, true);
				user.m_oUser.SetIntensity(1.0f);
				pipeline.Update();
				user.m_oUser.ApplyToPipeline(pipeline, false);
			},
			{"fog 10.0 off"}},
		{"a new class reaches the blocs in the application that created it",
			[](oCSettingsPipeline& pipeline) {
				oCTestGlowSettings glow;
				oCTestSettingsOwner owner;
				oCRenderPipelineSettingsUser user;
				glow.m_fGlow = 3.0f;
				owner.m_apSettings.AddCopy(&glow);
				user.SetSource(&owner);
				user.ApplyToPipeline(pipeline, true);
				user.SetIntensity(1.0f);
				// One Update is enough: the stack's new object starts at the default 1 and reaches
				// 1 + (3 - 1) x 1 = 3 in the same pass.
				pipeline.Update();
				user.ApplyToPipeline(pipeline, false);
			},
			{"glow 3.00 on"}},
		{"intensity 0 leaves the defaults",
			[](oCSettingsPipeline& pipeline) {
				oSFogUser user(20.0f);
				user.m_oUser.ApplyToPipeline(pipeline, true);
				// SetIntensity was not called, so the user weighs 0: 10 + (20 - 10) x 0 = 10. The
				// fog object is handed over all the same.
				pipeline.Update();
				user.m_oUser.ApplyToPipeline(pipeline, false);
			},
			{"fog 10.0 on"}},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCSettingsPipeline pipeline;
		c.m_fnRun(pipeline);
		EXPECT_EQ(pipeline.m_asApplied, c.m_asExpected);
	}
}

TEST(RenderPipelineSettings, OnlyAChangeMakesTheStackDirty)
{
	oCSettingsPipeline pipeline;
	oCRenderPipelineSettingsStack& stack = pipeline.GrabSettingsStack();
	EXPECT_TRUE(stack.IsDirty()) << "a new stack starts dirty";
	pipeline.Update();
	oSFogUser user(20.0f);
	user.m_oUser.ApplyToPipeline(pipeline, true);
	EXPECT_TRUE(stack.IsDirty()) << "a push";
	user.m_oUser.SetIntensity(0.5f);
	pipeline.Update();
	pipeline.m_asApplied.clear();

	// The rows share one user and one stack and run in order. Those that expect no change repeat
	// what is already in force: the 0.5 set above, the push, disable-all off. NaN compares unequal
	// even to itself, so the second NaN still counts as a change.
	struct
	{
		char const* m_szWhy;
		void (*m_fnRun)(oSFogUser&, oCSettingsPipeline&);
		bool m_bDirty;
	} const rows[] = {
		{"a steady frame", [](oSFogUser&, oCSettingsPipeline&) {}, false},
		{"the same intensity", [](oSFogUser& u, oCSettingsPipeline&) { u.m_oUser.SetIntensity(0.5f); }, false},
		{"a second push of a pushed user", [](oSFogUser& u, oCSettingsPipeline& p) { u.m_oUser.ApplyToPipeline(p, true); }, false},
		{"the same disable-all", [](oSFogUser&, oCSettingsPipeline& p) { p.GrabSettingsStack().SetDisableAll(false); }, false},
		{"a new intensity", [](oSFogUser& u, oCSettingsPipeline&) { u.m_oUser.SetIntensity(0.75f); }, true},
		{"a NaN intensity always differs", [](oSFogUser& u, oCSettingsPipeline&) { u.m_oUser.SetIntensity(std::nanf("")); }, true},
		{"again a NaN", [](oSFogUser& u, oCSettingsPipeline&) { u.m_oUser.SetIntensity(std::nanf("")); }, true},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		row.m_fnRun(user, pipeline);
		EXPECT_EQ(stack.IsDirty(), row.m_bDirty);
		pipeline.Update();
		// One user is pushed throughout, so a blend logs at least one line and an empty log means
		// that none ran.
		EXPECT_EQ(pipeline.m_asApplied.empty(), !row.m_bDirty) << "re-blended only when dirty";
		pipeline.m_asApplied.clear();
	}
}

TEST(RenderPipelineSettings, PushAndPopFollowTheUsersStack)
{
	oCSettingsPipeline pipeline, other;
	oSFogUser a(20.0f), b(30.0f), c(40.0f);
	for (oSFogUser* u : {&a, &b, &c})
		u->m_oUser.ApplyToPipeline(pipeline, true);
	b.m_oUser.ApplyToPipeline(other, false);
	EXPECT_EQ(b.m_oUser.GetStack(), &pipeline.GrabSettingsStack()) << "popping from another pipeline does nothing";
	b.m_oUser.ApplyToPipeline(pipeline, false);
	EXPECT_EQ(b.m_oUser.GetStack(), nullptr);
	auto const& users = pipeline.GrabSettingsStack().GetUsers();
	ASSERT_EQ(users.GetLength(), 2u);
	EXPECT_EQ(users[0], &a.m_oUser) << "the others keep their order";
	EXPECT_EQ(users[1], &c.m_oUser);
	{
		// Goes out of scope while still pushed. The stack keeps user addresses, so an entry left
		// behind would dangle.
		oSFogUser gone(50.0f);
		gone.m_oUser.ApplyToPipeline(pipeline, true);
	}
	EXPECT_EQ(users.GetLength(), 2u) << "a destroyed user leaves the stack";
}

TEST(RenderPipelineSettings, UserBuffersArePushedAndRemovedTogether)
{
	oCSettingsPipeline pipeline;
	oSFogUser user(20.0f);
	oCRenderPipelineSettingsUser sourceless;
	oCRenderPipelineSettingsUser* first = &user.m_oUser;
	pipeline.ApplySettingsUsers(oCTBuffer<oCRenderPipelineSettingsUser>(first, 1), true, 0.5f);
	pipeline.ApplySettingsUsers(oCTBuffer<oCRenderPipelineSettingsUser>(&sourceless, 1), true, 0.5f);
	EXPECT_EQ(pipeline.GrabSettingsStack().GetUsers().GetLength(), 1u) << "a user without source is not pushed";
	EXPECT_EQ(sourceless.GetIntensity(), 0.0f);
	EXPECT_EQ(first->GetIntensity(), 0.5f);
	// Takes the source away too, so the user needs a new SetSource before it can be pushed this
	// way again.
	pipeline.RemoveSettingsUsers(oCTBuffer<oCRenderPipelineSettingsUser>(first, 1));
	EXPECT_EQ(first->GetStack(), nullptr);
	EXPECT_EQ(first->GetSource(), nullptr);
	EXPECT_EQ(first->GetIntensity(), 0.0f);
}

namespace
{
	// The binary form of a settings object of class oCTestFogSettings whose
	// base part was stored at the given minor, typed by the format's rules:
	// numbers little-endian; the version word 16 and no flags; the class table
	// and the object list as blocks (0xAABB1111 ... 0xAABB2222) of counted
	// entries; a string is its byte count and its bytes; the main object a
	// block of its class index and its fields; a bool one byte.
	std::string FogSettingsBinary(unsigned minor, std::vector<bool> const& fields)
	{
		std::string b;
		// Written byte by byte, low byte first, so the result does not depend on the host's byte
		// order: 0xAABB1111 gives 11 11 BB AA.
		auto u32 = [&b](uint32_t v) {
			for (int i = 0; i < 4; ++i)
				b.push_back(char((v >> (8 * i)) & 0xFF));
		};
		auto str = [&](std::string const& s) {
			u32(uint32_t(s.size()));
			b += s;
		};
		u32(16);
		u32(0);
		u32(oISerializer::ms_uBeginBlock);
		u32(3);
		struct
		{
			char const* m_szName;
			// 0xFFFFFFFF as the super id marks the root class; the others give the id of the class
			// above them.
			uint32_t m_uId, m_uMinor, m_uSuper;
		} const classes[3] = {{"oISerializable", 1941868, 0, 0xFFFFFFFFu}, {"oIRenderPipelineSettings", 256747207, minor, 1941868},
			{"oCTestFogSettings", 256747301, 0, 256747207}};
		for (auto const& c : classes)
		{
			str(c.m_szName);
			u32(c.m_uId);
			// The major version, 1 throughout, comes before the minor; the text form writes the
			// pair as (1.2).
			u32(1);
			u32(c.m_uMinor);
			u32(c.m_uSuper);
		}
		u32(oISerializer::ms_uEndBlock);
		u32(oISerializer::ms_uBeginBlock);
		u32(0);
		u32(oISerializer::ms_uEndBlock);
		u32(oISerializer::ms_uBeginBlock);
		// Index of oCTestFogSettings in the table above, counted from 0.
		u32(2);
		// The base's flags in stored order. None are written for minor 0, and no value of the fog
		// class itself is stored.
		for (bool f : fields)
			b.push_back(char(f ? 1 : 0));
		u32(oISerializer::ms_uEndBlock);
		return b;
	}
}

TEST(RenderPipelineSettings, StoredMinorsReadInBothFormats)
{
	struct
	{
		unsigned m_uMinor;
		std::vector<bool> m_abFields;
		bool m_bOverride, m_bActive;
		char const* m_szWhy;
	} const rows[] = {
		{0, {}, true, true, "minor 0 stores neither flag: both keep their defaults"},
		{1, {false}, false, true, "minor 1 adds the override flag; active keeps its default"},
		{2, {true, false}, true, false, "minor 2: override, then active"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		std::string const text = oTestReadFile(std::string(TARN_TEST_DATA) + "/PipelineSettings.minor" + std::to_string(row.m_uMinor) + ".ot");
		ASSERT_FALSE(text.empty());
		for (bool binary : {false, true})
		{
			SCOPED_TRACE(binary ? "binary" : "text");
			oCTestFogSettings settings; // both true: each fixture stores a false where it stores a flag
			ASSERT_TRUE(oTestLoadObject(settings, binary ? FogSettingsBinary(row.m_uMinor, row.m_abFields) : text, binary));
			EXPECT_EQ(settings.m_bOverrideDefaultValues, row.m_bOverride);
			EXPECT_EQ(settings.m_bActive, row.m_bActive);
		}
	}
	std::string const full = FogSettingsBinary(2, {true, false});
	// The data ends in two flag bytes and a four-byte end mark. Cutting 5 bytes loses the mark and
	// the active flag, cutting 6 loses both flags; each must fail and not fall back to defaults.
	for (size_t cut : {full.size() - 5, full.size() - 6})
	{
		oCTestFogSettings settings;
		EXPECT_FALSE(oTestLoadObject(settings, full.substr(0, cut), true)) << "cut at " << cut;
	}
}

TEST(RenderPipelineSettings, ASavedObjectReadsBackTheSame)
{
	for (bool binary : {false, true})
	{
		oCTestFogSettings saved;
		// Both values differ from the defaults, so a load that read nothing would be noticed.
		saved.m_bActive = false;
		saved.m_bOverrideDefaultValues = false;
		oCTestFogSettings read;
		ASSERT_TRUE(oTestLoadObject(read, oTestSaveObject(saved, binary), binary));
		EXPECT_FALSE(read.m_bActive);
		EXPECT_FALSE(read.m_bOverrideDefaultValues);
	}
}
