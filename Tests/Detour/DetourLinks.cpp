/*
 * Drives off-mesh links through a real Detour mesh: a ground plane and an island joined by the
 * link under test, so a search for a path to the island shows whether the link is open. The tests
 * that search add the link first and build the tile second, because Detour stores connections
 * inside the tile's data. Opening or closing changes the link's own state, and a separate call
 * writes the matching flags to the inserted tile. Later tests read stored links of several
 * versions and run links as objects in a level.
 */
#include <gtest/gtest.h>
#include <recastnavigation/DetourNavMesh.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "Basis/oGameReport.h"
#include "DetourTestSupport.h"
#include "Detour/Links/oDetourOffMeshLink.h"
#include "Detour/Links/oDetourOffMeshLinkGo.h"
#include "Detour/Marks/oDetourAreaMarkGo.h"
#include "Detour/Mesh/oDetourMeshTile.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/Objects/oDetourNavMeshGo.h"
#include "Detour/Requests/oDetourPathFollow.h"
#include "Detour/Requests/oDetourRequest.h"
#include "Detour/oDetourWorld.h"
#include "Engine/Scene/oGameLevel.h"
#include "Support/SceneRunner.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

namespace
{
	// The voxelised surface lies up to 0.4 m above the plane, and Detour
	// keeps a connection whose start is within the walkable climb of it.
	// The world's builder over the same ground.
	class oSLinkGroundBuilder : public oIDetourMeshTileTriangleBuilder
	{
	public:
		explicit oSLinkGroundBuilder(oSLinkGround const& ground) : m_oGround(ground) {}
		// Both meshes go in with all flags, so when a search over a rebuilt tile fails, the cause
		// is the link's connection and not filtered ground.
		void Build(oCParamInDetourTriangleBuilder&, oCParamOutDetourTriangleBuilder& out) override
		{
			out.AddMesh(*m_oGround.m_pGround, oCDetourFlagSet::c_uAllFlags, false);
			out.AddMesh(*m_oGround.m_pIsland, m_oGround.m_m4Island, oCDetourFlagSet::c_uAllFlags, false, false);
		}
		// Held by reference, so the ground must outlive the builder.
		oSLinkGround const& m_oGround;
	};

	oCVec3 const c_v3LinkStart(9.f, 0.3f, 9.f), c_v3LinkEnd(16.f, 0.3f, 16.f);
	oCVec3 const c_v3From(2.f, 0.f, 2.f);

	// Holds one mesh, tile, link and request per test. The link starts with flags 1 but outside
	// the mesh, so a test decides when it goes in relative to the tile build. Members are
	// destroyed in reverse order, which ends the request, link and tile before the mesh they work
	// on.
	class DetourLinks : public ::testing::Test
	{
	public:
		void SetUp() override
		{
			oSLinkGround::Configure(m_oMesh);
			ASSERT_TRUE(m_oMesh.BuildGrid());
			m_oMesh.SetEnabled(true);
			m_oLink.SetPositions(c_v3LinkStart, c_v3LinkEnd);
			m_oLink.m_oFlags.SetFlags(1);
		}
		void TearDown() override
		{
			// The request goes first because it was initialised on this mesh, and the tile leaves
			// the mesh before it is unlinked. The guards let a test build no tile at all, or clean
			// up by itself beforehand.
			m_oRequest.TerminateIfAvailable();
			if (m_oTile.IsInserted())
				m_oTile.RemoveFromNavMesh(m_oMesh);
			if (m_oTile.GetMesh())
				m_oTile.UnlinkTile(m_oMesh);
		}
		// Initialises the request at the first call and reuses it afterwards, so later calls
		// search the same live mesh and see flags written in between.
		bool PathToIsland()
		{
			if (!m_oRequest.IsAvailable())
				m_oRequest.Initialize(m_oMesh);
			return m_oRequest.FindPath(c_v3From, c_v3LinkEnd, m_oProfile, false, false);
		}
		// Reads the flags from Detour itself, past the link's own state. 0xFFFF means that tile
		// (0, 0) is absent or does not hold exactly one connection, which keeps that case apart
		// from 0 (closed) and 1 (open).
		uint16_t ConnectionFlags() const
		{
			dtNavMesh const* detour = m_oMesh.GetDetourMesh();
			dtMeshTile const* tile = detour->getTileAt(0, 0, 0);
			if (!tile || tile->header->offMeshConCount != 1)
				return 0xFFFF;
			unsigned short flags = 0;
			// A polygon reference is the tile's base reference with the polygon index in its low
			// bits. Those bits are zero in the base, so OR adds the index of the connection's
			// polygon.
			detour->getPolyFlags(detour->getPolyRefBase(tile) | tile->offMeshCons[0].poly, &flags);
			return flags;
		}

