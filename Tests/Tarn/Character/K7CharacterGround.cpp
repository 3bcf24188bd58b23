// The ground calculator (one measurement or every frame, published while
// linked, ground at the origin) and stick-to-ground (dropped and stood
// upright).

#include <gtest/gtest.h>

#include <cmath>

#include "Character/CharacterWorld.h"
#include "GameEntity/oEntityValueUnion.h"
#include "Tarn/Heroes/Character/oK7EntityCpntGround.h"

namespace
{
	// Keeps the last vector the ground calculator published.
	struct oSOffsetSpy
	{
		void On(oCEntityValueUnion const& v)
		{
			// Reads the value as a vector, so this spy fits only signals that publish one.
			m_v3Last = v.GetVec3();
			++m_uCount;
		}
		oCVec3 m_v3Last;
		unsigned m_uCount = 0;
	};

	// Appends a new template holding just this component. SpawnEntity takes the last template, so
	// the entity must be spawned before another is added; the returned settings can be changed
	// until then.
	template <class T>
	T& oAddCharacterCpnt(oCCharacterWorld& w, char const* name)
	{
		w.m_aoTemplates.push_back(std::make_unique<oCEntitySettings>());
		T* s = oCTRegisterClass<T>::MetaClass()->template CreateObjectPtrT<T>();
		s->SetName(oCTStr<char>(name));
		w.m_aoTemplates.back()->AddEntityCpntSettings(*s);
		return *s;
	}
} // namespace

TEST(K7CharacterGround, GroundCalculator)
{
	for (bool autoDeactivate : {true, false})
	{
		SCOPED_TRACE(autoDeactivate ? "one measurement" : "every frame");
		// A new world for each mode, so no ground point measured in the first is left over for the
		// second.
		oCCharacterWorld w;
		w.Plane(0.f); // ground exactly at the origin is ground
		auto& s = oAddCharacterCpnt<oCK7EntityCpntGroundCalculatorSettings>(w, "Ground");
		s.SetAutoDeactivate(autoDeactivate);
		EXPECT_TRUE(s.IsActivateOnStart());
		w.SpawnEntity(oCVec3(0.f, 3.f, 0.f));
		auto* g = static_cast<oCK7EntityCpntGroundCalculator*>(
			w.Entity().FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntGroundCalculator>::MetaClass(), oCHashId(), false));
		ASSERT_NE(g, nullptr);
		oSOffsetSpy spy;
		oTEntityValueSignal* signal = g->GrabValueSignal(oCK7EntityCpntGroundCalculator::c_iGroundOffsetSignalId);
		ASSERT_NE(signal, nullptr);
		// Connected after the spawn but before the first frame, so the first publication is
		// counted. The spy dies before the world does, hence the Remove at the end of the loop.
		signal->Add(&spy, &oSOffsetSpy::On);
		w.Frame();
		EXPECT_TRUE(g->HasGround());
		EXPECT_EQ(spy.m_uCount, 1u) << "published though the point is the origin";
		// The offset runs from the entity to the ground: 0 - 3 = -3.
		EXPECT_NEAR(spy.m_v3Last.m_fY, -3.f, 1e-5f);
		// A ground point kept at (0, 0, 0) gives the offset (-2, -5, 0) from here, and one
		// measured anew at (2, 0, 0) gives (0, -5, 0). The sideways step is what tells the two
		// modes apart.
		w.Entity().SetPosition(oCVec3(2.f, 5.f, 0.f));
		w.Frame();
		if (autoDeactivate)
		{
			EXPECT_FALSE(g->IsActivated());
			EXPECT_NEAR(spy.m_v3Last.m_fX, -2.f, 1e-5f) << "the displacement only: the ground point stays";
			EXPECT_NEAR(spy.m_v3Last.m_fY, -5.f, 1e-5f);
		}
		else
		{
			EXPECT_NEAR(spy.m_v3Last.m_fX, 0.f, 1e-5f) << "measured again under the entity";
			EXPECT_NEAR(spy.m_v3Last.m_fY, -5.f, 1e-5f);
		}
		w.Entity().SetPosition(oCVec3(2.f, 200.f, 0.f));
		// Activating it again makes the one-shot mode measure once more; without that it would
		// keep its old ground point and still have ground up here.
		oIEntityCpnt::SafeDeactivate(g);
		oIEntityCpnt::SafeActivate(g);
		w.Frame();
		unsigned const count = spy.m_uCount;
		w.Frame();
		EXPECT_FALSE(g->HasGround()) << "nothing within 100";
		EXPECT_EQ(spy.m_uCount, count) << "nothing published";
		signal->Remove(&spy, &oSOffsetSpy::On);
	}
}

TEST(K7CharacterGround, StickToGround)
{
	struct oSRow
	{
		// The direction the entity faces before sticking. For the first row it is (0, -0.5,
		// 0.866): dropping y and normalising gives (0, 0, 1). Straight down leaves nothing to
		// normalise, so that row needs a fallback heading.
		oCVec3 m_v3At;
		oCVec3 m_v3Expected;
		char const* m_szWhy;
	} const rows[] = {
		{oCVec3(0.f, -std::sin(0.5235988f), std::cos(0.5235988f)), oCVec3(0.f, 0.f, 1.f), "tilted 30 degrees forward: same heading"},
		{oCVec3(0.6f, 0.f, 0.8f), oCVec3(0.6f, 0.f, 0.8f), "already upright"},
		{oCVec3(0.f, -1.f, 0.f), oCVec3(0.f, 0.f, 1.f), "looking straight down: faces +Z"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCCharacterWorld w;
		w.Plane(0.5f);
		auto& s = oAddCharacterCpnt<oCK7EntityCpntStickToGroundSettings>(w, "Stick");
		EXPECT_TRUE(s.IsAutoDeactivate());
		EXPECT_TRUE(s.IsAutoDeactivateLocked());
		w.SpawnEntity(oCVec3(1.f, 3.5f, 0.f));
		// An up vector parallel to the facing direction defines no orientation, so the row looking
		// straight down uses -Z as its up instead of +Y.
		w.Entity().SetOrientation(oCQuaternion::FromAtAndUp(row.m_v3At, oCVec3(0.f, 1.f, 0.f).IsCollinear(row.m_v3At) ? oCVec3(0.f, 0.f, -1.f) : oCVec3(0.f, 1.f, 0.f)));
		oIEntityCpnt* stick = w.Entity().FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntStickToGround>::MetaClass(), oCHashId(), false);
		// No frame is run: the drop from 3.5 to the plane at 0.5 and the turn upright happen
		// within the activation, which also ends there.
		oIEntityCpnt::SafeActivate(stick);
		EXPECT_FALSE(stick->IsActivated()) << "a one-shot";
		EXPECT_NEAR(w.Entity().GetPosition().m_fY, 0.5f, 1e-5f);
		oCQuaternion const q = w.Entity().GetOrientation();
		EXPECT_NEAR(q.ComputeUp().m_fY, 1.f, 1e-5f) << "upright";
		EXPECT_NEAR(q.ComputeAt().m_fX, row.m_v3Expected.m_fX, 1e-5f);
		EXPECT_NEAR(q.ComputeAt().m_fZ, row.m_v3Expected.m_fZ, 1e-5f);
	}
}
