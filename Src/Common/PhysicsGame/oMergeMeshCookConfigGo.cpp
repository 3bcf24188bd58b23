/*
 * Merges the static meshes of a level into shared geometry files, grouped by material and by
 * closeness. FindStaticMeshInLevel gathers the meshes per material, oMergeMeshClusterize splits
 * each material into clusters, and MergeFromGeneratedCluster writes the files, adds objects that
 * show them and takes out what they replace. The lists handed from step to step live in the
 * configuration object and hold raw pointers to level objects and meshes, so the steps must run in
 * that order while those objects still exist. Level cooking enters through oMergeLevel, which is
 * hooked up at startup.
 */
#include "PhysicsGame/oMergeMeshCookConfigGo.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oLevelMergeCall.h"
#include "Files/oFile.h"
#include "Kernel/Platform/oPath.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Kernel/Strings/oFormat.h"
#include "Math/Geometry/oImRenderer.h"
#include "Math/Vectors/oMatrix.h"
#include "PhysicsGame/oStaticColMeshGo.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Render/2d/oFont.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Scene/oGraphic3dObject.h"
#include "Resource/oArchive.h"
#include "Resource/oCooking.h"
#include "Resource/oResourceImporter.h"
#include "Serialization/oSerializer.h"
#include "Ui/oUIDrawer.h"

// --- oCMergeMeshCluster ------------------------------------------------------------

void oCMergeMeshCluster::AddElement(oExportMesh* mesh)
{
	// Neither duplicates nor limits are tested here: the clustering asks CanAddElement first,
	// except for the first mesh of a new cluster. The mean is left as the last UpdateClusterMean
	// made it.
	m_apElements.AddCopy(mesh);
	m_uVertexCount += mesh->m_uVertexCount;
}

// Keeps m_uVertexCount equal to the sum over the elements. The mean stays where it was, which the
// clustering passes rely on. A mesh that is not in the cluster changes nothing and gives false.
bool oCMergeMeshCluster::RemoveElement(oExportMesh* mesh)
{
	for (unsigned i = 0; i < m_apElements.GetLength(); ++i)
		if (m_apElements[i] == mesh)
		{
			m_uVertexCount -= mesh->m_uVertexCount;
			m_apElements.Remove(i);
			return true;
		}
	return false;
}

bool oCMergeMeshCluster::CanAddElement(oExportMesh const* mesh) const
{
	// Acceptance is measured from the object's pivot, while the mean is built from box centres
	// (m_v3Position). The two differ when the geometry lies off its pivot, so a cluster can refuse
	// a mesh whose centre is right at its mean.
	oCVec3 const d = mesh->m_v3Pivot - m_v3Mean;
	// The negated less-than also refuses a NaN distance or radius. The bound is strict: with a
	// radius of 10, a pivot exactly 10 away stays out.
	if (!(std::sqrt(d.m_fX * d.m_fX + d.m_fY * d.m_fY + d.m_fZ * d.m_fZ) < m_fMaxRadius))
		return false;
	// Strict as well: with a limit of 1000, a cluster of 600 vertices takes a mesh of 399 but not
	// one of 400.
	if (!(m_uVertexCount + mesh->m_uVertexCount < m_uMaxVertexCount))
		return false;
	return !Contain(mesh);
}

float oCMergeMeshCluster::UpdateClusterMean()
{
	oCVec3 const old = m_v3Mean;
	oCVec3 mean(0.f, 0.f, 0.f);
	// Without elements the mean becomes the origin, so the clustering does not call this on
	// emptied clusters.
	if (unsigned const n = m_apElements.GetLength())
	{
		float const w = 1.f / float(n);
		for (oExportMesh const* e : m_apElements)
			mean = mean + e->m_v3Position * w;
	}
	m_v3Mean = mean;
	oCVec3 const d = mean - old;
	// The distance the mean moved; the passes add these up to see whether the clusters have
	// settled.
	return std::sqrt(d.m_fX * d.m_fX + d.m_fY * d.m_fY + d.m_fZ * d.m_fZ);
}

bool oCMergeMeshCluster::Contain(oExportMesh const* mesh) const
{
	for (oExportMesh const* e : m_apElements)
		if (e == mesh)
			return true;
	return false;
}

// --- clustering ----------------------------------------------------------------------

namespace
{
	float oDistance(oCVec3 const& a, oCVec3 const& b)
	{
		oCVec3 const d = a - b;
		return std::sqrt(d.m_fX * d.m_fX + d.m_fY * d.m_fY + d.m_fZ * d.m_fZ);
	}

	// Cluster indices by the cell of their mean. A cluster accepts only
	// pivots strictly within the radius of its mean, so with cells as wide
	// as the radius the accepting clusters lie in the 27 cells about the
	// pivot's. A radius that makes no sensible cell (not finite, not above 0)
	// puts everything in one cell.
	class oCClusterGrid
	{
	public:
		// An inverse of 0 marks the single-cell grid; _Key and ForNear both test for it.
		explicit oCClusterGrid(float radius) : m_fInvCell(std::isfinite(radius) && radius > 0.f ? 1.f / radius : 0.f) {}

		void Insert(unsigned c, oCVec3 const& mean) { m_oCells[_Key(mean, 0, 0, 0)].push_back(c); }
		// The mean must be the one the cluster was inserted with, because it selects the cell to
		// search. With another mean the old entry could stay behind.
		void Erase(unsigned c, oCVec3 const& mean)
		{
			std::vector<unsigned>& list = m_oCells[_Key(mean, 0, 0, 0)];
			for (unsigned& i : list)
				if (i == c)
				{
					// Filling the gap with the last entry loses the order within the cell, so
					// visitors have to choose by cluster index and not by who comes first.
					i = list.back();
					list.pop_back();
					return;
				}
		}
		void Clear() { m_oCells.clear(); }

