// The first play level's navigation mesh as the build cooked it: TarnCook
// bakes "RoadNavMesh"'s 4 x 4 tiles into the cooked level, the game loads
// them as they are. The cooked level is read here without a scene: its
// mesh goes into a navigation world of the test's own with its stored
// tiles, and a path request walks it from the terrain north of the
// courtyard, through the gate, to the hero's spawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include <unistd.h>

#include "Detour/Flags/oDetourFlags.h"
#include "Detour/Mesh/oDetourMeshTile.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/Objects/oDetourNavMeshGo.h"
#include "Detour/Requests/oDetourRequest.h"
#include "Detour/oDetourWorld.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameStream.h"
#include "Resource/oArchive.h"
#include "Resource/oLibrary.h"
#include "RoadWalls.h"
#include "Support/TestCook.h"
#include "Support/TestSerialization.h"
#include "Tarn/App/oK7CommonGame.h"

namespace
{
	// The walls' tops and the parapet's.
	constexpr float c_fRoadWallTop = 3.f;
	constexpr float c_fRoadParapetTop = 1.f;

	// The cooked level, its mesh in a navigation world with its built tiles.
	class RoadNavMesh : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The game's tail of the navigation flag sets, as the cooker wrote them.
			m_pHookBefore = g_oDetourFlagsMgr.GetSerializeHook();
			g_oDetourFlagsMgr.SetSerializeHook(&_oK7SerializeDetourFlags);
			std::ifstream in(std::string(TARN_RESOURCES) + "/_Cooking/Levels/Road/Road.level.ot.GameStream.gen", std::ios::binary);
			std::string const cooked((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
			ASSERT_FALSE(cooked.empty()) << "the build cooks the first play level";
			ASSERT_TRUE(oTestLoadObject(m_oStream, cooked, true));
			ASSERT_TRUE(m_pLevel->LoadFromGameStream(m_oStream));
			m_pMulti = dynamic_cast<oCBasicDetourMultiTileNavMeshGo*>(m_pLevel->FindGameObjectByName(oCTStrLiteral<char>("RoadNavMesh")));
			ASSERT_NE(m_pMulti, nullptr);
			oCDetourNavMeshByTiles& mesh = m_pMulti->GrabMesh();
			ASSERT_TRUE(mesh.Build());
			mesh.SetEnabled(true);
			m_oContext.GrabWorld().RegisterNavMesh(mesh);
			m_bRegistered = true;
			for (unsigned x = 0; x < m_pMulti->GetTileCountX(); ++x)
				for (unsigned z = 0; z < m_pMulti->GetTileCountZ(); ++z)
				{
					oCDetourMeshTile& tile = m_pMulti->GrabTile(x, z);
					if (!tile.GetMesh())
						tile.LinkTile(mesh);
					if (tile.IsBuilt() && tile.GetData().GetData())
					{
						EXPECT_TRUE(tile.InsertInNavMesh(mesh)) << "tile " << x << ", " << z;
					}
				}
		}
		void TearDown() override
		{
			g_oDetourFlagsMgr.SetSerializeHook(m_pHookBefore);
			if (m_bRegistered)
			{
				for (unsigned x = 0; x < m_pMulti->GetTileCountX(); ++x)
					for (unsigned z = 0; z < m_pMulti->GetTileCountZ(); ++z)
						if (m_pMulti->GetTile(x, z).IsInserted())
							m_pMulti->GrabTile(x, z).RemoveFromNavMesh(m_pMulti->GrabMesh());
				m_oContext.GrabWorld().UnregisterNavMesh(m_pMulti->GrabMesh());
			}
			// The level's resources leave the libraries before the class
			// registry does.
			m_pLevel.reset();
			g_oLibraryManager.RegisterAllLibraries();
			g_oLibraryManager.ShutDown();
			g_oArchiveManager.ShutDown();
		}
		// The flags of the polygon over p's x and z, within 0.3 m up or
		// down; 0x100 without one.
		unsigned FlagsAt(oCVec3 const& p) const
		{
			// The search takes the nearest polygon in a box: its point must
			// be p's, at p's height.
			unsigned ref = 0;
			oCVec3 nearest;
			unsigned char flags = 0;
			oCDetourNavMeshByTiles const& mesh = m_pMulti->GetMesh();
			if (!mesh.FindPolyRefFromPosition(p, oCVec3(0.1f, 0.2f, 0.1f), ref, &nearest) || std::fabs(nearest.m_fY - p.m_fY) > 0.3f ||
				std::fabs(nearest.m_fX - p.m_fX) > 0.01f || std::fabs(nearest.m_fZ - p.m_fZ) > 0.01f)
				return 0x100u;
			return mesh.FindFlagsFromPolyRef(ref, flags) ? flags : 0x100u;
		}

		oCDetourSceneContext m_oContext;
		oCGameStream m_oStream;
		std::unique_ptr<oCGameLevel> m_pLevel = std::make_unique<oCGameLevel>();
		oCBasicDetourMultiTileNavMeshGo* m_pMulti = nullptr;
		bool m_bRegistered = false;
		oCDetourFlagsMgr::oTSerializeHook m_pHookBefore = nullptr;
	};
} // namespace

