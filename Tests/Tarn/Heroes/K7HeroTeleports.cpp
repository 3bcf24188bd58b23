// The heroes' teleports and navigation-mesh safety on the sandbox level
// (HeroSandbox.h) over a navigation mesh built at test time (HeroNavMesh.h):
// each hero's path-finding profile picks it, the on-mesh tests read its
// area flags, the partner's place is searched around the other hero, and
// the teleports bring a hero back near its partner, at the camera's bounds
// when it is off screen. Brannic is player one; Gorvald the computer-driven
// partner, or player two in co-op.
#include "Heroes/HeroNavMesh.h"
#include "Heroes/HeroSandbox.h"

#include <cmath>
#include <limits>

#include "Basis/oCamera.h"
#include "GameEntity/oEntity.h"
#include "Tarn/Scene/oK7PhysicsUtils.h"

namespace
{
	typedef oCK7EntityCpntHeroController oCTpHero;

	float FlatDistance(oCVec3 const& a, oCVec3 const& b)
	{
		return std::sqrt((a.m_fX - b.m_fX) * (a.m_fX - b.m_fX) + (a.m_fZ - b.m_fZ) * (a.m_fZ - b.m_fZ));
	}
	oCVec3 const c_v3Nan(std::numeric_limits<float>::quiet_NaN(), 0.f, 0.f);
} // namespace

class K7HeroTeleports : public K7HeroSandbox
{
protected:
	void SetUp() override
	{
		K7HeroSandbox::SetUp();
		if (HasFatalFailure())
			return;
		ASSERT_TRUE(m_oNavMesh.Build());
		ASSERT_NE(m_oScene.GetDetourContext(), nullptr);
		m_oNavMesh.Register(m_oScene.GetDetourContext()->GrabWorld());
		// Looking north from the south over Brannic at the origin.
		Camera(oCVec3(0.f, 0.f, 0.f));
	}
	void TearDown() override
	{
		m_oNavMesh.Unregister();
		K7HeroSandbox::TearDown();
	}
	// The game camera 12 up and 14 south of the point, looking at it.
	void Camera(oCVec3 const& at)
	{
		oCCamera& camera = m_oGame.GrabGameCamera();
		camera.SetPosition(at + oCVec3(0.f, 12.f, -14.f));
		camera.SetTarget(at);
	}
	bool Visible(oCVec3 const& p, float margin)
	{
		oCFrustum frustum;
		oK7PhysicsUtils::ComputeGameCameraFrustum(m_oGame, frustum);
		return oK7PhysicsUtils::CheckPositionVisibleInCameraFrustum(p, margin, frustum);
	}
	void Place(oSHero const& hero, oCVec3 const& at) { hero.m_pEntity->Teleport(at, hero.m_pEntity->GetOrientation()); }
	oCTpHero& Partner() { return *m_oGorvald.m_pController; }
	oCVec3 Pos(oSHero const& hero) const { return hero.m_pEntity->GetPosition(); }

	oCHeroNavMesh m_oNavMesh;
};

TEST_F(K7HeroTeleports, EachHeroPathRequestTakesTheMesh)
{
	EXPECT_TRUE(m_oBrannic.m_pController->GrabPathRequest().IsAvailable());
	EXPECT_TRUE(Partner().GrabPathRequest().IsAvailable());
	m_oNavMesh.Unregister();
	EXPECT_FALSE(Partner().GrabPathRequest().IsAvailable()) << "the mesh gone, the request leaves it";
	EXPECT_FALSE(Partner().IsPositionOnValidNavMesh(oCVec3(0.f, 0.f, 5.f)));
}

TEST_F(K7HeroTeleports, OnMeshTestsReadTheAreaFlags)
{
	struct oSRow
	{
		oCVec3 m_v3At;
		bool m_bValid;
		bool m_bRespawn;
		char const* m_szWhy;
	} const rows[] = {
		{oCVec3(-4.f, 0.f, 6.f), true, true, "main ground"},
		{oCVec3(-14.f, 0.f, -8.f), true, true, "0x08 stops auto-teleports, not respawns"},
		{oCVec3(-4.f, 0.f, -8.f), true, false, "0x01 \"No respawn\""},
		{oCVec3(4.f, 0.f, -8.f), true, false, "0x20 \"Forbidden for everybody\""},
		{oCVec3(11.f, 0.f, -17.f), true, true, "the island is mesh too"},
		{oCVec3(11.f, 0.f, -10.f), false, false, "no polygon under the point"},
		{oCVec3(-4.f, 0.f, 6.f) + oCVec3(0.f, 30.f, 0.f), false, false, "far above the floor"},
		{c_v3Nan, false, false, "not a number"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		EXPECT_EQ(Partner().IsPositionOnValidNavMesh(row.m_v3At), row.m_bValid);
		EXPECT_EQ(Partner().IsPositionOnValidNavMeshForRespawn(row.m_v3At), row.m_bRespawn);
	}
}