		oSLinkGround m_oGround;
		oCDetourNavMeshByTiles m_oMesh;
		oCDetourMeshTile m_oTile;
		oCDetourOffMeshLink m_oLink;
		oCDetourRequest m_oRequest;
		oCDetourRequestProfile m_oProfile;
	};
} // namespace

TEST_F(DetourLinks, ClosingAndOpeningWithoutRebuild)
{
	EXPECT_FLOAT_EQ(m_oLink.GetFinalRadius(), 0.5f) << "outside a mesh: its own radius";
	// The link must be in the mesh before the tile is built, or the tile would hold no connection
	// to open and close.
	ASSERT_TRUE(m_oLink.AddToMesh(m_oMesh));
	EXPECT_FLOAT_EQ(m_oLink.GetFinalRadius(), m_oMesh.GetConfig().GetWalkableRadius()) << "in a mesh: the agent radius";
	m_oGround.BuildInto(m_oMesh, m_oTile);
	int const stamp = m_oTile.GetBuildStamp();
	ASSERT_TRUE(PathToIsland()) << "across the link";
	oCDetourPathFollow follow;
	follow.Initialize(m_oRequest);
	bool crossed = false;
	// Move stops at the end of the path, which ends the loop. The link spans 7 m in x and in z,
	// about 9.9 m, so steps of 0.5 m cannot jump over its segment unnoticed.
	while (!follow.IsAtEnd())
	{
		crossed = crossed || follow.IsCurrentSegmentAnOffmeshLink();
		follow.Move(0.5f);
	}
	EXPECT_TRUE(crossed) << "the follower reports the crossing";

	m_oLink.SetOpen(false);
	// SetOpen alone leaves the tile as it was; this call writes the flags and returns how many
	// connections it wrote. Closed writes 0, open writes the link's own flags, here 1.
	EXPECT_EQ(m_oLink.ApplyFlagsToTiles(), 1u);
	EXPECT_EQ(ConnectionFlags(), 0u);
	EXPECT_FALSE(PathToIsland()) << "no filter accepts flags 0";
	m_oLink.SetOpen(true);
	EXPECT_EQ(m_oLink.ApplyFlagsToTiles(), 1u);
	EXPECT_EQ(ConnectionFlags(), 1u);
	EXPECT_TRUE(PathToIsland());
	EXPECT_EQ(m_oTile.GetBuildStamp(), stamp) << "no tile was rebuilt";
	m_oLink.RemoveFromMesh();
	EXPECT_FALSE(m_oLink.IsAddedToMesh());
	EXPECT_EQ(m_oLink.ApplyFlagsToTiles(), 0u) << "a free link touches no tile";
}

TEST_F(DetourLinks, ALinkClosedDuringARebuildStaysClosed)
{
	// The rebuild copies the links when it starts; a link closed before the
	// swap writes its state on the swapped-in tile.
	oCDetourWorld world;
	oSLinkGroundBuilder builder(m_oGround);
	world.SetTriangleBuilder(&builder);
	world.RegisterNavMesh(m_oMesh);
	ASSERT_TRUE(m_oLink.AddToMesh(m_oMesh));
	m_oGround.BuildInto(m_oMesh, m_oTile);
	// The box from 1 to 2 lies inside tile (0, 0), the one that holds the link's start.
	world.InvalidateTilesWithinBounds(oCVec3(1.f), oCVec3(2.f));
	world.RebuildInvalidatedTiles(false);
	// The order is the point of the test: the rebuild has already copied the link as open, and the
	// swap is still to come. Without a write at swap-in, the new tile would show 1 instead of 0.
	m_oLink.SetOpen(false);
	m_oLink.ApplyFlagsToTiles();
	world.ReinsertIfTaskSetFinish();
	EXPECT_EQ(ConnectionFlags(), 0u);
	EXPECT_FALSE(PathToIsland());
	// The world is local and ends before TearDown runs, so the mesh is unregistered here, after
	// the request and the tile have let go of it. TearDown's guards then find nothing left to do.
	m_oRequest.Terminate();
	m_oTile.RemoveFromNavMesh(m_oMesh);
	m_oTile.UnlinkTile(m_oMesh);
	world.UnregisterNavMesh(m_oMesh);
}

