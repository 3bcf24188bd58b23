#include "oMeshRecipeCooker.h"

#include "oCookedObject.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "Files/oFile.h"
#include "Kernel/Numbers/oColor.h"
#include "Math/Vectors/oMatrix.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Resource/oArchive.h"
#include "Resource/oResourceRef.h"
#include "Spatial/oTriangleMesh.h"

namespace
{
	// Beyond these a recipe is surely wrong, and the mesh would be huge.
	constexpr unsigned c_uMaxSegments = 256;
	constexpr float c_fMaxSize = 10000.f;

	bool oRecipeSize(float v) { return std::isfinite(v) && v > 0.f && v <= c_fMaxSize; }

	// A quad facing +y centred on the origin, uv repeated `repeat` times.
	void oRecipePlane(oSTriangleMesh& mesh, float sx, float sz, float repeat)
	{
		oSVertex* v = mesh.AddVertices(4);
		unsigned const base = mesh.GetNbVertices() - 4;
		float const c[4][2] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}};
		for (unsigned i = 0; i < 4; ++i)
		{
			v[i].m_v3Position = oCVec3(c[i][0] * sx, 0.f, c[i][1] * sz);
			v[i].m_v3Normal = oCVec3(0.f, 1.f, 0.f);
			v[i].m_v2TexCoord = oCVec2((c[i][0] + 0.5f) * repeat, (0.5f - c[i][1]) * repeat);
			v[i].m_oColor = oCColor(1.f, 1.f, 1.f, 1.f);
		}
		unsigned const t = mesh.GetNbTriangles();
		oCTVector<oSTriangle>& tris = mesh.SetTriangleCount(t + 2);
		tris[t].Set(base, base + 1, base + 2);
		tris[t + 1].Set(base, base + 2, base + 3);
	}

	// A closed column standing on y = 0: the tube, then a top cap.
	void oRecipeColumn(oSTriangleMesh& mesh, float radius, float height, unsigned n)
	{
		unsigned const tube = mesh.GetNbVertices();
		mesh.AddTube(radius, height * 0.5f, n, oCColor(1.f, 1.f, 1.f, 1.f));
		for (unsigned i = tube; i < mesh.GetNbVertices(); ++i)
		{
			oSVertex& v = mesh.m_aVertices[i];
			v.m_v3Position.m_fY += height * 0.5f;
			v.m_v2TexCoord = oCVec2(float((i - tube) / 2) / float(n), (i - tube) % 2 ? 0.f : 1.f);
		}
		unsigned const cap = mesh.GetNbVertices();
		oSVertex* v = mesh.AddVertices(n + 1);
		v[0].m_v3Position = oCVec3(0.f, height, 0.f);
		for (unsigned i = 0; i < n; ++i)
		{
			float const a = 6.28318531f * float(i) / float(n);
			v[1 + i].m_v3Position = oCVec3(radius * std::sin(a), height, radius * std::cos(a));
		}
		for (unsigned i = 0; i <= n; ++i)
		{
			v[i].m_v3Normal = oCVec3(0.f, 1.f, 0.f);
			v[i].m_oColor = oCColor(1.f, 1.f, 1.f, 1.f);
		}
		unsigned t = mesh.GetNbTriangles();
		oCTVector<oSTriangle>& tris = mesh.SetTriangleCount(t + n);
		for (unsigned i = 0; i < n; ++i)
			tris[t++].Set(cap, cap + 1 + i, cap + 1 + (i + 1) % n);
	}

	// A sphere with smooth normals and a latitude-longitude uv.
	void oRecipeSphere(oSTriangleMesh& mesh, float radius, unsigned segments, unsigned rings)
	{
		unsigned const first = mesh.GetNbVertices();
		mesh.AddSphere(oCVec3(0.f, 0.f, 0.f), radius, segments, rings);
		for (unsigned i = first; i < mesh.GetNbVertices(); ++i)
		{
			oSVertex& v = mesh.m_aVertices[i];
			oCVec3 const n = v.m_v3Position * (1.f / radius);
			v.m_v3Normal = n;
			v.m_v2TexCoord = oCVec2(0.5f + std::atan2(n.m_fZ, n.m_fX) / 6.28318531f, 0.5f - std::asin(n.m_fY) / 3.14159265f);
			v.m_oColor = oCColor(1.f, 1.f, 1.f, 1.f);
		}
	}

	// One mesh of the geometry, built in its buffer's own triangle mesh.
	struct oSRecipeShape
	{
		oSRecipeShape()
			: m_pBuffer(g_oMeshBufferLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(oCMeshBuffer::c_uRequestKeepRamData)))
		{
		}
		oSTriangleMesh& Mesh() { return m_pBuffer->GrabMeshes().GrabSingle(); }

		oCTResourcePtr<oCMeshBuffer> m_pBuffer;
		oCTString<char> m_sMaterialArchive;
		oCTString<char> m_sMaterialPath;
	};
}

oCMeshRecipeCooker::oCMeshRecipeCooker() : oIResourceCooker(*oCTRegisterClass<oCGeometry>::MetaClass()) {}