		template <class F>
		void ForNear(oCVec3 const& p, F&& f) const
		{
			// Every key is 0 in this mode; the loop below would visit the same clusters 27 times.
			if (m_fInvCell == 0.f)
			{
				_Visit(_Key(p, 0, 0, 0), f);
				return;
			}
			// With a radius of 10, a pivot at x = 25 is in cell 2. The means that can accept it
			// lie between 15 and 35, so in cells 1 to 3.
			for (int dz = -1; dz <= 1; ++dz)
				for (int dy = -1; dy <= 1; ++dy)
					for (int dx = -1; dx <= 1; ++dx)
						_Visit(_Key(p, dx, dy, dz), f);
		}

	private:
		// Leaves room for the step to a neighbour cell: 1048574 + 1 + 2^20 is 2097151, the largest
		// value 21 bits hold, and -1048574 - 1 + 2^20 is 1.
		static constexpr int c_iLimit = (1 << 20) - 2;
		int _Cell(float v) const
		{
			// The clamp comes before the conversion to int, which is undefined for a float out of
			// range. Points past the limit share the border cell, which only gives CanAddElement
			// more candidates to turn down. NaN goes to cell 0.
			float const c = std::floor(v * m_fInvCell);
			if (!(c > -float(c_iLimit)))
				return std::isnan(c) ? 0 : -c_iLimit;
			return c < float(c_iLimit) ? int(c) : c_iLimit;
		}
		uint64_t _Key(oCVec3 const& p, int dx, int dy, int dz) const
		{
			if (m_fInvCell == 0.f)
				return 0;
			// Adding 2^20 makes the cell number positive, and the three axes then take 21 bits
			// each of the key, so different cells never share one.
			auto const part = [](int v) { return uint64_t(uint32_t(v + (1 << 20)) & 0x1FFFFF); };
			return part(_Cell(p.m_fX) + dx) | (part(_Cell(p.m_fY) + dy) << 21) | (part(_Cell(p.m_fZ) + dz) << 42);
		}
		template <class F>
		void _Visit(uint64_t key, F& f) const
		{
			auto const it = m_oCells.find(key);
			if (it != m_oCells.end())
				for (unsigned c : it->second)
					f(c);
		}

		float m_fInvCell;
		std::unordered_map<uint64_t, std::vector<unsigned>> m_oCells;
	};

	// Takes the mesh whatever its size, so one above the vertex limit still gets a cluster, which
	// refuses all others while it holds that mesh. The cluster enters the grid at once, and meshes
	// handled later in the same pass can join it.
	unsigned oNewCluster(oExportMat& material, oExportMesh& mesh, oSMergeClusterLimits const& limits, oCClusterGrid& grid)
	{
		unsigned const c = material.m_aClusters.GetLength();
		oCMergeMeshCluster& cluster = material.m_aClusters.Add();
		cluster.AddElement(&mesh);
		cluster.UpdateClusterMean();
		cluster.m_fMaxRadius = limits.m_fRadius;
		cluster.m_uMaxVertexCount = limits.m_uMaxVertex;
		grid.Insert(c, cluster.m_v3Mean);
		return c;
	}
} // namespace

// Places each mesh in the first cluster that accepts it, then runs passes that move meshes to the
// nearest accepting cluster. With radius 10, ample vertices and meshes at x = 0, 8 and 16 (pivot
// and centre alike), 0 and 8 share cluster 0 with mean 4; 16 is 12 away and opens cluster 1. The
// first pass changes nothing, movement is 0 and the result is 1 pass.
unsigned oMergeMeshClusterize(oExportMat& material, oSMergeClusterLimits const& limits)
{
	unsigned constexpr none = ~0u;
	oCTVector<oCMergeMeshCluster>& clusters = material.m_aClusters;
	clusters.Clear();
	oCClusterGrid grid(limits.m_fRadius);
	for (oExportMesh& mesh : material.m_aMeshes)
	{
		unsigned best = none;
		// The lowest index wins, which is the oldest cluster that accepts the mesh, whatever order
		// the grid visits them in.
		grid.ForNear(mesh.m_v3Pivot, [&](unsigned c) {
			if (c < best && clusters[c].CanAddElement(&mesh))
				best = c;
		});
		if (best == none)
			best = oNewCluster(material, mesh, limits, grid);
		else
		{
			oCMergeMeshCluster& cluster = clusters[best];
			// Copied before the update, since the grid still files the cluster under this mean.
			oCVec3 const old = cluster.m_v3Mean;
			cluster.AddElement(&mesh);
			cluster.UpdateClusterMean();
			grid.Erase(best, old);
			grid.Insert(best, cluster.m_v3Mean);
		}
		// An index and not a pointer, as the cluster list grows. It stays valid because no cluster
		// is taken out of the list here.
		mesh.m_uCluster = best;
	}
	if (material.m_aMeshes.IsEmpty())
		return 0;
	unsigned passes = 0;
	float movement;
	do
	{
		// Means stay fixed while the meshes move and are updated together after the loop. The grid
		// is filed by those means, so it stays right during the pass.
		for (oExportMesh& mesh : material.m_aMeshes)
		{
			// Taken out first so that its present cluster competes on equal terms: CanAddElement
			// refuses a mesh it already contains and would count its vertices twice.
			clusters[mesh.m_uCluster].RemoveElement(&mesh);
			unsigned best = none;
			float bestDistance = FLT_MAX;
			grid.ForNear(mesh.m_v3Pivot, [&](unsigned c) {
				if (!clusters[c].CanAddElement(&mesh))
					return;
				float const d = oDistance(mesh.m_v3Position, clusters[c].m_v3Mean);
				// The test for none lets the first candidate in even when its distance is not
				// below FLT_MAX. On equal distances the lower index wins, which keeps the result
				// independent of the visiting order.
				if (best == none || d < bestDistance || (d == bestDistance && c < best))
				{
					best = c;
					bestDistance = d;
				}
			});
			if (best == none)
				best = oNewCluster(material, mesh, limits, grid);
			else
				clusters[best].AddElement(&mesh);
			mesh.m_uCluster = best;
		}
		movement = 0.f;
		// Emptied clusters keep their slot and their last mean. Removing them would shift the
		// indices held in m_uCluster, and a later pass may fill them again.
		for (unsigned c = clusters.GetLength(); c-- > 0;)
			if (!clusters[c].m_apElements.IsEmpty())
				movement += clusters[c].UpdateClusterMean();
		++passes;
		// Any mean may have moved, so the grid is filed anew for the next pass. The condition
		// below compares the summed movement of all clusters with the limit, and as it comes last,
		// one pass runs even with an iteration limit of 0.
		grid.Clear();
		for (unsigned c = 0; c < clusters.GetLength(); ++c)
			grid.Insert(c, clusters[c].m_v3Mean);
	} while (movement > limits.m_fMinMovement && passes < limits.m_uMaxIteration);
	return passes;
}

