// The cook-time mesh merge: clustering against a plain reference loop, the
// level rewrite on fixture levels, the folder names of a cooking run, the
// editor members, the stored form and the level-merge hook.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oLevelMergeCall.h"
#include "Files/oFile.h"
#include "PhysicsGame/oMergeMeshCookConfigGo.h"
#include "PhysicsGame/oStaticColMeshGo.h"
#include "Reflection/oMetaClass.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Resource/oArchive.h"
#include "Resource/oCooking.h"
#include "Support/TestFiles.h"
#include "Math/GeometryRecorder.h"
#include "StoredMinors.h"
#include "Support/TestSerialization.h"

namespace
{
	// --- clustering against the passes written out plainly -------------------------

	struct oSRefCluster
	{
		// Indices into the mesh list. Their order matters, because the mean is summed in this
		// order and float rounding follows it.
		std::vector<unsigned> m_vElements;
		// Mean of the members' m_v3Position, not of their pivots. A cluster that loses its last
		// mesh keeps its old mean and can still take meshes.
		oCVec3 m_v3Mean = oCVec3(0.f, 0.f, 0.f);
		unsigned m_uVertices = 0;
	};

	float Dist(oCVec3 const& a, oCVec3 const& b)
	{
		oCVec3 const d = a - b;
		return std::sqrt(d.m_fX * d.m_fX + d.m_fY * d.m_fY + d.m_fZ * d.m_fZ);
	}

	// Every cluster tested for every mesh, in list order.
	unsigned ReferenceClusters(std::vector<oExportMesh> const& meshes, oSMergeClusterLimits const& l, std::vector<oSRefCluster>& clusters,
		std::vector<unsigned>& of)
	{
		// Both limits are strict: with a limit of 2000, a cluster of 1900 vertices refuses a mesh
		// of 100. The radius is measured from the mesh's pivot, while the mean is made of
		// positions. The negated comparisons also refuse a NaN distance.
		auto const accepts = [&](oSRefCluster const& c, unsigned i) {
			if (!(Dist(meshes[i].m_v3Pivot, c.m_v3Mean) < l.m_fRadius) || !(c.m_uVertices + meshes[i].m_uVertexCount < l.m_uMaxVertex))
				return false;
			for (unsigned e : c.m_vElements)
				if (e == i)
					return false;
			return true;
		};
		// Recomputes the mean and returns how far it moved. The cluster must not be empty, since
		// the weight is one over its size.
		auto const mean = [&](oSRefCluster& c) {
			oCVec3 const old = c.m_v3Mean;
			oCVec3 m(0.f, 0.f, 0.f);
			for (unsigned e : c.m_vElements)
				m = m + meshes[e].m_v3Position * (1.f / float(c.m_vElements.size()));
			c.m_v3Mean = m;
			return Dist(m, old);
		};
		// Opens a cluster without asking accepts, so a mesh that is over the vertex limit by
		// itself still gets a place. emplace_back may move the whole vector, so no reference into
		// clusters may be used after this call.
		auto const fresh = [&](unsigned i) {
			clusters.emplace_back();
			clusters.back().m_vElements.push_back(i);
			clusters.back().m_uVertices = meshes[i].m_uVertexCount;
			mean(clusters.back());
			return unsigned(clusters.size() - 1);
		};
		of.assign(meshes.size(), 0);
		for (unsigned i = 0; i < meshes.size(); ++i)
		{
			// The seeding takes the first cluster that accepts the mesh, not the nearest, and
			// moves that cluster's mean at once. The result therefore depends on the order of the
			// meshes.
			unsigned c = 0;
			while (c < clusters.size() && !accepts(clusters[c], i))
				++c;
			if (c == clusters.size())
				c = fresh(i);
			else
			{
				clusters[c].m_vElements.push_back(i);
				clusters[c].m_uVertices += meshes[i].m_uVertexCount;
				mean(clusters[c]);
			}
			of[i] = c;
		}
		unsigned passes = 0;
		// Sum of the distances moved by all means in one pass. The loop tests it at the end, so
		// one pass is made even when the iteration limit is 0.
		float movement;
		do
		{
			for (unsigned i = 0; i < meshes.size(); ++i)
			{
				// The mesh leaves its cluster before the search, so its own vertices do not count
				// against the budget and it may return to the same cluster. The mean is not
				// updated here: it still includes the mesh until the pass ends.
				oSRefCluster& from = clusters[of[i]];
				for (unsigned k = 0; k < from.m_vElements.size(); ++k)
					if (from.m_vElements[k] == i)
					{
						from.m_vElements.erase(from.m_vElements.begin() + k);
						from.m_uVertices -= meshes[i].m_uVertexCount;
						break;
					}
				unsigned best = ~0u;
				// Acceptance uses the pivot, but the choice among accepting clusters uses the
				// position. The strict comparison gives a tie to the lower index.
				float bestD = 0.f;
				for (unsigned c = 0; c < clusters.size(); ++c)
					if (accepts(clusters[c], i) && (best == ~0u || Dist(meshes[i].m_v3Position, clusters[c].m_v3Mean) < bestD))
					{
						best = c;
						bestD = Dist(meshes[i].m_v3Position, clusters[c].m_v3Mean);
					}
				// A cluster opened here has its mean set at once and can take later meshes of this
				// same pass. The reference from is not used again after this point, which matters
				// because the vector may grow.
				if (best == ~0u)
					best = fresh(i);
				else
				{
					clusters[best].m_vElements.push_back(i);
					clusters[best].m_uVertices += meshes[i].m_uVertexCount;
				}
				of[i] = best;
			}
			movement = 0.f;
			// Means are refreshed only after every mesh has been placed. The index runs down to 0,
			// which fixes the order in which the float distances are added. Empty clusters are
			// skipped, as their weight would be a division by zero; they stay in the list so that
			// the indices in of remain valid.
			for (unsigned c = unsigned(clusters.size()); c-- > 0;)
				if (!clusters[c].m_vElements.empty())
					movement += mean(clusters[c]);
			++passes;
		} while (movement > l.m_fMinMovement && passes < l.m_uMaxIteration);
		return passes;
	}