TEST_F(RoadNavMesh, HoldsItsSixteenBakedTiles)
{
	ASSERT_EQ(m_pMulti->GetTileCountX(), 4u);
	ASSERT_EQ(m_pMulti->GetTileCountZ(), 4u);
	unsigned built = 0;
	for (unsigned x = 0; x < 4; ++x)
		for (unsigned z = 0; z < 4; ++z)
			built += m_pMulti->GetTile(x, z).IsBuilt() ? 1u : 0u;
	EXPECT_EQ(built, 16u);
	EXPECT_EQ(m_pMulti->GetMesh().GetInsertedTileCount(), 16);
}

TEST_F(RoadNavMesh, FloorIsGroundAndWallTopsAreNot)
{
	// Flags 1 and 2 (6): the game's walkable ground, on the floor inside the
	// walls, off the step, the crates and the walking course of the
	// south-west corner (its kerb and ledge raise the detail mesh around
	// them).
	for (oCVec3 const& p : {oCVec3(-4.f, 0.f, 2.f), oCVec3(-5.f, 0.f, 4.f), oCVec3(-6.5f, 0.f, 0.5f)})
		EXPECT_EQ(FlagsAt(p) & 6u, 6u) << "floor at " << p.m_fX << ", " << p.m_fZ;
	for (oSRoadWall const& wall : c_aRoadWalls)
	{
		float const top = wall.m_fZ1 - wall.m_fZ0 < 1.f && wall.m_fZ0 < 0.f ? c_fRoadParapetTop : c_fRoadWallTop;
		oCVec3 const middle(0.5f * (wall.m_fX0 + wall.m_fX1), top, 0.5f * (wall.m_fZ0 + wall.m_fZ1));
		EXPECT_EQ(FlagsAt(middle), 0x100u) << "nothing walkable on the " << wall.m_szName;
		EXPECT_EQ(FlagsAt(oCVec3(middle.m_fX, 0.f, middle.m_fZ)), 0x100u) << "no way through the " << wall.m_szName;
	}
}

TEST_F(RoadNavMesh, PathFromTheNorthSlopeGoesThroughTheGate)
{
	oCDetourRequest request;
	ASSERT_TRUE(request.Initialize(m_pMulti->GrabMesh()));
	oCDetourRequestProfile profile;
	// On the terrain north of the north wall's west half, to the spawn.
	oCVec3 const from(-5.f, 0.f, 14.f), to(5.5f, 0.f, 0.f);
	ASSERT_TRUE(request.FindPath(from, to, profile, false, false));
	ASSERT_GE(request.GetPointCount(), 2u);
	EXPECT_NEAR(request.GetPoint(request.GetPointCount() - 1).m_fX, to.m_fX, 0.5f);
	EXPECT_NEAR(request.GetPoint(request.GetPointCount() - 1).m_fZ, to.m_fZ, 0.5f);
	bool throughGate = false;
	std::string corners;
	for (unsigned i = 0; i < request.GetPointCount(); ++i)
	{
		oCVec3 const& p = request.GetPoint(i);
		corners += " (" + std::to_string(p.m_fX) + ", " + std::to_string(p.m_fZ) + ")";
		for (oSRoadWall const& wall : c_aRoadWalls)
			EXPECT_FALSE(p.m_fX > wall.m_fX0 && p.m_fX < wall.m_fX1 && p.m_fZ > wall.m_fZ0 && p.m_fZ < wall.m_fZ1)
				<< "corner " << i << " inside the " << wall.m_szName;
		if (i > 0)
		{
			// The leg that crosses the wall line (z 8 to 8.5) does it in the gate.
			oCVec3 const& q = request.GetPoint(i - 1);
			if ((q.m_fZ - 8.25f) * (p.m_fZ - 8.25f) <= 0.f && q.m_fZ != p.m_fZ)
			{
				float const t = (8.25f - q.m_fZ) / (p.m_fZ - q.m_fZ);
				float const x = q.m_fX + t * (p.m_fX - q.m_fX);
				EXPECT_GE(x, -1.6f) << "crosses the wall line west of the gate";
				EXPECT_LE(x, 1.6f) << "crosses the wall line east of the gate";
				throughGate = true;
			}
		}
		if (p.m_fZ >= 8.f && p.m_fZ <= 8.5f)
		{
			EXPECT_TRUE(p.m_fX >= -1.6f && p.m_fX <= 1.6f) << "a corner on the wall line outside the gate: " << p.m_fX;
		}
	}
	EXPECT_TRUE(throughGate) << "corners:" << corners;
	request.TerminateIfAvailable();
}