// --- the configuration object -----------------------------------------------------------

void oCMergeMeshCookConfigGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Merge Mesh Cook Config");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon("icon_level_new_16.png");
	// The category is a global set between registrations, so moving a registration across one of
	// these assignments changes its group.
	g_sCurrentCategory = "";
	oREGISTER_METHOD(meta, oCMergeMeshCookConfigGo, UI_GenerateCluster, 0xE531844)
	->SetHelp("Generate Cluster with given parameters. Cluster are sorted by mat, and will be optimized with the K mean Method.");
	oREGISTER_METHOD(meta, oCMergeMeshCookConfigGo, UI_MergeFromGeneratedCluster, 0xE531845)
	->SetHelp("Merge all static col from generated cluster. New Fbx will be generated at the given path. WARNING : The scene will be "
			  "modified in the process: \n-Some Static mesh will be replaced \n-Some static col mesh will see their geometry cpt "
			  "cleared \n-New static mesh will added");
	oREGISTER_METHOD(meta, oCMergeMeshCookConfigGo, UI_DirectMerge, 0xE53183F)
	->SetHelp("Merge all static col mesh in current level");
	g_sCurrentCategory = "Export";
	oREGISTER_ATTRIBUTE(meta, oCMergeMeshCookConfigGo, m_sDirectoryName, 0xE53183E)
	->SetHelp("Path from directory root where all FBX generated will be saved");
	g_sCurrentCategory = "GOs Option";
	oREGISTER_ATTRIBUTE(meta, oCMergeMeshCookConfigGo, m_uMaxGameObjectVertex, 0xE531846)
	->SetHelp("If a GameObject have more vertex than that value, it will be completely ignored");
	g_sCurrentCategory = "Cluster";
	oREGISTER_ATTRIBUTE(meta, oCMergeMeshCookConfigGo, m_uMaxVertexCluster, 0xE531840)
	->SetHelp("How many vertex a cluster can contain. Note : if a mesh have more vertex than this limit, it will hand in a cluster alone");
	oREGISTER_ATTRIBUTE(meta, oCMergeMeshCookConfigGo, m_fRadiusMaxCluster, 0xE531841)
	->SetHelp("Distance max between a cluster & its meshes. A mesh can be in a cluster if he is too far");
	oREGISTER_ATTRIBUTE(meta, oCMergeMeshCookConfigGo, m_fMinKMeanMovement, 0xE531842)
	->SetHelp("KMean will stop if all cluster movement is < to this value");
	oREGISTER_ATTRIBUTE(meta, oCMergeMeshCookConfigGo, m_iMaxKMeanIteration, 0xE531843)
	->SetHelp("KMean will stop after the set amount iteration whatever is the current clusters state");
	g_sCurrentCategory = "Debug";
	oIMetaMethod* prev = oREGISTER_METHOD(meta, oCMergeMeshCookConfigGo, Ui_PrevMat, 0xE5487EF);
	prev->SetLabel("<");
	prev->SetHelp("See previous Mat");
	oREGISTER_METHOD(meta, oCMergeMeshCookConfigGo, Ui_NextMat, 0xE5487EE)
	->SetLabel(">");
	oREGISTER_ATTRIBUTE(meta, oCMergeMeshCookConfigGo, m_uDrawClusterMat, 0xE531844)
	->SetHelp("Current material's clusters displayed after generation");
	oREGISTER_READ_ONLY_PROPERTY(meta, oCMergeMeshCookConfigGo, Ui_GetMatName, 0xE531847)
	->SetHelp("Current material's name");
	oREGISTER_READ_ONLY_PROPERTY(meta, oCMergeMeshCookConfigGo, UI_GetNumValidCluster, 0xE5487ED)
	->SetHelp("How many cluster are currently displayed");
	oREGISTER_ATTRIBUTE(meta, oCMergeMeshCookConfigGo, m_bDrawRange, 0xE87C9A9)
	->SetHelp("Show or hide clusters' range");
	oREGISTER_ATTRIBUTE(meta, oCMergeMeshCookConfigGo, m_bDrawClusterNum, 0xEF68975)
	->SetHelp("Show or hide cluster number");
	g_sCurrentCategory = "";
}
oREGISTER_CLASS(oCMergeMeshCookConfigGo)

oCMergeMeshCookConfigGo::oCMergeMeshCookConfigGo() = default;
oCMergeMeshCookConfigGo::~oCMergeMeshCookConfigGo() = default;