TEST_F(DetourLinks, OnlyConnectionsAtTheLinksEndsAreWritten)
{
	ASSERT_TRUE(m_oLink.AddToMesh(m_oMesh));
	m_oGround.BuildInto(m_oMesh, m_oTile);
	m_oLink.SetOpen(false);
	struct
	{
		char const* m_szWhy;
		oCVec3 m_v3Offset;
		unsigned m_uWritten;
	} const rows[] = {
		{"0.05 m off at both ends: still the link's", oCVec3(0.05f, 0.f, 0.f), 1},
		{"0.2 m off at both ends: another connection", oCVec3(0.2f, 0.f, 0.f), 0},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Moves the link without a rebuild, so the tile keeps its connection at the original ends.
		// Offsets are added to the constants, not to the previous row's result. The tolerance lies
		// between the two rows: 0.05 m still matches, 0.2 m does not.
		m_oLink.SetPositions(c_v3LinkStart + row.m_v3Offset, c_v3LinkEnd + row.m_v3Offset);
		EXPECT_EQ(m_oLink.ApplyFlagsToTiles(), row.m_uWritten);
	}
}

TEST_F(DetourLinks, RefusedLinks)
{
	oCDetourNavMeshByTiles& mesh = m_oMesh;
	// Green in the mesh, purple when it could be, red with an end outside.
	oCColor const green(0.f, 1.f, 0.f), purple(0.6f, 0.f, 0.8f), red(1.f, 0.f, 0.f);
	EXPECT_TRUE(m_oLink.GetDebugStateColor(mesh) == purple);
	struct
	{
		char const* m_szWhy;
		oCVec3 m_v3Start, m_v3End;
		float m_fRadius;
		// Red marks an end outside the grid. Equal ends and a bad radius are refused as well, but
		// must not show red.
		bool m_bRed;
	} const rows[] = {
		{"an end one tile outside the grid", c_v3LinkStart, oCVec3(19.2f + 5.f, 0.f, 5.f), 0.5f, true},
		{"an end before the grid's corner", oCVec3(-1.f, 0.f, 5.f), c_v3LinkEnd, 0.5f, true},
		{"equal ends", c_v3LinkStart, c_v3LinkStart, 0.5f, false},
		{"a NaN radius", c_v3LinkStart, c_v3LinkEnd, std::numeric_limits<float>::quiet_NaN(), false},
		{"a negative radius", c_v3LinkStart, c_v3LinkEnd, -1.f, false},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCDetourOffMeshLink link;
		link.SetPositions(row.m_v3Start, row.m_v3End);
		link.m_fRadius = row.m_fRadius;
		EXPECT_FALSE(link.AddToMesh(mesh));
		EXPECT_FALSE(link.IsAddedToMesh());
		EXPECT_EQ(link.GetDebugStateColor(mesh) == red, row.m_bRed);
	}
	// A refused link must leave no entry behind, or the count of 256 below would be reached too
	// early.
	EXPECT_EQ(mesh.GetOffMeshLinks().GetLength(), 0u);
	// 256 links fit; the 257th is refused and stays free.
	std::unique_ptr<oCDetourOffMeshLink[]> links(new oCDetourOffMeshLink[257]);
	for (unsigned i = 0; i < 257; ++i)
	{
		// Starts run from x = 1 to 1 + 0.05 * 256 = 13.8, well inside the grid, and differ from
		// the end in z. The last link can therefore be refused for the count alone.
		links[i].SetPositions(oCVec3(1.f + 0.05f * float(i), 0.f, 1.f), oCVec3(2.f, 0.f, 2.f));
		EXPECT_EQ(links[i].AddToMesh(mesh), i < 256) << i;
	}
	EXPECT_TRUE(links[0].GetDebugStateColor(mesh) == green);
	EXPECT_EQ(links[256].GetId(), oCDetourOffMeshLink::c_uNoId);
	EXPECT_EQ(mesh.GetOffMeshLinks().GetLength(), 256u);
}

