/*
 * Writes whole levels as text, loads them into a scene with navigation, and checks what the mesh
 * and tile objects make of the stored records. Small helpers produce the fields, oCLevelText
 * collects the objects and puts the file together, and oCNavScene writes it to a temporary
 * directory and loads it, one level at a time. The tile data come from one set of blobs, built on
 * first use and shared by the tests. Most field lines carry no name, so their order and the class
 * indexes must agree with what the loader reads.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Basis/oGameReport.h"
#include "DetourTestSupport.h"
#include "Detour/Build/oDetourTriangleBuilderOutput.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/Objects/oDetourNavMeshGo.h"
#include "Detour/oDetourWorld.h"
#include "Engine/Saves/oStateSave.h"
#include "Engine/Scene/oGameLevel.h"
#include "Reflection/oMetaMember.h"
#include "Kernel/Strings/oSz.h"
#include "Support/SceneRunner.h"
#include "Support/TestFiles.h"

// Levels typed line by line in the text object format: the game-object part
// as the engine stores it, then the navigation objects' fields in their
// stored order. Only the tile data blobs are this library's own, built in
// process over a 38 x 38 m plane (a 2 x 2 grid of 64-cell tiles, 38.4 m).
namespace
{
	// Classes of every typed level, by table index.
	char const* const c_asClasses[] = {
		"oCGameLevel[5776](1.6)<[1941868]",
		"oIGameObject[6033](1.0)<[45427]",
		"oCGameObject[6034](1.12)<[6033]",
		"oIGameComposite[45427](1.0)<[45428]",
		"oIGameAtom[45428](1.1)<[836570]",
		"oISynchronizable[836570](1.1)<[1941868]",
		"oISerializable[1941868](1.0)",
		"oCPosRotGo[5488622](1.1)<[6034]",
		"oCDetourNavMeshConfig[23044913](1.2)<[1941868]",
		"oCBasicDetourMultiTileNavMeshGo[228675113](1.0)<[6034]",
		"oCDetourNavMeshByTiles[230441925](1.14)<[1941868]",
		"oCDetourMeshTile[230441926](1.%u)<[1941868]",
		"oCBasicDetourNavMeshByTilesGo[230441927](1.6)<[6034]",
		"oCBasicDetourMeshTileGo[230441928](1.2)<[5488622]",
	};
	// Positions in c_asClasses, written into the text as C8 to C13. Moving a row of the table
	// without changing these gives records the wrong class; the level itself uses row 0 directly.
	enum : unsigned
	{
		c_uConfigClass = 8,
		c_uMultiClass = 9,
		c_uMeshClass = 10,
		c_uTileClass = 11,
		c_uNavClass = 12,
		c_uTileGoClass = 13,
	};

	// The four tiles' data, built once.
	struct oSBlobs
	{
		oSBlobs()
		{
			auto plane = oTestPlane(38.f);
			oCDetourNavMeshByTiles mesh;
			// A tile is 64 cells of 0.3 m = 19.2 m, so two fill the 38.4 m of the bounds exactly.
			// oMeshFields types the same tile size and bounds; the blobs must be built on the grid
			// that the records describe.
			mesh.GrabConfig().SetTileSize(64);
			mesh.SetLocalBounds(oCBox3{oCVec3(0.f, -1.f, 0.f), oCVec3(38.4f, 1.f, 38.4f)});
			EXPECT_TRUE(mesh.BuildGrid());
			oCParamOutDetourTriangleBuilder out;
			// Stored tiles carry all the flags. Tests that rebuild a tile get other flags from the
			// scene's builder, and so can tell new data from loaded data.
			out.AddMesh(*plane, oCDetourFlagSet::c_uAllFlags, false);
			for (int z = 0; z < 2; ++z)
				for (int x = 0; x < 2; ++x)
				{
					oCDetourMeshTile tile;
					tile.SetIndex(oCInt2(x, z));
					tile.BuildTile(mesh, oCDetourNavMeshBuildInfo{&out});
					// The bytes are copied, since the tile is gone at the end of the round. Cells
					// go row by row with x first: (1, 0) is entry 1 and (0, 1) is entry 2, the
					// rule oTileBlock uses to read them.
					m_aData[x + 2 * z] = std::string(reinterpret_cast<char const*>(tile.GetData().GetData()), tile.GetData().GetLength());
				}
		}
		std::string m_aData[4];
	};
	oSBlobs const& Blobs()
	{
		static oSBlobs const s_oBlobs;
		return s_oBlobs;
	}

	// A blob field as the text format holds it: its size line, then chunks
	// of 2048 bytes in base64.
	std::string oBlobLines(std::string const& bytes)
	{
		constexpr unsigned c_uChunk = 2048;
		// Rounded up, so a last partial chunk counts: 5000 bytes give (5000 + 2047) / 2048 = 3
		// chunks, of 2048, 2048 and 904 bytes.
		unsigned const chunks = unsigned((bytes.size() + c_uChunk - 1) / c_uChunk);
		std::string text = "m_bufData(bin)=LEN " + std::to_string(bytes.size()) + " CHUNKS " + std::to_string(chunks) + " CHUNKSIZE 2048\n";
		// Base64 turns 3 bytes into 4 characters, so a full chunk takes 2732 of these 4096. Only
		// the length reported by the encoder is appended below.
		std::vector<char> encoded(c_uChunk * 2);
		for (unsigned k = 0; k < chunks; ++k)
		{
			unsigned const n = unsigned(std::min<size_t>(c_uChunk, bytes.size() - k * c_uChunk));
			uint32_t length = 0;
			oBase64Encode(bytes.data() + k * c_uChunk, n, encoded.data(), length);
			text += "Chunk" + std::to_string(k) + "=" + std::string(encoded.data(), length) + "\n";
		}
		return text;
	}

	// The engine's game-object part (1.12) of an object named name.
	std::string oGoLines(std::string const& name)
	{
		return "b|(null)=0\ns|(null)=" + name +
			   "\ns|(null)=\nb|(null)=0\nb|(null)=1\nb|(null)=1\nb|(null)=1\nu|FlagsMgrVersion=0\nu|Flags=0\nb|(null)=0\ns|=\ns|=\n"
			   "f|=1\nf|=1\nf|=1\nf|=1\nf|=1\nf|=1\nb|=0\nb|=0\n";
	}

	// The tests fill this by position: cell x, cell z, built, inserted, stamp. A new field in the
	// middle would shift their values.
	struct oSTileRecord
	{
		int m_iX = 0, m_iZ = 0;
		bool m_bBuilt = true;
		bool m_bInserted = true; // as saved: the Detour mesh of the saving program
		int m_iStamp = 1;
	};

	// "Mesh tile" at minor 8 (no world box) or 9, as a block of class index.
	std::string oTileBlock(oSTileRecord const& t, unsigned minor)
	{
		// The two branches differ in kind, so the result is a temporary copy, kept alive by the
		// reference. An unbuilt tile gives an empty string: its size is written as 0 and the blob
		// lines are left out.
		std::string const& data = t.m_bBuilt ? Blobs().m_aData[t.m_iX + 2 * t.m_iZ] : std::string();
		oCTestLines l;
		l.B(true).B(true).B(false).B(false).B(false).B(t.m_bBuilt).B(t.m_bInserted).I(int(data.size()));
		if (!data.empty())
			l.Raw(oBlobLines(data));
		l.I(t.m_iX).I(t.m_iZ).I(t.m_iStamp).B(true).B(false).U(0).Fs(4, 1.f).B(false).U(25).U(5);
		if (minor >= 9)
		{
			// The width of a tile in metres: cell (1, 0) gets x from 19.2 to 38.4 and z from 0 to
			// 19.2. Height comes from the mesh bounds, -1 to 1.
			float const w = 19.2f;
			l.F(float(t.m_iX) * w).F(-1.f).F(float(t.m_iZ) * w).F(float(t.m_iX + 1) * w).F(1.f).F(float(t.m_iZ + 1) * w);
		}
		return "(null)=C" + std::to_string(c_uTileClass) + "\n{\n" + l.Text() + "}\n";
	}

	// "Tile mesh" 1.14 over (0, -1, 0)-(38.4, 1, 38.4) with 64-cell tiles of
	// 0.3 m cells: 2 x 2 whole tiles in a capacity of 4 (or the counts given).
	std::string oMeshFields(int countX = 2, int countZ = 2, bool enabled = true)
	{
		oCTestLines l;
		// 131072 is the maximum that the MeshAndTileObjects test expects back from VerifyPolyMax.
		l.I(4).I(131072).B(false).B(true).F(0.1f).B(false).B(true);
		l.F(0.f).F(-1.f).F(0.f).F(38.4f).F(1.f).F(38.4f); // local bounds
		l.B(true).B(false).B(false).B(false).B(false).F(0.01f).B(true);
		l.F(0.f).F(-1.f).F(0.f).F(38.4f).F(1.f).F(38.4f); // world bounds
		l.Raw("(null)=C" + std::to_string(c_uConfigClass) + "\n{\n");
		l.F(0.3f).F(0.2f).F(45.f).I(10).I(2).I(2).I(12).F(1.3f).I(64).I(400).I(6).F(0.3f).F(0.04f);
		l.F(0.f).F(-1.f).F(0.f).F(38.4f).F(1.f).F(38.4f).I(128).I(128).I(5).I(64).I(8).I(20).F(2.f).F(0.4f).F(0.6f);
		l.Raw("}\n");
		l.B(true).I(1).I(4).I(countX).I(countZ).U(0).B(false).B(enabled);
		return l.Text();
	}

	// A typed level: objects of the graph in order (the first ones the
	// level's own), each a class index and its fields.
	class oCLevelText
	{
	public:
		// The minor goes both into the class table and into each tile block. They must agree, as
		// the minor declares whether a world box follows in the block.
		explicit oCLevelText(unsigned tileMinor = 9) : m_uTileMinor(tileMinor) {}
		// Returns the object's graph index.
		unsigned Add(unsigned classIndex, std::string const& fields, bool levelObject)
		{
			// An object's index is its place in this list, and other records refer to it as & and
			// that number. Objects that only another object refers to, such as meshes, are added
			// with levelObject false.
			m_aObjects.push_back({classIndex, fields});
			if (levelObject)
				m_auLevelObjects.push_back(unsigned(m_aObjects.size() - 1));
			return unsigned(m_aObjects.size() - 1);
		}
		// A multi-tile object and its mesh: 2 x 2 tiles.
		void AddMulti(std::string const& name, std::vector<oSTileRecord> const& tiles, std::string const& mesh = oMeshFields())
		{
			// The object lands at this index and its mesh right after it, so the reference to at +
			// 1 is written before the mesh is added. The two Add calls below must stay in this
			// order with nothing between them.
			unsigned const at = unsigned(m_aObjects.size());
			std::string fields = oGoLines(name) + "(null)=&" + std::to_string(at + 1) + "\nf|(null)=0\nf|(null)=0\nf|(null)=0\n";
			fields += "u|Width=2\nu|Height=2\nu|Vector.Length=" + std::to_string(tiles.size()) + "\n";
			for (size_t i = 0; i < tiles.size(); ++i)
			{
				std::string block = oTileBlock(tiles[i], m_uTileMinor);
				// The block comes with the key of a single field; a vector element has a key of
				// its own, so the first one is cut off.
				fields += "Vector[" + std::to_string(i) + "]=" + block.substr(std::strlen("(null)="));
			}
			Add(c_uMultiClass, fields, true);
			Add(c_uMeshClass, mesh, false);
		}
		void AddNav(std::string const& name, std::string const& mesh = oMeshFields())
		{
			unsigned const at = unsigned(m_aObjects.size());
			Add(c_uNavClass, oGoLines(name) + "(null)=&" + std::to_string(at + 1) + "\nf|(null)=0\nf|(null)=0\nf|(null)=0\n", true);
			Add(c_uMeshClass, mesh, false);
		}
		// The mesh is given by name, not by index, so a tile can come before its mesh object or
		// name one that does not exist.
		void AddTileGo(std::string const& name, std::string const& meshName, oSTileRecord const& tile)
		{
			oCTestLines l;
			l.Fs(3, 0.f).Fs(3, 0.f).F(1.f).I(2).Raw("s|(null)=" + meshName + "\n");
			Add(c_uTileGoClass, oGoLines(name) + l.Text() + oTileBlock(tile, m_uTileMinor), true);
		}
		std::string Text() const
		{
			std::string text = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\nu|=1\nb|=0\nb|=0\nb|=1\n";
			text += "*Classes=" + std::to_string(std::size(c_asClasses)) + "\n";
			for (size_t i = 0; i < std::size(c_asClasses); ++i)
			{
				char name[128];
				// Each row serves as the format string. Only the tile row has a place for the
				// minor; printf functions ignore the extra argument for the others.
				std::snprintf(name, sizeof name, c_asClasses[i], m_uTileMinor);
				text += "*Class" + std::to_string(i) + "=" + name + "\n";
			}
			// The class of every object is listed before the first body, and both lists follow the
			// order of m_aObjects, on which the & references rest.
			text += "*Objects=" + std::to_string(m_aObjects.size()) + "\n";
			for (size_t i = 0; i < m_aObjects.size(); ++i)
				text += "*SingleObject" + std::to_string(i) + "=C" + std::to_string(m_aObjects[i].first) + "\n";
			for (size_t i = 0; i < m_aObjects.size(); ++i)
				text += "SingleObject" + std::to_string(i) + "=C" + std::to_string(m_aObjects[i].first) + "\n{\n" + m_aObjects[i].second + "}\n";
			// The level comes last and holds references to its own objects only; a mesh is reached
			// through the object that refers to it.
			text += "*a_pLevel=C0\n{\nu|Vector.Length=" + std::to_string(m_auLevelObjects.size()) + "\n";
			for (size_t i = 0; i < m_auLevelObjects.size(); ++i)
				text += "Vector[" + std::to_string(i) + "]=&" + std::to_string(m_auLevelObjects[i]) + "\n";
			return text + "m_pGraph=NULL\nu|Vector.Length=0\n}\n";
		}

	private:
		unsigned m_uTileMinor;
		std::vector<std::pair<unsigned, std::string>> m_aObjects;
		std::vector<unsigned> m_auLevelObjects;
	};

	std::vector<oSTileRecord> oFourTiles()
	{
		// Saved inserted or not: every built tile goes live.
		return {{0, 0, true, true, 1}, {1, 0, true, false, 1}, {0, 1, true, true, 2}, {1, 1, true, true, 1}};
	}

	// A scene with navigation, loading one typed level at a time; the level
	// leaves before the navigation context does.
	class oCNavScene
	{
	public:
		oCNavScene()
		{
			m_oRun.GrabScene().AddSceneContext(m_oContext);
			World().SetTriangleBuilder(&m_oBuilder);
		}
		~oCNavScene()
		{
			// The level goes first, while the context is still in the scene, so that the check
			// below sees the world's list after its meshes have left.
			Unload();
			EXPECT_TRUE(World().GetNavMeshes().IsEmpty()) << "every mesh leaves with its level";
			m_oRun.GrabScene().RemoveSceneContext(m_oContext);
		}
		oCNavScene(oCNavScene const&) = delete;
		oCNavScene& operator=(oCNavScene const&) = delete;
		bool Load(oCLevelText const& text)
		{
			Unload();
			oCTestTempDir dir;
			EXPECT_TRUE(dir.Write("Nav.level.ot", text.Text()));
			m_pLevel = std::make_unique<oCGameLevel>();
			if (m_oRun.LoadLevel(*m_pLevel, dir.File("Nav.level.ot")))
				return true;
			// A level that failed to load is dropped here, so that Unload does not later remove
			// from the scene a level that never got in, and Find gives nullptr.
			m_pLevel.reset();
			return false;
		}
		void Unload()
		{
			if (m_pLevel)
				m_oRun.RemoveLevel(*m_pLevel);
			m_pLevel.reset();
		}
		template <class T>
		T* Find(char const* name)
		{
			// Gives nullptr for no level, for an unknown name and for an object of another class,
			// so tests check the result before using it.
			return m_pLevel ? dynamic_cast<T*>(m_pLevel->FindGameObjectByName(oCTStr<char>(name))) : nullptr;
		}
		oCGameLevel& GrabLevel() { return *m_pLevel; }
		oCDetourWorld& World() { return m_oContext.GrabWorld(); }

		// Members are destroyed from the last to the first: the level, the runner, the builder the
		// world points to, then the context. Keep the order.
		oCDetourSceneContext m_oContext;
		oCPlaneBuilder m_oBuilder;
		oCSceneRunner m_oRun;
		std::unique_ptr<oCGameLevel> m_pLevel;
	};

	class DetourLevel : public ::testing::Test
	{
	public:
		bool Load(oCLevelText const& text) { return m_oScene.Load(text); }
		template <class T>
		T* Find(char const* name)
		{
			return m_oScene.Find<T>(name);
		}
		oCDetourWorld& World() { return m_oScene.World(); }
		unsigned FlagsAt(oCDetourNavMeshByTiles const& mesh, float x, float z)
		{
			// Flags fit in 8 bits, so 0x100 can only mean that no polygon was found and is never
			// confused with a polygon whose flags are 0.
			unsigned char flags = 0;
			return mesh.FindFlagsFromPosition(oCVec3(x, 0.f, z), oCVec3(0.2f, 2.f, 0.2f), flags) ? flags : 0x100u;
		}

		oCNavScene m_oScene;
		// Bound to a member of m_oScene, so it is declared after it.
		oCPlaneBuilder& m_oBuilder = m_oScene.m_oBuilder;
	};
} // namespace

TEST_F(DetourLevel, MultiTileObjectLoadsLiveAndRebuilds)
{
	oCLevelText text;
	text.AddMulti("RoadNavMesh", oFourTiles());
	ASSERT_TRUE(Load(text));
	auto* multi = Find<oCBasicDetourMultiTileNavMeshGo>("RoadNavMesh");
	ASSERT_NE(multi, nullptr);
	oCDetourNavMeshByTiles& mesh = multi->GrabMesh();
	EXPECT_EQ(World().GetNavMeshes().GetFirst(), &mesh);
	EXPECT_TRUE(mesh.IsEnabled());
	EXPECT_EQ(mesh.GetInsertedTileCount(), 4);
	// Tiles meet at 19.2 m, so 5 and 25 on each axis give one point in every tile.
	for (auto const& p : {oCVec3(5.f, 0.f, 5.f), oCVec3(25.f, 0.f, 5.f), oCVec3(5.f, 0.f, 25.f), oCVec3(25.f, 0.f, 25.f)})
		EXPECT_EQ(FlagsAt(mesh, p.m_fX, p.m_fZ), oCDetourFlagSet::c_uAllFlags) << "stored data live at " << p.m_fX << ", " << p.m_fZ;

	multi->RemoveAllTiles();
	EXPECT_EQ(mesh.GetInsertedTileCount(), 0);
	EXPECT_EQ(FlagsAt(mesh, 5.f, 5.f), 0x100u) << "no polygon left";
	for (unsigned x = 0; x < 2; ++x)
		for (unsigned z = 0; z < 2; ++z)
			EXPECT_FALSE(multi->GetTile(x, z).IsBuilt());
	// Differs from the flags in the stored blobs, so finding 3 below proves that the polygons come
	// from this build.
	m_oBuilder.m_uFlags = 3;
	multi->BuildAllTiles();
	EXPECT_EQ(m_oBuilder.m_iCalls, 4) << "every tile through the world's builder";
	EXPECT_EQ(mesh.GetInsertedTileCount(), 4);
	EXPECT_EQ(FlagsAt(mesh, 25.f, 25.f), 3u) << "the current geometry's flags";
	multi->BuildAllTiles();
	EXPECT_EQ(m_oBuilder.m_iCalls, 4) << "built tiles are not built again";
}

TEST_F(DetourLevel, OldTileRecordsGetTheirWorldBoxes)
{
	// Minor 8 stored no world box: the cell and the mesh configuration give it.
	oCLevelText text(8);
	text.AddMulti("RoadNavMesh", oFourTiles());
	ASSERT_TRUE(Load(text));
	auto* multi = Find<oCBasicDetourMultiTileNavMeshGo>("RoadNavMesh");
	ASSERT_NE(multi, nullptr);
	// Cell (1, 0) with 19.2 m tiles: x from 19.2 to 38.4, z from 0 to 19.2, and the height of the
	// mesh bounds.
	oCBox3 const& box = multi->GetTile(1, 0).GetWorldBox();
	EXPECT_NEAR(box.m_v3Min.m_fX, 19.2f, 1e-4f);
	EXPECT_NEAR(box.m_v3Max.m_fX, 38.4f, 1e-4f);
	EXPECT_NEAR(box.m_v3Min.m_fZ, 0.f, 1e-4f);
	EXPECT_NEAR(box.m_v3Max.m_fZ, 19.2f, 1e-4f);
	EXPECT_FLOAT_EQ(box.m_v3Min.m_fY, -1.f);
	EXPECT_FLOAT_EQ(box.m_v3Max.m_fY, 1.f);
	EXPECT_EQ(multi->GetMesh().GetInsertedTileCount(), 4);
}

TEST_F(DetourLevel, LevelCheckOfTileBounds)
{
	oCLevelText text;
	text.AddMulti("RoadNavMesh", oFourTiles());
	ASSERT_TRUE(Load(text));
	auto* multi = Find<oCBasicDetourMultiTileNavMeshGo>("RoadNavMesh");
	ASSERT_NE(multi, nullptr);
	oCBox3 const bounds = multi->GetMesh().GetWorldBounds();
	float const t = oCBasicDetourMultiTileNavMeshGo::c_fBoundsTolerance;
	struct
	{
		float m_fOut;
		unsigned m_uEntries;
		char const* m_szWhy;
	} const cases[] = {
		{0.f, 0, "inside"},
		{t, 0, "exactly the tolerance outside is silent"},
		{t + 0.01f, 1, "beyond it reports"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCDetourMeshTile& tile = multi->GrabTile(1, 1);
		// The box still holds the last round's change, but its far x is set anew from the mesh
		// bounds, so the rounds do not add up.
		oCBox3 box = tile.GetWorldBox();
		box.m_v3Max.m_fX = bounds.m_v3Max.m_fX + c.m_fOut;
		tile.SetWorldBox(box);
		// A second tile sticks out on the opposite side by the same amount, so one entry, not two,
		// shows that the check stops early.
		multi->GrabTile(0, 0).SetWorldBox(oCBox3{oCVec3(bounds.m_v3Min.m_fX - c.m_fOut, 0.f, 0.f), oCVec3(1.f, 0.f, 1.f)});
		oCGameReport report;
		multi->GameCheck(oSGameCheck::PreStart, report);
		ASSERT_EQ(report.GetEntries().GetLength(), c.m_uEntries) << "the check stops at the first tile outside";
		if (c.m_uEntries)
		{
			oCGameReportEntry const& e = *report.GetEntries()[0];
			EXPECT_EQ(oTestStr(e.GetText()), "The bounds of the navMesh 'RoadNavMesh' must contain all the tiles of this navMesh!");
			EXPECT_EQ(e.GetLevel(), oSGameReportLevel::Error);
			EXPECT_EQ(&e.GetCategory(), &oGameReportCategories::LevelDesign);
		}
	}
	// Both tiles are still outside from the last round, so an empty report here is due to the
	// phase of the check, not to the boxes.
	oCGameReport later;
	multi->GameCheck(oSGameCheck::PostStart, later);
	EXPECT_TRUE(later.GetEntries().IsEmpty()) << "the navigation checks are the pre-start check's";
}

TEST_F(DetourLevel, MeshAndTileObjects)
{
	oCLevelText text;
	// A tile before its mesh object: linked when the mesh registers.
	text.AddTileGo("TileA", "Nav", {1, 0, true, true, 3});
	text.AddNav("Nav");
	text.AddTileGo("TileB", "Nav", {0, 1, true, false, 1});
	text.AddTileGo("TileC", "Nav", {1, 1, false, false, 0});
	text.AddTileGo("Stray", "Missing", {0, 0, true, true, 1});
	::testing::internal::CaptureStderr();
	ASSERT_TRUE(Load(text)) << "a tile whose mesh object is missing does not stop the level";
	std::string const errors = ::testing::internal::GetCapturedStderr();
	EXPECT_NE(errors.find("oCBasicDetourMeshTileGo::OnPostGameRegister MESH Not found 'Missing'"), std::string::npos) << errors;

	auto* nav = Find<oCBasicDetourNavMeshByTilesGo>("Nav");
	ASSERT_NE(nav, nullptr);
	oCDetourNavMeshByTiles& mesh = nav->GrabMesh();
	EXPECT_EQ(World().GetNavMeshes().GetFirst(), &mesh);
	// TileA and TileB count. TileC has no data to insert, and Stray names a mesh that is not
	// there.
	EXPECT_EQ(mesh.GetInsertedTileCount(), 2) << "both built tiles live, whatever their saved switch";
	EXPECT_EQ(FlagsAt(mesh, 25.f, 5.f), oCDetourFlagSet::c_uAllFlags);
	EXPECT_EQ(FlagsAt(mesh, 5.f, 25.f), oCDetourFlagSet::c_uAllFlags);
	EXPECT_EQ(FlagsAt(mesh, 5.f, 5.f), 0x100u) << "the stray tile is not in this mesh";

	auto* a = Find<oCBasicDetourMeshTileGo>("TileA");
	auto* stray = Find<oCBasicDetourMeshTileGo>("Stray");
	ASSERT_TRUE(a && stray);
	oCTString<char> name;
	a->BuildShortName(name);
	EXPECT_EQ(oTestStr(name), "Nav Tile 1.0  v3") << "two blanks before the stamp";
	oCTString<char> none;
	stray->BuildShortName(none);
	EXPECT_TRUE(none.IsEmpty());
	EXPECT_EQ(stray->GetTile().GetMesh(), nullptr);
	EXPECT_FALSE(stray->GetTile().IsInserted());
	EXPECT_EQ(a->Ui_GetGridMaxInTile().m_iX, 2);
	EXPECT_EQ(stray->Ui_GetGridMaxInTile().m_iX, 0);
	int maximum = 0, count = 0;
	// Both outputs start at 0 and are filled in even though the call returns false.
	EXPECT_FALSE(a->VerifyPolyMax(maximum, count));
	EXPECT_EQ(maximum, 131072);
	EXPECT_GT(count, 0);
	EXPECT_FALSE(a->GetPosFreedom() == oCAxisFreedom::All) << "a built tile stays put";
	oCOBox3 box;
	a->GetWorldOBox(box);
	EXPECT_NEAR(box.m_b3Box.m_v3Min.m_fX, 19.2f, 1e-4f);

	// One by one: out, destroyed, built through the world's builder, in.
	a->Ui_RemoveTile();
	a->Ui_DestroyTile();
	EXPECT_FALSE(a->GetTile().IsBuilt());
	a->Ui_BuildTile();
	a->Ui_InsertTile();
	// The stored data had all the flags; 1 comes from the world's builder, so this is the newly
	// built tile and not the loaded one.
	EXPECT_EQ(FlagsAt(mesh, 25.f, 5.f), 1u);
}

TEST_F(DetourLevel, BrokenMeshRecordIsLeftOut)
{
	oCLevelText text;
	// 300 x 300 tiles cannot be held in a capacity of 4.
	text.AddMulti("Broken", oFourTiles(), oMeshFields(300, 300));
	text.AddNav("Nav");
	text.AddTileGo("TileA", "Nav", {1, 0, true, true, 3});
	::testing::internal::CaptureStderr();
	ASSERT_TRUE(Load(text)) << "the rest of the level loads";
	std::string const errors = ::testing::internal::GetCapturedStderr();
	EXPECT_NE(errors.find("navigation mesh 'Broken' left out"), std::string::npos) << errors;
	// The object itself stays in the level and can be found by name; only its mesh is kept out of
	// the world.
	auto* broken = Find<oCBasicDetourMultiTileNavMeshGo>("Broken");
	auto* nav = Find<oCBasicDetourNavMeshByTilesGo>("Nav");
	ASSERT_TRUE(broken && nav);
	EXPECT_FALSE(broken->IsMeshLive());
	EXPECT_EQ(World().GetNavMeshes().GetLength(), 1u);
	EXPECT_EQ(World().GetNavMeshes().GetFirst(), &nav->GrabMesh());
	EXPECT_EQ(nav->GetMesh().GetInsertedTileCount(), 1);
}

TEST_F(DetourLevel, EnabledStateRoundTripsThroughASave)
{
	oCTestTempDir dir;
	oCLevelText text;
	text.AddNav("Nav");
	for (bool binary : {true, false})
	{
		SCOPED_TRACE(binary ? ".ob" : ".ot");
		std::string const save = dir.File(binary ? "States.ob" : "States.ot");
		{
			// A scene of its own, closed with this block: its level and world are gone before the
			// second load, so the state can reach that one only through the file.
			oCNavScene first;
			ASSERT_TRUE(first.Load(text));
			auto* nav = first.Find<oCBasicDetourNavMeshByTilesGo>("Nav");
			ASSERT_NE(nav, nullptr);
			EXPECT_TRUE(nav->GetMesh().IsEnabled()) << "the stored switch";
			nav->GrabMesh().SetEnabled(false);
			oCGoStateBuffer states;
			states.Synchronize(first.GrabLevel().GetGameObjects().GetBuffer());
			states.Save(first.GrabLevel().GetGameObjects().GetBuffer());
			ASSERT_TRUE(oISerializable::SaveContentToFile(states, oCTStr<char>(save.c_str()), binary));
		}
		ASSERT_TRUE(Load(text));
		auto* nav = Find<oCBasicDetourNavMeshByTilesGo>("Nav");
		ASSERT_NE(nav, nullptr);
		// The level text alone gives an enabled mesh again, so the change seen after the states
		// are loaded can come only from the save.
		EXPECT_TRUE(nav->GetMesh().IsEnabled());
		oCGoStateBuffer states;
		ASSERT_TRUE(oISerializable::LoadContentFromFile(states, oCTStr<char>(save.c_str()), binary));
		// These objects are new ones, loaded again from the same text, so the states cannot be
		// matched to them by address.
		states.Load(m_oScene.GrabLevel().GetGameObjects().GetBuffer());
		EXPECT_FALSE(nav->GetMesh().IsEnabled()) << "the saved state overrides the stored switch";
	}
	// The field is looked up by its number and then checked by name, so renumbering or renaming it
	// fails here.
	oIMetaClass const* state = oCTRegisterClass<oCWqNavMeshGoState>::MetaClass();
	ASSERT_NE(state, nullptr);
	oIMetaAttribute const* enabled = state->FindAttribute(81426, false);
	ASSERT_NE(enabled, nullptr);
	EXPECT_EQ(oTestStr(enabled->GetName()), "m_bIsEnabled");
}