// Loading reads only the fields the stored minor version had, and the others keep their present
// values: data of minor 2 leaves m_uMaxGameObjectVertex alone. Saving writes them all. A new field
// needs a higher c_uMinor and its own test at the end.
bool oCMergeMeshCookConfigGo::Serialize(oISerializer& s)
{
	if (!oCGameObject::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const m = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if ((saving || m >= 1) &&
		(!s.Serialize(m_sDirectoryName, "m_sDirectoryName") || !s.Serialize(m_uMaxVertexCluster, "m_uMaxVertexCluster") || !s.Serialize(m_fRadiusMaxCluster, "m_fRadiusMaxCluster")))
		return false;
	if ((saving || m >= 2) && (!s.Serialize(m_fMinKMeanMovement, "m_fMinKMeanMovement") || !s.Serialize(m_iMaxKMeanIteration, "m_iMaxKMeanIteration")))
		return false;
	return !(saving || m >= 3) || s.Serialize(m_uMaxGameObjectVertex, "m_uMaxGameObjectVertex");
}

void oCMergeMeshCookConfigGo::ConfigMerge(oCResourceCookingInfo& info)
{
	// Only the pointer is kept, so the cooking info must outlive the merge, which registers its
	// new files there.
	m_pCookingInfo = &info;
	if (oCConfigFileSet const* config = info.GetConfiguration())
	{
		// Limits set on the object win: the configuration fills in only those that are 0, and a 0
		// read from it is ignored.
		unsigned value = 0;
		if (m_uMaxVertexCluster == 0 && config->ReadUInt(oCTStrLiteral<char>("MergeMesh"), oCTStrLiteral<char>("MaxVertexCluster"), value) && value)
			m_uMaxVertexCluster = value;
		value = 0;
		if (m_uMaxGameObjectVertex == 0 && config->ReadUInt(oCTStrLiteral<char>("MergeMesh"), oCTStrLiteral<char>("MaxGameObjectVertex"), value) &&
			value)
			m_uMaxGameObjectVertex = value;
	}
	if (m_sDirectoryName.IsNotEmpty())
		return;
	oCTString<char> path(info.GetSourceFilePath());
	// With the root "D:/Data/", the source "D:/Data/Levels/Town.level.ot" becomes "Levels/Town",
	// and the directory name "MergedMesh\Levels/Town".
	path.Replace(oCTStrLiteral<char>(".level.ot"), oCTStrLiteral<char>(""));
	oCTString<char> const& root = g_oArchiveManager.GetRootDirectory();
	if (root.IsNotEmpty())
		path.Replace(oCTStr<char>(root), oCTStrLiteral<char>(""));
	m_sDirectoryName = "MergedMesh\\";
	m_sDirectoryName += path;
}

oCTString<char> oCMergeMeshCookConfigGo::ComputeRepertoryName() const
{
	// Nothing is put between root and name, so the root has to end with its own separator.
	// "D:/Data/" and "MergedMesh\Levels/Town" give "D:/Data/MergedMesh/Levels/Town/"; the closing
	// slash is needed because file names are appended directly.
	oCTString<char> name(g_oArchiveManager.GetRootDirectory());
	name += m_sDirectoryName.IsEmpty() ? oCTStr<char>(oCTStrLiteral<char>("Mesh/Merged/Default")) : oCTStr<char>(m_sDirectoryName);
	name += "/";
	name.Replace('\\', '/');
	return name;
}

namespace
{
	// A folder the merge may write to: no ".." step anywhere, and a
	// directory name below the resource root (not absolute).
	bool oHasParentStep(oCTStr<char> const& path)
	{
		oCTString<char> p(path);
		p.Replace('\\', '/');
		char const* s = p.GetPtr();
		// Only a whole step counts: "..", "a/../b" and "a/.." match, "a..b" and "..." do not. The
		// character at i + 2 is read only after two dots, so the scan never passes the terminating
		// zero.
		for (uint32_t i = 0; s[i]; ++i)
			if (s[i] == '.' && s[i + 1] == '.' && (i == 0 || s[i - 1] == '/') && (s[i + 2] == '/' || s[i + 2] == 0))
				return true;
		return false;
	}
	bool oIsAbsolute(oCTStr<char> const& path)
	{
		// A leading slash of either kind or a colon in second place, as in "C:". The second
		// character is read only when there is a first.
		char const* s = path.GetPtr();
		return s[0] == '/' || s[0] == '\\' || (s[0] && s[1] == ':');
	}
} // namespace

bool oCMergeMeshCookConfigGo::MergeLvl()
{
	GenerateCluster();
	SplitSelectedPrefabs();
	// Tests the stored directory name and not the full path, which starts with the root and may
	// well be absolute. On refusal the clusters are dropped, so they cannot be merged later by
	// another call.
	if (oIsAbsolute(m_sDirectoryName) || oHasParentStep(m_sDirectoryName))
	{
		oReportError("PhysicsGame", "Merge mesh: the folder '%s' leaves the resource root; nothing merged", m_sDirectoryName.GetPtr());
		m_aMaterials.Clear();
		return false;
	}
	return MergeFromGeneratedCluster(ComputeRepertoryName());
}

// The folder is used as given, without the resource root in front, and must end with a separator.
bool oCMergeMeshCookConfigGo::MergeLevelMesh(oCTStr<char> const& folder)
{
	GenerateCluster();
	SplitSelectedPrefabs();
	return MergeFromGeneratedCluster(folder);
}

// Merges the clusters of the last GenerateCluster without building them again; with none
// generated, no object is replaced.
void oCMergeMeshCookConfigGo::UI_MergeFromGeneratedCluster()
{
	SplitSelectedPrefabs();
	MergeFromGeneratedCluster(ComputeRepertoryName());
}

void oCMergeMeshCookConfigGo::GenerateCluster()
{
	// The material lists go first, since their raw pointers lead into the geometries and materials
	// kept alive by the two lists below.
	m_aMaterials.Clear();
	m_auPasses.Clear();
	m_apKeptGeometries.Clear();
	m_apKeptMaterials.Clear();
	if (oCGameLevel* level = GetLevel())
		FindStaticMeshInLevel(*level);
	oSMergeClusterLimits limits;
	limits.m_fRadius = m_fRadiusMaxCluster;
	limits.m_uMaxVertex = m_uMaxVertexCluster;
	limits.m_fMinMovement = m_fMinKMeanMovement;
	limits.m_uMaxIteration = m_iMaxKMeanIteration;
	// Clustering waits until every mesh is gathered: clusters store the addresses of the m_aMeshes
	// entries, so none may be added afterwards. m_auPasses gets one count per material, at the
	// same index.
	for (oExportMat& material : m_aMaterials)
		m_auPasses.AddCopy(oMergeMeshClusterize(material, limits));
}

void oCMergeMeshCookConfigGo::FindStaticMeshInLevel(oCGameLevel& level)
{
	for (oCGameObject* go : level.GetGameObjects())
	{
		oCStaticMeshGO* object = dynamic_cast<oCStaticMeshGO*>(go);
		// The merge flag has a third state besides true and false. True leaves the object out,
		// false takes it even when it starts hidden, and otherwise only objects visible on start
		// are taken.
		if (!object || object->m_bIgnoredByMerge.IsTrue() || (!object->IsVisibleOnStart() && !object->m_bIgnoredByMerge.IsFalse()))
			continue;
		oCGoCptGeometry const& component = object->Ui_GetGeoCpt();
		oCResourceRef const& ref = component.GetGeometryRef();
		if (ref.IsEmpty())
			continue;
		oCTResourcePtr<oCGeometry> geometry = oCGeometry::Request(ref, oCRscRequest(oCRscRequest::Default));
		if (!geometry || geometry->IsDefaultLoaded())
		{
			oReportError("PhysicsGame", "Merge mesh: the geometry of '%s' cannot be requested; left out", object->GetGoName().GetPtr());
			continue;
		}
		unsigned total = 0;
		for (oCTResourcePtr<oCMesh> const& mesh : geometry->GetMeshes())
			if (mesh && mesh->UiGetMeshBuffer())
				total += mesh->UiGetMeshBuffer()->GetVertexCount();
		// Counts the whole object, not each mesh, and the bound is strict: a limit of 1000 leaves
		// out an object of 1000 vertices, and a limit of 0 leaves out everything.
		if (!(total < m_uMaxGameObjectVertex))
			continue;
		// The export entries hold raw mesh pointers, so the geometry must stay referenced until
		// the merge is done.
		m_apKeptGeometries.AddCopy(geometry);
		oCVec3 const pivot = object->GetInitialPos();
		oCQuaternion const rot = object->GetInitialRot();
		oCVec3 const scale = object->GetScale();
		oCTVector<oCTResourcePtr<oCMesh>> const& meshes = geometry->GetMeshes();
		for (unsigned i = 0; i < meshes.GetLength(); ++i)
		{
			oCMesh* mesh = meshes[i].Get();
			oCMeshBuffer const* buffer = mesh ? mesh->UiGetMeshBuffer() : nullptr;
			if (!buffer)
				continue;
			oCMaterial* material = mesh->UiGetMaterial();
			// An override replaces the mesh's own material in the grouping. If it cannot be
			// requested, the mesh's own is used. The override is kept referenced because the
			// material entry holds only a raw pointer.
			if (i < component._GetMaxOverrideLength() && !component.GetMatOverride(i).IsEmpty())
				if (oCTResourcePtr<oCMaterial> over = oCMaterial::Request(component.GetMatOverride(i), oCRscRequest(oCRscRequest::DefaultMaterial)))
				{
					material = over.Get();
					m_apKeptMaterials.AddCopy(over);
				}
			oExportMat* entry = nullptr;
			// Grouping is by pointer, and meshes without a material form a group of their own
			// under null.
			for (oExportMat& m : m_aMaterials)
				if (m.m_pMaterial == material)
					entry = &m;
			if (!entry)
			{
				entry = &m_aMaterials.Add();
				entry->m_pMaterial = material;
			}
			oExportMesh& out = entry->m_aMeshes.Add();
			out.m_pObject = object;
			out.m_pMesh = mesh;
			out.m_v3Pivot = pivot;
			out.m_uVertexCount = buffer->GetVertexCount();
			oCBox3 const& box = buffer->GetBBox();
			oCVec3 const centre = (box.m_v3Min + box.m_v3Max) * 0.5f;
			// The centre of the mesh's box in the world: scaled, rotated, then moved. With a box
			// from x = 0 to 4, scale 2, no rotation and the pivot at 10, the centre 2 becomes 4
			// and the position 14.
			out.m_v3Position = pivot + rot.TransformVector(oCVec3(centre.m_fX * scale.m_fX, centre.m_fY * scale.m_fY, centre.m_fZ * scale.m_fZ));
		}
	}
}

namespace
{
	// A mesh already written alone, with the reference of its file, so that other objects using
	// the same mesh and material can share that file.
	struct oSLoneMesh
	{
		oCMesh* m_pMesh;
		oCResourceRef m_oGeometry;
	};

	// Creates an object of each implementation to find one that really can be created, and
	// destroys it at once.
	bool oHasExporter()
	{
		oCTVector<oIMetaClass const*> exporters;
		oIResourceExporter::GetAllImplementations(exporters);
		for (oIMetaClass const* meta : exporters)
			if (void* exporter = meta->CreateObject())
			{
				meta->DestroyObject(exporter);
				return true;
			}
		return false;
	}

	// An object with several meshes turns up in several clusters. Listed twice, it would be
	// removed and destroyed twice.
	void oAddOnce(oCTVector<oCStaticMeshGO*>& list, oCStaticMeshGO* object)
	{
		for (oCStaticMeshGO* o : list)
			if (o == object)
				return;
		list.AddCopy(object);
	}

	// Override 0 is enough because a merged file holds a single mesh. The object gets no placement
	// here: merged clusters have theirs in the vertices' transforms, and lone meshes get it from
	// oPlaceLike.
	oCStaticMeshGO* oNewMergedObject(oCGameLevel& level, oCResourceRef const& geometry, oCMaterial const* material)
	{
		oCStaticMeshGO* object = oNew<oCStaticMeshGO>();
		object->Ui_GetGeoCpt().SetGeometryRef(geometry);
		if (material)
			object->Ui_GetGeoCpt().GrabMatOverride(0) = material->ComputeResourceRef();
		level.AddGameObject(*object);
		return object;
	}

	void oPlaceLike(oCStaticMeshGO& object, oCStaticMeshGO& source)
	{
		object.SetInitialPos(source.GetInitialPos());
		object.SetInitialRot(source.GetInitialRot());
		object.SetInitialScale(source.GetInitialScale());
	}
} // namespace

// Checks everything that can stop the merge before the first object is changed. After that, a file
// that fails is reported and the other clusters go on, and the result is true only if all were
// written.
bool oCMergeMeshCookConfigGo::MergeFromGeneratedCluster(oCTStr<char> const& folder)
{
	oCGameLevel* level = GetLevel();
	// Tested first so that the condition below stops before creating a refused folder.
	bool const refused = oHasParentStep(folder);
	if (refused || !level || !oCreateDirectory(folder, oSDirectoryCreate::EType(0), true) || !oHasExporter())
	{
		if (refused || level)
			oReportError("PhysicsGame", "Merge mesh: %s; the level is unchanged", refused ? "the folder leaves the resource root" : oDirectoryExists(folder) ? "no resource exporter is registered"
																																							 : "the folder cannot be created");
		m_aMaterials.Clear();
		return false;
	}
	bool allWritten = true;
	oCTVector<oCStaticMeshGO*> replaced, cleared;
	unsigned dynamicMaterials = 0;
	for (unsigned m = 0; m < m_aMaterials.GetLength(); ++m)
	{
		oExportMat& entry = m_aMaterials[m];
		oCMaterial* material = entry.m_pMaterial;
		oCTString<char> textureText, materialText;
		if (material)
			textureText = oResourceExportTextureName(*material);
		// Materials without an archive entry have no file name to use, so they are numbered in the
		// order met: DYNAMIC_0, DYNAMIC_1.
		if (!material || !material->GetArchiveEntryPtr())
			oStringBlindFormat(materialText, "DYNAMIC_{0}", dynamicMaterials++);
		else
			materialText = oFilePath::GetFileNameWithoutAllExtensions(material->GetStreamId());
		oCTVector<oSLoneMesh> lone;
		for (unsigned c = 0; c < entry.m_aClusters.GetLength(); ++c)
		{
			oCMergeMeshCluster const& cluster = entry.m_aClusters[c];
			if (cluster.m_apElements.IsEmpty())
				continue;
			oCTVector<oExportMesh*> elements;
			cluster.ComputeElementVector(elements);
			bool isLone = false;
			if (elements.GetLength() == 1)
			{
				// A single mesh that is its geometry's only one would just be copied, so its
				// object stays as it is. With more meshes it must be written, because the others
				// may be in other clusters while the object is replaced as a whole.
				oCTResourcePtr<oCGeometry> geometry = oCGeometry::Request(elements[0]->m_pObject->Ui_GetGeoCpt().GetGeometryRef(), oCRscRequest(oCRscRequest::Default));
				if (!geometry || geometry->GetMeshes().GetLength() <= 1)
					continue;
				isLone = true;
				// Lone meshes are written without a transform, so one file serves each object with
				// the same mesh; only a new object with the source's placement is added.
				oSLoneMesh const* found = nullptr;
				for (oSLoneMesh const& l : lone)
					if (l.m_pMesh == elements[0]->m_pMesh)
						found = &l;
				if (found)
				{
					oCStaticMeshGO* object = oNewMergedObject(*level, found->m_oGeometry, material);
					oPlaceLike(*object, *elements[0]->m_pObject);
					oAddOnce(dynamic_cast<oCStaticColMeshGO*>(elements[0]->m_pObject) ? cleared : replaced, elements[0]->m_pObject);
					continue;
				}
			}
			oCTVector<oSResourceExportNode> nodes;
			for (oExportMesh* e : elements)
			{
				oSResourceExportNode& node = nodes.Add();
				node.m_sName = e->m_pObject->GetGoName();
				node.m_sMaterialName = materialText;
				node.m_sTexture = textureText;
				// Read only: the writer copies it.
				node.m_pTriangleMesh = const_cast<oSTriangleMesh*>(&e->m_pMesh->UiGetMeshBuffer()->GetMeshes().GetSingle());
				node.m_mTransform = oCMatrix4::Identity;
				// Meshes sharing a file get their world placement in the node, since the one
				// object that shows them cannot carry several.
				if (!isLone)
				{
					node.m_mTransform.SetOrientation(e->m_pObject->GetInitialRot(), e->m_pObject->GetInitialScale());
					node.m_mTransform.SetTranslation(e->m_pObject->GetInitialPos());
				}
			}
			oCTString<char> file;
			// Material and cluster index make the name unique within a merge: cluster 5 of
			// material 2 gives "Mesh_2_5.ogeo". Empty clusters leave gaps in the numbers.
			oStringBlindFormat(file, "{0}Mesh_{1}_{2}.ogeo", oCTStr<char>(folder), m, c);
			bool const written = _oCMergeMeshCookConfigGo_ExportGeo(
				oCTBuffer<oSResourceExportNode const>(nodes.GetData(), nodes.GetLength()), oCTResourcePtr<oCMaterial>(material), file);
			// The nodes only borrow the triangle meshes of loaded resources, so the pointers are
			// cleared before the nodes are destroyed.
			for (oSResourceExportNode& node : nodes)
				node.m_pTriangleMesh = nullptr;
			if (!written)
			{
				oReportError("PhysicsGame", "Merge mesh: '%s' cannot be written; its %u meshes are kept", file.GetPtr(), elements.GetLength());
				allWritten = false;
				continue;
			}
			// Only noted here, because later clusters may still read the same objects. Objects
			// with collision (oCStaticColMeshGO) stay in the level and lose just their geometry;
			// the others are removed.
			for (oExportMesh* e : elements)
				oAddOnce(dynamic_cast<oCStaticColMeshGO*>(e->m_pObject) ? cleared : replaced, e->m_pObject);
			oCResourceRef ref;
			ref.SetFromFilePath(file);
			// A file made during cooking has to be announced to be cooked as well. Without cooking
			// info, as in a merge from the editor, this is skipped.
			if (m_pCookingInfo)
				m_pCookingInfo->AddExtraResourceToCook(ref, *oCTRegisterClass<oCGeometry>::MetaClass());
			oCStaticMeshGO* object = oNewMergedObject(*level, ref, material);
			if (isLone)
			{
				lone.AddCopy(oSLoneMesh{elements[0]->m_pMesh, ref});
				oPlaceLike(*object, *elements[0]->m_pObject);
			}
		}
	}
	// One rescan for the whole merge, not one per file.
	g_oArchiveManager.RefreshResourceListFromDisk(true);
	// Safe to destroy only now that the cluster loop has finished reading these objects through
	// the export entries.
	for (oCStaticMeshGO* object : replaced)
	{
		level->RemoveGameObject(*object);
		oISerializable::DestroyObject(object);
	}
	for (oCStaticMeshGO* object : cleared)
		object->Ui_GetGeoCpt().SetGeometryRef(oCResourceRef());
	// The entries still point at destroyed objects, so they must go now; the references that kept
	// their meshes and materials loaded are released after them.
	m_aMaterials.Clear();
	m_apKeptGeometries.Clear();
	m_apKeptMaterials.Clear();
	return allWritten;
}

void oCMergeMeshCookConfigGo::Ui_NextMat()
{
	// The test avoids a modulo by zero when nothing is generated. An index left over from a longer
	// list comes back into range: 7 of 3 materials goes to 2.
	if (unsigned const n = m_aMaterials.GetLength())
		m_uDrawClusterMat = (m_uDrawClusterMat + 1) % n;
}

void oCMergeMeshCookConfigGo::Ui_PrevMat()
{
	// Wraps from the first to the last and pulls an index past the end back to it: with 3
	// materials, 0, 3 and 9 all give 2.
	if (unsigned const n = m_aMaterials.GetLength())
		m_uDrawClusterMat = m_uDrawClusterMat == 0 || m_uDrawClusterMat > n ? n - 1 : m_uDrawClusterMat - 1;
}

oCTString<char> oCMergeMeshCookConfigGo::Ui_GetMatName() const
{
	if (m_uDrawClusterMat >= m_aMaterials.GetLength() || !m_aMaterials[m_uDrawClusterMat].m_pMaterial)
		return oCTString<char>(c_sNoneUiLabel);
	return oCTString<char>(m_aMaterials[m_uDrawClusterMat].m_pMaterial->GetStreamId());
}

unsigned oCMergeMeshCookConfigGo::UI_GetNumValidCluster() const
{
	if (m_uDrawClusterMat >= m_aMaterials.GetLength())
		return 0;
	// Passes can leave empty clusters in the list, so its length would be too high.
	unsigned n = 0;
	for (oCMergeMeshCluster const& cluster : m_aMaterials[m_uDrawClusterMat].m_aClusters)
		n += cluster.m_apElements.IsEmpty() ? 0 : 1;
	return n;
}

oCColor oCMergeMeshCookConfigGo::ComputeClusterColor(unsigned c, unsigned m)
{
	// The colour depends only on the two indices, so a cluster keeps it from frame to frame and
	// its arrows match its sphere. Each channel takes 15 bits of a linear congruential generator:
	// for c = 0 the state is 505908858, the bits are 7719 and red is about 0.236. Using m + 1
	// keeps material 0 from cancelling the cluster index.
	uint32_t state = uint32_t(c) * (uint32_t(m + 1) * 1655536482u) + 505908858u;
	float const red = float((state >> 16) & 0x7FFF) / 32767.f;
	state = state * 214013u + 2531011u;
	float const green = float((state >> 16) & 0x7FFF) / 32767.f;
	state = state * 214013u + 2531011u;
	float const blue = float((state >> 16) & 0x7FFF) / 32767.f;
	return oCColor(red, green, blue, 1.f);
}

void oCMergeMeshCookConfigGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	if (m_uDrawClusterMat < m_aMaterials.GetLength())
		_DrawCluster(renderer, info, m_uDrawClusterMat);
}