namespace
{
	// The courtyard's training posts [Units: m].
	struct oSRoadPost
	{
		char const* m_szName;
		float m_fX, m_fZ;
	};
	constexpr oSRoadPost c_aRoadPosts[] = {{"TrainingPost1", -2.5f, 3.4f}, {"TrainingPost2", -6.3f, 3.f}};
} // namespace

// The courtyard's training posts stop the characters at their box: the
// floor under each is no polygon, and a path from one side of a post to
// the other goes round it.
TEST_F(RoadNavMesh, TrainingPostsAreHolesAPathGoesRound)
{
	// [m] a box's half size.
	constexpr float c_fHalf = 0.3f;
	oCDetourRequest request;
	ASSERT_TRUE(request.Initialize(m_pMulti->GrabMesh()));
	oCDetourRequestProfile profile;
	for (oSRoadPost const& post : c_aRoadPosts)
	{
		EXPECT_EQ(FlagsAt(oCVec3(post.m_fX, 0.f, post.m_fZ)), 0x100u) << "a polygon under " << post.m_szName;
		// East to west and south to north across the post, 1.5 m each side.
		for (oCVec3 const& d : {oCVec3(1.5f, 0.f, 0.f), oCVec3(0.f, 0.f, 1.5f)})
		{
			oCVec3 const from(post.m_fX - d.m_fX, 0.f, post.m_fZ - d.m_fZ);
			oCVec3 const to(post.m_fX + d.m_fX, 0.f, post.m_fZ + d.m_fZ);
			// Failures go on: the request must be terminated before it goes.
			if (!request.FindPath(from, to, profile, false, false))
			{
				ADD_FAILURE() << "no path across " << post.m_szName;
				continue;
			}
			EXPECT_GE(request.GetPointCount(), 3u) << post.m_szName << " is walked through";
			oCVec3 const& end = request.GetPoint(request.GetPointCount() - 1);
			EXPECT_NEAR(end.m_fX, to.m_fX, 0.3f) << "the path reaches the far side of " << post.m_szName;
			EXPECT_NEAR(end.m_fZ, to.m_fZ, 0.3f) << "the path reaches the far side of " << post.m_szName;
			for (unsigned i = 1; i < request.GetPointCount(); ++i)
			{
				// No leg of the path cuts the post's box.
				oCVec3 const& a = request.GetPoint(i - 1);
				oCVec3 const& b = request.GetPoint(i);
				for (int k = 0; k <= 20; ++k)
				{
					float const t = float(k) / 20.f;
					float const x = a.m_fX + t * (b.m_fX - a.m_fX), z = a.m_fZ + t * (b.m_fZ - a.m_fZ);
					EXPECT_FALSE(std::fabs(x - post.m_fX) < c_fHalf && std::fabs(z - post.m_fZ) < c_fHalf)
						<< "leg " << i << " through " << post.m_szName << " at " << x << ", " << z;
				}
			}
		}
	}
	request.TerminateIfAvailable();
}

