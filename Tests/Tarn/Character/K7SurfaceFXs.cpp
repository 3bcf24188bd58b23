// The surface effects: the first entry of a ground kind plays, an entry
// whose effect component is gone plays nothing, a footstep in the air plays
// nothing; the knock-back start and end reach the entity's hittable; the
// settings' stored form, typed.
#include <gtest/gtest.h>

#include <string>

#include "Character/CharacterWorld.h"
#include "GameEntity/Look/oEntityCpntFx.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"
#include "Tarn/Heroes/Character/oK7EntityCpntSurfaceFXs.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntHittable.h"

namespace
{
	// A ground kind of value n is passed as bit 8 + n of the plane's flags, while the physics
	// reports it back as the plain value n, which is what the tests compare with.
	constexpr uint32_t c_uStoneGround = 1u << (8 + oSSurfaceFlag::Stone);

	// Creates the settings through their reflected class and hands them to the template by
	// reference. The name matters: the tests later find the spawned component by its hash, and an
	// effect picker refers to its effect by it.
	template <class T>
	T& oAddTo(oCEntitySettings& t, char const* name)
	{
		T* s = oCTRegisterClass<T>::MetaClass()->template CreateObjectPtrT<T>();
		s->SetName(oCTStr<char>(name));
		t.AddEntityCpntSettings(*s);
		return *s;
	}

	// A resting character with "First" and "Second" effects both listed for
	// stone (in that order) and a grass entry naming "Gone", which the entity
	// lacks.
	struct oSSurfaceWorld
	{
		oCCharacterWorld m_oWorld;
		oCK7EntityCpntPhysic* m_pPhysic = nullptr;

		explicit oSSurfaceWorld(float height)
		{
			m_oWorld.Plane(0.f, c_uStoneGround);
			m_oWorld.Character(oSK7PhysicMode::SimpleRaycast, false);
			// The template has to be filled before Spawn below, because the tests expect the
			// spawned entity to carry a component for each of the settings added here.
			oCEntitySettings& t = *m_oWorld.m_aoTemplates.back();
			oAddTo<oCEntityCpntFxSettings>(t, "First");
			oAddTo<oCEntityCpntFxSettings>(t, "Second");
			auto& fxs = oAddTo<oCK7EntityCpntSurfaceFXsSettings>(t, "Steps");
			struct
			{
				oSSurfaceFlag::EType m_eKind;
				char const* m_szFx;
			} const entries[] = {{oSSurfaceFlag::Stone, "First"}, {oSSurfaceFlag::Stone, "Second"}, {oSSurfaceFlag::Grass, "Gone"}};
			for (auto const& e : entries)
			{
				oCK7SurfaceFx* entry = fxs.Ui_AddEntryClass(*oCTRegisterClass<oCK7SurfaceFx>::MetaClass());
				entry->m_eSurfaceFlag = e.m_eKind;
				// The picker is given a name only, so "Gone" can be entered here although no such
				// component exists; the mismatch shows when the entity's effects are asked for.
				entry->m_oFxPicker.SetCpntName(oCTStr<char>(e.m_szFx));
			}
			m_pPhysic = &m_oWorld.Spawn(oCVec3(0.f, height, 0.f));
			// One frame lets the physics look for the ground before a test reads it: at height 0
			// the character is then grounded, at height 5 it is still in the air.
			m_oWorld.Frame();
		}
		// The search result is dereferenced unchecked, so ask only for names the constructor added
		// to the template.
		oIEntityCpnt& Cpnt(char const* name) { return *m_oWorld.Entity().FindFirstEntityCpnt(oCHashId(oCTStr<char>(name)), false); }
		oCK7EntityCpntSurfaceFXs& Steps() { return static_cast<oCK7EntityCpntSurfaceFXs&>(Cpnt("Steps")); }
	};
} // namespace

TEST(K7SurfaceFXs, FirstEntryOfTheGroundKindPlays)
{
	oSSurfaceWorld w(0.f);
	// These two conditions come first because a footstep depends on them; without ground contact
	// the call below would return false whatever the entries hold.
	ASSERT_TRUE(w.m_pPhysic->m_bOnGround);
	ASSERT_EQ(w.m_pPhysic->m_iGroundSurfaceFlag, int(oSSurfaceFlag::Stone));
	EXPECT_TRUE(oCK7EntityCpntSurfaceFXs::PlayFootStepFx(w.m_oWorld.Entity()));
	EXPECT_TRUE(w.Cpnt("First").IsActivated()) << "the first stone entry";
	EXPECT_FALSE(w.Cpnt("Second").IsActivated()) << "a later entry of the same kind is never used";
	ASSERT_NE(w.Steps().GrabFxSetupRts(oSSurfaceFlag::Stone), nullptr);

	// PlayFx takes the kind as an argument, so grass and snow can be tried while the character
	// stands on stone.
	EXPECT_FALSE(w.Steps().PlayFx(oSSurfaceFlag::Grass)) << "its effect component is not on the entity";
	EXPECT_EQ(w.Steps().GrabFxSetupRts(oSSurfaceFlag::Grass), nullptr);
	EXPECT_EQ(w.Steps().GrabVfxPtr(oSSurfaceFlag::Grass), nullptr);
	EXPECT_FALSE(w.Steps().PlayFx(oSSurfaceFlag::Snow)) << "no entry";
}

TEST(K7SurfaceFXs, FootstepInTheAirPlaysNothing)
{
	oSSurfaceWorld w(5.f);
	ASSERT_FALSE(w.m_pPhysic->m_bOnGround);
	EXPECT_FALSE(oCK7EntityCpntSurfaceFXs::PlayFootStepFx(w.m_oWorld.Entity()));
	EXPECT_FALSE(w.Cpnt("First").IsActivated());
	EXPECT_FALSE(w.Cpnt("Second").IsActivated());
}