	// Emptied clusters stay in the list, so its length can exceed the number of clusters in use.
	unsigned UsedClusters(oExportMat const& mat)
	{
		unsigned n = 0;
		for (oCMergeMeshCluster const& c : mat.m_aClusters)
			n += c.m_apElements.IsEmpty() ? 0 : 1;
		return n;
	}

	TEST(MergeMeshClustering, MatchesThePlainLoopOnASeededLevel)
	{
		// The fixed seed repeats the level from run to run. Another standard library may draw
		// other values from the distributions, which does no harm: both sides are given the same
		// meshes.
		std::mt19937 random(94);
		std::uniform_real_distribution<float> at(-120.f, 120.f), off(-3.f, 3.f);
		std::uniform_int_distribution<unsigned> vertices(8, 400), material(0, 4);
		std::vector<oExportMat> mats(5);
		for (unsigned i = 0; i < 200; ++i)
		{
			// The 200 meshes are spread over five materials, and each material is clustered on its
			// own.
			oExportMesh& m = mats[material(random)].m_aMeshes.Add();
			m.m_v3Pivot = oCVec3(at(random), off(random), at(random));
			m.m_v3Position = m.m_v3Pivot + oCVec3(off(random), off(random), off(random));
			m.m_uVertexCount = vertices(random);
		}
		// Rows: the limits; why.
		struct
		{
			// In order: radius, vertex limit, smallest movement that asks for another pass, and
			// most passes.
			oSMergeClusterLimits m_oLimits;
			char const* m_szWhy;
		} const rows[] = {
			{{30.f, 2000, 0.5f, 50}, "many passes, budget and radius both bind"},
			{{60.f, 100000, 2.f, 50}, "radius binds only"},
			{{30.f, 0, 2.f, 50}, "a limit of 0: one cluster per mesh"},
			{{30.f, 2000, 0.f, 0}, "no pass asked: one is made"},
		};
		for (auto const& row : rows)
			for (oExportMat& mat : mats)
			{
				// Copied before the call, because oMergeMeshClusterize writes its results into the
				// material. The same materials serve every row, so the call must also start afresh
				// and not build on the clusters of the row before.
				std::vector<oExportMesh> copy(mat.m_aMeshes.begin(), mat.m_aMeshes.end());
				std::vector<oSRefCluster> expected;
				std::vector<unsigned> of;
				unsigned const passes = ReferenceClusters(copy, row.m_oLimits, expected, of);
				EXPECT_EQ(oMergeMeshClusterize(mat, row.m_oLimits), passes) << row.m_szWhy;
				// Emptied clusters count here too: the code under test must keep them in the list
				// as the reference does. A wrong length stops the test before the loop below
				// indexes past the end.
				ASSERT_EQ(mat.m_aClusters.GetLength(), expected.size()) << row.m_szWhy;
				for (unsigned c = 0; c < expected.size(); ++c)
				{
					EXPECT_EQ(mat.m_aClusters[c].m_v3Mean, expected[c].m_v3Mean) << row.m_szWhy << " cluster " << c;
					EXPECT_EQ(mat.m_aClusters[c].m_apElements.GetLength(), expected[c].m_vElements.size()) << row.m_szWhy;
				}
				for (unsigned i = 0; i < copy.size(); ++i)
					EXPECT_EQ(mat.m_aMeshes[i].m_uCluster, of[i]) << row.m_szWhy << " mesh " << i;
				// No sum is below 0, so each mesh opens a cluster when seeding and another in the
				// pass. Those new means do not move, so one pass is enough: 40 meshes leave 80
				// clusters, 40 of them in use.
				if (row.m_oLimits.m_uMaxVertex == 0)
				{
					EXPECT_EQ(UsedClusters(mat), copy.size());
				}
				if (row.m_oLimits.m_uMaxIteration == 0 && !copy.empty())
				{
					EXPECT_EQ(passes, 1u);
				}
			}
	}