// The posts stand off the ways the heroes take from the spawn: the paths a
// following partner or the dog walks from there to the gate (both ways the
// roads go up to it), through the south gap, to the stranger's talk zone,
// the shop keeper and the pursuit's turn keep a hero's width and more from
// every post, so no road's walk meets one and no follow path bends round.
TEST_F(RoadNavMesh, TrainingPostsStandOffTheWaysFromTheSpawn)
{
	struct oSWay
	{
		char const* m_szTo;
		oCVec3 m_v3To;
	};
	oSWay const ways[] = {
		{"the gate, straight up", oCVec3(0.f, 0.f, 7.f)},
		{"the gate, up its east side", oCVec3(2.8f, 0.f, 7.f)},
		{"the south gap", oCVec3(0.f, 0.f, -10.f)},
		{"the stranger's talk zone", oCVec3(-3.8f, 0.f, 1.f)},
		{"the shop keeper", oCVec3(6.f, 0.f, -4.f)},
		{"the unlock trigger", oCVec3(0.f, 0.f, -3.f)},
		{"the pursuit's turn", oCVec3(4.f, 0.f, -6.f)},
	};
	// [m] the spawn, and the least room between a way and a post's middle
	// (its box's half, a hero's radius and a step to spare).
	oCVec3 const spawn(5.5f, 0.f, 0.f);
	constexpr float c_fRoom = 1.5f;
	oCDetourRequest request;
	ASSERT_TRUE(request.Initialize(m_pMulti->GrabMesh()));
	oCDetourRequestProfile profile;
	for (oSWay const& way : ways)
	{
		if (!request.FindPath(spawn, way.m_v3To, profile, false, false))
		{
			ADD_FAILURE() << "no path to " << way.m_szTo;
			continue;
		}
		for (oSRoadPost const& post : c_aRoadPosts)
		{
			float nearest = 1e9f;
			for (unsigned i = 1; i < request.GetPointCount(); ++i)
			{
				oCVec3 const& a = request.GetPoint(i - 1);
				oCVec3 const& b = request.GetPoint(i);
				float const dx = b.m_fX - a.m_fX, dz = b.m_fZ - a.m_fZ, length = dx * dx + dz * dz;
				float const t = length > 0.f ? std::clamp(((post.m_fX - a.m_fX) * dx + (post.m_fZ - a.m_fZ) * dz) / length, 0.f, 1.f) : 0.f;
				nearest = std::min(nearest, std::hypot(a.m_fX + t * dx - post.m_fX, a.m_fZ + t * dz - post.m_fZ));
			}
			EXPECT_GE(nearest, c_fRoom) << "the way to " << way.m_szTo << " passes " << post.m_szName;
		}
	}
	request.TerminateIfAvailable();
}