TEST(DetourOffMeshLink, StoredMinors)
{
	struct
	{
		unsigned m_uMinor;
		std::string m_sBody;
		float m_fRadius;
		bool m_bUseRadius, m_bBidirectional;
		// Minor 0 stores 0x1205 as an int; its low byte 0x05 gives the expected 5.
		unsigned m_uFlags;
	} const rows[] = {
		// 1.0: a dropped value, the ends, the flags as an int (low byte), a dropped reference; defaults after.
		{0, "u|(null)=7\n" + oCTestLines().Fs(3, 1.f).Fs(3, 4.f).I(0x1205).Text() + "(null)=NULL\n", 0.5f, false, true, 5},
		{5, "u|(null)=7\n" + oCTestLines().Fs(3, 1.f).Fs(3, 4.f).Text() + "(null)=NULL\n" + oCTestLines().F(1.5f).B(true).B(false).U(3).U(9).U(0).B(false).Text(),
			1.5f, true, false, 9},
		{6, oCTestLines().Fs(3, 1.f).Fs(3, 4.f).F(2.f).B(false).B(false).U(3).U(17).U(0).B(false).Text(), 2.f, false, false, 17},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_uMinor);
		oCDetourOffMeshLink link;
		std::string const text = oTestTextFile("oCDetourOffMeshLink[23044555](1." + std::to_string(row.m_uMinor) + ")", "", row.m_sBody);
		ASSERT_TRUE(oTestLoadObject(link, text, false)) << text;
		EXPECT_EQ(link.GetStartWorldPosition(), oCVec3(1.f));
		EXPECT_EQ(link.GetEndWorldPosition(), oCVec3(4.f));
		EXPECT_FLOAT_EQ(link.m_fRadius, row.m_fRadius);
		EXPECT_EQ(link.m_bUseRadius, row.m_bUseRadius);
		EXPECT_EQ(link.m_bBidirectional, row.m_bBidirectional);
		EXPECT_EQ(link.m_oFlags.GetFlags(), row.m_uFlags);
	}
	// Checks what is written now in both formats. Use-radius is false by default, so reading true
	// shows that the value came from the file.
	for (bool binary : {false, true})
	{
		oCDetourOffMeshLink saved, loaded;
		saved.SetPositions(oCVec3(1.f, 2.f, 3.f), oCVec3(4.f, 5.f, 6.f));
		saved.m_oFlags.SetFlags(33);
		saved.m_bUseRadius = true;
		ASSERT_TRUE(oTestLoadObject(loaded, oTestSaveObject(saved, binary), binary));
		EXPECT_EQ(loaded.GetEndWorldPosition(), oCVec3(4.f, 5.f, 6.f));
		EXPECT_EQ(loaded.m_oFlags.GetFlags(), 33u);
		EXPECT_TRUE(loaded.m_bUseRadius);
	}
}

// The level object: a still owner's link goes into its mesh when the level
// registers, opens and closes, and the level check names a link without flags.
TEST(DetourLinkObjects, StillOwnersLinkWorks)
{
	oCSceneRunner run;
	oCDetourSceneContext context;
	run.GrabScene().AddSceneContext(context);
	oSLinkGround ground;
	{
		oCGameLevel level;
		auto* nav = oTestAddNamedGo<oCBasicDetourNavMeshByTilesGo>(level, "Nav");
		oSLinkGround::Configure(nav->GrabMesh());
		ASSERT_TRUE(nav->GrabMesh().BuildGrid());
		auto* gate = oTestAddNamedGo<oCBasicDetourOffMeshLinkGo>(level, "Jump");
		gate->SetInitialPos(c_v3LinkStart);
		// The end is stored relative to the owner: (16, 0.3, 16) - (9, 0.3, 9) = (7, 0, 7). Owner
		// position plus offset must give the end back.
		gate->m_oCpt.m_v3EndOffset = c_v3LinkEnd - c_v3LinkStart;
		gate->m_oCpt.m_oNavMeshGo.SetTargetName(oCTStrLiteral<char>("Nav"));
		gate->m_oCpt.GrabLink().m_oFlags.SetFlags(1);
		gate->m_bOpenAtStart = false;
		// Has neither flags nor a mesh name: it stays out of the mesh and gives the level check
		// its entry to report.
		auto* none = oTestAddNamedGo<oCBasicDetourOffMeshLinkGo>(level, "NoFlags");
		none->SetInitialPos(oCVec3(3.f, 0.f, 3.f));
		run.AddLevel(level);
		oCDetourNavMeshByTiles& mesh = nav->GrabMesh();
		EXPECT_TRUE(gate->m_oCpt.GetLink().IsAddedToMesh()) << "inserted at registration, its owner never moved";
		EXPECT_EQ(gate->m_oCpt.GetLink().GetEndWorldPosition(), c_v3LinkEnd);
		EXPECT_FALSE(none->m_oCpt.GetLink().IsAddedToMesh()) << "no mesh object named";

		oCGameReport report;
		level.GameCheck(oSGameCheck::PreStart, report);
		bool named = false;
		for (oCGameReportEntry const* e : report.GetEntries())
			named = named || oTestStr(e->GetText()) == "off-mesh link with no flags is never used";
		EXPECT_TRUE(named);

		oCDetourMeshTile tile;
		// Built while the link is in the mesh but before the start, so starting has to close a
		// connection that already exists in a tile.
		ground.BuildInto(mesh, tile);
		oCDetourRequest request;
		request.Initialize(mesh);
		oCDetourRequestProfile profile;
		run.Start();
		EXPECT_FALSE(request.FindPath(c_v3From, c_v3LinkEnd, profile, false, false)) << "closed at start";
		gate->Sc_Open();
		EXPECT_TRUE(request.FindPath(c_v3From, c_v3LinkEnd, profile, false, false));
		gate->Sc_Close();
		EXPECT_FALSE(request.FindPath(c_v3From, c_v3LinkEnd, profile, false, false));
		run.Stop();
		// The mesh belongs to an object of the level, so the request and the tile let go of it
		// before the level is removed.
		request.Terminate();
		tile.RemoveFromNavMesh(mesh);
		tile.UnlinkTile(mesh);
		run.RemoveLevel(level);
		EXPECT_FALSE(gate->m_oCpt.GetLink().IsAddedToMesh()) << "out of the mesh with its level";
	}
	run.GrabScene().RemoveSceneContext(context);
}