void oCMergeMeshCookConfigGo::_DrawCluster(oCImRenderer const& renderer, oCDebugDrawInfo const& info, unsigned m) const
{
	oExportMat const& entry = m_aMaterials[m];
	for (unsigned c = 0; c < entry.m_aClusters.GetLength(); ++c)
	{
		oCMergeMeshCluster const& cluster = entry.m_aClusters[c];
		if (cluster.m_apElements.IsEmpty())
			continue;
		oCImDrawOpt const options(oCImDrawOpt(), ComputeClusterColor(c, m));
		oCMatrix4 at = oCMatrix4::Identity;
		at.SetTranslation(cluster.m_v3Mean);
		renderer.DrawSphere(at, 1.f, options);
		if (m_bDrawClusterNum)
		{
			oCTString<char> number;
			oStringBlindFormat(number, "{}", c);
			renderer.DrawFacing3dText(number, oTImResourcePtr<oCFont>(), cluster.m_v3Mean, 1.f, oCColor(1.f, 1.f, 1.f, 1.f));
		}
		if (m_bDrawRange)
			renderer.DrawCircle(cluster.m_v3Mean, m_fRadiusMaxCluster, oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 0.f, 1.f), options);
	}
	for (oExportMesh const& mesh : entry.m_aMeshes)
	{
		// An entry whose index does not name a cluster of this material is skipped, since the
		// index is used to look up the mean below.
		if (mesh.m_uCluster >= entry.m_aClusters.GetLength())
			continue;
		oCImDrawOpt const options(oCImDrawOpt(), ComputeClusterColor(mesh.m_uCluster, m));
		renderer.DrawArrow(entry.m_aClusters[mesh.m_uCluster].m_v3Mean, mesh.m_v3Position, 0.3f, options);
		if ((info.m_bSelected || info.m_bPreSelected) && mesh.m_pMesh && mesh.m_pObject)
		{
			oCMatrix4 world = oCMatrix4::Identity;
			world.SetOrientation(mesh.m_pObject->GetInitialRot(), mesh.m_pObject->GetScale());
			world.SetTranslation(mesh.m_pObject->GetInitialPos());
			renderer.DrawMeshBuffer(oTImResourcePtr<oCMeshBuffer>(mesh.m_pMesh->UiGetMeshBuffer()), world, options);
		}
	}
}