// A level whose multi-tile mesh finds nothing to walk on (the road's mesh
// alone, without the courtyard or the terrain): its cook fails, naming the
// level's object, and leaves no cooked level that would ship a hole.
TEST(NavMeshBake, AMeshThatBuildsNoTileFailsTheCook)
{
	std::ifstream in(std::string(TARN_RESOURCES) + "/Levels/Road/Road.level.ot", std::ios::binary);
	std::string const road((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	// The mesh object's block found by its name (the object list's indices
	// move as the level grows), the tile mesh it points to and its
	// configuration, renumbered for a level of their own.
	size_t const name = road.find("\ns|(null)=RoadNavMesh\n");
	ASSERT_NE(name, std::string::npos) << "the road's navigation mesh object";
	size_t const from = road.rfind("\nSingleObject", name) + 1;
	auto lineAt = [&](size_t at) { return road.substr(at, road.find('\n', at) - at); };
	std::string const multiHead = lineAt(from);
	size_t const meshRef = road.find("\n(null)=&", name) + 1;
	std::string const meshIndex = lineAt(meshRef).substr(std::string("(null)=&").size());
	size_t const meshAt = road.find("\nSingleObject" + meshIndex + "=C", from) + 1;
	ASSERT_NE(meshAt, 0u) << "the tile mesh of the road's navigation mesh";
	// The two blocks end where the next object's comment, the next object
	// or the level's object list starts.
	size_t to = road.find("*a_pLevel=", meshAt);
	ASSERT_NE(to, std::string::npos);
	for (char const* next : {"\n// ", "\nSingleObject"})
		if (size_t const at = road.find(next, meshAt); at != std::string::npos)
			to = std::min(to, at + 1);
	std::string const meshHead = lineAt(meshAt);
	std::string const configHead = lineAt(road.find("\n(null)=C", meshAt) + 1);
	std::string objects = road.substr(from, to - from);
	for (auto const& [old, now] : {std::pair<std::string, std::string>{multiHead, "SingleObject0=C7"}, {"(null)=&" + meshIndex, "(null)=&1"},
			 {meshHead, "SingleObject1=C8"}, {configHead, "(null)=C9"}})
	{
		size_t const at = objects.find(old + "\n");
		ASSERT_NE(at, std::string::npos) << old;
		objects.replace(at, old.size(), now);
	}
	// The road's identifier and links, then a level of the mesh alone.
	size_t head = road.find("\n*Classes=");
	head = road.find("\n*Classes=", road.find("\n*Classes=", head + 1) + 1);
	ASSERT_NE(head, std::string::npos) << "the level's own class table";
	++head;
	std::string const level = road.substr(0, head) + "*Classes=10\n"
													 "*Class0=oCGameLevel[5776](1.6)<[1941868]\n*Class1=oIGameObject[6033](1.0)<[45427]\n"
													 "*Class2=oCGameObject[6034](1.12)<[6033]\n*Class3=oIGameComposite[45427](1.0)<[45428]\n"
													 "*Class4=oIGameAtom[45428](1.1)<[836570]\n*Class5=oISynchronizable[836570](1.1)<[1941868]\n"
													 "*Class6=oISerializable[1941868](1.0)\n*Class7=oCBasicDetourMultiTileNavMeshGo[228675113](1.0)<[6034]\n"
													 "*Class8=oCDetourNavMeshByTiles[230441925](1.14)<[1941868]\n*Class9=oCDetourNavMeshConfig[23044913](1.2)<[1941868]\n"
													 "*Objects=2\n*SingleObject0=C7\n*SingleObject1=C8\n" +
							  objects + "*a_pLevel=C0\n{\nu|Vector.Length=1\nVector[0]=&0\nm_pGraph=NULL\nu|Vector.Length=0\n}\n";
	std::filesystem::path const root = std::filesystem::temp_directory_path() / ("TarnNavBake-" + std::to_string(getpid()));
	std::filesystem::remove_all(root);
	oTestWriteSource((root / "Levels/Bare.level.ot").string(), level);
	oSCookRun const run = oTestCook(root.string() + "/");
	EXPECT_EQ(run.m_iStatus, 1) << run.m_sOutput;
	EXPECT_NE(run.m_sOutput.find("the navigation mesh RoadNavMesh built no tile"), std::string::npos) << run.m_sOutput;
	EXPECT_NE(run.m_sOutput.find("cannot cook Levels/Bare.level.ot"), std::string::npos) << run.m_sOutput;
	EXPECT_FALSE(std::filesystem::exists(root / "_Cooking/Levels/Bare.level.ot.GameStream.gen")) << "no cooked level with a hole";
	if (!HasFailure())
		std::filesystem::remove_all(root);
}

// The bake rasterises the collision meshes a level places, which are sources
// of their own: one of them changing makes the level's cook stale though the
// level's source is not, and only the levels placing it are baked again.
TEST(NavMeshBake, ALevelIsBakedAgainWhenACollisionMeshItPlacesChanges)
{
	namespace fs = std::filesystem;
	fs::path const root = fs::temp_directory_path() / ("TarnNavRebake-" + std::to_string(getpid()));
	fs::remove_all(root);
	fs::copy(TARN_RESOURCES, root, fs::copy_options::recursive);
	// The copy's times are those of the copying: every source older than
	// every cooked file again, as after a build.
	auto const now = fs::file_time_type::clock::now();
	for (fs::directory_entry const& file : fs::recursive_directory_iterator(root))
		if (file.is_regular_file())
		{
			bool const cooked = file.path().string().find("/_Cooking/") != std::string::npos;
			fs::last_write_time(file.path(), now - std::chrono::hours(cooked ? 1 : 2));
		}
	oSCookRun const quiet = oTestCook(root.string() + "/");
	ASSERT_EQ(quiet.m_iStatus, 0) << quiet.m_sOutput;
	EXPECT_NE(quiet.m_sOutput.find("TarnCook: 0 cooked"), std::string::npos) << quiet.m_sOutput;

	fs::last_write_time(root / "Meshes/RoadWalls.colsrc", now);
	oSCookRun const changed = oTestCook(root.string() + "/");
	ASSERT_EQ(changed.m_iStatus, 0) << changed.m_sOutput;
	EXPECT_NE(changed.m_sOutput.find("Road.level.ot: baked"), std::string::npos) << "the road places the walls\n"
																				 << changed.m_sOutput;
	EXPECT_EQ(changed.m_sOutput.find("Arena.level.ot: baked"), std::string::npos) << "the arena does not\n"
																				  << changed.m_sOutput;

	oSCookRun const again = oTestCook(root.string() + "/");
	EXPECT_NE(again.m_sOutput.find("TarnCook: 0 cooked"), std::string::npos) << "baked once\n"
																			 << again.m_sOutput;
	if (!HasFailure())
		fs::remove_all(root);
}