// A level typed by hand: a basic mark (1.3, its component 1.9, the mark
// record 4) and a basic link (1.0, its component 1.3, the link 1.6).
TEST(DetourLinkObjects, TypedLevelReads)
{
	oCSceneRunner run;
	oCDetourSceneContext context;
	run.GrabScene().AddSceneContext(context);
	{
		oCGameLevel level;
		ASSERT_TRUE(run.LoadLevel(level, TARN_TEST_DATA "/NavRun.level.ot"));
		auto* gate = dynamic_cast<oCBasicDetourAreaMarkGo*>(level.FindGameObjectByName(oCTStrLiteral<char>("Gate")));
		auto* jump = dynamic_cast<oCBasicDetourOffMeshLinkGo*>(level.FindGameObjectByName(oCTStrLiteral<char>("Jump")));
		// The casts give null for a missing name or another type, so the test stops here before
		// using either pointer.
		ASSERT_TRUE(gate && jump);
		oCDetourAreaMarkGoCpt const& cpt = gate->m_oCpt;
		EXPECT_TRUE(gate->m_bFollowRotation);
		EXPECT_TRUE(cpt.GetFollowGoRotate()) << "set at registration";
		EXPECT_EQ(cpt.GetMark().m_iPriority, 5);
		EXPECT_EQ(cpt.GetMark().m_oValue.GetFlags(), 1u);
		EXPECT_EQ(cpt.GetMark().m_oMask.GetFlags(), 3u);
		EXPECT_FALSE(cpt.GetMark().m_bInflate);
		EXPECT_EQ(cpt.GetLocalBounds().m_v3Max, oCVec3(2.f, 1.f, 3.f));
		EXPECT_TRUE(cpt.m_bRebuildTilesOnChange);
		EXPECT_FALSE(cpt.m_bDrawMark);
		EXPECT_FALSE(cpt.m_bInsideOnly);
		EXPECT_TRUE(cpt.m_bDrawInflatedArea);
		EXPECT_EQ(oTestStr(cpt.GetMark().m_sName), "Doors/Gate [GO]");
		EXPECT_EQ(context.GetWorld().GetAreaMarks().GetFirst(), &cpt.GetMark());
		oCBox3 box;
		cpt.GetMark().ComputeWorldBounds(box);
		EXPECT_FLOAT_EQ(box.m_v3Min.m_fX, 6.f) << "turned with the object at (8, 0, 8)";

		oCDetourOffMeshLink const& link = jump->m_oCpt.GetLink();
		EXPECT_FALSE(jump->m_bOpenAtStart);
		EXPECT_TRUE(jump->m_oCpt.m_bFollowOwner);
		EXPECT_EQ(oTestStr(jump->m_oCpt.m_oNavMeshGo.GetTargetName()), "Nav");
		EXPECT_FLOAT_EQ(link.m_fRadius, 0.75f) << "the stored radius survives the set-up";
		EXPECT_TRUE(link.m_bUseRadius);
		EXPECT_FALSE(link.m_bBidirectional);
		EXPECT_EQ(link.m_oFlags.GetFlags(), 1u);
		EXPECT_EQ(link.GetStartWorldPosition(), oCVec3(9.f, 0.3f, 9.f)) << "at the owner: no offset";
		EXPECT_FALSE(link.IsAddedToMesh()) << "no mesh object of that name";
		run.Start();
		// Open or closed is the link's own state, so the start closes it even though it is in no
		// mesh.
		EXPECT_FALSE(link.IsOpen()) << "closed at start";
		run.Stop();
		run.RemoveLevel(level);
	}
	run.GrabScene().RemoveSceneContext(context);
}