// --- the geometry writer ----------------------------------------------------------------

bool _oCMergeMeshCookConfigGo_ExportGeo(
	oCTBuffer<oSResourceExportNode const> const& nodes, oCTResourcePtr<oCMaterial> const& material, oCTStr<char> const& file)
{
	// Builds a temporary geometry in memory, with one mesh and one buffer holding a triangle mesh
	// per node, and saves it. The result is that of the save.
	bool written = false;
	{
		oCTResourcePtr<oCMeshBuffer> buffer = g_oMeshBufferLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(oCMeshBuffer::c_uRequestKeepRamData));
		buffer->Lock();
		for (oSResourceExportNode const& node : nodes)
		{
			if (!node.m_pTriangleMesh)
				continue;
			// A copy: the source mesh is a loaded resource's, shared.
			oSTriangleMesh* copy = buffer->GrabMeshes().AddNewMesh(node.m_mTransform);
			copy->CopyFrom(*node.m_pTriangleMesh, false);
			copy->SetTrianglesSerializationFormat(node.m_pTriangleMesh->GetTrianglesSerializationFormat());
			copy->SetVertexSerializationFormat(node.m_pTriangleMesh->GetVertexSerializationFormat());
			copy->ComputeTangentBinormals();
			copy->m_asBoneNames.Clear();
		}
		// The box can be computed only after all nodes are in and the buffer is unlocked, and the
		// geometry's box follows once it has the mesh.
		buffer->InvalidateAllLockFlags();
		buffer->Unlock();
		buffer->RecomputeBBox();
		oCTResourcePtr<oCMesh> mesh = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
		mesh->SetMeshBuffer(buffer);
		mesh->SetMaterial(material);
		oCTResourcePtr<oCGeometry> geometry = g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
		geometry->_AddMesh(mesh);
		geometry->RecomputeBBox();
		written = oISerializable::SaveContentToFile(*geometry, file, true);
	}
	// Comes after the inner scope, which has released the temporary buffer, mesh and geometry, so
	// that this flush can deal with them.
	g_oLibraryManager.FlushPendingResources(false);
	return written;
}