	// --- fixture levels ------------------------------------------------------------------

	// A resource root with two geometry files: "Meshes/Cube.ogeo" (one unit
	// cube, one material) and "Meshes/Pair.ogeo" (two unit cubes, two
	// materials).
	class MergeMeshLevel : public ::testing::Test
	{
	protected:
		// The managers come up before WriteCubes, which requests from the libraries, and the scan
		// comes last so that it finds the files just written.
		void SetUp() override
		{
			ASSERT_TRUE(m_oDir.MakeFolder("Meshes"));
			ASSERT_TRUE(m_oDir.MakeFolder("_Cooking/Meshes"));
			g_oArchiveManager.Init(oCTStr<char>(m_oDir.c_str()));
			g_oLibraryManager.Init(g_oArchiveManager);
			WriteCubes("Meshes/Cube.ogeo", 1);
			WriteCubes("Meshes/Pair.ogeo", 2);
			g_oArchiveManager.ScanSources();
		}
		void TearDown() override
		{
			// The level goes first, while the libraries that its objects' geometry comes from are
			// still up.
			m_pLevel.reset();

			g_oGeometryLibrary.Clear();
			g_oLibraryManager.ShutDown();
			g_oArchiveManager.ShutDown();
		}
		// Each mesh gets its own buffer and its own material, which is why Pair counts as two
		// materials. Its two cubes lie on top of each other, both centred on the origin with a
		// half size of 0.5.
		void WriteCubes(char const* file, unsigned count)
		{
			oCTResourcePtr<oCGeometry> geometry = g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
			for (unsigned i = 0; i < count; ++i)
			{
				oCTResourcePtr<oCMeshBuffer> buffer = g_oMeshBufferLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(oCMeshBuffer::c_uRequestKeepRamData));
				buffer->Lock();
				buffer->GrabMeshes().GrabSingle().BuildCenteredBox(oCVec3(1.f, 1.f, 1.f), oCColor(1.f, 1.f, 1.f, 1.f), true);
				buffer->AddLockFlags(oCMeshBuffer::c_uLockVertices);
				buffer->Unlock();
				oCTResourcePtr<oCMesh> mesh = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
				mesh->SetMeshBuffer(buffer);
				mesh->SetMaterial(g_oMaterialLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::DefaultMaterial)));
				geometry->_AddMesh(mesh);
			}
			// Taken once all meshes are in, so that the box saved with the geometry covers them.
			geometry->RecomputeBBox();
			// The source and its cooked form, which is the same bytes.
			ASSERT_TRUE(oISerializable::SaveContentToFile(*geometry, oCTStr<char>(m_oDir.File(file).c_str()), true));
			// The cooked name is the source path with a suffix, as in
			// "_Cooking/Meshes/Cube.ogeo.Geometry.gen".
			std::string const cooked = m_oDir.File("_Cooking/" + std::string(file) + ".Geometry.gen");
			ASSERT_TRUE(oISerializable::SaveContentToFile(*geometry, oCTStr<char>(cooked.c_str()), true));
		}
		struct oSPlaced
		{
			char const* m_szGeometry;
			float m_fX;
			bool m_bCollision = false;
			// The default leaves the object's own m_bIgnoredByMerge untouched; in that state the
			// object's visibility decides whether it is collected.
			int m_iIgnored = -1; // -1 default, 0 False, 1 True
			bool m_bVisible = true;
		};
		// Replaces the level, so a reference returned by an earlier call is no longer valid. It
		// appends to m_vSources without clearing it: a test that builds more than once must clear
		// the list itself before it counts sources.
		oCMergeMeshCookConfigGo& Build(std::vector<oSPlaced> const& objects)
		{
			m_pLevel = std::make_unique<oCGameLevel>();
			unsigned n = 0;
			for (oSPlaced const& p : objects)
			{
				oCStaticMeshGO* go = p.m_bCollision ? oNew<oCStaticColMeshGO>() : oNew<oCStaticMeshGO>();
				go->Ui_GetGeoCpt().SetGeometryRef(oCResourceRef(oCTStrLiteral<char>("Meshes"), oCTStr<char>(p.m_szGeometry), nullptr));
				go->SetInitialPos(oCVec3(p.m_fX, 0.f, 0.f));
				go->SetVisibleOnStart(p.m_bVisible);
				if (p.m_iIgnored >= 0)
					go->m_bIgnoredByMerge = oCTriBool(p.m_iIgnored == 1);
				m_pLevel->AddGameObject(*go);
				m_vSources.push_back(go);
				m_pLevel->DoGameObjectNameChange(*go, oCTStr<char>(("Go" + std::to_string(n++)).c_str()), true);
			}
			oCMergeMeshCookConfigGo* merge = oNew<oCMergeMeshCookConfigGo>();
			// Both limits are 0 by default, and a cluster limit of 0 would keep every mesh alone.
			merge->m_uMaxGameObjectVertex = 1000;
			merge->m_uMaxVertexCluster = 1000;
			m_pLevel->AddGameObject(*merge);
			return *merge;
		}
		// Ends in a slash because callers append file names directly.
		std::string Out() const { return m_oDir.File("Out/"); }
		std::vector<oCStaticMeshGO*> Meshes() const
		{
			std::vector<oCStaticMeshGO*> out;
			for (oCGameObject* go : m_pLevel->GetGameObjects())
				if (oCStaticMeshGO* m = dynamic_cast<oCStaticMeshGO*>(go))
					out.push_back(m);
			return out;
		}
		// Counts the objects placed by Build that are still in the level. A merge may have removed
		// some of them, so the pointers in m_vSources are compared by address and not followed.
		unsigned SourcesLeft() const
		{
			unsigned n = 0;
			for (oCStaticMeshGO* m : Meshes())
				for (oCStaticMeshGO* s : m_vSources)
					n += m == s ? 1 : 0;
			return n;
		}

		oCTestTempDir m_oDir;
		std::unique_ptr<oCGameLevel> m_pLevel;
		std::vector<oCStaticMeshGO*> m_vSources;
	};

	TEST_F(MergeMeshLevel, RewritesTheLevelByCluster)
	{
		// Rows: objects; radius, cluster limit; files written; static meshes
		// after; sources left; why.
		struct oSRow
		{
			std::vector<oSPlaced> m_vObjects;
			float m_fRadius;
			unsigned m_uClusterLimit;
			std::vector<char const*> m_vFiles;
			unsigned m_uMeshes;
			// Of the meshes counted above, those that Build placed. The difference is what the
			// merge added: a row with 2 and 1 holds one merged mesh beside one source.
			unsigned m_uSourcesLeft;
			char const* m_szWhy;
		};
		// Files are named by material, then cluster. With Pair at 0 and 100 and a radius of 5,
		// both materials have two one-mesh clusters, hence four objects; yet there is no Mesh_0_1,
		// since the second cluster shows the file of the first. A one-mesh source alone in its
		// cluster is left as it is, while a source with several meshes is split up.
		std::vector<oSRow> const rows = {
			{{{"Cube.ogeo", 0.f}, {"Cube.ogeo", 10.f}}, 50.f, 1000, {"Mesh_0_0.ogeo"}, 1, 0, "two cubes 10 m apart: one cluster, one file"},
			{{{"Cube.ogeo", 0.f}, {"Cube.ogeo", 10.f}}, 5.f, 1000, {}, 2, 2, "radius 5: two lone one-mesh clusters, nothing written"},
			{{{"Pair.ogeo", 3.f}}, 50.f, 1000, {"Mesh_0_0.ogeo", "Mesh_1_0.ogeo"}, 2, 0, "two materials: each mesh alone, source removed"},
			{{{"Pair.ogeo", 0.f}, {"Pair.ogeo", 100.f}}, 5.f, 1000, {"Mesh_0_0.ogeo", "Mesh_1_0.ogeo"}, 4, 0,
				"two instances of one geometry: each mesh written once, reused"},
			{{{"Cube.ogeo", 0.f, true}, {"Cube.ogeo", 10.f}}, 50.f, 1000, {"Mesh_0_0.ogeo"}, 2, 1, "a collision mesh stays, emptied"},
			{{{"Cube.ogeo", 0.f, false, 1}, {"Cube.ogeo", 10.f}}, 50.f, 1000, {}, 2, 2, "ignored True: never collected"},
			{{{"Cube.ogeo", 0.f, false, -1, false}, {"Cube.ogeo", 10.f}}, 50.f, 1000, {}, 2, 2, "hidden, ignore Default: not collected"},
			{{{"Cube.ogeo", 0.f, false, 0, false}, {"Cube.ogeo", 10.f}}, 50.f, 1000, {"Mesh_0_0.ogeo"}, 1, 0, "hidden, ignore False: collected"},
			{{{"Cube.ogeo", 0.f}, {"Cube.ogeo", 10.f}}, 50.f, 0, {}, 2, 2, "cluster limit 0: a cluster per mesh"},
		};
		for (oSRow const& row : rows)
		{
			m_vSources.clear();
			// Files left by the row before would be counted again below.
			std::filesystem::remove_all(Out());
			oCMergeMeshCookConfigGo& merge = Build(row.m_vObjects);
			merge.m_fRadiusMaxCluster = row.m_fRadius;
			merge.m_uMaxVertexCluster = row.m_uClusterLimit;
			// Success is expected even where nothing is merged; false is kept for a bad folder or
			// a failed write.
			EXPECT_TRUE(merge.MergeLevelMesh(oCTStr<char>(Out().c_str()))) << row.m_szWhy;
			unsigned files = 0;
			// The iterator throws on a folder that does not exist, so the merge must create the
			// folder even in the rows that write no file.
			for (auto const& e : std::filesystem::directory_iterator(Out()))
				files += e.is_regular_file() ? 1 : 0;
			EXPECT_EQ(files, row.m_vFiles.size()) << row.m_szWhy;
			for (char const* f : row.m_vFiles)
				EXPECT_TRUE(std::filesystem::exists(Out() + f)) << row.m_szWhy << ": " << f;
			EXPECT_EQ(Meshes().size(), row.m_uMeshes) << row.m_szWhy;
			EXPECT_EQ(SourcesLeft(), row.m_uSourcesLeft) << row.m_szWhy;
			for (oCStaticMeshGO* m : Meshes())
			{
				// A collision mesh whose geometry was merged stays in the level but must show
				// nothing, or its cube would be drawn twice. In rows without files it keeps its
				// geometry.
				if (dynamic_cast<oCStaticColMeshGO*>(m) && row.m_vFiles.size())
				{
					EXPECT_TRUE(m->Ui_GetGeoCpt().GetGeometryRef().IsEmpty()) << row.m_szWhy;
				}
			}
		}
	}

	TEST_F(MergeMeshLevel, AMergedFileHoldsBothCubesInWorldSpace)
	{
		oCMergeMeshCookConfigGo& merge = Build({{"Cube.ogeo", 0.f}, {"Cube.ogeo", 10.f}});
		ASSERT_TRUE(merge.MergeLevelMesh(oCTStr<char>(Out().c_str())));
		std::string const file = Out() + "Mesh_0_0.ogeo";
		std::string const bytes = oTestReadFile(file);
		ASSERT_GT(bytes.size(), 4u);
		// An empty geometry filled straight from the file, so that the check reads what was
		// written and not something a library already holds.
		oCTResourcePtr<oCGeometry> geometry = g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
		ASSERT_TRUE(geometry->ReadContentFromFile(oCTStr<char>(file.c_str())));
		ASSERT_EQ(geometry->GetMeshes().GetLength(), 1u);
		oCMeshBuffer const* buffer = geometry->GetMeshes()[0]->UiGetMeshBuffer();
		ASSERT_NE(buffer, nullptr);
		oCTResourcePtr<oCGeometry> cube = oCGeometry::Request(oCResourceRef(oCTStrLiteral<char>("Meshes"), oCTStrLiteral<char>("Cube.ogeo"), nullptr),
			oCRscRequest(oCRscRequest::Default));
		// Vertices are joined end to end, with none shared between the two cubes.
		EXPECT_EQ(buffer->GetVertexCount(), 2 * cube->GetMeshes()[0]->UiGetMeshBuffer()->GetVertexCount());
		// Unit cubes centred at x = 0 and x = 10 reach from -0.5 to 10.5.
		EXPECT_EQ(geometry->GetBBox().m_v3Min, oCVec3(-0.5f, -0.5f, -0.5f));
		EXPECT_EQ(geometry->GetBBox().m_v3Max, oCVec3(10.5f, 0.5f, 0.5f));
		// The source cube's shared mesh is not changed by the writer.
		EXPECT_EQ(cube->GetMeshes()[0]->UiGetMeshBuffer()->GetBBox().m_v3Max, oCVec3(0.5f, 0.5f, 0.5f));
		std::vector<oCStaticMeshGO*> const meshes = Meshes();
		ASSERT_EQ(meshes.size(), 1u);
		// The positions are already in the vertices, so the new object must stand at the origin;
		// any other place would shift the mesh a second time.
		EXPECT_EQ(meshes[0]->GetInitialPos(), oCVec3(0.f, 0.f, 0.f));
		// The first folder below the resource root becomes the archive id, and the rest becomes
		// the path.
		EXPECT_STREQ(meshes[0]->Ui_GetGeoCpt().GetGeometryRef().GetArchiveId().GetPtr(), "Out");
		EXPECT_STREQ(meshes[0]->Ui_GetGeoCpt().GetGeometryRef().GetPath().GetPtr(), "Mesh_0_0.ogeo");
	}

	TEST_F(MergeMeshLevel, AFailedWriteOrABadFolderKeepsTheLevel)
	{
		// Rows: the folder; why.
		struct
		{
			std::string m_sFolder;
			char const* m_szWhy;
		} const rows[] = {
			{m_oDir.File("Blocked/"), "a folder in the file's place: the file cannot be written"},
			{m_oDir.File("Out/../../escape/"), "a parent step leaves the resource root"},
		};
		// A folder that bears the name of the file to be written makes opening that file fail,
		// whatever rights the test runs with.
		ASSERT_TRUE(m_oDir.MakeFolder("Blocked/Mesh_0_0.ogeo"));
		for (auto const& row : rows)
		{
			m_vSources.clear();
			oCMergeMeshCookConfigGo& merge = Build({{"Cube.ogeo", 0.f}, {"Cube.ogeo", 10.f}});
			EXPECT_FALSE(merge.MergeLevelMesh(oCTStr<char>(row.m_sFolder.c_str()))) << row.m_szWhy;
			// All sources remain and no merged object was added, so a failure must be known before
			// the level is changed.
			EXPECT_EQ(SourcesLeft(), 2u) << row.m_szWhy;
			EXPECT_EQ(Meshes().size(), 2u) << row.m_szWhy;
		}
		// MergeLvl takes its folder from m_sDirectoryName. A lone cube gives nothing to write,
		// which succeeds with a good folder, so the refusal comes from the name: first a parent
		// step, then an absolute path.
		oCMergeMeshCookConfigGo& merge = Build({{"Cube.ogeo", 0.f}});
		merge.m_sDirectoryName = "../Elsewhere";
		EXPECT_FALSE(merge.MergeLvl());
		merge.m_sDirectoryName = "/tmp/Elsewhere";
		EXPECT_FALSE(merge.MergeLvl());
	}

	// --- a cooking run's configuration --------------------------------------------------

	TEST_F(MergeMeshLevel, ConfigMergeNamesTheFolderAndTakesTheLimits)
	{
		ASSERT_TRUE(m_oDir.MakeFolder("Levels"));
		ASSERT_TRUE(m_oDir.Write("Levels/Town.level.ot", "{}"));
		ASSERT_TRUE(m_oDir.Write("oImport.ini", "[MergeMesh]\nMaxVertexCluster = 777\nMaxGameObjectVertex = 888\n"));
		// The level file was written after the scan in SetUp, so a new scan is needed before its
		// entry can be found.
		g_oArchiveManager.ScanSources();
		oCArchiveEntry* entry = g_oArchiveManager.FindArchiveEntry(oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Town.level.ot"), nullptr));
		ASSERT_NE(entry, nullptr);
		oCConfigFileSet config;
		oCResourceCookingInfo::ConfigureConfigFileSet(oCTStr<char>(m_oDir.File("Levels/Town.level.ot").c_str()), config, nullptr);
		ASSERT_TRUE(config.HasSection(oCTStrLiteral<char>("MergeMesh")));
		// A section is matched by its whole name, not by a prefix.
		EXPECT_FALSE(config.HasSection(oCTStrLiteral<char>("Merge")));
		oCResourceCookingInfo info(*oCTRegisterClass<oCGeometry>::MetaClass(), *entry, oCTStrLiteral<char>(".gen"), oCTStr<char>(m_oDir.File("_Cooking/").c_str()),
			&config, nullptr);
		oCMergeMeshCookConfigGo merge;
		// Set before ConfigMerge so that the configuration's 888 has a value to lose against. The
		// cluster limit stays 0 and takes the configuration's 777.
		merge.m_uMaxGameObjectVertex = 5;
		merge.ConfigMerge(info);
		EXPECT_EQ(merge.GetCookingInfo(), &info);
		// The stored name mixes both separators and drops the level's ".level.ot".
		// ComputeRepertoryName turns it into a full path with forward slashes and one at the end.
		EXPECT_STREQ(merge.m_sDirectoryName.GetPtr(), "MergedMesh\\Levels/Town");
		EXPECT_EQ(merge.ComputeRepertoryName(), oCTString<char>((m_oDir.Path() + "MergedMesh/Levels/Town/").c_str()));
		EXPECT_EQ(merge.m_uMaxGameObjectVertex, 5u) << "the object's own value wins";
		EXPECT_EQ(merge.m_uMaxVertexCluster, 777u) << "0 takes the configuration's";
		oCMergeMeshCookConfigGo defaults;
		EXPECT_EQ(defaults.ComputeRepertoryName(), oCTString<char>((m_oDir.Path() + "Mesh/Merged/Default/").c_str()));
	}

	// --- editor members, stored form, hook -------------------------------------------------

	TEST_F(MergeMeshLevel, TheDebugMaterialWrapsAndNamesNoneOutside)
	{
		// Pair brings two materials and Cube a third, so valid indices run from 0 to 2.
		oCMergeMeshCookConfigGo& merge = Build({{"Pair.ogeo", 0.f}, {"Cube.ogeo", 10.f}});
		// No materials exist until GenerateCluster has run, so even index 0 has no name yet.
		EXPECT_STREQ(merge.Ui_GetMatName().GetPtr(), "<None>");
		merge.GenerateCluster();
		ASSERT_EQ(merge.GetMaterials().GetLength(), 3u);
		merge.Ui_PrevMat();
		EXPECT_EQ(merge.m_uDrawClusterMat, 2u);
		merge.Ui_NextMat();
		EXPECT_EQ(merge.m_uDrawClusterMat, 0u);
		EXPECT_EQ(merge.UI_GetNumValidCluster(), 1u);
		// One past the last material. The index is a plain member that can be set to any value, so
		// the getters must check it themselves.
		merge.m_uDrawClusterMat = 3;
		EXPECT_STREQ(merge.Ui_GetMatName().GetPtr(), "<None>");
		EXPECT_EQ(merge.UI_GetNumValidCluster(), 0u);
	}

	// Cluster c of material m: a sphere at its mean, the optional number and
	// range, an arrow from the mean to each of its meshes, all in its colour.
	TEST_F(MergeMeshLevel, DrawsTheClustersOfTheShownMaterial)
	{
		// At 100 m apart the cubes must fall into two clusters, which relies on the default radius
		// being no more than 100.
		oCMergeMeshCookConfigGo& merge = Build({{"Cube.ogeo", 0.f}, {"Cube.ogeo", 100.f}});
		merge.m_bDrawRange = true;
		merge.m_bDrawClusterNum = true;
		merge.GenerateCluster();
		CGeometryRecorder recorder;
		merge.DebugDraw(recorder, oCDebugDrawInfo());
		std::vector<SGeometryDrawCall> const spheres = recorder.Named("Sphere");
		ASSERT_EQ(spheres.size(), 2u);
		for (unsigned c = 0; c < 2; ++c)
		{
			// The cluster comes first and the material second in ComputeClusterColor.
			EXPECT_EQ(spheres[c].m_oColor, oCMergeMeshCookConfigGo::ComputeClusterColor(c, 0));
			EXPECT_EQ(spheres[c].m_m4Matrix.GetTranslation(), oCVec3(100.f * float(c), 0.f, 0.f));
		}
		EXPECT_FALSE(recorder.Named("Circle").empty());
		merge.m_uDrawClusterMat = 1;
		// The recorder keeps adding to its list, so the calls of the first drawing must go before
		// the second is checked.
		recorder.m_aCalls.clear();
		merge.DebugDraw(recorder, oCDebugDrawInfo());
		EXPECT_TRUE(recorder.m_aCalls.empty()) << "past the last material: nothing";
	}

	TEST(MergeMeshCookConfigGo, RegistersItsMembersAndStoresItsMinors)
	{
		oIMetaClass const* meta = oCTRegisterClass<oCMergeMeshCookConfigGo>::MetaClass();
		ASSERT_NE(meta, nullptr);
		EXPECT_EQ(oCMergeMeshCookConfigGo::c_uClassId, 0xE53183Du);
		// 0xE531844 is in this list and in the next one: methods and attributes are looked up
		// separately, so one id may name both.
		for (unsigned id : {0xE531844u, 0xE531845u, 0xE53183Fu, 0xE5487EFu, 0xE5487EEu})
			EXPECT_NE(static_cast<oCMetaClass const*>(meta)->FindMethod(id, false), nullptr) << std::hex << id;
		for (unsigned id : {0xE53183Eu, 0xE531846u, 0xE531840u, 0xE531841u, 0xE531842u, 0xE531843u, 0xE531844u, 0xE87C9A9u, 0xEF68975u})
			EXPECT_NE(static_cast<oCMetaClass const*>(meta)->FindAttribute(id, false), nullptr) << std::hex << id;
		// The colours of the debug drawing: cluster 0 of material 0 starts
		// from the generator's seed 505908858.
		uint32_t state = 505908858u;
		// Each channel is bits 16 to 30 of the state, scaled to 0..1. Red uses the seed before any
		// step: 505908858 shifted by 16 is 7719, and 7719 / 32767 is about 0.236. Green comes
		// after one step, which wraps at 32 bits.
		oCColor const c = oCMergeMeshCookConfigGo::ComputeClusterColor(0, 0);
		EXPECT_FLOAT_EQ(c.m_fR, float((state >> 16) & 0x7FFF) / 32767.f);
		state = state * 214013u + 2531011u;
		EXPECT_FLOAT_EQ(c.m_fG, float((state >> 16) & 0x7FFF) / 32767.f);
		EXPECT_NE(oCMergeMeshCookConfigGo::ComputeClusterColor(1, 0), c);
	}

	TEST(MergeMeshCookConfigGo, StoresItsFieldsByMinor)
	{
		// Every value differs from its default, so a field that was not stored or not read back
		// shows up.
		oCMergeMeshCookConfigGo saved;
		saved.m_sDirectoryName = "Merged/Here";
		saved.m_uMaxVertexCluster = 300;
		saved.m_fRadiusMaxCluster = 12.f;
		saved.m_fMinKMeanMovement = 0.25f;
		saved.m_iMaxKMeanIteration = 9;
		saved.m_uMaxGameObjectVertex = 4000;
		for (bool binary : {false, true})
		{
			oCMergeMeshCookConfigGo back;
			ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(saved, binary), binary));
			EXPECT_STREQ(back.m_sDirectoryName.GetPtr(), "Merged/Here");
			EXPECT_EQ(back.m_uMaxGameObjectVertex, 4000u);
			EXPECT_EQ(back.m_iMaxKMeanIteration, 9u);
		}
		std::string const text = oTestSaveObject(saved, false);
		// Each field with the minor that first stored it.
		oSTestStoredField const fields[] = {{"m_sDirectoryName", 1}, {"m_uMaxVertexCluster", 1}, {"m_fRadiusMaxCluster", 1},
			{"m_fMinKMeanMovement", 2}, {"m_iMaxKMeanIteration", 2}, {"m_uMaxGameObjectVertex", 3}};
		// The saved text is recast as each older minor in turn. A field that is newer than the
		// minor must keep its default: minor 1 gives a movement of 2, 50 iterations and an object
		// limit of 0, while minor 2 gives 0.25 and 9 but still 0.
		for (unsigned minor = 1; minor <= 3; ++minor)
		{
			SCOPED_TRACE("minor " + std::to_string(minor));
			oCMergeMeshCookConfigGo back;
			ASSERT_TRUE(oTestLoadObject(back, oTestAsMinor(text, "oCMergeMeshCookConfigGo", minor, fields), false));
			EXPECT_EQ(back.m_uMaxVertexCluster, 300u);
			EXPECT_EQ(back.m_fRadiusMaxCluster, 12.f);
			EXPECT_EQ(back.m_fMinKMeanMovement, minor >= 2 ? 0.25f : 2.f);
			EXPECT_EQ(back.m_iMaxKMeanIteration, minor >= 2 ? 9u : 50u);
			EXPECT_EQ(back.m_uMaxGameObjectVertex, minor >= 3 ? 4000u : 0u);
		}
	}

	TEST(MergeMeshCookConfigGo, TheHookInstallsTheMerge)
	{
		// The test installs nothing itself, so the hook must already be set by the time it runs.
		EXPECT_EQ(g_oLevelMergeCall.Get(), &oMergeLevel);
	}

	// oMergeLevel on a level without static meshes: nothing written, and the
	// configuration object, found or made, leaves the level.
	TEST_F(MergeMeshLevel, MergeLevelTakesItsObjectOutAgain)
	{
		ASSERT_TRUE(m_oDir.MakeFolder("Levels"));
		ASSERT_TRUE(m_oDir.Write("Levels/Town.level.ot", "{}"));
		g_oArchiveManager.ScanSources();
		oCArchiveEntry* entry =
			g_oArchiveManager.FindArchiveEntry(oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Town.level.ot"), nullptr));
		ASSERT_NE(entry, nullptr);
		// No configuration is passed, so the merge has to manage with the object's own values.
		oCResourceCookingInfo info(
			*oCTRegisterClass<oCGeometry>::MetaClass(), *entry, oCTStrLiteral<char>(".gen"), oCTStr<char>(m_oDir.File("_Cooking/").c_str()), nullptr, nullptr);
		// First the merge has to make its configuration object, then it finds one already placed.
		// Both ways must end with an empty level.
		for (bool placed : {false, true})
		{
			oCGameLevel level;
			if (placed)
				level.AddGameObject(*oNew<oCMergeMeshCookConfigGo>());
			oMergeLevel(level, info);
			EXPECT_EQ(level.FindGameObjectByType(oCMergeMeshCookConfigGo::c_uClassId), nullptr) << placed;
			EXPECT_EQ(level.GetGameObjects().GetLength(), 0u) << placed;
		}
		EXPECT_FALSE(m_oDir.Exists("MergedMesh/Levels/Town/Mesh_0_0.ogeo"));
	}
} // namespace