bool oBuildMeshRecipe(char const* name, oCTStr<char> const& text, oCGeometry& geometry, oCTString<char>& error)
{
	std::istringstream in(std::string(text.GetPtr(), text.GetLength()));
	std::string line;
	unsigned number = 0;
	oCTVector<oSRecipeShape*> shapes;
	auto fail = [&](char const* reason) {
		error.AddPrint("%s:%u: %s", name, number, reason);
		for (oSRecipeShape* shape : shapes)
			delete shape;
		return false;
	};
	while (std::getline(in, line))
	{
		++number;
		if (size_t const hash = line.find('#'); hash != std::string::npos)
			line.resize(hash);
		std::istringstream words(line);
		std::string keyword;
		if (!(words >> keyword))
			continue;
		if (keyword == "shape")
		{
			std::string kind;
			words >> kind;
			oSRecipeShape* shape = new oSRecipeShape;
			shapes.AddCopy(shape);
			oSTriangleMesh& mesh = shape->Mesh();
			float a = 0.f, b = 0.f, c = 0.f;
			if (kind == "box")
			{
				if (!(words >> a >> b >> c) || !oRecipeSize(a) || !oRecipeSize(b) || !oRecipeSize(c))
					return fail("a box takes three sizes above 0");
				mesh.AddCenteredBox(oCVec3(a, b, c), oCColor(1.f, 1.f, 1.f, 1.f), false);
			}
			else if (kind == "sphere")
			{
				unsigned segments = 0, rings = 0;
				if (!(words >> a >> segments >> rings) || !oRecipeSize(a) || segments < 3 || rings < 2 || segments > c_uMaxSegments ||
					rings > c_uMaxSegments)
					return fail("a sphere takes a radius above 0, 3 to 256 segments and 2 to 256 rings");
				oRecipeSphere(mesh, a, segments, rings);
			}
			else if (kind == "column")
			{
				unsigned segments = 0;
				if (!(words >> a >> b >> segments) || !oRecipeSize(a) || !oRecipeSize(b) || segments < 3 || segments > c_uMaxSegments)
					return fail("a column takes a radius and a height above 0 and 3 to 256 segments");
				oRecipeColumn(mesh, a, b, segments);
			}
			else if (kind == "plane")
			{
				c = 1.f;
				if (!(words >> a >> b) || !oRecipeSize(a) || !oRecipeSize(b) || ((words >> c) && !oRecipeSize(c)))
					return fail("a plane takes two sizes above 0 and an optional repeat above 0");
				oRecipePlane(mesh, a, b, c);
			}
			else
				return fail("unknown shape (box, sphere, column or plane)");
		}
		else if (keyword == "at")
		{
			float x = 0.f, y = 0.f, z = 0.f;
			if (shapes.IsEmpty())
				return fail("\"at\" before any shape");
			if (!(words >> x >> y >> z) || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
				return fail("\"at\" takes three numbers");
			for (oSVertex& v : shapes.GetLast()->Mesh().m_aVertices)
				v.m_v3Position += oCVec3(x, y, z);
		}
		else if (keyword == "material")
		{
			std::string path;
			if (shapes.IsEmpty())
				return fail("\"material\" before any shape");
			if (!(words >> path))
				return fail("\"material\" takes a resource path");
			oCTString<char> const ref(path.c_str());
			if (!oResourceIsSafeRelativePath(ref))
				return fail("a material path stays inside the resource root");
			size_t const slash = path.find('/');
			oCArchive* archive = slash == std::string::npos ? nullptr : g_oArchiveManager.FindArchive(oCTString<char>(path.substr(0, slash).c_str()), true);
			oCArchiveEntry const* entry = archive ? archive->FindEntry(oCTString<char>(path.substr(slash + 1).c_str())) : nullptr;
			// A request for a missing file leaves an entry behind: the file itself must be there.
			if (entry == nullptr || !oFile::GetFileExists(entry->GetSourcePath()))
				return fail("the material does not exist");
			shapes.GetLast()->m_sMaterialArchive = oCTString<char>(path.substr(0, slash).c_str());
			shapes.GetLast()->m_sMaterialPath = oCTString<char>(path.substr(slash + 1).c_str());
		}
		else
			return fail("unknown statement (shape, at or material)");
		std::string extra;
		if (words >> extra)
			return fail("unexpected words at the end of the line");
	}
	if (shapes.IsEmpty())
		return fail("no shape");
	for (oSRecipeShape* shape : shapes)
	{
		shape->m_pBuffer->RecomputeBBox();
		oCTResourcePtr<oCMesh> mesh = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
		mesh->SetMeshBuffer(shape->m_pBuffer);
		if (shape->m_sMaterialPath.IsNotEmpty())
			mesh->SetMaterial(oCMaterial::Request(oCResourceRef(shape->m_sMaterialArchive, shape->m_sMaterialPath),
				oCRscRequest(oCRscRequest::DefaultMaterial)));
		oCTString<char> meshName;
		meshName.AddPrint("Mesh%u", geometry.GetMeshes().GetLength());
		mesh->SetName(meshName);
		geometry._AddMesh(mesh);
		delete shape;
	}
	geometry.RecomputeBBox();
	return true;
}

bool oCMeshRecipeCooker::Cook(oCCookingVariant const&, oCResourceCookingInfo& info)
{
	oCTString<char> text, error;
	oCTString<char> const& source = info.GetSourceFilePath();
	oCTResourcePtr<oCGeometry> geometry = g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
	if (!oGetTextFileContent(source, text))
		error.AddPrint("%s: cannot be read", source.GetPtr());
	else
		oBuildMeshRecipe(source.GetPtr(), text, *geometry, error);
	if (error.IsNotEmpty())
		return oTarnCookFail(info, error.GetPtr());
	return oTarnCookWrite(*geometry, info);
}