// Typed: settings 1.0 holding one grass entry; a kind outside the eight
// fails the read.
TEST(K7SurfaceFXs, StoredForm)
{
	std::string const text = oTestReadFile(std::string(TARN_TEST_DATA) + "/Character/SurfaceFXs.minor0.ot");
	auto& s = oTestNewRecord<oCK7EntityCpntSurfaceFXsSettings>();
	ASSERT_TRUE(oTestLoadObject(s, text, false));
	ASSERT_EQ(s.m_aSurfaceFxs.GetLength(), 1u);
	EXPECT_EQ(s.m_aSurfaceFxs[0]->m_eSurfaceFlag, oSSurfaceFlag::Grass);
	EXPECT_EQ(s.m_aSurfaceFxs[0]->m_oFxPicker.GetSelectedName().GetName(), oCTStrLiteral<char>("Dust"));
	ASSERT_NE(s.GrabCpntPicker(oSSurfaceFlag::Grass), nullptr);
	// Each format is checked by saving the reloaded object and comparing with the first save, so a
	// value lost or altered on the way shows without comparing fields one by one.
	for (bool binary : {false, true})
	{
		auto& again = oTestNewRecord<oCK7EntityCpntSurfaceFXsSettings>();
		ASSERT_TRUE(oTestLoadObject(again, oTestSaveObject(s, binary), binary));
		EXPECT_EQ(oTestSaveObject(again, binary), oTestSaveObject(s, binary));
		oISerializable::DestroyObject(&again);
	}
	auto& bad = oTestNewRecord<oCK7EntityCpntSurfaceFXsSettings>();
	// The eight kinds are numbered 0 to 7, so 8 is the first value out of range.
	EXPECT_FALSE(oTestLoadObject(bad, oTestReplaced(text, "i|(null)=1\n", "i|(null)=8\n"), false)) << "no ninth kind";
	oISerializable::DestroyObject(&bad);
	oISerializable::DestroyObject(&s);
}

namespace
{
	// Counts what the physics tells it.
	class oCCountingHittable : public oCK7EntityCpntHittable
	{
		oREFLECTED_VIRTUAL_CLASS(oCCountingHittable, oCK7EntityCpntHittable, 0x7E57C601)
	public:
		// Does not call the base, unlike the end below, so only the count changes when a bump
		// starts.
		void OnBumpOrMagnetisedStart() override { ++m_uStarts; }
		void OnBumpOrMagnetisedEnd() override
		{
			++m_uEnds;
			oCK7EntityCpntHittable::OnBumpOrMagnetisedEnd();
		}
		unsigned m_uStarts = 0, m_uEnds = 0;
	};

	class oCCountingHittableSettings : public oCK7EntityCpntHittableSettings
	{
		oREFLECTED_VIRTUAL_CLASS(oCCountingHittableSettings, oCK7EntityCpntHittableSettings, 0x7E57C602)
	public:
		// Makes the spawned entity carry the counting class, which the static_cast in the test
		// below relies on.
		oIMetaClass const* GetCpntMetaClass() const override { return oCTRegisterClass<oCCountingHittable>::MetaClass(); }
	};
} // namespace
void oCCountingHittable::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCCountingHittable)
void oCCountingHittableSettings::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCCountingHittableSettings)

// A knock-back tells the hittable when it starts and when it has faded or
// was cut short by a reset.
TEST(K7SurfaceFXs, BumpStartAndEndReachTheHittable)
{
	oCCharacterWorld w;
	w.Plane();
	w.Character(oSK7PhysicMode::SimpleRaycast, false);
	oAddTo<oCCountingHittableSettings>(*w.m_aoTemplates.back(), "Hit");
	oCK7EntityCpntPhysic& p = w.Spawn(oCVec3(0.f, 0.f, 0.f));
	auto& hit = static_cast<oCCountingHittable&>(*w.Entity().FindFirstEntityCpnt(oCHashId(oCTStrLiteral<char>("Hit")), false));
	p.BumpImpulse(oCVec3(1.f, 0.f, 0.f), 4.f, 0.5f, 0.f);
	// No frame has run since the impulse, so the start must be told from within BumpImpulse
	// itself.
	EXPECT_EQ(hit.m_uStarts, 1u);
	EXPECT_EQ(hit.m_uEnds, 0u);
	// The limit of 60 frames turns a bump that never fades into a failed check instead of an
	// endless loop.
	for (int i = 0; i < 60 && !p.m_v3BumpVelocity.IsNull(); ++i)
		w.Frame();
	EXPECT_TRUE(p.m_v3BumpVelocity.IsNull());
	EXPECT_EQ(hit.m_uEnds, 1u) << "faded out";
	p.BumpImpulse(oCVec3(0.f, 0.f, 1.f), 4.f, 0.5f, 0.f);
	// Again no frame runs in between, so the second end can only come from the reset and not from
	// fading.
	p.ResetBump();
	EXPECT_EQ(hit.m_uStarts, 2u);
	EXPECT_EQ(hit.m_uEnds, 2u) << "cut short";
	// Differs from the previous impulse only in its third argument, 0 instead of 0.5, and that
	// alone makes it ignored.
	p.BumpImpulse(oCVec3(0.f, 0.f, 1.f), 4.f, 0.f, 0.f);
	EXPECT_EQ(hit.m_uStarts, 2u) << "an ignored bump tells nothing";
}