// The exporter the merge looks for: the engine's own geometry files, one
// mesh of all the nodes, without material.
class oCMergeGeoExporter : public oIResourceExporter
{
	oREFLECTED_VIRTUAL_CLASS(oCMergeGeoExporter, oIResourceExporter, 0xE53183C)
public:
	// Hands the nodes to the same writer the merge calls directly. Having this class registered is
	// also what lets oHasExporter succeed.
	bool Export(oCTBuffer<oSResourceExportNode const> const& nodes, oCTStr<char> const& path) override
	{
		return _oCMergeMeshCookConfigGo_ExportGeo(nodes, oCTResourcePtr<oCMaterial>(), path);
	}
};
void oCMergeGeoExporter::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Geometry file exporter");
}
oREGISTER_CLASS(oCMergeGeoExporter)

// --- level cooking -------------------------------------------------------------------------

void oMergeLevel(oCGameLevel& level, oCResourceCookingInfo& info)
{
	// A configuration object placed in the level supplies the settings; without one, a new object
	// with default values is added, as the merge reaches the level through its owner.
	oCMergeMeshCookConfigGo* merge = static_cast<oCMergeMeshCookConfigGo*>(level.FindGameObjectByType(oCMergeMeshCookConfigGo::c_uClassId));
	if (!merge)
	{
		merge = oNew<oCMergeMeshCookConfigGo>();
		level.AddGameObject(*merge);
	}
	// Must come before MergeLvl: it fills in missing limits and the folder name, and sets the
	// cooking info that receives the new files.
	merge->ConfigMerge(info);
	merge->MergeLvl();
	// Out of the level nobody owns it: the cooked level must not hold it.
	level.RemoveGameObject(*merge);
	oISerializable::DestroyObject(merge);
}

static void _oAddMergeLevelFunction(bool)
{
	// Level cooking calls the merge through this registered function, so the engine side needs no
	// direct call into this module.
	g_oLevelMergeCall.Set(&oMergeLevel);
}
static oCGlobalFunction s_oAddMergeLevelFunctionHook(&_oAddMergeLevelFunction, oStartup::c_uClassHandlers, "");
